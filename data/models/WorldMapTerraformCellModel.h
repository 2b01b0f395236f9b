#pragma once
// Stand-in for the server model of a world-map cell under terraforming: a class without fields that tile
// ids can name (WorldMapTileModelId::GetAffectedType).

#include "foundation/core/TypeName.h"

class WorldMapTerraformCellModel : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(WorldMapTerraformCellModel)
};
