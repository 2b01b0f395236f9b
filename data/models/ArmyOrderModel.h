#pragma once
// The order of one army: its kind, its path and war target, and two countdowns (the current step, the
// whole order) that the client runs on the UTC clock from the moment the order was read. The client
// simulates nothing: it only counts down what the server sent. Compared by identity.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/models/ArmyOrderType.h"
#include "data/models/WarTargetModel.h"
#include "foundation/wire/Wire.h"
#include "data/models/PathModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/Timers.h"

class ArmyOrderModel {
 public:
  std::shared_ptr<CombatEntityArmyId> id;
  ArmyOrderType orderType = ArmyOrderType::MOVE;
  float movementSpeed = 0.0f;      // seconds to walk one step of move factor 1
  float remainingStepTime = 0.0f;  // seconds left in the current step when the server sent the order
  float totalTime = 0.0f;          // seconds left of the whole order then
  std::int32_t currentStep = 0;    // index in the path of the step the army stands on
  std::shared_ptr<WarTargetModel> warTarget;  // set only for attacking orders
  std::shared_ptr<PathModel> path;
  WIRE_FIELDS(ArmyOrderModel, id, orderType, movementSpeed, remainingStepTime, totalTime, currentStep, warTarget,
              path)

  // Not on the wire; none for a time of 0.1 s or less.
  std::optional<Engine::DateTimeTimer> orderStepTimer;
  std::optional<Engine::DateTimeTimer> orderTotalTimer;

  static std::shared_ptr<ArmyOrderModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<ArmyOrderModel>(source);
  }
  // No "_t".
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }
  // Starts both countdowns from now. Transit time is not subtracted: the server's times count from here.
  void OnDeserialized();

  // The step at currentStep, and the one being walked to; none without a path or outside it.
  std::shared_ptr<StepModel> CurrentStep() const;
  std::shared_ptr<StepModel> TargetStep() const;
  // Seconds left on the step and the whole order (0 without the countdown; never below 0).
  float Left() const;
  float TotalLeft() const;
  // Restarts the step countdown by the reader's rule (none for 0.1 s or less).
  void SetRemainingStepTime(float seconds);

  bool IsAttacking() const { return warTarget != nullptr; }
  // A path with a step after currentStep.
  bool IsMoving() const;
  // 0 when not moving; else how much of the current step is walked, 0 to 1. A step of no duration (no speed,
  // a move factor of 0, no target step) is walked at once: 1.
  float GetMovementProgress() const;
  // The steps from currentStep (kept inside the path) to the end, as a new list; none without a path or
  // a step list.
  Wire::List<std::shared_ptr<StepModel>> GetRemainingPath() const;

  // Debug lines, each ended by a line break; the message, when given, is named in the first.
  std::string ToString() const { return ToString(std::string_view()); }
  std::string ToString(std::string_view message) const;
};
