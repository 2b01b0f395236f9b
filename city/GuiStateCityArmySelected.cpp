#include <algorithm>
#include <utility>

#include "army/AbstractCombatEntity.h"
#include "army/CityCombat.h"
#include "army/CombatEntity.h"
#include "city/CityGrid.h"
#include "city/CityGuiStates.h"
#include "city/CityView.h"
#include "city/GuiStateCityDefault.h"
#include "data/assets/SO_Debug.h"
#include "foundation/core/AppService.h"
#include "foundation/core/Logger.h"
#include "platform/core/Object.h"
#include "presentation/picking/RaycastHitResults.h"
#include "presentation/selection/SelectionButtons.h"

namespace {

std::vector<platform::Ref<AbstractCombatEntity>>& Selection() {
  static std::vector<platform::Ref<AbstractCombatEntity>> selection;
  return selection;
}

SelectionButtons* Menu() {
  return SelectionButtons::Exists() ? SelectionButtons::Singleton()
                                    : platform::Object::FindObjectOfType<SelectionButtons>(true);
}

CityView* CurrentCity() { return CityView::IsCurrent() ? CityView::View() : nullptr; }

AbstractCombatEntity* ViewOf(const std::shared_ptr<ModelId>& id) {
  CityView* city = CurrentCity();
  CityCombat* combat = city != nullptr ? city->uiCombat.get() : nullptr;
  return combat != nullptr ? combat->GetCombatEntity(id) : nullptr;
}

}  // namespace

bool GuiStateCityArmySelected::debug() const {
  if (AppService::Singleton() == nullptr) return false;
  SO_Debug* switches = AppService::Debug();
  return switches != nullptr && switches->debugGuiStateCityArmySelected();
}

std::string GuiStateCityArmySelected::FormatLog(const std::string& message) const {
  return AppService::ColorString("(GUISTATE - ARMY SELECTED) " + message, platform::Color32(99, 64, 0, 255));
}

void GuiStateCityArmySelected::OnInit() {
  GuiStateCity::OnInit();
  pick_.reset();
  if (debug()) Engine::Logger::Log(FormatLog("<<init>>"));
  if (SelectionButtons* menu = Menu()) {
    // The handler holds the state, so a state replaced during a click still runs it to the end.
    auto self = std::static_pointer_cast<GuiStateCityArmySelected>(shared_from_this());
    afterClick_ = menu->onAfterClick.AddListener([self](BaseSelectionButton* b) { self->OnSelectionButtonAfterClick(b); });
  }
  GuiStateCityDefault::DeselectBuilding();
  std::vector<platform::Ref<AbstractCombatEntity>> again = Selection();
  for (const auto& entry : again) SelectArmy(entry.get());
  SetGridCellMode(CellMode::Hex);
}

void GuiStateCityArmySelected::OnRelease() {
  SetGridCellMode(CellMode::Quad);
  if (SelectionButtons* menu = Menu(); menu != nullptr && afterClick_ != 0) menu->onAfterClick.RemoveListener(afterClick_);
  afterClick_ = 0;
  GuiStateCity::OnRelease();
  if (debug()) Engine::Logger::Log(FormatLog("<<released>>"));
}

void GuiStateCityArmySelected::OnSelectionButtonAfterClick(BaseSelectionButton* button) {
  if (debug()) Engine::Logger::Log(FormatLog("clicked button: " + (button != nullptr ? button->GetButtonId() : "")));
  cache_army_enemy.clear();
  cache_army_owned_new.clear();
}

const std::vector<platform::Ref<AbstractCombatEntity>>& GuiStateCityArmySelected::selectedArmies() {
  return Selection();
}

void GuiStateCityArmySelected::SelectArmy(const std::shared_ptr<ModelId>& id) { SelectArmy(ViewOf(id)); }

void GuiStateCityArmySelected::DeselectArmy(const std::shared_ptr<ModelId>& id) {
  if (CurrentCity() != nullptr) DeselectArmy(ViewOf(id), true);
}

void GuiStateCityArmySelected::SelectArmy(AbstractCombatEntity* entity) {
  SelectArmy(nullptr, entity);
  if (SelectionButtons* menu = Menu()) menu->Close();
}

void GuiStateCityArmySelected::SelectArmy(const std::shared_ptr<RaycastHitResults>& pick, AbstractCombatEntity* entity) {
  if (entity == nullptr) return;
  SelectArmy(pick, std::vector<AbstractCombatEntity*>{entity});
}

void GuiStateCityArmySelected::SelectArmy(const std::shared_ptr<RaycastHitResults>& pick,
                                          const std::vector<AbstractCombatEntity*>& list) {
  if (list.empty()) return;
  GetState(pick)->AddToSelection(list);
}

void GuiStateCityArmySelected::SelectArmy(const std::shared_ptr<RaycastHitResults>& pick) {
  if (!pick) return;
  SelectArmy(pick, pick->GetArmies(AttitudeKind::Owner));
}

std::shared_ptr<GuiStateCityArmySelected> GuiStateCityArmySelected::GetState(
    const std::shared_ptr<RaycastHitResults>& pick) {
  CityView* city = CurrentCity();
  if (city != nullptr) {
    if (auto current = std::dynamic_pointer_cast<GuiStateCityArmySelected>(city->guiState())) return current;
  }
  auto state = std::make_shared<GuiStateCityArmySelected>(pick);
  if (state->debug()) Engine::Logger::Log(state->FormatLog("GuiStateCityArmySelected GetState returning new instance"));
  if (city != nullptr) city->SetGuiState(state);
  return state;
}

void GuiStateCityArmySelected::AddToSelection(const std::vector<AbstractCombatEntity*>& list) {
  for (AbstractCombatEntity* entity : list) AddToSelection(entity);
}

void GuiStateCityArmySelected::AddToSelection(AbstractCombatEntity* entity) {
  if (entity == nullptr || IsSelected(entity)) return;
  Selection().emplace_back(entity);
  entity->INTERNAL_OnSelected();
  if (const std::shared_ptr<CombatEntity>& model = entity->model()) {
    // Owned by the entity's model; a repeated subscription only deselects once.
    model->SubscribeOnRemoved(entity, &GuiStateCityArmySelected::OnArmyRemoved);
  }
}

void GuiStateCityArmySelected::OnArmyRemoved(const std::shared_ptr<ServerModel>& model) {
  if (!std::dynamic_pointer_cast<CombatEntityArmy>(model)) return;
  if (CurrentCity() == nullptr) return;
  DeselectArmy(ViewOf(model->modelId), true);
}

void GuiStateCityArmySelected::DeselectArmy(AbstractCombatEntity* army, bool switchToDefault) {
  if (army == nullptr || !IsSelected(army)) return;
  auto& selection = Selection();
  std::erase_if(selection, [army](const platform::Ref<AbstractCombatEntity>& e) { return e.get() == army; });
  army->INTERNAL_OnDeselected();
  if (switchToDefault && selection.empty()) {
    if (CityView* city = CurrentCity()) city->SetGuiState(std::make_shared<GuiStateCityDefault>());
  }
}

void GuiStateCityArmySelected::DeselectAllArmies(bool switchToDefault) {
  auto& selection = Selection();
  for (int i = static_cast<int>(selection.size()) - 1; i >= 0 && i < static_cast<int>(selection.size()); --i) {
    AbstractCombatEntity* entry = selection[static_cast<std::size_t>(i)].get();
    if (entry == nullptr) {
      selection.erase(selection.begin() + i);
    } else {
      DeselectArmy(entry, switchToDefault);
    }
  }
}

void GuiStateCityArmySelected::ToggleArmy(AbstractCombatEntity* army) {
  if (IsSelected(army)) {
    DeselectArmy(army, true);
  } else {
    SelectArmy(army);
  }
}

// Stand-in: every combat entity view counts as an army view.
bool GuiStateCityArmySelected::IsSelected(const AbstractCombatEntity* entity) {
  if (entity == nullptr) return false;
  const auto& selection = Selection();
  return std::any_of(selection.begin(), selection.end(),
                     [entity](const platform::Ref<AbstractCombatEntity>& e) { return e.get() == entity; });
}

void GuiStateCityArmySelected::ResetForTesting() { Selection().clear(); }
