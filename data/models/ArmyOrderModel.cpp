/*
 * Works out an army order's state from its path, step index and two countdowns. The countdowns are
 * built from seconds in the loaded fields, so OnDeserialized must run after those fields are
 * filled and before time left or progress is asked for. Movement progress joins both sources: the
 * path gives a step's length and the step countdown gives what is left of it.
 */
#include "data/models/ArmyOrderModel.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "foundation/utils/Format.h"

namespace {

// The reader's rule for both countdowns.
std::optional<Engine::DateTimeTimer> CountdownOf(float seconds) {
  // Values of 0.1 or less, and NaN, give no countdown, which SecondsLeft reads as 0.
  if (seconds > 0.1f) return Engine::DateTimeTimer(seconds);
  return std::nullopt;
}

float SecondsLeft(const std::optional<Engine::DateTimeTimer>& timer) {
  return timer ? std::max(0.0f, static_cast<float>(timer->Left())) : 0.0f;
}

}  // namespace

std::string ArmyOrderIconName(ArmyOrderType type) {
  std::string name = "selection_button_icon_" + Engine::EnumToString(type);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

void ArmyOrderModel::OnDeserialized() {
  orderStepTimer = CountdownOf(remainingStepTime);
  orderTotalTimer = CountdownOf(totalTime);
}

std::shared_ptr<StepModel> ArmyOrderModel::CurrentStep() const {
  return path ? path->GetStep(currentStep) : nullptr;
}

std::shared_ptr<StepModel> ArmyOrderModel::TargetStep() const {
  // The check for the largest index comes first because adding 1 to it would overflow.
  if (!path || currentStep == std::numeric_limits<std::int32_t>::max()) return nullptr;
  return path->GetStep(currentStep + 1);
}

float ArmyOrderModel::Left() const { return SecondsLeft(orderStepTimer); }

float ArmyOrderModel::TotalLeft() const { return SecondsLeft(orderTotalTimer); }

void ArmyOrderModel::SetRemainingStepTime(float seconds) {
  remainingStepTime = seconds;
  orderStepTimer = CountdownOf(seconds);
}

bool ArmyOrderModel::IsMoving() const {
  if (!path || !path->steps || path->steps->empty()) return false;
  // The last step has no successor: with 3 steps, index 1 is moving and index 2 is not. Widening
  // to 64 bits keeps the addition from overflowing.
  return static_cast<std::int64_t>(currentStep) + 1 < static_cast<std::int64_t>(path->steps->size());
}

// With movementSpeed 2 and moveFactor 3 a step takes 6 seconds, so 1.5 left gives 0.75.
float ArmyOrderModel::GetMovementProgress() const {
  if (!IsMoving()) return 0.0f;
  auto target = TargetStep();
  const float duration = target ? movementSpeed * target->moveFactor : 0.0f;
  // Written as a negation so that NaN also counts as finished.
  if (!(duration > 0.0f)) return 1.0f;
  return std::clamp(1.0f - Left() / duration, 0.0f, 1.0f);
}

Wire::List<std::shared_ptr<StepModel>> ArmyOrderModel::GetRemainingPath() const {
  if (!path || !path->steps) return nullptr;
  const auto& steps = *path->steps;
  auto remaining = Wire::NewList<std::shared_ptr<StepModel>>();
  if (steps.empty()) return remaining;
  // The index is held within the list: with 4 steps, 9 yields just the last step and -1 the whole
  // path.
  const auto from = static_cast<std::size_t>(
      std::clamp<std::int64_t>(currentStep, 0, static_cast<std::int64_t>(steps.size()) - 1));
  remaining->assign(steps.begin() + static_cast<std::ptrdiff_t>(from), steps.end());
  return remaining;
}

std::string ArmyOrderModel::ToString(std::string_view message) const {
  std::string text = "--- ArmyOrderModel ";
  if (!message.empty()) {
    text += '(';
    text += message;
    text += ')';
  }
  text += " ---\n";
  text += "orderType: " + Engine::EnumToString(orderType) + "\n";
  text += Engine::Format("movementSpeed: {0}\n", movementSpeed);
  text += Engine::Format("currentStepTimeLeft: {0}\n", Left());
  text += "currentStep: " + std::to_string(currentStep) + "\n";
  text += std::string("warTarget: ") + (warTarget ? "WarTargetModel" : "NULL") + "\n";
  text += "path: " + (path ? std::to_string(path->Length()) : std::string("NULL")) + "\n";
  return text;
}
