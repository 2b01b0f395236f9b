#pragma once
// The city's starting input state with the building selection, shared by every city state; the building
// state that opens one building's menu; and the camera flight toward a transform or a point, which ends in
// the starting state.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "city/CityGuiStates.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

class AbstractCombatEntity;
class BaseSelectionButton;
class CityObject;
class CityObjectBuilding;
class RaycastHitResults;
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

  // Picks at the point and acts on what lies there: a menu button is clicked; own armies get the army
  // menu (one army is selected at once); enemy or allied armies show their cell's units; a building of the
  // player's own city is selected, or deselected when it was the selected one; anything else puffs.
  void Tap(const platform::Vector2& point) override;
  void Tap(const platform::Vector2& point1, const platform::Vector2& point2) override;
  // The tap on a pick already made at the point.
  void TapOn(const std::shared_ptr<RaycastHitResults>& pick, const platform::Vector2& point);

  // The pick the menu acts on. Setting it also makes its nearest building the selected building, with no
  // selection effect.
  const std::shared_ptr<RaycastHitResults>& hit() const { return prev_hit; }
  void SetHit(std::shared_ptr<RaycastHitResults> pick);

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
  // Menu handlers: every own army of the previous pick; the previous pick's farthest building.
  void OnSelectionButtonSelectAllArmies(BaseSelectionButton* button);
  void OnSelectionButtonSelectBuilding(BaseSelectionButton* button);

 private:
  std::string FormatLog(const std::string& message) const;
  // Opens the army menu for the pick's own armies at the nearest picked cell.
  void OpenArmyMenu(const std::shared_ptr<RaycastHitResults>& pick, const std::vector<AbstractCombatEntity*>& owned);
  int beforeClick_ = 0;
};

// Opens the menu of the pick's nearest building with the marker under it. Nothing enters this state yet.
class GuiStateCityBuilding : public GuiStateCity {
 public:
  ENGINE_TYPE_NAME(GuiStateCityBuilding)
  explicit GuiStateCityBuilding(std::shared_ptr<RaycastHitResults> pick) : raycast(std::move(pick)) {}

  bool debug() const override { return false; }
  void OnInit() override;
  using GuiStateCity::Tap;
  // Picks at the point and keeps nothing of it.
  void Tap(const platform::Vector2& point) override;

  std::shared_ptr<RaycastHitResults> raycast;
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
