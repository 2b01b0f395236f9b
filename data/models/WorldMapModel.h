#pragma once
// Stand-in for the root model of the world map view, without fields. It keeps the base equality, so
// every registration that replaces it counts as a change.

#include "data/models/ServerModel.h"

class WorldMapModel : public ServerModelOf<WorldMapModel> {
 public:
  ENGINE_TYPE_NAME(WorldMapModel)
  WIRE_FIELDS_OF(WorldMapModel, ServerModel)
};
