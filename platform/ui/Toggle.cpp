/*
 * Keeps an on/off value with its check graphic, and lets a group hold its registered toggles to
 * one on at a time. A change goes through Toggle::Set, which first lets the group's rule override
 * it and then has NotifyToggleOn switch the others off. Enabled toggles register with their group
 * and leave it when disabled.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/Graphic.h"

namespace platform {

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = group;
  // An inactive toggle stays out of the list for now; OnEnable registers it.
  if (group != nullptr && isActiveAndEnabled()) group->RegisterToggle(this);
  if (group != nullptr && isOn_ && isActiveAndEnabled()) group->NotifyToggleOn(this);
}

void Toggle::Set(bool on, bool notify) {
  ToggleGroup* g = group_.get();
  if (g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The group keeps one toggle on unless it allows none.
    if (on || (!g->AnyTogglesOn() && !g->allowSwitchOff) ||
        (!g->allowSwitchOff && isOn_ && g->ActiveToggles().size() == 1)) {
      on = true;
    }
  }
  if (isOn_ == on) return;
  isOn_ = on;
  // The others go off before this toggle's own event, so its listeners find the group already
  // settled.
  if (g != nullptr && on && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* check = graphic.get()) check->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) {
    return;
  }
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const auto& t : toggles_) {
    if (t && t->isOn()) on.push_back(t.get());
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool allowed = allowSwitchOff;
  // Without this, Set would refuse to switch off the last toggle.
  allowSwitchOff = true;
  for (const auto& t : std::vector<Ref<Toggle>>(toggles_)) {
    if (t) t->Set(false, sendCallback);
  }
  allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Walks a copy, since a listener may register or unregister toggles.
  for (const auto& t : std::vector<Ref<Toggle>>(toggles_)) {
    if (!t || t.get() == toggle || !t->isOn()) continue;
    t->isOn_ = false;
    t->ShowGraphic();
    if (sendCallback) t->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  // A duplicate would count twice in ActiveToggles and defeat the test for the last one on.
  if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

}  // namespace platform
