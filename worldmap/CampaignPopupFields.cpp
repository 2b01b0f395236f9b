/*
 * Connects campaign form data with the popup's controls. The units list keeps the armies it was
 * given, sums the selected ones into separate unit and hero totals, and shows one of the two, so a
 * tab change needs no new data. The speed slider works on positions in the sorted speed list and
 * keeps the chosen speed in _currentSpeed, from which its texts are drawn. The label turns a speed
 * name into a percentage. Listeners are added in Awake and removed in OnDestroy.
 */
#include "worldmap/CampaignPopupFields.h"

#include <cmath>
#include <memory>

#include "data/config/CampaignConfig.h"
#include "data/config/CampaignSetup.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/utils/Format.h"
#include "foundation/utils/Utils.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "presentation/gui/GuiFieldValues.h"
#include "presentation/widgets/UITabs.h"
#include "server/ServerManager.h"

namespace {

// Sums saturate at the int32 range: amounts come from outside, and a wrapped sum would show a negative army.
void AddTo(GuiListCampaignUnits::Sums& sums, const std::string& type, int amount) {
  for (auto& [key, sum] : sums) {
    if (key == type) {
      // Added in 64 bits and then clamped: 2,000,000,000 plus 500,000,000 gives 2,147,483,647
      // instead of wrapping.
      sum = Engine::Utils::ClampToInt32(static_cast<std::int64_t>(sum) + amount);
      return;
    }
  }
  // A new type goes to the end, which keeps the order of first appearance.
  sums.emplace_back(type, amount);
}

// Adds each entry {"type", "amount"} of the array; entries that are no objects or have no text type are skipped.
void AddEntries(GuiListCampaignUnits::Sums& sums, const Engine::ITovArrayPtr& entries) {
  for (int i = 0; i < entries->Length(); ++i) {
    const Engine::ITovValuePtr entry = entries->Item(i);
    const Engine::ITovObjectPtr obj = entry ? entry->Obj() : nullptr;
    if (!obj) continue;
    const Engine::ITovValuePtr type = obj->Get("type");
    const std::optional<std::string> name = type ? type->Str() : std::nullopt;
    if (!type || type->Type() != Engine::TovValueType::String || !name) continue;
    // Read as a double and brought into int32 range before it is summed, so fractions do not add
    // up across entries.
    const double amount = obj->GetNumber("amount");
    AddTo(sums, *name, Engine::Utils::TruncateToInt32(amount));
  }
}

// Gives the position in the list, or -1 when the speed is not in it.
int IndexOf(const CampaignSetup::SpeedList& speeds, CampaignSpeed speed) {
  for (std::size_t i = 0; i < speeds.size(); ++i)
    if (speeds[i] == speed) return static_cast<int>(i);
  return -1;
}

}  // namespace

// ---- GuiPopupCampaign ----

void GuiPopupCampaign::Awake() {
  GenericGuiPopup::Awake();
  if (platform::Button* button = buttonViewCity.get()) {
    // Remembers the button that really carries the listener, so OnDestroy removes it there even if
    // the public field has been changed since.
    hooked_ = button;
    clickListener_ = button->onClick.AddListener([this] { OnButtonViewCity(); });
  }
}

void GuiPopupCampaign::OnDestroy() {
  if (platform::Button* button = hooked_.get()) button->onClick.RemoveListener(clickListener_);
  hooked_ = nullptr;
  GenericGuiPopup::OnDestroy();
}

void GuiPopupCampaign::OnButtonViewCity() {
  const Engine::ITovObjectPtr target = formData ? formData->GetObject("targetInfo") : nullptr;
  if (!target) return;
  The::serverManager().ViewCity(std::make_shared<CityModelId>(target->GetLong("cityId")));
}

// ---- GuiListCampaignUnits ----

void GuiListCampaignUnits::Awake() {
  GuiList::Awake();
  if (UITabs* tabs = _tabController.get()) {
    hookedTabs_ = tabs;
    tabListener_ = tabs->onTabChanged.Subscribe(this, {this, &GuiListCampaignUnits::OnTabChanged});
  }
}

void GuiListCampaignUnits::OnDestroy() {
  // Uses the remembered tabs and not _tabController, which may have been reassigned after Awake.
  if (UITabs* tabs = hookedTabs_.get()) tabs->onTabChanged.UnSubscribe(this, tabListener_);
  hookedTabs_ = nullptr;
  GuiList::OnDestroy();
}

// The tab index is the mode: tab 0 is Units and tab 1 is Heroes, so the tab order must match the
// enum. Show treats any other index as units.
void GuiListCampaignUnits::OnTabChanged(int tab) { SetMode(static_cast<Mode>(tab)); }

void GuiListCampaignUnits::SetUnitsMode(bool on) {
  // The switched-off half of a toggle pair is ignored; the one switched on sets the mode.
  if (on) SetMode(Mode::Units);
}

void GuiListCampaignUnits::SetHeroesMode(bool on) {
  if (on) SetMode(Mode::Heroes);
}

void GuiListCampaignUnits::SetMode(Mode newMode) {
  mode = newMode;
  Show();
}

void GuiListCampaignUnits::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // A missing value or one that is no array leaves the previous armies and the shown list in
  // place.
  if (!value || value->Type() != Engine::TovValueType::Array) return;
  armies = value->Array();
  UpdateList();
}

// Rebuilds both totals from nothing, so repeated fills do not pile up. Two selected armies with 10
// and 5 of one type give 15, and an unselected army with 7 adds nothing.
void GuiListCampaignUnits::UpdateList() {
  _selectedUnits.clear();
  _selectedHeroes.clear();
  if (armies) {
    for (int i = 0; i < armies->Length(); ++i) {
      const Engine::ITovValuePtr army = armies->Item(i);
      const Engine::ITovObjectPtr obj = army ? army->Obj() : nullptr;
      if (!obj || !obj->GetBoolean("isSelected")) continue;
      if (Engine::ITovArrayPtr units = obj->GetArray("units")) AddEntries(_selectedUnits, units);
      if (Engine::ITovArrayPtr heroes = obj->GetArray("heroes")) AddEntries(_selectedHeroes, heroes);
    }
  }
  Show();
}

void GuiListCampaignUnits::Show() {
  // Before any value there is nothing to show, and no form to show it in.
  if (!armies) return;
  // The items are built with the factory of the armies array, so they are of the same form kind as
  // the data they come from.
  const Engine::ITovFactoryPtr factory = armies->GetFactory();
  if (!factory) return;
  const bool heroes = mode == Mode::Heroes;
  Engine::ITovArrayPtr shown = factory->CreateArray();
  for (const auto& [type, amount] : heroes ? _selectedHeroes : _selectedUnits) {
    Engine::ITovObjectPtr item = factory->CreateObject();
    item->Add("key", factory->CreateValue(type));
    item->Add("value", factory->CreateValue(static_cast<std::int32_t>(amount)));
    item->Add("isHero", factory->CreateValue(heroes));
    shown->Add(item->ToValue());
  }
  // Must call the base version. This class's own override would take the shown rows for armies,
  // sum them again and come back here without end.
  GuiList::SetValueToFieldImpl(shown->ToValue());
}

// ---- GuiFieldCampaignSpeedSlider ----

void GuiFieldCampaignSpeedSlider::Init(GuiContainer* parent) {
  GuiFieldSlider::Init(parent);
  if (platform::Slider* control = slider()) {
    control->SetWholeNumbers(true);
    control->SetMinValue(0.0f);
    // Positions count from 0, so four speeds give the range 0 to 3.
    control->SetMaxValue(static_cast<float>(The::campaignSetup().GetSpeedList().size()) - 1.0f);
  }
}

void GuiFieldCampaignSpeedSlider::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  const std::optional<std::string> name = GuiValues::TextOf(value);
  // A missing or unknown name falls back to NORMAL.
  _currentSpeed = Engine::Utils::ToEnum<CampaignSpeed>(name.value_or(""), CampaignSpeed::NORMAL);
  const int index = IndexOf(*The::campaignSetup().GetSortedSpeedList(), _currentSpeed);
  platform::Slider* control = slider();
  if (control == nullptr) return;
  // The slider already stands on this position, so it is not moved.
  if (std::fabs(control->value() - static_cast<float>(index)) < 1e-5f) return;
  // Setting the slider can call OnSliderChanged. With the flag down, that call leaves
  // _currentSpeed as the value named it; the flag goes up again once the texts are written.
  _allowSendingEvent = false;
  control->SetValue(static_cast<float>(index));
  SetTextField(static_cast<float>(index));
  _allowSendingEvent = true;
}

void GuiFieldCampaignSpeedSlider::OnSliderChanged(float value) {
  const auto speeds = The::campaignSetup().GetSortedSpeedList();
  const auto index = static_cast<int>(value);
  // A move made by a fill keeps the speed the fill named: a speed outside the list puts the slider at an
  // end, which is no choice of the player's.
  if (_allowSendingEvent && index >= 0 && index < static_cast<int>(speeds->size()))
    _currentSpeed = (*speeds)[static_cast<std::size_t>(index)];
  // Called after _currentSpeed is updated, because SetTextField reads that field and not the
  // slider value.
  GuiFieldSlider::OnSliderChanged(value);
}

Engine::ITovValuePtr GuiFieldCampaignSpeedSlider::GetValueFromField() {
  const auto speeds = The::campaignSetup().GetSortedSpeedList();
  const platform::Slider* control = slider();
  // Without a slider the index is -1, and the speed held in _currentSpeed is returned.
  const int index = control != nullptr ? static_cast<int>(control->value()) : -1;
  if (index >= 0 && index < static_cast<int>(speeds->size())) _currentSpeed = (*speeds)[static_cast<std::size_t>(index)];
  Engine::ITovFactoryPtr factory = The::tovFactory();
  // With no shared factory set, a JSON one makes the value, so the caller still gets a speed name.
  if (!factory) factory = std::make_shared<Engine::JsonFormFactory>();
  return factory->CreateValue(Engine::EnumToString(_currentSpeed));
}

// The argument is ignored: percentage and price both come from the configuration of _currentSpeed,
// which must be set first. Without a configuration the old texts stay.
void GuiFieldCampaignSpeedSlider::SetTextField(float /*value*/) {
  const std::shared_ptr<CampaignConfig> config = The::campaignSetup().Get(_currentSpeed);
  if (!config) {
    Engine::Logger::LogError("Campaign config not found for value: " + Engine::EnumToString(_currentSpeed));
    return;
  }
  if (platform::Text* label = text.get()) label->text = std::to_string(config->GetSpeedPercent()) + "%";
  if (platform::Text* price = priceText.get()) price->text = std::to_string(config->price);
}

// ---- CampaignSpeedModifierGuiFieldLabel ----

Engine::ITovValuePtr CampaignSpeedModifierGuiFieldLabel::TransformValue(const Engine::ITovValuePtr& value) {
  const std::optional<std::string> name = GuiValues::TextOf(value);
  if (!name) return value;
  const std::optional<CampaignSpeed> speed = Engine::EnumFromName<CampaignSpeed>(*name);
  if (!speed) return value;
  // Get logs a speed without configuration; the text then passes through.
  const std::shared_ptr<CampaignConfig> config = The::campaignSetup().Get(*speed);
  if (!config) return value;
  // The ratio is inverted: 0.5 shows as 200% and 4 as 25%. G7 keeps up to seven significant
  // digits, so fractions stay visible.
  const float percent = (1.0f / config->speedRatio) * 100.0f;
  const Engine::ITovFactoryPtr factory = value->GetFactory();
  const std::string text = Engine::Format("{0:G7}", percent) + "%";
  return factory ? factory->CreateValue(text) : value;
}
