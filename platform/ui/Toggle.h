#pragma once
// A toggle (a selectable switched by a click) and the group that keeps one of its toggles on.
//
// SetIsOn raises onValueChanged when the state changes, whoever calls it; SetIsOnWithoutNotify changes it
// silently. In an active group, switching a toggle on switches the others off (each raising its own
// signal), and the last toggle on stays on unless the group allows switching off.

#include <vector>

#include "platform/core/Signal.h"
#include "platform/ui/Selectable.h"

namespace platform {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Signal<bool> onValueChanged;
  // Shown while on (the check mark); may be unset.
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  // The toggles of the group that are on, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Switches every other toggle of the group off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace platform
