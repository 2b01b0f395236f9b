#pragma once
// Stand-in for the server model of the signed-in player (the registry's current player): the player
// models issue gives it its base PlayerModel, its fields and its parts.

#include "data/models/ServerModel.h"

class PlayerLocalModel : public ServerModelOf<PlayerLocalModel> {
 public:
  ENGINE_TYPE_NAME(PlayerLocalModel)
  WIRE_FIELDS_OF(PlayerLocalModel, ServerModel)
};
