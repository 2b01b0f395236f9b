#pragma once
// A quest as the server sends it: a node with its ordered steps and its rewards. All its texts are server
// strings kept as they are; the node is registered and announced like any model, and nothing else in the
// client reads its fields.

#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/ModelEquality.h"
#include "data/models/QuestRewardModel.h"
#include "data/models/ServerModel.h"

// One step of a quest (no type key).
class QuestStepModel {
 public:
  Wire::Text id;
  Wire::Text image;
  Wire::Text type;
  Wire::Text state;
  WIRE_FIELDS(QuestStepModel, id, image, type, state)

  static std::shared_ptr<QuestStepModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<QuestStepModel>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  bool Equals(const QuestStepModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const QuestStepModel& a, const QuestStepModel& b) { return a.Equals(b); }
};

// Id: a QuestNodeModelId {id}.
class QuestNodeModel : public ServerModelOf<QuestNodeModel> {
 public:
  ENGINE_TYPE_NAME(QuestNodeModel)

  Wire::Text id;
  Wire::Text image;
  Wire::Text aspect;
  Wire::Text state;
  Wire::List<std::shared_ptr<QuestStepModel>> steps;
  // A reward that did not decode stays an empty (null) element, written back as JSON null.
  Wire::List<std::shared_ptr<QuestRewardModel>> rewards;
  WIRE_FIELDS_OF(QuestNodeModel, ServerModel, id, image, aspect, state, steps, rewards)

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  // The texts and the id by value, the two lists by identity.
  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const QuestNodeModel& a, const QuestNodeModel& b) { return &a == &b || a.Equals(b); }
};
