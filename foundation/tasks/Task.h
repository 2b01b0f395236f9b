#pragma once
// The base of the server-driven commands. Every answer and every push is a tree of tasks; whoever runs a
// task (the task manager, a composite task, a model's owner) calls Update once per frame until it gives
// Done, and never again after that. Runners test only for Done.
//
// Task trees arrive by their type key "_t" through the task decoder (AutoJsonDecoderTasks), over either
// wire form. A concrete kind the server sends derives from TaskKind<Self> (below), lists its fields with
// WIRE_FIELDS and so gets the family's reader, writer, value equality and hash.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "foundation/wire/WireHash.h"
#include "foundation/binary/DecodeRouter.h"
#include "foundation/core/TypeName.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"

class ErrorContainer;

enum class TaskResult : std::int32_t { None = 0, Continue = 1, Done = 2 };

class Task : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(Task)

  // Kinds the server sends compare by value; the others keep identity.
  virtual bool Equals(const Task& other) const { return this == &other; }
  virtual Wire::HashCode GetHashCode() const { return Wire::IdentityHash(this); }
  // One step of the task's work.
  virtual TaskResult Update() = 0;
  // The text of debug logs; by default ToString() (the class name).
  virtual std::string GetLog() const { return ToString(); }
  // Adds the error records the tree carries; by default none.
  virtual void CollectErrorMessages(ErrorContainer& errors) const {}
  // By default no object and the empty text.
  virtual Engine::JsonObjectPtr SerializeJson() const { return nullptr; }
  virtual std::string Serialize() const { return std::string(); }

  // Null for a null object, an unknown "_t" (logged by the decoder) or a class that is not a task. Trees
  // nested deeper than kMaxTreeDepth are cut there (each cut is logged and reads as a null child): the
  // readers, the runners and the destructors of a tree all recurse, and a tree from the network must not
  // be able to exhaust the stack.
  static std::shared_ptr<Task> DeserializeJson(const Engine::ITovObjectPtr& json);
  static constexpr Engine::DecodeRouter<Task> decodeRouter{&Task::DeserializeJson};
  static constexpr int kMaxTreeDepth = 256;

  friend bool operator==(const Task& a, const Task& b) { return &a == &b || a.Equals(b); }
};

// The null-safe comparison of two task references: two nulls or the same task are equal, otherwise the
// left operand's Equals decides.
inline bool TaskEquals(const std::shared_ptr<Task>& a, const std::shared_ptr<Task>& b) {
  return Wire::NullSafeEquals(a, b);
}

// The reader, writer, equality and hash of a concrete kind, from its field table (Self's own fields, then
// its bases'). "_t" is written first, as the dynamic class name.
template <class Self, class Base = Task>
class TaskKind : public Base {
 public:
  static std::shared_ptr<Self> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<Self>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(AsSelf(), this->TypeName()); }
  std::string Serialize() const override { return Wire::Print(SerializeJson()); }
  // Other is of this kind (or derives from it) and every field is equal; lists by identity.
  bool Equals(const Task& other) const override {
    const auto* same = dynamic_cast<const Self*>(&other);
    return same != nullptr && Wire::FieldsEqual(AsSelf(), *same);
  }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(AsSelf()); }

 private:
  const Self& AsSelf() const { return static_cast<const Self&>(*this); }
};
