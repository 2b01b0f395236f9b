#pragma once
// The city's GUI states. Stand-ins: the base city state takes only the camera's gestures (drags pan and
// zoom, two-finger turns rotate), and the army-selected state is only its class (what the state-change
// listeners test for).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "presentation/states/GuiState.h"

class AbstractCombatEntity;
class BaseSelectionButton;
class ModelId;
class RaycastHitResults;
class ServerModel;

class MoveCamOverMap;

class GuiStateCity : public GuiState {
 public:
  ENGINE_TYPE_NAME(GuiStateCity)
  bool debug() const override { return false; }

  using GuiState::Drag;
  bool CanDrag(const platform::Vector2& /*point*/) override { return true; }
  // One pointer pans the camera; two zoom it.
  void Drag(const platform::Vector2& point, const platform::Vector2& delta) override;
  void Drag(const platform::Vector2& point1, const platform::Vector2& delta1, const platform::Vector2& point2,
            const platform::Vector2& delta2) override;
  void StartRotate(const platform::Vector2& point) override;
  // An angle that is not a number is logged and ignored.
  void Rotate(float angle) override;

 private:
  // The current city view's camera mover, or none.
  static MoveCamOverMap* moveCam();
};

// Current while own armies are selected. The selection itself is one list for the whole process, changed
// through the static operations from anywhere (states, menu buttons, panels, tutorials). Stand-in: the
// order menu and its taps are not built yet.
class GuiStateCityArmySelected : public GuiStateCity {
 public:
  ENGINE_TYPE_NAME(GuiStateCityArmySelected)

  GuiStateCityArmySelected() = default;
  // The pick is discarded when the state starts.
  explicit GuiStateCityArmySelected(std::shared_ptr<RaycastHitResults> pick) : pick_(std::move(pick)) {}

  bool debug() const override;
  void OnInit() override;
  void OnRelease() override;
  virtual void ActionSelected() {}
  // After every menu button's click while current: the caches are cleared.
  void OnSelectionButtonAfterClick(BaseSelectionButton* button);

  std::vector<platform::Ref<AbstractCombatEntity>> cache_army_enemy;
  std::vector<platform::Ref<AbstractCombatEntity>> cache_army_owned_new;

  // The selected army views in selection order; destroyed ones read null until the next walk drops them.
  static const std::vector<platform::Ref<AbstractCombatEntity>>& selectedArmies();
  static void SelectArmy(const std::shared_ptr<ModelId>& id);
  static void DeselectArmy(const std::shared_ptr<ModelId>& id);
  // Selects the entity, then closes the menu.
  static void SelectArmy(AbstractCombatEntity* entity);
  static void SelectArmy(const std::shared_ptr<RaycastHitResults>& pick, AbstractCombatEntity* entity);
  static void SelectArmy(const std::shared_ptr<RaycastHitResults>& pick,
                         const std::vector<AbstractCombatEntity*>& list);
  // The city view's army state (the path state counts), else a new one made current.
  static std::shared_ptr<GuiStateCityArmySelected> GetState(const std::shared_ptr<RaycastHitResults>& pick);
  void AddToSelection(const std::vector<AbstractCombatEntity*>& list);
  void AddToSelection(AbstractCombatEntity* entity);
  // A removed army model deselects its view in the current city, returning to the starting state when
  // it was the last; it holds no state object.
  static void OnArmyRemoved(const std::shared_ptr<ServerModel>& model);
  static void DeselectArmy(AbstractCombatEntity* army, bool switchToDefaultGuiStateIfNoSelectedArmiesLeft);
  static void DeselectAllArmies(bool switchToDefaultGuiStateIfNoSelectedArmiesLeft);
  static void ToggleArmy(AbstractCombatEntity* army);
  static bool IsSelected(const AbstractCombatEntity* entity);
  static void ResetForTesting();

 private:
  std::string FormatLog(const std::string& message) const;
  std::shared_ptr<RaycastHitResults> pick_;
  int afterClick_ = 0;
};
