/*
 * Edits how many units of each kind an army takes, and holds related panel parts. The main panel
 * rewrites the incoming units into a source list and a destination list and keeps two maps by unit
 * name, the totals and the chosen amounts. Clicking a row selects its kind and sets the slider to
 * it; the slider then updates both rows and the map of chosen amounts, from which the submitted
 * units are built. The other classes switch between two views, wrap a slider as a field, and
 * filter a list by name. Listeners are added on setup and removed on destruction.
 */
#include "city/combat/ArmyModifyPanels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "city/combat/PanelValues.h"
#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"
#include "foundation/json/DataValue.h"
#include "foundation/utils/Utils.h"
#include "platform/core/GameObject.h"
#include "presentation/gui/fields/FieldValues.h"
#include "presentation/widgets/UITabs.h"

namespace {

void SetActive(platform::Component* component, bool active) {
  if (component != nullptr) component->gameObject()->SetActive(active);
}

// A slider value as the whole amount it stands for (truncated; a non-finite value is none).
std::int32_t Truncated(float value) {
  // NaN must be caught first, because clamping does not remove it and casting it to an integer is
  // undefined.
  if (!std::isfinite(value)) return 0;
  // Done in double, since a float cannot hold 2147483647 and would round the limit up past the
  // integer range. 7.9 gives 7 and -0.5 gives 0.
  return static_cast<std::int32_t>(std::clamp(std::trunc(static_cast<double>(value)), -2147483648.0, 2147483647.0));
}

std::int32_t Lookup(const std::optional<Engine::OrderedMap<std::int32_t>>& map, const std::string& key) {
  if (!map) return 0;
  const std::int32_t* found = map->Find(key);
  return found != nullptr ? *found : 0;
}

}  // namespace

// ---- GuiPanelUnitForSelection ----

void GuiPanelUnitForSelection::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // GetValueFromField later takes its factory from here. An object without name or amount leaves
  // that part of the row as it was.
  _value = value;
  if (!value || value->Type() != Engine::TovValueType::Object) return;
  const Engine::ITovObjectPtr object = value->Obj();
  if (!object) return;
  if (object->ContainsKey("name")) {
    _unitKey = object->GetString("name");
    if (platform::Image* icon = _unitIcon.get()) {
      if (SO_Database* database = AppService::Database()) icon->sprite = database->GetTroopIcon(_unitKey);
    }
  }
  if (object->ContainsKey("amount")) SetAmount(panel_values::IntAt(object, "amount"));
  // A refilled row starts unmarked; the mark comes back with the next OnUnitSelected for its kind.
  SetSelected(false);
}

Engine::ITovValuePtr GuiPanelUnitForSelection::GetValueFromField() {
  if (!_value) return nullptr;
  // Built anew from the current key and amount, so slider changes made since the fill are
  // included.
  return ArmyModifyPanel::BuildTroop(*_value->GetFactory(), _unitKey, _amount)->ToValue();
}

void GuiPanelUnitForSelection::SetAmount(std::int32_t amount) {
  _amount = amount;
  if (platform::Text* text = _amountText.get()) text->text = std::to_string(amount);
}

void GuiPanelUnitForSelection::SetSelected(bool selected) {
  if (platform::GameObject* highlight = _selection.get()) highlight->SetActive(selected);
}

ArmyModifyPanel* GuiPanelUnitForSelection::manager() {
  if (_manager.get() == nullptr) _manager = GetComponentInParent<ArmyModifyPanel>(true);
  return _manager.get();
}

void GuiPanelUnitForSelection::OnPointerClick(platform::PointerEventData&) {
  // Only the kind is reported: the panel looks up the rows itself and marks the one in each list.
  if (ArmyModifyPanel* owner = manager()) owner->OnUnitSelected(_unitKey);
}

// ---- GuiListIndexerArmy ----

std::string GuiListIndexerArmy::GetKey(int, const Engine::ITovValuePtr& value) {
  // The name is the key GetElement is later asked for, so it must match the key a clicked row
  // reports.
  if (!value || value->Type() != Engine::TovValueType::Object || !value->Obj()) return {};
  return value->Obj()->GetString("name");
}

// ---- ArmyModifyPanel ----

void ArmyModifyPanel::Awake() {
  GuiPanel::Awake();
  // The button and slider listeners hold this reference and do nothing once the panel is gone.
  platform::Ref<ArmyModifyPanel> self(this);
  if (platform::Button* prev = _prevTabButton.get()) {
    // The hooked control is remembered separately, so Unhook removes the listener from the same
    // control even if the public field has changed since.
    hookedPrev_ = prev;
    prevListener_ = prev->onClick.AddListener([self] {
      if (ArmyModifyPanel* panel = self.get()) panel->GoBack();
    });
  }
  if (platform::Button* next = _nextTabButton.get()) {
    hookedNext_ = next;
    nextListener_ = next->onClick.AddListener([self] {
      if (ArmyModifyPanel* panel = self.get()) panel->GoToNext();
    });
  }
  if (UITabs* tabs = _tabs.get()) {
    hookedTabs_ = tabs;
    tabSubscription_ = tabs->onTabChanged.Subscribe(this, {this, [this](const int& page) { TabChanged(page); }});
  }
  if (platform::Slider* slider = _unitsSlider.get()) {
    hookedSlider_ = slider;
    sliderListener_ = slider->onValueChanged.AddListener([self](float value) {
      if (ArmyModifyPanel* panel = self.get()) panel->OnSliderChanged(value);
    });
  }
  if (GuiListIndexerArmy* source = _sourceUnitsIndexer.get()) source->ManualInit();
  if (GuiListIndexerArmy* dest = _destUnitsIndexer.get()) dest->ManualInit();
}

void ArmyModifyPanel::OnDestroy() {
  Unhook();
  GuiPanel::OnDestroy();
}

void ArmyModifyPanel::Unhook() {
  if (platform::Button* prev = hookedPrev_.get()) prev->onClick.RemoveListener(prevListener_);
  if (platform::Button* next = hookedNext_.get()) next->onClick.RemoveListener(nextListener_);
  if (platform::Slider* slider = hookedSlider_.get()) slider->onValueChanged.RemoveListener(sliderListener_);
  if (UITabs* tabs = hookedTabs_.get()) tabs->onTabChanged.UnSubscribe(this, tabSubscription_);
  hookedPrev_ = nullptr;
  hookedNext_ = nullptr;
  hookedSlider_ = nullptr;
  hookedTabs_ = nullptr;
}

// Gives name and amount, the shape GuiPanelUnitForSelection reads back, made with the caller's
// factory.
Engine::ITovObjectPtr ArmyModifyPanel::BuildTroop(const Engine::ITovFactory& factory, const std::string& key,
                                                  std::int32_t amount) {
  Engine::ITovObjectPtr troop = factory.CreateObject();
  troop->Add("name", factory.CreateValue(key));
  troop->Add("amount", factory.CreateValue(amount));
  return troop;
}

Engine::ITovValuePtr ArmyModifyPanel::TransformValue(const Engine::ITovValuePtr& value) {
  if (!value || value->Type() != Engine::TovValueType::Object) return nullptr;
  const Engine::ITovObjectPtr object = value->Obj();
  if (!object) return nullptr;
  // Also the way out for an object transformed before: its units key is gone, so the maps with the
  // player's choices survive a second pass.
  if (!object->ContainsKey("units")) return value;

  selectedUnits.emplace();
  maxUnits.emplace();
  const Engine::ITovFactoryPtr factory = object->GetFactory();
  Engine::ITovArrayPtr source = factory->CreateArray();
  Engine::ITovArrayPtr destination = factory->CreateArray();
  if (const Engine::ITovArrayPtr units = object->GetArray("units")) {
    for (const Engine::ITovValuePtr& element : *units) {
      if (!element || element->Type() != Engine::TovValueType::Object || !element->Obj()) continue;
      const Engine::ITovObjectPtr unit = element->Obj();
      const std::string name = unit->GetString("name");
      // Counts are never negative and the destination never takes more than the kind has: the amount is
      // kept within 0..total, so both lists and the submit show numbers of units that exist.
      const std::int32_t total = std::max(0, panel_values::IntAt(unit, "totalAmount"));
      // The total is raised to 0 first because clamp needs its upper limit not below the lower.
      // With a total of 50, an amount of 20 gives 30 in the source and 20 in the destination; an
      // amount of 70 is cut to 50 and leaves 0.
      const std::int32_t amount = std::clamp(panel_values::IntAt(unit, "amount"), 0, total);
      source->Add(BuildTroop(*factory, name, panel_values::Difference(total, amount))->ToValue());
      destination->Add(BuildTroop(*factory, name, amount)->ToValue());
      maxUnits->Set(name, total);
      selectedUnits->Set(name, amount);
    }
  }
  object->Remove("units");
  object->Add("sourceUnits", source->ToValue());
  object->Add("destUnits", destination->ToValue());
  return value;
}

Engine::ITovObjectPtr ArmyModifyPanel::GetObjectFromField() {
  Engine::ITovObjectPtr collected = GuiPanel::GetObjectFromField();
  // No map means no value with units has come in, and the base's object goes out unchanged.
  if (!selectedUnits) return collected;
  if (!collected) collected = std::make_shared<Engine::DataObject>();
  const Engine::ITovFactoryPtr factory = collected->GetFactory();
  Engine::ITovArrayPtr units = factory->CreateArray();
  // The amounts come from the map the slider writes, not from the rows, and kinds with 0 taken are
  // included.
  for (const auto& [key, taken] : *selectedUnits) units->Add(BuildTroop(*factory, key, taken)->ToValue());
  collected->SetItem("units", units->ToValue());
  return collected;
}

void ArmyModifyPanel::TabChanged(int page) {
  SetActive(_prevTabButton.get(), page > 0);
  SetActive(_nextTabButton.get(), page < kLastPage);
  SetActive(_finishButton.get(), page == kLastPage);
  SetActive(_cancelSelectionButton.get(), page == 0);
  // The slider also waits for a selected kind, because OnUnitSelected is what gives it a range.
  SetActive(_unitsSlider.get(), page == 1 && selectedUnit.has_value());
}

void ArmyModifyPanel::GoBack() {
  // The index is not checked here; TabChanged hides this button on page 0 and the next button on
  // the last page.
  if (UITabs* tabs = _tabs.get()) tabs->ShowTab(tabs->SelectedIndex() - 1);
}

void ArmyModifyPanel::GoToNext() {
  if (UITabs* tabs = _tabs.get()) tabs->ShowTab(tabs->SelectedIndex() + 1);
}

void ArmyModifyPanel::OnUnitSelected(const std::string& unitKey) {
  // Set before the slider is touched below, because its callback writes to whichever kind is
  // selected.
  selectedUnit = unitKey;
  // The old marks go before the references are replaced, as afterwards the old rows can no longer
  // be reached through them.
  if (GuiPanelUnitForSelection* previous = selectedSourceUnitObject.get()) previous->SetSelected(false);
  if (GuiPanelUnitForSelection* previous = selectedDestinationUnitObject.get()) previous->SetSelected(false);
  GuiListIndexerArmy* dest = _destUnitsIndexer.get();
  GuiListIndexerArmy* source = _sourceUnitsIndexer.get();
  selectedDestinationUnitObject = dest != nullptr ? dest->GetElement(unitKey) : nullptr;
  selectedSourceUnitObject = source != nullptr ? source->GetElement(unitKey) : nullptr;
  if (GuiPanelUnitForSelection* element = selectedDestinationUnitObject.get()) element->SetSelected(true);
  if (GuiPanelUnitForSelection* element = selectedSourceUnitObject.get()) element->SetSelected(true);
  if (platform::Image* icon = _sliderIcon.get()) {
    if (SO_Database* database = AppService::Database()) icon->sprite = database->GetTroopIcon(unitKey);
  }
  if (platform::Slider* slider = _unitsSlider.get()) {
    // Read first: a maximum below the slider's value clamps it, which reports a change for this kind.
    const std::int32_t taken = Lookup(selectedUnits, unitKey);
    slider->SetMaxValue(static_cast<float>(Lookup(maxUnits, unitKey)));
    // Puts the right amount back if the new maximum clamped the slider. Left at 40, a kind with a
    // total of 10 and 3 taken is first reported as 10 and then as 3.
    slider->SetValue(static_cast<float>(taken));
    slider->gameObject()->SetActive(true);
  }
}

void ArmyModifyPanel::OnSliderChanged(float value) {
  if (!selectedUnit) return;
  // With a total of 50, a slider at 20 shows 30 in the source row and 20 in the destination row,
  // and 20 is what gets submitted.
  const std::int32_t amount = Truncated(value);
  if (GuiPanelUnitForSelection* source = selectedSourceUnitObject.get())
    source->SetAmount(panel_values::Difference(Lookup(maxUnits, *selectedUnit), amount));
  if (GuiPanelUnitForSelection* dest = selectedDestinationUnitObject.get()) dest->SetAmount(amount);
  if (selectedUnits) selectedUnits->Set(*selectedUnit, amount);
}

// ---- UI_Template_ModifyArmy ----

void UI_Template_ModifyArmy::Awake() {
  GuiPanel::Awake();
  platform::Ref<UI_Template_ModifyArmy> self(this);
  if (platform::Button* a = _buttonToA.get()) {
    hookedA_ = a;
    aListener_ = a->onClick.AddListener([self] {
      if (UI_Template_ModifyArmy* panel = self.get()) panel->OnButton_ToA();
    });
  }
  if (platform::Button* b = _buttonToB.get()) {
    hookedB_ = b;
    bListener_ = b->onClick.AddListener([self] {
      if (UI_Template_ModifyArmy* panel = self.get()) panel->OnButton_ToB();
    });
  }
  // Puts the two views in a defined state: heroes shown, units hidden.
  OnButton_ToA();
}

void UI_Template_ModifyArmy::OnDestroy() {
  if (platform::Button* a = hookedA_.get()) a->onClick.RemoveListener(aListener_);
  if (platform::Button* b = hookedB_.get()) b->onClick.RemoveListener(bListener_);
  GuiPanel::OnDestroy();
}

void UI_Template_ModifyArmy::OnButton_ToA() {
  if (platform::GameObject* heroes = _heroesView.get()) heroes->SetActive(true);
  if (platform::GameObject* units = _unitsView.get()) units->SetActive(false);
}

void UI_Template_ModifyArmy::OnButton_ToB() {
  if (platform::GameObject* heroes = _heroesView.get()) heroes->SetActive(false);
  if (platform::GameObject* units = _unitsView.get()) units->SetActive(true);
}

// ---- GuiArmySlider ----

platform::Slider* GuiArmySlider::slider() {
  // Falls back to a slider on the same object when none is assigned.
  if (_slider.get() == nullptr) _slider = GetComponent<platform::Slider>();
  return _slider.get();
}

void GuiArmySlider::Init(GuiContainer*) {
  platform::Slider* control = slider();
  // A repeated Init with the same slider must not add a second listener; a changed slider has the
  // listener moved to it.
  if (control == nullptr || hookedSlider_.get() == control) return;
  if (platform::Slider* old = hookedSlider_.get()) old->onValueChanged.RemoveListener(sliderListener_);
  platform::Ref<GuiArmySlider> self(this);
  hookedSlider_ = control;
  sliderListener_ = control->onValueChanged.AddListener([self](float value) {
    if (GuiArmySlider* field = self.get()) field->OnSliderChanged(value);
  });
}

void GuiArmySlider::OnDestroy() {
  if (platform::Slider* old = hookedSlider_.get()) old->onValueChanged.RemoveListener(sliderListener_);
  hookedSlider_ = nullptr;
  GuiField::OnDestroy();
}

void GuiArmySlider::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value || value->Type() != Engine::TovValueType::Object || !value->Obj()) return;
  platform::Slider* control = slider();
  if (control == nullptr) return;
  const Engine::ITovObjectPtr object = value->Obj();
  const std::int32_t min = panel_values::IntAt(object, "min");
  const std::int32_t max = panel_values::IntAt(object, "max");
  const std::int32_t current = panel_values::IntAt(object, "current");
  control->SetMinValue(static_cast<float>(min));
  control->SetMaxValue(static_cast<float>(max));
  // Set after both limits, or the range of an earlier value could cut it: 25 would become 10 under
  // an old maximum of 10.
  control->SetValue(static_cast<float>(current));
  // The labels show what the slider holds, and what it will submit: a current outside min..max is kept
  // within them by the slider.
  OnSliderChanged(control->value());
}

void GuiArmySlider::OnSliderChanged(float value) {
  platform::Slider* control = slider();
  const float max = control != nullptr ? control->maxValue() : 0.0f;
  if (platform::Text* taken = textTaken.get()) taken->text = gui_fields::GeneralNumber(value);
  // A maximum of 50 with the slider at 20 reads 20 taken and 30 left.
  if (platform::Text* left = textLeft.get()) left->text = gui_fields::GeneralNumber(max - value);
}

Engine::ITovValuePtr GuiArmySlider::GetValueFromField() {
  platform::Slider* control = slider();
  if (control == nullptr) return nullptr;
  auto object = std::make_shared<Engine::DataObject>();
  // The limits go back with the value, in the same three keys that SetValueToFieldImpl reads.
  object->Add("current", std::make_shared<Engine::DataValue>(static_cast<double>(control->value())));
  object->Add("min", std::make_shared<Engine::DataValue>(static_cast<double>(control->minValue())));
  object->Add("max", std::make_shared<Engine::DataValue>(static_cast<double>(control->maxValue())));
  return object->ToValue();
}

int GuiArmySlider::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  int errors = 0;
  if (!value || value->Type() != Engine::TovValueType::Object || !value->Obj()) {
    Error("no slider object in the value", this, prefix);
    errors = 1;
  }
  if (slider() == nullptr) Error("Slider not set!", this, prefix);
  return errors;
}

// ---- GuiListExitCityFilter ----

void GuiListExitCityFilter::Awake() {
  GuiList::Awake();
  if (platform::InputField* input = filter.get()) {
    platform::Ref<GuiListExitCityFilter> self(this);
    hookedFilter_ = input;
    // Fires when editing ends, so the list is rebuilt once per edit, not per typed letter.
    filterListener_ = input->onEndEdit.AddListener([self](const std::string& text) {
      if (GuiListExitCityFilter* list = self.get()) list->OnEditEnd(text);
    });
  }
}

void GuiListExitCityFilter::OnDestroy() {
  if (platform::InputField* input = hookedFilter_.get()) input->onEndEdit.RemoveListener(filterListener_);
  hookedFilter_ = nullptr;
  GuiList::OnDestroy();
}

Engine::ITovValuePtr GuiListExitCityFilter::TransformValue(const Engine::ITovValuePtr& value) {
  // The full list is kept, so a changed or cleared filter works from all entries again.
  rawList = value;
  return Filtered();
}

Engine::ITovValuePtr GuiListExitCityFilter::Filtered() const {
  auto filtered = std::make_shared<Engine::DataArray>();
  const Engine::ITovArrayPtr raw = rawList && rawList->Type() == Engine::TovValueType::Array ? rawList->Array() : nullptr;
  // Anything but an array gives an empty list, not null.
  if (!raw) return filtered->ToValue();
  const bool all = !filterString || filterString->empty();
  const std::string wanted = all ? std::string() : Engine::Utils::ToLowerInvariant(*filterString);
  for (const Engine::ITovValuePtr& element : *raw) {
    bool keep = all;
    // Under a filter an element needs a string name to stay; without a filter everything passes,
    // nameless entries too. The match ignores case and position: ber finds Amber.
    if (!keep && element && element->Type() == Engine::TovValueType::Object && element->Obj()) {
      const Engine::ITovValuePtr name = element->Obj()->Get("name");
      if (name && name->Type() == Engine::TovValueType::String) {
        keep = Engine::Utils::ToLowerInvariant(name->Str().value_or(std::string())).find(wanted) != std::string::npos;
      }
    }
    if (keep) filtered->Add(element);
  }
  return filtered->ToValue();
}

void GuiListExitCityFilter::OnEditEnd(const std::string& text) {
  filterString = text;
  // The filtered list is handed over directly: sent through TransformValue, it would replace
  // rawList and the entries left out would be lost.
  SetValueToFieldImpl(Filtered());
}
