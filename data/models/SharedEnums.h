#pragma once
// Enumerations that several kinds of server data share, with their names (they travel by name).

#include "foundation/utils/EnumNames.h"

// How an owner stands to the local player.
enum class AttitudeKind { None = 0, Owner = 1, Enemy = 2, Neutral = 3, Ally = 4, Mixed = 5 };
ENUM_NAMES(AttitudeKind, None, Owner, Enemy, Neutral, Ally, Mixed)

// Ground and standing tiles of city cells.
enum class CityTile { NONE = 0, GRASS = 1, TREE = 2, ROCK = 3, SAND = 4, WATER = 5 };
ENUM_NAMES(CityTile, NONE, GRASS, TREE, ROCK, SAND, WATER)

// How a model enters or leaves the registry: a part of a composite model is stored or removed without
// being announced; a model emulated on the client behaves like one received from the server.
enum class ModelRegisterKind { ReceivedFromServer = 0, EmulatedOnClient = 1, AsPartOfABiggerModel = 2 };
ENUM_NAMES(ModelRegisterKind, ReceivedFromServer, EmulatedOnClient, AsPartOfABiggerModel)

// The speed levels of campaigns; the campaign configurations and the speed slider are keyed by it.
enum class CampaignSpeed {
  NORMAL = 0,
  COMFORTABLE = 1,
  LAZILY = 2,
  SLOWLY = 3,
  FASTER1 = 4,
  FASTER2 = 5,
  FASTER3 = 6,
  FASTER4 = 7,
  FASTER5 = 8,
  FASTER6 = 9,
};
ENUM_NAMES(CampaignSpeed, NORMAL, COMFORTABLE, LAZILY, SLOWLY, FASTER1, FASTER2, FASTER3, FASTER4, FASTER5,
           FASTER6)
