#pragma once
// The kinds of resources; sent by name. The values are not consecutive.

#include "foundation/utils/EnumNames.h"

enum class ResourceKind {
  NONE = 0,
  IRON = 2,
  STONE = 3,
  WOOD = 4,
  PEOPLE = 6,
  NAVAL = 7,
  GOLD = 8,
  GLORY = 9,
  ARTIFACT = 10,
  UNIT = 11,
  DIAMONDS = 13,
  FOOD = 20,
};
ENUM_NAMES(ResourceKind, NONE, IRON, STONE, WOOD, PEOPLE, NAVAL, GOLD, GLORY, ARTIFACT, UNIT, DIAMONDS, FOOD)
