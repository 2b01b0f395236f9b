#pragma once
// The pending job update of a building. Stand-in: it holds its due time and its building, with its reader
// and writer, and asks the server for nothing.

#include <cstdint>
#include <memory>

#include "data/core/Wire.h"
#include "server/tasks/Task.h"

class TaskBuildingJobUpdate : public Task {
 public:
  ENGINE_TYPE_NAME(TaskBuildingJobUpdate)

  std::int64_t tillTime = 0;    // when the update is due
  std::int64_t buildingId = 0;  // the building whose job it is
  WIRE_FIELDS(TaskBuildingJobUpdate, tillTime, buildingId)

  // Null for a null source.
  static std::shared_ptr<TaskBuildingJobUpdate> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<TaskBuildingJobUpdate>(source);
  }
  // "_t" first, then the fields that are set.
  Engine::JsonObjectPtr SerializeJson() const { return Wire::WriteTyped(*this, kTypeName); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  bool Equals(const TaskBuildingJobUpdate& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const TaskBuildingJobUpdate& a, const TaskBuildingJobUpdate& b) {
    return a.Equals(b);
  }

  // The stand-in has no request to send yet: it is done at once.
  TaskResult Update() override { return TaskResult::Done; }
};
