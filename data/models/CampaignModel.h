#pragma once
// A march of troops across the world map from one city to another, as the server sends it. Reading the
// model starts a wall-clock countdown from the `timeLeft` just received, so the time left shows without
// further messages; the world map's renderer advances `currentStep` and `currentTime` between messages.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/ModelEquality.h"
#include "data/models/PathModel.h"
#include "data/models/ServerModel.h"
#include "data/models/SharedEnums.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/Timers.h"
#include "foundation/utils/EnumNames.h"

// The purpose of a march; sent by name.
enum class CampaignType { None = 0, FIGHTING_HELP = 1, ATTACK = 2, TRADE = 3, QUEST = 4, AUTO_SEND_RESOURCES = 5 };
ENUM_NAMES(CampaignType, None, FIGHTING_HELP, ATTACK, TRADE, QUEST, AUTO_SEND_RESOURCES)

// The phase of a march; sent by name.
enum class CampaignState { None = 0, MOVE_TO = 1, MOVE_FROM = 2, PROCESS = 3 };
ENUM_NAMES(CampaignState, None, MOVE_TO, MOVE_FROM, PROCESS)

// Id: a CampaignModelId {id}.
class CampaignModel : public ServerModelOf<CampaignModel> {
 public:
  ENGINE_TYPE_NAME(CampaignModel)

  CampaignType type = CampaignType::None;
  CampaignState state = CampaignState::None;
  Wire::Text sourceName;
  Wire::Text targetName;
  std::shared_ptr<PathModel> path;
  std::int32_t currentStep = 0;   // index in path of the step the troops are on
  float currentTime = 0.0f;       // seconds already spent on the current step
  float movementSpeed = 0.0f;     // seconds per step before the step's moveFactor
  std::int64_t timeLeft = 0;      // seconds to the end, as of the moment the model was sent
  std::int64_t totalTime = 0;
  AttitudeKind attitude = AttitudeKind::None;
  // Started from timeLeft when the model is read (on whichever thread decodes); not on the wire.
  std::optional<Engine::RealTimer> timeLeftTimer;
  WIRE_FIELDS_OF(CampaignModel, ServerModel, type, state, sourceName, targetName, path, currentStep, currentTime,
                 movementSpeed, timeLeft, totalTime, attitude)

  // The after-read step of campaigns, in place of the models' common one: starts the countdown (no
  // deserialisation log, no id validation).
  void OnDeserialized(const Engine::ITovObjectPtr& source);

  // Whole wall-clock seconds left, truncated, never below 0; 0 for a model that was never read.
  std::int64_t GetTimeLeft() const;
  // The id as a campaign id; null without an id. An id of another class is a usage error: std::bad_cast.
  std::shared_ptr<CampaignModelId> GetModelId() const;

  // "CampaignModel[ATTACK]".
  std::string ToString() const override;
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  // Every field and the id; the path compares its step list by identity; the countdown takes no part.
  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CampaignModel& a, const CampaignModel& b) { return &a == &b || a.Equals(b); }
};
