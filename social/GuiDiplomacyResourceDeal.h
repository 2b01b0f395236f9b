#pragma once
// The diplomacy deal panel: per resource, the amount of a one-off ("once") and of a daily ("daily") transfer.
// A toggle chooses the policy shown; its resources are listed, one is selected, and the slider edits that
// resource's "current". Both policies are edited in place in the value the panel was given, so switching
// between them keeps the edits of the other, and the submit gives back {"daily", "once"} as edited.

#include <string>

#include "foundation/events/EventListener.h"
#include "platform/ui/Toggle.h"
#include "presentation/gui/GuiFieldSlider.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/GuiPanel.h"

class GuiDiplomacyResource;

class GuiDiplomacyResourceDeal : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiDiplomacyResourceDeal)

  platform::Ref<GuiList> _resourceList;
  platform::Ref<GuiFieldSlider> _slider;
  platform::Ref<platform::Toggle> _onceButton;
  platform::Ref<platform::Toggle> _dailyButton;
  platform::Ref<GuiDiplomacyResource> _selectedRenderer;
  std::string _selectedResourceType;
  Engine::ITovObjectPtr _selectedPolicy;
  Engine::ITovObjectPtr _daily;
  Engine::ITovObjectPtr _once;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  void OnOnceClick(bool isOn);
  void OnDailyClick(bool isOn);
  void OnResourceClick(const std::string& type, GuiDiplomacyResource* item);
  void OnSliderChanged(float value);
  void PopulateResources();
  // {"daily": the daily policy, "once": the once policy}, as edited.
  Engine::ITovValuePtr GetValueFromField() override;
  bool IsResourceSelected() const { return !_selectedResourceType.empty(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowPolicy(const Engine::ITovObjectPtr& policy);

  platform::Ref<platform::Toggle> hookedOnce_;
  platform::Ref<platform::Toggle> hookedDaily_;
  platform::Ref<GuiFieldSlider> hookedSlider_;
  int onceListener_ = 0;
  int dailyListener_ = 0;
  Subscription sliderSubscription_;
  // Up while the slider is placed for a newly selected resource: that is no edit.
  bool placingSlider_ = false;
};

// One resource of the shown policy; the list item gets {"key": the resource, "value": its member}.
class GuiDiplomacyResource : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiDiplomacyResource)

  platform::Ref<GuiDiplomacyResourceDeal> _controller;  // the deal above the item when unset
  platform::Ref<platform::Text> _amountLabel;
  platform::Ref<platform::Toggle> _toggle;
  std::string _resourceType;

  // The panel's fill; the first item of a policy (no resource selected yet) selects itself.
  void SetValueToField(const Engine::ITovObjectPtr& obj) override;
  using GuiPanel::SetValueToField;
  void OnSelected(bool isOn);
  void SetAmount(int amount);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  GuiDiplomacyResourceDeal* controller();

  platform::Ref<platform::Toggle> hooked_;
  int toggleListener_ = 0;
};
