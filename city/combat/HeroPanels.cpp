/*
 * Fills popup parts from JSON values and often writes extra keys into those same objects before
 * the base panel passes them on. In the stat upgrade, the slider sets the added points, the price
 * panel turns them into packs, and each resource label multiplies its amount by those packs. The
 * lower panels find the upper ones through their parents and pull the numbers during a fill, so a
 * panel must store its own numbers before it calls the base fill. The hire-troop panel needs its
 * TransformValue to run first, because its fill uses the configuration and requirements found
 * there.
 */
#include "city/combat/HeroPanels.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "city/combat/PanelValues.h"
#include "city/ResourceManager.h"
#include "data/assets/SO_Database.h"
#include "data/config/CraftingConfig.h"
#include "data/config/CraftingSetup.h"
#include "data/config/TroopConfig.h"
#include "data/config/TroopsSetup.h"
#include "data/models/ResourceKind.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/render/RectTransform.h"
#include "presentation/gui/GuiFieldValues.h"
#include "presentation/gui/fields/FieldValues.h"
#include "city/ResourceWidgets.h"

namespace {

bool IsObject(const Engine::ITovValuePtr& value) {
  // Checks the type and the pointer, so callers can use Obj() afterwards without a null check of
  // their own.
  return value && value->Type() == Engine::TovValueType::Object && value->Obj();
}

// The slider value as the whole points it stands for (truncated; a non-finite value is none).
std::int32_t Truncated(float value) {
  // Must come before the clamp: NaN passes through a clamp unchanged, and converting it to an
  // integer is undefined.
  if (!std::isfinite(value)) return 0;
  // The fraction is cut toward zero, so 3.9 gives 3 and -3.9 gives -3. The clamp is done in
  // double, which holds both integer limits exactly, so the cast cannot overflow.
  return static_cast<std::int32_t>(std::clamp(std::trunc(static_cast<double>(value)), -2147483648.0, 2147483647.0));
}

// Hooks a view button once; the pair keeps what OnDestroy removes.
template <class Panel>
void Hook(std::vector<std::pair<platform::Ref<platform::Button>, int>>& hooked, platform::Button* button,
          Panel* panel, void (Panel::*action)()) {
  if (button == nullptr) return;
  // The listener holds a Ref and not the raw pointer, so a click that comes after the panel is
  // gone finds null and does nothing.
  platform::Ref<Panel> self(panel);
  const int id = button->onClick.AddListener([self, action] {
    if (Panel* alive = self.get()) (alive->*action)();
  });
  hooked.emplace_back(button, id);
}

void Unhook(std::vector<std::pair<platform::Ref<platform::Button>, int>>& hooked) {
  // A button may be gone before its panel, so each one is checked. Clearing the list makes a
  // second call harmless.
  for (auto& [button, id] : hooked)
    if (platform::Button* alive = button.get()) alive->onClick.RemoveListener(id);
  hooked.clear();
}

void Show(const platform::Ref<platform::GameObject>& view, bool shown) {
  if (platform::GameObject* object = view.get()) object->SetActive(shown);
}

// The troop configuration's JSON as a value of the form of the object it joins, so a popup's object only
// ever holds values of its own form.
Engine::ITovValuePtr ConfigValue(const Engine::ITovObjectPtr& into, const TroopConfig& config) {
  return into->GetFactory()->CreateObjectFromJson(config.SerializeJson())->ToValue();
}

}  // namespace

// ---- Hero details ----

void GuiListHeroSkills::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value || value->Type() != Engine::TovValueType::Array || !value->Array()) return;
  skills = value;
  // A fresh array starts with all raise buttons off, because the hero's points are not known here;
  // GuiPanelHeroDetails calls UpdateList again once it has read them.
  UpdateList(false, 0);
}

void GuiListHeroSkills::UpdateList(bool showRaiseSkillButtons, std::int32_t availablePoints) {
  if (!skills || !skills->Array()) return;
  const Engine::ITovArrayPtr array = skills->Array();
  for (const Engine::ITovValuePtr& skill : *array) {
    if (!IsObject(skill)) continue;
    const Engine::ITovObjectPtr object = skill->Obj();
    const std::int32_t cost = panel_values::IntAt(object, "raiseSkillCost");
    // A skill needs a positive cost that the points cover: with 3 points, a cost of 2 shows the
    // button and a cost of 4 does not. The flag is written to every skill object on each call, so
    // one left from an earlier call does not survive.
    const bool show = showRaiseSkillButtons && availablePoints > 0 && cost > 0 && cost <= availablePoints;
    object->SetItem("showRaiseSkillButton", object->GetFactory()->CreateValue(show));
  }
  if (!hideZeroSkills) {
    GuiList::SetValueToFieldImpl(skills);
    return;
  }
  // The filtered copy goes to the rows while "skills" keeps the full array, so a later call
  // filters from all skills again.
  Engine::ITovArrayPtr known = array->ConstructArray();
  for (const Engine::ITovValuePtr& skill : *array) {
    if (!IsObject(skill)) continue;
    const std::optional<std::int32_t> knowledge = panel_values::UnsignedIntOf(skill->Obj()->Get("knowledge"));
    // Knowledge that is absent, negative or no integer counts like zero and hides the skill.
    if (knowledge && *knowledge != 0) known->Add(skill);
  }
  GuiList::SetValueToFieldImpl(known->ToValue());
}

std::int32_t GuiPanelHeroDetails::GetPoints(const Engine::ITovValuePtr& value) {
  return panel_values::UnsignedIntOf(Engine::ITovValueExtension::GetValueByPath(value, {"hero", "stats", "points"}))
      .value_or(0);
}

void GuiPanelHeroDetails::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  GuiFillScope fill;
  GuiPanel::SetValueToFieldImpl(value);
  // The points are applied after the base fill because UpdateList works on the array which that
  // fill stored. With no points the second pass is skipped and the buttons stay off.
  const std::int32_t points = GetPoints(value);
  if (points > 0) {
    if (GuiListHeroSkills* list = skillsList.get()) list->UpdateList(true, points);
  }
}

// ---- Stat upgrade ----

void GuiFieldStatUpgradeLogic::Awake() {
  GuiPanel::Awake();
  if (platform::Slider* slider = pointsChangeSlider.get()) {
    platform::Ref<GuiFieldStatUpgradeLogic> self(this);
    // The hooked slider is remembered apart from the public field, so OnDestroy removes the
    // listener from the slider that really has it, even if the field was set to another one since.
    hookedChange_ = slider;
    changeListener_ = slider->onValueChanged.AddListener([self](float value) {
      GuiFieldStatUpgradeLogic* logic = self.get();
      if (logic != nullptr && !logic->filling_) logic->SetAdditionalPoints(value);
    });
  }
}

void GuiFieldStatUpgradeLogic::OnDestroy() {
  if (platform::Slider* slider = hookedChange_.get()) slider->onValueChanged.RemoveListener(changeListener_);
  hookedChange_ = nullptr;
  GuiPanel::OnDestroy();
}

void GuiFieldStatUpgradeLogic::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  GuiFillScope fill;
  // Stored even when it is no object, since SetAdditionalPoints hands it to the base fill on every
  // slider change.
  cachedValue = value;
  if (!IsObject(value)) return;
  const Engine::ITovObjectPtr object = value->Obj();
  const Engine::ITovObjectPtr points = object->GetObject("points");
  minValue = panel_values::IntAt(points, "min");
  maxValue = panel_values::IntAt(points, "max");
  currentValue = panel_values::IntAt(points, "current");
  additionalPoints = panel_values::IntAt(object->GetObject("remainingPoints"), "current");
  // The sliders are set from the data; their change events must not overwrite what was just read.
  filling_ = true;
  if (platform::Slider* receive = pointsReceiveSlider.get()) {
    receive->SetMinValue(static_cast<float>(minValue));
    receive->SetMaxValue(static_cast<float>(maxValue));
    receive->SetValue(static_cast<float>(currentValue));
  }
  if (platform::Slider* change = pointsChangeSlider.get()) {
    change->SetMinValue(0.0f);
    // The change slider counts only what can still be added: with a maximum of 100 and a current
    // value of 60 it runs from 0 to 40.
    change->SetMaxValue(static_cast<float>(panel_values::Difference(maxValue, currentValue)));
    change->SetValue(static_cast<float>(additionalPoints));
  }
  filling_ = false;
  UpdateVisual();
  // Comes last because the price fields ask this panel for additionalPoints while they are being
  // filled.
  GuiPanel::SetValueToFieldImpl(value);
}

void GuiFieldStatUpgradeLogic::SetAdditionalPoints(float points) {
  additionalPoints = Truncated(points);
  UpdateVisual();
  // The price fields read the new points.
  GuiPanel::SetValueToFieldImpl(cachedValue);
}

namespace {

// The value the points reach: the current value plus the additional points, within the range.
std::int64_t Reached(std::int64_t current, std::int64_t additional, std::int64_t min, std::int64_t max) {
  // The sum is made in 64 bits, so two large 32-bit values cannot overflow. The inner max keeps
  // the bounds in order, as std::clamp requires, when the data gives a maximum below the minimum;
  // the result is then the minimum.
  return std::clamp(current + additional, min, std::max(min, max));
}

}  // namespace

float GuiFieldStatUpgradeLogic::FilledShare() const {
  // For a range of 10 to 110, a current value of 40 and 20 added points, 60 is reached and the
  // share is (60 - 10) / 100 = 0.5.
  const std::int64_t reached = Reached(currentValue, additionalPoints, minValue, maxValue);
  const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
  // Also keeps the division below from dividing by zero.
  if (range <= 0) return 1.0f;
  return static_cast<float>(static_cast<double>(reached - minValue) / static_cast<double>(range));
}

std::int32_t GuiFieldStatUpgradeLogic::RemainingPoints() const {
  // Added points beyond the maximum are cut off first, so with a maximum of 100, a current value
  // of 60 and 50 added points the result is 0, not -10.
  return panel_values::Difference(maxValue, Reached(currentValue, additionalPoints, minValue, maxValue));
}

void GuiFieldStatUpgradeLogic::UpdateVisual() {
  const float share = FilledShare();
  if (platform::Image* progress = additionalProgress.get()) {
    progress->SetFillAmount(share);
    platform::RectTransform* rect = progress->rectTransform();
    rect->SetAnchorMin({0.0f, 0.0f});
    // A filled image spans its whole parent and shows the share through its fill amount. Any other
    // type shows it by width instead: at a share of 0.5 its right edge is anchored at half of the
    // parent.
    rect->SetAnchorMax(progress->type == platform::Image::Type::Filled ? platform::Vector2(1.0f, 1.0f)
                                                                        : platform::Vector2(share, 1.0f));
  }
  if (platform::Text* remaining = pointsRemainingText.get()) {
    remaining->text = gui_fields::FillTranslation(gui_fields::Translate("popup.skillUpgrade.points"),
                                                  {std::to_string(RemainingPoints())});
  }
  if (platform::Text* adding = pointsAddingText.get()) adding->text = std::to_string(additionalPoints);
}

Engine::ITovValuePtr GuiFieldStatUpgradeLogic::GetValueFromField() {
  const Engine::ITovFactoryPtr factory = GuiValues::FactoryFor(nullptr);
  Engine::ITovObjectPtr points = factory->CreateObject();
  // "current" here means the added points alone, unlike in the value read: with a current value of
  // 60 and 5 points added, it holds 5.
  points->Add("current", factory->CreateValue(additionalPoints));
  Engine::ITovObjectPtr result = factory->CreateObject();
  result->Add("points", points->ToValue());
  return result->ToValue();
}

int GuiFieldStatUpgradeLogic::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  // Missing parts are only reported and the result is 0 either way; the fill skips any part that
  // is unset.
  if (pointsReceiveSlider.get() == nullptr) Error("pointsReceiveSlider not set!", this, prefix);
  if (additionalProgress.get() == nullptr) Error("additionalProgress not set!", this, prefix);
  if (pointsChangeSlider.get() == nullptr) Error("pointsChangeSlider not set!", this, prefix);
  if (pointsRemainingText.get() == nullptr) Error("pointsRemainingText not set!", this, prefix);
  return 0;
}

// ---- Price ----

GuiFieldStatUpgradeLogic* GuiFieldStatUpgradePriceLogic::logic() {
  // Looked up on first use and then kept. The result can still be null when no such panel is above
  // this one, so callers check it.
  if (mainLogic.get() == nullptr) mainLogic = GetComponentInParent<GuiFieldStatUpgradeLogic>(true);
  return mainLogic.get();
}

void GuiFieldStatUpgradePriceLogic::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!IsObject(value)) return;
  const Engine::ITovObjectPtr object = value->Obj();
  // A value without a pack size is ignored and the last size stays. One with a size but no
  // "resources" updates the size alone and leaves the fields below as they are.
  if (!object->ContainsKey("pointAmount")) return;
  // Must be set before the base fill, because the resource labels below call GetPacksAmount during
  // it.
  points = panel_values::IntAt(object, "pointAmount");
  if (object->ContainsKey("resources")) GuiPanel::SetValueToFieldImpl(value);
}

std::int32_t GuiFieldStatUpgradePriceLogic::GetPacksAmount() {
  GuiFieldStatUpgradeLogic* main = logic();
  // A pack of no points would take endless packs; the price shows none instead.
  if (main == nullptr || points == 0) return 0;
  // The division is done in double so that a started pack counts in full: 25 points in packs of 10
  // give 2.5 and so 3 packs, while 20 points give exactly 2.
  const double packs = std::ceil(static_cast<double>(main->additionalPoints) / static_cast<double>(points));
  // The only quotient outside the range is -2147483648 / -1, and the clamp brings it back in
  // before the cast.
  return static_cast<std::int32_t>(std::clamp(packs, -2147483648.0, 2147483647.0));
}

int GuiFieldStatUpgradePriceLogic::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  if (logic() == nullptr) Error("Popup logic not set for GuiFieldStatUpgradePriceLogic", this, prefix);
  return GuiPanel::Validate(value, prefix);
}

GuiFieldStatUpgradePriceLogic* GuiFieldMultiplicationLabel::priceLogic() {
  if (logic.get() == nullptr) logic = GetComponentInParent<GuiFieldStatUpgradePriceLogic>(true);
  return logic.get();
}

void GuiFieldMultiplicationLabel::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!IsObject(value)) return;
  const Engine::ITovObjectPtr object = value->Obj();
  GuiFieldStatUpgradePriceLogic* price = priceLogic();
  const std::int64_t packs = price != nullptr ? price->GetPacksAmount() : 0;
  // An amount of 200 in 3 packs gives 600. Both factors fit in 32 bits, so the 64-bit product
  // cannot overflow; without a price panel above, the total is 0.
  const std::int64_t total = static_cast<std::int64_t>(panel_values::IntAt(object, "amount")) * packs;
  const std::string type = object->GetString("type");
  if (platform::Text* label = amountLabel.get()) {
    label->text = std::to_string(total);
    // Stays false for a type that is no known resource and for a resource the city reports no
    // amount of, so both get the notEnoughColor. Having exactly the total is enough.
    bool enough = false;
    if (const std::optional<ResourceKind> kind = Engine::EnumFromName<ResourceKind>(type)) {
      const std::optional<std::int32_t> current = The::resourceManager().GetCurrent(*kind);
      enough = current.has_value() && *current >= total;
    }
    label->color = enough ? enoughColor : notEnoughColor;
  }
  if (platform::Image* image = typeImage.get()) {
    if (SO_Database* database = AppService::Database()) image->sprite = database->GetResourceIcon(Wire::Text(type));
  }
}

int GuiFieldMultiplicationLabel::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  if (priceLogic() == nullptr) Error("Popup logic not set for GuiFieldStatUpgradePriceLogic", this, prefix);
  return GuiPanel::Validate(value, prefix);
}

// ---- Equipment colour ----

platform::Image* GuiFieldEquipmentColor::image() {
  if (_image.get() == nullptr) _image = GetComponent<platform::Image>();
  return _image.get();
}

void GuiFieldEquipmentColor::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // A missing value leaves the colour alone, while a JSON null below sets the default colour.
  if (!value) return;
  platform::Image* target = image();
  if (value->Type() == Engine::TovValueType::Null) {
    if (target != nullptr) target->color = _defaultColor;
    return;
  }
  const std::optional<double> number = panel_values::NumberOf(value);
  if (!number) return;
  // Runs from the last threshold down and stops at the first one exceeded, so the thresholds must
  // be in ascending order. With 10, 20 and 30, the number 25 takes colour 1, and 20 takes colour 0
  // because the comparison is strict. The size is made an int before the subtraction, so an empty
  // list starts at -1 and the loop does not run.
  for (int i = static_cast<int>(_thresholds.size()) - 1; i >= 0; --i) {
    // Written as a negated comparison so that NaN, which exceeds nothing, is skipped too.
    if (!(*number > static_cast<double>(_thresholds[i]))) continue;
    if (static_cast<std::size_t>(i) >= _colors.size()) {
      Warning("no colour for threshold " + std::to_string(i) + ": skipped", this);
      // The search goes on to the next lower threshold, which may have a colour.
      continue;
    }
    if (target != nullptr) target->color = _colors[i];
    return;
  }
}

// ---- Troop kinds ----

void GuiPanelTroopByKey::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  GuiFillScope fill;
  GuiPanel::SetValueToFieldImpl(value);
  if (!value) return;
  // The value itself is the key; one that has no text becomes an empty key.
  const std::string key = GuiValues::TextOf(value).value_or(std::string());
  _troopConfig = The::troopsSetup().Get(Wire::Text(key));
  if (!_troopConfig) {
    Engine::Logger::w("Failed to get troop type config <" + key + ">");
    // The title and icon are left untouched for an unknown kind, and _troopConfig is null from
    // here on.
    return;
  }
  if (platform::Text* title = _troopTitle.get()) title->text = _troopConfig->LocalizedTitle();
  if (platform::Image* icon = _troopIcon.get()) {
    if (SO_Database* database = AppService::Database()) icon->sprite = database->GetTroopIcon(Wire::Text(key));
  }
}

Engine::ITovValuePtr GuiFieldSelectedUnit::TransformValue(const Engine::ITovValuePtr& value) {
  if (!IsObject(value)) return nullptr;
  const Engine::ITovObjectPtr object = value->Obj();
  const std::string key = GuiValues::TextAt(object, "key");
  if (key.empty()) return nullptr;
  const std::shared_ptr<TroopConfig> config = The::troopsSetup().Get(Wire::Text(key));
  if (!config) {
    Engine::Logger::e("Config for troop type: " + key + " not found!");
    return nullptr;
  }
  // The configuration is added to the incoming object itself, so whoever else holds that object
  // sees "config" too.
  object->SetItem("config", ConfigValue(object, *config));
  return value;
}

int GuiFieldSelectedUnit::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  // An object is judged by its "key", any other value by its own text.
  const bool empty = !value || (IsObject(value) ? GuiValues::TextAt(value->Obj(), "key").empty()
                                                : GuiValues::TextOf(value).value_or(std::string()).empty());
  if (!empty) return 0;
  Error("no troop key", this, prefix);
  return 1;
}

// ---- Hire troop ----

void UI_Template_HireTroop::Awake() {
  GuiPanel::Awake();
  Hook(hooked_, _buttonToA.get(), this, &UI_Template_HireTroop::OnButton_ToA);
  Hook(hooked_, _buttonToB.get(), this, &UI_Template_HireTroop::OnButton_ToB);
  Hook(hooked_, _buttonToC.get(), this, &UI_Template_HireTroop::OnButton_ToC);
  Hook(hooked_, _buttonToAB.get(), this, &UI_Template_HireTroop::OnButton_ToAB);
  Hook(hooked_, _buttonHire.get(), this, &UI_Template_HireTroop::OnButton_Hire);
  // The two pairs of views switch independently: A and B choose between the overall and detailed
  // views, C and AB between the pre-train and default views. Both pairs are set here, so the panel
  // starts in the overall and default views whatever state the views were in.
  OnButton_ToA();
  OnButton_ToAB();
}

void UI_Template_HireTroop::OnDestroy() {
  Unhook(hooked_);
  GuiPanel::OnDestroy();
}

void UI_Template_HireTroop::OnButton_ToA() {
  Show(_overallView, true);
  Show(_detailedView, false);
}

void UI_Template_HireTroop::OnButton_ToB() {
  Show(_overallView, false);
  Show(_detailedView, true);
}

void UI_Template_HireTroop::OnButton_ToC() {
  Show(_preTrainView, true);
  Show(_defaultView, false);
}

void UI_Template_HireTroop::OnButton_ToAB() {
  Show(_preTrainView, false);
  Show(_defaultView, true);
}

Engine::ITovValuePtr UI_Template_HireTroop::TransformValue(const Engine::ITovValuePtr& value) {
  if (!IsObject(value)) return value;
  const Engine::ITovObjectPtr object = value->Obj();
  const std::string recipe = object->GetString("recipe");
  // The lookup goes from the recipe to its crafting configuration, from there to the unit key of
  // its result, and from that to the troop kind. If either configuration is missing, the whole
  // panel is hidden and the value goes back without "unitConfig".
  craftConfig = The::craftingSetup().GetConfigByKey(Wire::Text(recipe));
  if (!craftConfig) {
    Engine::Logger::w("Failed to find crafting config for recipe <" + recipe + ">");
    gameObject()->SetActive(false);
    return value;
  }
  const std::string unitKey =
      craftConfig->result ? craftConfig->result->unitKey.value_or(std::string()) : std::string();
  troopConfig = The::troopsSetup().Get(Wire::Text(unitKey));
  if (!troopConfig) {
    Engine::Logger::w("Failed to find troop config from recipe result unitKey <" + unitKey + ">");
    gameObject()->SetActive(false);
    return value;
  }
  // Each attack bonus goes as the configuration holds it, above or below the base attack alike.
  object->SetItem("unitConfig", ConfigValue(object, *troopConfig));

  const Engine::ITovArrayPtr missing = object->GetArray("missingResources");
  if (missing) {
    parsedRequirements.clear();
    for (const Engine::ITovValuePtr& element : *missing) {
      if (!IsObject(element)) continue;
      std::shared_ptr<ResourceRequirementModel> requirement = ResourceRequirementModel::DeserializeJson(element->Obj());
      if (!requirement) continue;
      // Only a requirement with a building type and a level above 0 names a missing building. If
      // several do, the keys hold the last one.
      if (requirement->buildingType && requirement->buildingLevel > 0) {
        const Engine::ITovFactoryPtr factory = object->GetFactory();
        object->SetItem("missingBuildingType", factory->CreateValue(*requirement->buildingType));
        object->SetItem("missingBuildingLevel", factory->CreateValue(requirement->buildingLevel));
      }
      // The requirement is moved away only here, after its fields were read. Building requirements
      // are kept in the list as well.
      parsedRequirements.push_back(std::move(requirement));
    }
    if (UI_ResourceList* list = _resourceRequirements.get()) list->SetMissingResources(parsedRequirements);
  }
  return value;
}

void UI_Template_HireTroop::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  GuiFillScope fill;
  GuiPanel::SetValueToFieldImpl(value);
  // An unknown recipe left this null in TransformValue, so there are no costs to show.
  if (!craftConfig) return;
  UI_ResourceList* list = _resourceRequirements.get();
  if (list == nullptr) return;
  // Buildings are kept out of the cost list; a missing one reaches the popup through the
  // "missingBuilding" keys set in TransformValue.
  list->SetHideResourcesOfType(std::set<RequirementType>{RequirementType::BUILDING});
  list->SetMissingResources(parsedRequirements);
  // A recipe without requirements passes an empty set, so the list is not left with the costs of
  // the recipe before it.
  list->SetResources(craftConfig->requirements ? *craftConfig->requirements : UI_ResourceList::Requirements{});
  list->Refresh();
}

// ---- Hire hero ----

void UI_Template_HireHero::Awake() {
  GuiPanel::Awake();
  Hook(hooked_, _buttonToB.get(), this, &UI_Template_HireHero::OnButton_ToB);
  Hook(hooked_, _buttonToA.get(), this, &UI_Template_HireHero::OnButton_ToA);
  // Puts the views into a known state at the start, with the overall view shown and the detailed
  // one hidden, however they were set before.
  OnButton_ToA();
}

void UI_Template_HireHero::OnDestroy() {
  Unhook(hooked_);
  GuiPanel::OnDestroy();
}

void UI_Template_HireHero::OnButton_ToA() {
  Show(_overallView, true);
  Show(_detailedView, false);
}

void UI_Template_HireHero::OnButton_ToB() {
  Show(_overallView, false);
  Show(_detailedView, true);
}
