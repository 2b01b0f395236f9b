#pragma once
// The city tutorial's task kinds: each runs one step routine of the tutorial host while it holds its
// driver key, so two identical steps never run at once; plus the single building highlight.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "tutorials/TaskRoutine.h"

namespace Tutorials {
class Tutorial;
}

// A city step: holds its driver key, refuses outside the city view (the server sends it again), then runs
// its routine to the end and gives the key back.
class TaskTutorialCity : public TaskRoutine {
 public:
  ENGINE_TYPE_NAME(TaskTutorialCity)

  platform::Routine UpdateRoutine() final;
  // The step routine, on the registered host, under a new call.
  virtual platform::Routine RunTutorial() = 0;
  virtual std::string GetDriverKey() const = 0;
  std::string ToString() const override { return GetDriverKey(); }

 protected:
  // "Kind[a, b]": the kind's name and its values (absent ones empty), so steps that differ only in their
  // values hold different keys.
  std::string DriverKeyOf(std::initializer_list<std::reference_wrapper<const Wire::Text>> values,
                          const char* separator = ", ") const;
};

class TaskTutorialArmyAdvance : public TaskKind<TaskTutorialArmyAdvance, TaskTutorialCity> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialArmyAdvance)
  Wire::Text buildingType;
  WIRE_FIELDS(TaskTutorialArmyAdvance, buildingType)
  std::string GetDriverKey() const override { return DriverKeyOf({buildingType}); }
  platform::Routine RunTutorial() override;
};

class TaskTutorialArmySelect : public TaskKind<TaskTutorialArmySelect, TaskTutorialCity> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialArmySelect)
  WIRE_FIELDS(TaskTutorialArmySelect)
  std::string GetDriverKey() const override { return "TaskTutorialArmySelect"; }
  platform::Routine RunTutorial() override;
};

class TaskTutorialArmySetAggression : public TaskKind<TaskTutorialArmySetAggression, TaskTutorialCity> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialArmySetAggression)
  Wire::Text aggression;
  WIRE_FIELDS(TaskTutorialArmySetAggression, aggression)
  std::string GetDriverKey() const override { return DriverKeyOf({aggression}); }
  platform::Routine RunTutorial() override;
};

class TaskTutorialArmySetRange : public TaskKind<TaskTutorialArmySetRange, TaskTutorialCity> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialArmySetRange)
  Wire::Text range;
  WIRE_FIELDS(TaskTutorialArmySetRange, range)
  std::string GetDriverKey() const override { return DriverKeyOf({range}); }
  platform::Routine RunTutorial() override;
};

class TaskTutorialBuildingAdd : public TaskKind<TaskTutorialBuildingAdd, TaskTutorialCity> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialBuildingAdd)
  Wire::Text buildingId;  // the building kind to construct
  Wire::Text hintId;
  WIRE_FIELDS(TaskTutorialBuildingAdd, buildingId, hintId)
  std::string GetDriverKey() const override { return DriverKeyOf({buildingId, hintId}); }
  platform::Routine RunTutorial() override;
};

class TaskTutorialBuildingJob : public TaskKind<TaskTutorialBuildingJob, TaskTutorialCity> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialBuildingJob)
  Wire::Text buildingType;
  Wire::Text jobId;
  WIRE_FIELDS(TaskTutorialBuildingJob, buildingType, jobId)
  std::string GetDriverKey() const override { return DriverKeyOf({buildingType, jobId}, ","); }
  platform::Routine RunTutorial() override;
};

class TaskTutorialBuildingUpgrade : public TaskKind<TaskTutorialBuildingUpgrade, TaskTutorialCity> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialBuildingUpgrade)
  Wire::Text buildingId;  // the building kind
  std::int32_t level = 0;
  Wire::Text hintId;
  Wire::Text hintId2;
  WIRE_FIELDS(TaskTutorialBuildingUpgrade, buildingId, level, hintId, hintId2)
  std::string GetDriverKey() const override;
  platform::Routine RunTutorial() override;
};

class TaskTutorialHireHero : public TaskKind<TaskTutorialHireHero, TaskTutorialCity> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialHireHero)
  Wire::Text hint;
  WIRE_FIELDS(TaskTutorialHireHero, hint)
  std::string GetDriverKey() const override { return DriverKeyOf({hint}); }
  platform::Routine RunTutorial() override;
};

class TaskTutorialHireUnits : public TaskKind<TaskTutorialHireUnits, TaskTutorialCity> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialHireUnits)
  Wire::Text buildingType;
  Wire::Text unit;
  WIRE_FIELDS(TaskTutorialHireUnits, buildingType, unit)
  std::string GetDriverKey() const override { return DriverKeyOf({buildingType, unit}); }
  platform::Routine RunTutorial() override;
};

// Focuses the first building of the kind in the city and waits for its click.
class TaskTutorialHighlightBuilding : public TaskKind<TaskTutorialHighlightBuilding, TaskRoutine> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialHighlightBuilding)
  Wire::Text buildingType;
  WIRE_FIELDS(TaskTutorialHighlightBuilding, buildingType)
  std::string ToString() const override {
    return "TaskTutorialHighlightBuilding['" + buildingType.value_or("") + "']";
  }
  platform::Routine UpdateRoutine() override;
};

// The decoder entries of the city tutorial kinds.

