/*
 * Submits the enclosing panel when a control on the same object is used. Awake finds the controls
 * and subscribes to those present; their handlers lead to SubmitData, at once or through a
 * restartable wait, and that calls OnSubmit on the container. OnDestroy removes what Awake added.
 */
#include "presentation/gui/GuiFieldSubmitter.h"

#include "presentation/ui/UIUtils.h"
#include "platform/Log.h"

void GuiFieldSubmitter::Awake() {
  input = GetComponent<platform::InputField>();
  button = GetComponent<platform::Button>();
  // The slider field, not the bare platform slider: its event comes after the field's own gate, so
  // a value filled in silently submits nothing.
  slider = GetComponent<GuiFieldSlider>();
  toggle = GetComponent<platform::Toggle>();
  guiEntity = GetComponent<GuiEntity>();
  guiContainer = Engine::UIUtils::GetComponentInParent<GuiContainer>(transform(), true);
  if (!guiEntity) {
    platform::Log::Error("Can't submit anything without GuiEntity!");
    return;
  }
  if (!guiContainer) {
    platform::Log::Error("Can't submit anything without parent GuiContainer!");
    return;
  }
  if (!input && !button && !slider && !toggle) {
    platform::Log::Warning("No components to submit from submitter!");
    return;
  }
  if (button) buttonListener_ = button->onClick.AddListener([this] { OnButtonAction(); });
  if (input)
    inputListener_ =
        input->onEndEdit.AddListener([this](const std::string& text) { OnInputActionDelayed(text); });
  if (slider)
    sliderListener_ = slider->onValueChanged.Subscribe(this, [this](const float& v) { OnSliderAction(v); });
  if (toggle) toggleListener_ = toggle->onValueChanged.AddListener([this](bool on) { OnToggleChanged(on); });
}

void GuiFieldSubmitter::OnDestroy() {
  // An id of 0 means Awake did not subscribe, as after one of its early returns.
  if (platform::Button* b = button.get(); b != nullptr && buttonListener_ != 0)
    b->onClick.RemoveListener(buttonListener_);
  if (platform::InputField* i = input.get(); i != nullptr && inputListener_ != 0)
    i->onEndEdit.RemoveListener(inputListener_);
  if (GuiFieldSlider* s = slider.get(); s != nullptr && sliderListener_)
    s->onValueChanged.UnSubscribe(this, sliderListener_);
  if (platform::Toggle* t = toggle.get(); t != nullptr && toggleListener_ != 0)
    t->onValueChanged.RemoveListener(toggleListener_);
}

void GuiFieldSubmitter::OnInputActionDelayed(const std::string&) {
  // Ends of editing at 0 s and 0.2 s give one submit, at about 0.5 s.
  if (submit.IsRunning()) StopCoroutine(submit);
  submit = StartCoroutine(DelayedSubmit());
}

platform::Routine GuiFieldSubmitter::DelayedSubmit() {
  co_await platform::WaitForSecondsRealtime(0.3);
  SubmitData();
}

void GuiFieldSubmitter::SubmitData() {
  GuiContainer* container = guiContainer.get();
  GuiEntity* entity = guiEntity.get();
  // Checked at submit time, because either may be gone once the delayed wait is over.
  if (container == nullptr || entity == nullptr) return;
  container->OnSubmit(buttonId.empty() ? entity->entityId : buttonId, true);
}
