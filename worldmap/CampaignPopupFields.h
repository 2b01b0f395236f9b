#pragma once
// The pieces of the campaign popups: the popup whose button opens the target city, the list that sums the
// selected armies' units or heroes, the speed slider over the configured speeds, and the speed label.

#include <string>
#include <utility>
#include <vector>

#include "foundation/events/EventListener.h"
#include "data/models/SharedEnums.h"
#include "presentation/gui/GuiFieldSlider.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/fields/TextFields.h"
#include "presentation/popups/GenericGuiPopup.h"

class UITabs;

namespace platform {
class Button;
class Text;
}  // namespace platform

class GuiPopupCampaign : public GenericGuiPopup {
 public:
  ENGINE_TYPE_NAME(GuiPopupCampaign)

  platform::Ref<platform::Button> buttonViewCity;

  // Asks for the view of "targetInfo"."cityId"; nothing without it.
  void OnButtonViewCity();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> hooked_;
  int clickListener_ = 0;
};

class GuiListCampaignUnits : public GuiList {
 public:
  ENGINE_TYPE_NAME(GuiListCampaignUnits)
  enum class Mode { Units = 0, Heroes = 1 };
  // Type -> summed amount, in the order the types first appeared.
  using Sums = std::vector<std::pair<std::string, int>>;

  platform::Ref<UITabs> _tabController;
  Engine::ITovArrayPtr armies;
  Sums _selectedUnits;
  Sums _selectedHeroes;
  Mode mode = Mode::Units;

  void OnTabChanged(int tab);
  void SetUnitsMode(bool on);
  void SetHeroesMode(bool on);
  void SetMode(Mode newMode);
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void UpdateList();
  void Show();

  platform::Ref<UITabs> hookedTabs_;
  Subscription tabListener_;
};

class GuiFieldCampaignSpeedSlider : public GuiFieldSlider {
 public:
  ENGINE_TYPE_NAME(GuiFieldCampaignSpeedSlider)

  CampaignSpeed _currentSpeed = CampaignSpeed::NORMAL;
  platform::Ref<platform::Text> priceText;

  // The slider's set-up, then whole positions over the configured speeds.
  void Init(GuiContainer* parent) override;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  Engine::ITovValuePtr GetValueFromField() override;
  void OnSliderChanged(float value) override;
  void SetTextField(float value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override { return 0; }
};

// Shows a speed's percentage, (1 / ratio) x 100, untruncated.
class CampaignSpeedModifierGuiFieldLabel : public GuiFieldLabel {
 public:
  ENGINE_TYPE_NAME(CampaignSpeedModifierGuiFieldLabel)

  // A name that is no speed, or a speed without configuration, passes through unchanged.
  Engine::ITovValuePtr TransformValue(const Engine::ITovValuePtr& value) override;
};
