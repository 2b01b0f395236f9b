#pragma once
// The rewards of a quest: a small family chosen on reading by "_t" through the model decoder. A reward is
// given as requirement lines (items, units, resources), as an amount of a named wealth, or as a group of
// other rewards. The group has a writer but no reader: the decoder does not know its key, so a group
// arrives as an empty element.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/ResRequirements.h"
#include "foundation/binary/DecodeRouter.h"
#include "foundation/core/TypeName.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"

class QuestRewardModel : public Engine::TypedObject {
 public:
  WIRE_FIELDS(QuestRewardModel)

  // The family reader over AutoJsonDecoderModels: null for a null object; "Unknown type hint " + the key
  // for a key the decoder does not know; null without a log for a class that is not a reward.
  static std::shared_ptr<QuestRewardModel> DeserializeJson(const Engine::ITovObjectPtr& json);
  static constexpr std::string_view kTypeName = "QuestRewardModel";
  static constexpr Engine::DecodeRouter<QuestRewardModel> decodeRouter{&QuestRewardModel::DeserializeJson};

  // The base writes nothing: no object and the empty text.
  virtual Engine::JsonObjectPtr SerializeJson() const { return nullptr; }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  // The base compares identity.
  virtual bool Equals(const QuestRewardModel& other) const { return this == &other; }
  virtual Wire::HashCode GetHashCode() const { return Wire::IdentityHash(this); }
  friend bool operator==(const QuestRewardModel& a, const QuestRewardModel& b) { return &a == &b || a.Equals(b); }

 protected:
  template <class Self>
  static bool SameClassFieldsEqual(const Self& self, const QuestRewardModel& other) {
    const auto* same = dynamic_cast<const Self*>(&other);
    return same != nullptr && Wire::FieldsEqual(self, *same);
  }
};

// The reward's items as requirement lines.
class QuestRewardModelRequirement : public QuestRewardModel {
 public:
  ENGINE_TYPE_NAME(QuestRewardModelRequirement)

  Wire::List<std::shared_ptr<ResourceRequirementModel>> requirements;
  WIRE_FIELDS(QuestRewardModelRequirement, requirements)

  static std::shared_ptr<QuestRewardModelRequirement> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<QuestRewardModelRequirement>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
  // The list by identity.
  bool Equals(const QuestRewardModel& other) const override { return SameClassFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
};

// An amount of the wealth named by type.
class QuestRewardModelWealth : public QuestRewardModel {
 public:
  ENGINE_TYPE_NAME(QuestRewardModelWealth)

  Wire::Text type;
  std::int32_t amount = 0;
  WIRE_FIELDS(QuestRewardModelWealth, type, amount)

  static std::shared_ptr<QuestRewardModelWealth> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<QuestRewardModelWealth>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
  bool Equals(const QuestRewardModel& other) const override { return SameClassFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
};

// Several rewards given together; written, never read (see above).
class QuestRewardModelComposite : public QuestRewardModel {
 public:
  ENGINE_TYPE_NAME(QuestRewardModelComposite)

  Wire::List<std::shared_ptr<QuestRewardModel>> rewards;
  WIRE_FIELDS(QuestRewardModelComposite, rewards)

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
  // The list by identity.
  bool Equals(const QuestRewardModel& other) const override { return SameClassFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
};
