/*
 * Clicks, toggles switched on and finished text entries all end in SendData, which picks the
 * route: up through the container, or straight to the server when there is none. Start finds the
 * controls and subscribes to them, and OnDestroy unsubscribes with the kept listener ids.
 * GuiButtonEnabled is independent of this and only applies a boolean to its button.
 */
#include "presentation/gui/GuiButtonSubmit.h"

#include "platform/Log.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiFieldValues.h"
#include "presentation/gui/GuiPanel.h"
#include "server/requests/Anticipant.h"

// ---- GuiButtonSubmit ----

void GuiButtonSubmit::Start() {
  _button = GetComponent<platform::Button>();
  _toggle = GetComponent<platform::Toggle>();
  _input = GetComponent<platform::InputField>();
  // Whichever controls exist are hooked up, so one object with several of them can submit through
  // each.
  if (platform::Button* button = _button.get())
    buttonListener_ = button->onClick.AddListener([this] { ButtonPress(); });
  if (platform::Toggle* toggle = _toggle.get())
    toggleListener_ = toggle->onValueChanged.AddListener([this](bool on) { ToggleSwitch(on); });
  if (platform::InputField* input = _input.get())
    inputListener_ = input->onEndEdit.AddListener([this](const std::string& text) { InputConfirm(text); });
}

void GuiButtonSubmit::OnDestroy() {
  // The listeners capture `this`, so a control that outlives this component must not keep them.
  if (platform::Button* button = _button.get()) button->onClick.RemoveListener(buttonListener_);
  if (platform::Toggle* toggle = _toggle.get()) toggle->onValueChanged.RemoveListener(toggleListener_);
  if (platform::InputField* input = _input.get()) input->onEndEdit.RemoveListener(inputListener_);
}

void GuiButtonSubmit::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value) return;
  // An empty text is ignored, so the server can't blank an id that is already set.
  if (std::optional<std::string> text = GuiValues::TextOf(value); text && !text->empty()) buttonId = *text;
}

// Problems are reported to the log only; the result is 0 in both cases. The container is tested
// first because its entity id is read next.
int GuiButtonSubmit::Validate(const Engine::ITovValuePtr&, const std::string&) {
  GuiContainer* container = uiGuiContainer.get();
  if (container == nullptr) {
    Error("no uiGuiContainer");
  } else if (container->entityId.empty()) {
    Error("ButtonPanelSubmit.OnClick: no uiGuiContainer.entityId", container);
  }
  return 0;
}

void GuiButtonSubmit::SendData() {
  // Tested before anything else, so a press during the wait is dropped, not queued, and leaves the
  // button id untouched.
  if (AnticipantSimple::IsAnticipating(this, GuiPanel::anticipant())) return;
  // The entity id is stored, not just used once: a later change of entityId no longer affects the
  // button id.
  if (buttonId.empty()) buttonId = entityId;
  if (GuiContainer* container = uiGuiContainer.get()) {
    container->OnSubmit(buttonId, submitData);
    return;
  }
  // Applies to the direct route alone, as the container route has already returned. It keeps a
  // control event raised during a fill from sending a request.
  if (GuiFillScope::IsFilling()) {
    Warning("submit of " + buttonId + " dropped: a fill is running");
    return;
  }
  GuiPanel::SubmitToServer(std::nullopt, buttonId, nullptr, true);
}

// ---- GuiButtonEnabled ----

void GuiButtonEnabled::Awake() {
  // A button assigned beforehand is kept. Doing this in Awake, not Start, makes the button
  // available to a fill that comes before Start.
  if (!targetButton) targetButton = GetComponent<platform::Button>();
}

void GuiButtonEnabled::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  platform::Button* button = targetButton.get();
  if (button == nullptr) {
    platform::Log::Error("Target Button is null");
    return;
  }
  // The type is checked before the boolean is read; on a mismatch the button keeps its current
  // state.
  if (!value || value->Type() != Engine::TovValueType::Boolean) {
    platform::Log::Error("Value is not boolean");
    return;
  }
  button->SetInteractable(value->Boolean());
}
