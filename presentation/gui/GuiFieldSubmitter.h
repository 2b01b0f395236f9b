#pragma once
// A submitter sits next to an input, button, toggle or slider field and submits its container with data
// whenever that control changes: a click and a toggle in both directions at once, a slider change while
// sending is allowed, and a finished text entry 0.3 s of real time after the last one.

#include <string>

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Routine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "presentation/gui/GuiContainer.h"
#include "presentation/gui/GuiFieldSlider.h"

class GuiFieldSubmitter : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(GuiFieldSubmitter)

  platform::Ref<platform::InputField> input;
  platform::Ref<platform::Button> button;
  platform::Ref<GuiFieldSlider> slider;
  platform::Ref<platform::Toggle> toggle;
  platform::Ref<GuiEntity> guiEntity;
  platform::Ref<GuiContainer> guiContainer;
  bool allowSendingData = true;
  // Sent as the button id; the entity's id when empty.
  std::string buttonId;
  // The delayed submit while one waits.
  platform::RoutineHandle submit;

  void OnButtonAction() { SubmitData(); }
  void OnToggleChanged(bool) { SubmitData(); }
  void OnSliderAction(float) {
    if (allowSendingData) SubmitData();
  }
  void OnInputAction(const std::string&) { SubmitData(); }
  // Restarts the 0.3 s wait: quick successive ends of editing give one submit.
  void OnInputActionDelayed(const std::string& text);
  void SubmitData();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Routine DelayedSubmit();

  int buttonListener_ = 0;
  int toggleListener_ = 0;
  int inputListener_ = 0;
  Subscription sliderListener_;
};
