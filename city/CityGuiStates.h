#pragma once
// The city's GUI states: the base with the camera's gestures (drags pan and zoom, two-finger turns rotate)
// and the pick that opened the menu last, and the army-selected state's selection.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "presentation/states/GuiState.h"

class AbstractCombatEntity;
class ArmiesGuiContext;
class BaseSelectionButton;
class CityCell;
class GuiContext;
class MapPosition;
class SelectionButtonData;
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
// through the static operations from anywhere (states, menu buttons, panels, tutorials). A tap opens the
// order menu for the tapped cell; a pointer down on a selected army starts drawing a path. Menu handlers
// hold the state that built the menu, so they act on its pick and its context even after a new state is
// current.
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

  using GuiStateCity::Tap;
  // Over the interface or without an army under the point nothing; a selected army under it starts a path.
  void PointerDown(const platform::Vector2& point) override;
  void PointerDownOn(const std::shared_ptr<RaycastHitResults>& pick, const platform::Vector2& point);
  // The order menu for what lies under the point.
  void Tap(const platform::Vector2& point) override;
  void Tap(const platform::Vector2& point1, const platform::Vector2& point2) override { Tap(point1); }
  // The order menu on a pick already made.
  void TapOn(const std::shared_ptr<RaycastHitResults>& pick);
  // The selected armies' ids in selection order, without a path.
  std::shared_ptr<GuiContext> GetContext() override;
  virtual std::shared_ptr<ArmiesGuiContext> ArmiesContext();

  // Menu handlers, on the previous pick.
  void OnMove(BaseSelectionButton* button);
  void OnAdvance(BaseSelectionButton* button);
  void OnAttack(BaseSelectionButton* button);
  void OnBuildingOrder(BaseSelectionButton* button, const std::shared_ptr<MapPosition>& position);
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

 protected:
  std::string FormatLog(const std::string& message) const;

 private:
  // The handler of a menu button, holding this state.
  std::function<void(BaseSelectionButton*)> Handler(void (GuiStateCityArmySelected::*method)(BaseSelectionButton*));
  // The building part of the menu: its select button and the orders armies may carry out on its kind.
  void AddBuildingButtons(const std::shared_ptr<RaycastHitResults>& pick, std::vector<std::shared_ptr<SelectionButtonData>>& upper,
                          std::vector<std::shared_ptr<SelectionButtonData>>& lower);
  std::shared_ptr<RaycastHitResults> pick_;
  int afterClick_ = 0;
};

// Drawing a path with the finger from a selected army: cells join as the pointer meets them, stepping back
// onto the cell before removes the last; lifting the finger opens the order menu, whose orders carry the
// drawn path. Current from the pointer down on a selected army.
class GuiStateCityArmyDrawPath : public GuiStateCityArmySelected {
 public:
  ENGINE_TYPE_NAME(GuiStateCityArmyDrawPath)

  explicit GuiStateCityArmyDrawPath(std::shared_ptr<RaycastHitResults> pick);

  using GuiStateCityArmySelected::Drag;
  using GuiStateCityArmySelected::DragRelease;
  using GuiStateCityArmySelected::Tap;
  bool CanDrag(const platform::Vector2& /*point*/) override { return !_isReleased; }
  void Drag(const platform::Vector2& point, const platform::Vector2& delta) override;
  void DragOn(const std::shared_ptr<RaycastHitResults>& pick);
  void DragRelease(const platform::Vector2& point) override;
  void DragReleaseOn(const std::shared_ptr<RaycastHitResults>& pick);
  void Tap(const platform::Vector2& point) override;
  void TapInPath(const std::shared_ptr<RaycastHitResults>& pick);
  void ActionSelected() override { SwitchToGuiStateArmySelected(); }
  void SwitchToGuiStateArmySelected();
  void OnRelease() override;
  std::shared_ptr<ArmiesGuiContext> ArmiesContext() override;

  // The drawn cells; none once the state switched back.
  std::vector<CityCell*> Path() const;
  bool isReleased() const { return _isReleased; }

 private:
  void ShowPath();

  std::optional<std::vector<platform::Ref<CityCell>>> _path;
  platform::Ref<CityCell> _lastProcessedCell;
  bool _isReleased = false;
};
