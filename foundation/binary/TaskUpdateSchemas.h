#pragma once
// The task that brings a schema set (normally inside the answer to setup): running it makes the set the
// binary reader's registry, replacing the previous one whole, also when the task carries no set (then
// every binary message fails until the next set arrives).

#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "foundation/binary/TovSchema.h"
#include "foundation/tasks/Task.h"

class TaskUpdateSchemas final : public Task {
 public:
  ENGINE_TYPE_NAME(TaskUpdateSchemas)

  std::shared_ptr<Engine::TovSchemasResponse> schemas;
  WIRE_FIELDS(TaskUpdateSchemas, schemas)

  // Null for a null source, and null when "schemas" holds a set that is refused (the registry in force
  // then stays as it is). "schemas" is read as a set directly, without routing on its own "_t".
  static std::shared_ptr<TaskUpdateSchemas> DeserializeJson(const Engine::ITovObjectPtr& source);
  TaskResult Update() override;

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
  std::string Serialize() const override { return Wire::Print(SerializeJson()); }
  // The sets compare by identity.
  bool Equals(const TaskUpdateSchemas& other) const { return schemas == other.schemas; }
  // Through the task base too, so a comparison of two tasks uses the same rule.
  bool Equals(const Task& other) const override {
    const auto* same = dynamic_cast<const TaskUpdateSchemas*>(&other);
    return same != nullptr && Equals(*same);
  }
  Wire::HashCode GetHashCode() const override { return Wire::IdentityHash(schemas.get()); }
  friend bool operator==(const TaskUpdateSchemas& a, const TaskUpdateSchemas& b) { return a.Equals(b); }
};
