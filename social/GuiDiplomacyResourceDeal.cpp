/*
 * Lets the player edit the once and daily policies of a single value: a toggle picks the policy,
 * the list shows its resources and the slider sets the amount of the picked one. Slider moves are
 * written straight into the policy objects kept by SetValueToFieldImpl, so GetValueFromField has
 * merely to join the two again. A list item finds the deal among its parents and reports its pick
 * through OnResourceClick; while nothing is picked, an item being filled picks itself. Values may
 * arrive before Awake has hooked the toggles, so the handlers are also called directly.
 */
#include "social/GuiDiplomacyResourceDeal.h"

#include <cstdint>

#include "foundation/utils/Utils.h"
#include "platform/Text.h"
#include "presentation/gui/GuiFieldValues.h"

// ---- GuiDiplomacyResourceDeal ----

void GuiDiplomacyResourceDeal::Awake() {
  GuiPanel::Awake();
  if (platform::Toggle* once = _onceButton.get()) {
    // The hooked reference remembers the control that got the listener, so OnDestroy removes it
    // from that one even if the field has been changed since.
    hookedOnce_ = once;
    onceListener_ = once->onValueChanged.AddListener([this](bool on) { OnOnceClick(on); });
  }
  if (platform::Toggle* daily = _dailyButton.get()) {
    hookedDaily_ = daily;
    dailyListener_ = daily->onValueChanged.AddListener([this](bool on) { OnDailyClick(on); });
  }
  if (GuiFieldSlider* slider = _slider.get()) {
    hookedSlider_ = slider;
    // The slider field reports the player's moves only once it has hooked its control.
    slider->Init(this);
    sliderSubscription_ = slider->onValueChanged.Subscribe(this, [this](float v) { OnSliderChanged(v); });
  }
}

void GuiDiplomacyResourceDeal::OnDestroy() {
  if (platform::Toggle* once = hookedOnce_.get()) once->onValueChanged.RemoveListener(onceListener_);
  if (platform::Toggle* daily = hookedDaily_.get()) daily->onValueChanged.RemoveListener(dailyListener_);
  if (GuiFieldSlider* slider = hookedSlider_.get()) slider->onValueChanged.UnSubscribe(this, sliderSubscription_);
  hookedOnce_ = nullptr;
  hookedDaily_ = nullptr;
  hookedSlider_ = nullptr;
  GuiPanel::OnDestroy();
}

void GuiDiplomacyResourceDeal::SetValueToFieldImpl(const Engine::ITovValuePtr& given) {
  GuiFillScope fill;
  value = given;
  const Engine::ITovObjectPtr obj = given ? given->Obj() : nullptr;
  // A value that is not an object is remembered in value but leaves the policies and the list as
  // they were.
  if (!obj) return;
  _daily = obj->GetObject("daily");
  _once = obj->GetObject("once");
  platform::Toggle* once = _onceButton.get();
  platform::Toggle* daily = _dailyButton.get();
  if (!_selectedPolicy) {
    // The first value shows the once policy. A panel filled before it woke has not heard its toggle yet.
    if (once != nullptr && !once->isOn()) once->SetIsOn(true);
    // If the toggle was heard, OnOnceClick has already set _selectedPolicy and this call is
    // skipped, which spares a second filling of the list.
    if (!_selectedPolicy) OnOnceClick(true);
    return;
  }
  // The selected policy still belongs to the previous value, so the one whose toggle is on is
  // shown again from the new objects.
  if (once != nullptr && once->isOn()) ShowPolicy(_once);
  if (daily != nullptr && daily->isOn()) ShowPolicy(_daily);
}

void GuiDiplomacyResourceDeal::OnOnceClick(bool isOn) {
  if (isOn) ShowPolicy(_once);
}

void GuiDiplomacyResourceDeal::OnDailyClick(bool isOn) {
  if (isOn) ShowPolicy(_daily);
}

void GuiDiplomacyResourceDeal::ShowPolicy(const Engine::ITovObjectPtr& policy) {
  // Clear the selection before filling the list: items pick themselves only while the deal reports
  // none selected, and an old type would steer slider moves into the new policy.
  _selectedResourceType.clear();
  _selectedRenderer = nullptr;
  _selectedPolicy = policy;
  PopulateResources();
}

void GuiDiplomacyResourceDeal::PopulateResources() {
  if (GuiList* list = _resourceList.get()) list->SetValueToField(_selectedPolicy ? _selectedPolicy->ToValue() : nullptr);
}

void GuiDiplomacyResourceDeal::OnResourceClick(const std::string& type, GuiDiplomacyResource* item) {
  // Stored before the checks below, so the resource counts as selected even when there is no
  // slider or the policy has no such member.
  _selectedResourceType = type;
  _selectedRenderer = item;
  const Engine::ITovObjectPtr member = _selectedPolicy ? _selectedPolicy->GetObject(type) : nullptr;
  GuiFieldSlider* slider = _slider.get();
  if (slider == nullptr || !member) return;
  // Setting the range may move the old position; none of it is an edit of the new resource.
  placingSlider_ = true;
  slider->SetValueToField(member->ToValue());
  placingSlider_ = false;
}

void GuiDiplomacyResourceDeal::OnSliderChanged(float v) {
  if (placingSlider_ || _selectedResourceType.empty() || !_selectedPolicy) return;
  const Engine::ITovObjectPtr member = _selectedPolicy->GetObject(_selectedResourceType);
  if (!member) return;
  // The slider runs up to the int32 limit, which a float rounds beyond the range: truncate with the edge kept.
  const std::int32_t amount = Engine::Utils::TruncateToInt32(v);
  // A move to 12.7 stores 12 under "current" and shows 12 on the item. The write goes into the
  // policy's own member, so it outlasts a switch to the other policy and back.
  member->Add("current", member->GetFactory()->CreateValue(amount));
  if (GuiDiplomacyResource* item = _selectedRenderer.get()) item->SetAmount(amount);
}

// Null until a policy has been loaded. If just one exists, the other key is left out instead of
// being written as null.
Engine::ITovValuePtr GuiDiplomacyResourceDeal::GetValueFromField() {
  if (!_daily && !_once) return nullptr;
  Engine::ITovObjectPtr result = GuiValues::FactoryFor(value)->CreateObject();
  if (_daily) result->Add("daily", _daily->ToValue());
  if (_once) result->Add("once", _once->ToValue());
  return result->ToValue();
}

// ---- GuiDiplomacyResource ----

void GuiDiplomacyResource::Awake() {
  GuiPanel::Awake();
  if (platform::Toggle* toggle = _toggle.get()) {
    hooked_ = toggle;
    toggleListener_ = toggle->onValueChanged.AddListener([this](bool on) { OnSelected(on); });
  }
}

void GuiDiplomacyResource::OnDestroy() {
  if (platform::Toggle* toggle = hooked_.get()) toggle->onValueChanged.RemoveListener(toggleListener_);
  hooked_ = nullptr;
  GuiPanel::OnDestroy();
}

GuiDiplomacyResourceDeal* GuiDiplomacyResource::controller() {
  // Looked up on demand because an item can be filled before its Awake. A failed search is not
  // remembered, so the next call repeats it.
  if (!_controller) _controller = gameObject()->GetComponentInParent<GuiDiplomacyResourceDeal>(true);
  return _controller.get();
}

void GuiDiplomacyResource::SetValueToField(const Engine::ITovObjectPtr& obj) {
  GuiPanel::SetValueToField(obj);
  if (!obj) return;
  // The key must be set before the toggle goes on, because SetIsOn may run OnSelected at once, and
  // that passes _resourceType to the deal.
  _resourceType = obj->GetString("key");
  GuiDiplomacyResourceDeal* deal = controller();
  // The first item filled after ShowPolicy takes the selection; the ones after it stop here and
  // leave the choice alone.
  if (deal == nullptr || deal->IsResourceSelected()) return;
  platform::Toggle* toggle = _toggle.get();
  if (toggle != nullptr && !toggle->isOn()) toggle->SetIsOn(true);
  // A reused item may still be on from the policy shown before, and an item filled before it woke has not
  // heard its toggle yet.
  if (!deal->IsResourceSelected()) OnSelected(true);
}

void GuiDiplomacyResource::OnSelected(bool isOn) {
  // Switching off does not clear the deal's selection: it stands until another item is switched on
  // or ShowPolicy resets it.
  if (!isOn) return;
  if (GuiDiplomacyResourceDeal* deal = controller()) deal->OnResourceClick(_resourceType, this);
}

// Changes the label alone; OnSliderChanged has stored the amount in the policy beforehand.
void GuiDiplomacyResource::SetAmount(int amount) {
  if (platform::Text* label = _amountLabel.get()) label->text = std::to_string(amount);
}
