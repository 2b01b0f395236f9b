#pragma once
// The city's starting input state with the building selection, shared by every city state; and the camera
// flight toward a transform or a point, which ends in the starting state.

#include <memory>
#include <optional>
#include <string>

#include "city/CityGuiStates.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

class BaseSelectionButton;
class CityObject;
class CityObjectBuilding;
namespace platform {
class Transform;
}

class GuiStateCityDefault : public GuiStateCity {
 public:
  ENGINE_TYPE_NAME(GuiStateCityDefault)

  bool debug() const override;
  void OnInit() override;
  void OnRelease() override;
  std::string ToString() const override { return "GuiStateCityDefault"; }

  // The city view's state when it is the starting state, else a new one made current.
  static std::shared_ptr<GuiStateCityDefault> GetState();
  // Selects the building: its default button is clicked instead when it has one; else it punches,
  // pulses and opens its job menu. A missing object or an obstacle is logged and ignored.
  static void SelectBuilding(CityObject* building);
  // Deselects the selected building, if any, and closes the menu in every case.
  static void DeselectBuilding();
  static bool IsBuildingSelected(const CityObjectBuilding* building);
  static CityObjectBuilding* selectedBuilding();
  static void ResetForTesting();

  // Runs before any menu button's own handler while this state is current: a building's job button sends
  // its job click.
  void OnSelectionButtonBeforeClick(BaseSelectionButton* button);

 private:
  std::string FormatLog(const std::string& message) const;
  int beforeClick_ = 0;
};

class GuiStateFollowTarget : public ::GuiState {
 public:
  ENGINE_TYPE_NAME(GuiStateFollowTarget)
  static constexpr float Speed = 6.0f;
  static constexpr float MinDistance = 0.01f;

  explicit GuiStateFollowTarget(platform::Transform* target);
  explicit GuiStateFollowTarget(const platform::Vector3& point);

  bool debug() const override { return false; }
  bool ContainsTarget() const;
  platform::Vector3 TargetPosition() const;
  void UpdateTarget(platform::Transform* target);
  void UpdateTarget(const platform::Vector3& point);
  // Each late frame the camera covers Speed x frame time of the rest of the way; within MinDistance, or
  // without a target, the flight ends.
  void AfterUpdate() override;
  // A press outside the interface ends the flight.
  void PointerDown(const platform::Vector2& screenPosition) override;
  void Quit();

  static void SetTarget(platform::Transform* target);
  static void SetTarget(const platform::Vector3& point);

 private:
  platform::Ref<platform::Transform> _target;
  std::optional<platform::Vector3> _targetPosition;
};
