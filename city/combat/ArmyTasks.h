#pragma once
// The server's task kinds about armies' stances: a new aggression or range for listed armies of the city on
// screen, and the army info task, which shows nothing. Each is done in its first update; one that comes while
// no city is shown changes nothing and is not kept for later (the next army model carries the value).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/wire/Wire.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/tasks/Task.h"

// The range names the server uses; the client keeps a range as text and compares it only for equality.
enum class ArmyRange { Melee = 0, Adaptive = 1, Ranged = 2 };
// "Melee", "Adaptive", "Ranged"; the empty text for a number outside the table.
std::string_view ArmyRangeName(ArmyRange range);
// The value of a name (exact text); false for an unknown one.
bool ArmyRangeFromName(std::string_view name, ArmyRange& range);

class TaskArmyChangeAggression : public TaskKind<TaskArmyChangeAggression> {
 public:
  ENGINE_TYPE_NAME(TaskArmyChangeAggression)

  Wire::Text aggression;  // taken as the empty text when absent
  // A non-object element reads as a null id; null when the task carries no list.
  Wire::List<std::shared_ptr<CombatEntityArmyId>> armies;
  WIRE_FIELDS(TaskArmyChangeAggression, aggression, armies)

  // Each listed army with an army view in the shown city gets the value; ids without one are skipped.
  TaskResult Update() override;
};

class TaskArmyChangeRange : public TaskKind<TaskArmyChangeRange> {
 public:
  ENGINE_TYPE_NAME(TaskArmyChangeRange)

  Wire::Text range;  // taken as the empty text when absent
  Wire::List<std::shared_ptr<CombatEntityArmyId>> armies;
  WIRE_FIELDS(TaskArmyChangeRange, range, armies)

  TaskResult Update() override;
};

class TaskArmyShowInfo : public TaskKind<TaskArmyShowInfo> {
 public:
  ENGINE_TYPE_NAME(TaskArmyShowInfo)

  // Name -> count; null when the task carries none.
  Wire::Map<std::string, std::int32_t> enemies;
  Wire::Map<std::string, std::int32_t> allies;
  WIRE_FIELDS(TaskArmyShowInfo, enemies, allies)

  TaskResult Update() override { return TaskResult::Done; }
};
