#pragma once
// The kinds of army orders; they travel by name. MOVE, ADVANCE and ATTACK are also the job ids of the plain
// move, advance and attack actions, and the lower-cased name names the order's icon.

#include <string>

#include "foundation/utils/EnumNames.h"

enum class ArmyOrderType {
  MOVE = 0,
  ADVANCE = 1,
  ATTACK_CELL = 2,
  ATTACK_GROUND = 3,
  CAPTURE_CASTLE = 4,
  ATTACK_MARK_TOWER = 5,
  ATTACK = 6,
  PREPARE_EXIT = 7,
  EXIT = 8,
  ROBBERY = 9,
  ADVENTURE_HUT = 10,
  DESTROY_CASTLE = 11,
  EXIT_TIME = 12,
  ATTACK_QUEST_BUILDING = 13,
};
ENUM_NAMES(ArmyOrderType, MOVE, ADVANCE, ATTACK_CELL, ATTACK_GROUND, CAPTURE_CASTLE, ATTACK_MARK_TOWER, ATTACK,
           PREPARE_EXIT, EXIT, ROBBERY, ADVENTURE_HUT, DESTROY_CASTLE, EXIT_TIME, ATTACK_QUEST_BUILDING)

// The canvas-atlas sprite of an order kind: "selection_button_icon_" + the lower-cased name
// ("selection_button_icon_attack_cell").
std::string ArmyOrderIconName(ArmyOrderType type);
