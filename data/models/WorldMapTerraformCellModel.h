#pragma once
// Stand-in for the server model of a world-map cell under terraforming: the class exists so that tile ids
// can name it (WorldMapTileModelId::GetAffectedType); the world map issue gives it its fields and base.

#include "foundation/core/TypeName.h"

class WorldMapTerraformCellModel : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(WorldMapTerraformCellModel)
};
