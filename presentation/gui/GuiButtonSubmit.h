#pragma once
// Submit buttons: fields of their panel that turn a click, a toggle switched on or a finished text entry on
// their own object into a submit of their container. The server can rename a button (its button id) and,
// for the styled kind, restyle it through the panel's data. GuiButtonEnabled only switches a button's
// interactability from a boolean value.

#include <string>

#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "presentation/gui/GuiContainer.h"

class GuiButtonSubmit : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiButtonSubmit)

  // Submit with the panel's collected values, or as a plain button click.
  bool submitData = false;
  // The controls on the button's own object, found when it starts.
  platform::Ref<platform::Button> _button;
  platform::Ref<platform::Toggle> _toggle;
  platform::Ref<platform::InputField> _input;
  // Sent with the submit: a filled text, SetButtonId, or else the entity id at the first submit.
  std::string buttonId;
  platform::Ref<GuiContainer> uiGuiContainer;

  void Init(GuiContainer* parentContainer) override { uiGuiContainer = parentContainer; }
  // A non-empty text becomes the button id; anything else keeps it.
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;

  void ButtonPress() { SendData(); }
  // Only a switch on submits.
  void ToggleSwitch(bool on) {
    if (on) SendData();
  }
  void InputConfirm(const std::string&) { SendData(); }
  // Ignored while a panel submit waits for its answer; through the container, or straight to the server.
  void SendData();
  void SetButtonId(std::string id) { buttonId = std::move(id); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int buttonListener_ = 0;
  int toggleListener_ = 0;
  int inputListener_ = 0;
};

class GuiButtonEnabled : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiButtonEnabled)

  // The button on the field's own object when left unset at creation.
  platform::Ref<platform::Button> targetButton;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;

 protected:
  void Awake() override;
};
