#pragma once
// The city's GUI states: the base with the camera's gestures (drags pan and zoom, two-finger turns rotate)
// and the pick that opened the menu last, and the army-selected state's selection.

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

class CityGuiLogic;
enum class CellMode;
class CityView;
class MoveCamOverMap;

class GuiStateCity : public GuiState {
 public:
  ENGINE_TYPE_NAME(GuiStateCity)
  // Takes the current city view and its GUI logic, if any.
  GuiStateCity();
  bool debug() const override { return false; }
  // Starts without a previous pick.
  void OnInit() override;

  using GuiState::Drag;
  bool CanDrag(const platform::Vector2& /*point*/) override { return true; }
  // One pointer pans the camera; two zoom it.
  void Drag(const platform::Vector2& point, const platform::Vector2& delta) override;
  void Drag(const platform::Vector2& point1, const platform::Vector2& delta1, const platform::Vector2& point2,
            const platform::Vector2& delta2) override;
  void StartRotate(const platform::Vector2& point) override;
  // An angle that is not a number is logged and ignored.
  void Rotate(float angle) override;

  // The previous pick's own armies; empty without a previous pick.
  std::vector<AbstractCombatEntity*> GetSelectedArmies() const;
  // Menu handler: offers the previous pick's armies in the activity log, then closes the menu.
  void OnSelectionButtonSelectMultiArmies(BaseSelectionButton* button);

  platform::Ref<CityView> cityView;
  platform::Ref<CityGuiLogic> guiLogic;
  // The pick that opened the menu last: the next tap is compared with it and the menu's handlers act on it.
  std::shared_ptr<RaycastHitResults> prev_hit;

 protected:
  // The current city view's grid switched to the cell mode, when there is one.
  static void SetGridCellMode(CellMode mode);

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
  // Every own army of the pick; nothing without a pick.
  static void SelectArmy(const std::shared_ptr<RaycastHitResults>& pick);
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
