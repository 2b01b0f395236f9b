#pragma once
// Buttons that do one local thing when clicked and that the tutorials can see: after the click's action
// they raise the signal "<button id>.click", and a tutorial finds them by their button id. GuiReference
// makes any rectangle findable by key; GuiReferenceSetter sets that key from data. The enable and disable
// components switch other objects when their own object is enabled or disabled.

#include <string>
#include <vector>

#include "foundation/core/BaseBehaviour.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "presentation/gui/GuiField.h"

class UI_Group;

// A GUI anchor that the tutorials find by key (all of them below the UI canvas, by dynamic_cast).
class IGuiReference {
 public:
  virtual ~IGuiReference() = default;
  // The rectangle that stands for the key, or null.
  virtual platform::RectTransform* FindReference(const std::string& key) = 0;
  virtual bool IsActive() = 0;
};

// The first component below the root (the root included, inactive objects too) whose FindReference
// answers the key, with that rectangle.
struct GuiReferenceHit {
  IGuiReference* reference = nullptr;
  platform::RectTransform* rect = nullptr;
};
GuiReferenceHit FindGuiReference(platform::GameObject* root, const std::string& key);

// A listener whose button is set in the scene data.
class AbstractButtonListener : public BaseBehaviour, public IGuiReference {
 public:
  platform::Ref<platform::Button> _button;

  platform::RectTransform* FindReference(const std::string& key) override;
  bool IsActive() override;
  virtual void ClickButton() = 0;
  virtual std::string GetButtonId() = 0;

  void OnButtonClickGeneral();
  bool interactable() const;
  // Sets the button's flag and greys the object out (labels excepted) while not interactable.
  void SetInteractable(bool value);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int clickListener_ = 0;
};

// A listener on the button of its own object.
class ButtonListener : public BaseBehaviour, public IGuiReference {
 public:
  platform::RectTransform* FindReference(const std::string& key) override;
  bool IsActive() override;
  virtual void OnButtonClick() = 0;
  virtual std::string GetButtonId() = 0;

  void OnButtonClickGeneral();
  // The button on the component's own object, looked up on first use.
  platform::Button* button();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> _button;
  int clickListener_ = 0;
};

class ButtonEnableObject : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(ButtonEnableObject)

  platform::Ref<platform::GameObject> _target;

  void OnButtonClick() override;
  std::string GetButtonId() override { return "EnableObjec"; }
};

class Button_GroupToggle : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(Button_GroupToggle)

  enum class ActionType { Toggle = 0, On = 1, Off = 2 };

  ActionType _action = ActionType::On;
  platform::Ref<UI_Group> _target;

  ActionType action() const { return _action; }
  void OnButtonClick() override;
  std::string GetButtonId() override { return "Toggle"; }
};

class GuiReference : public BaseBehaviour, public IGuiReference {
 public:
  ENGINE_TYPE_NAME(GuiReference)

  std::string key;
  platform::Ref<platform::Button> uiButton;
  platform::Ref<platform::RectTransform> uiReferencedRectTransform;

  // Sets what is given; hooks no button.
  void Init(platform::Button* button, platform::RectTransform* referencedRectTransform);
  void SetKey(const std::string& newKey) { key = newKey; }
  // key + ".click"; nothing for an empty key.
  void OnClick();
  platform::RectTransform* FindReference(const std::string& k) override;
  bool IsActive() override;
  platform::RectTransform* ReferencedRectTransform() const { return uiReferencedRectTransform.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> hookedButton_;
  int clickListener_ = 0;
};

// Sets the reference's key to resultKeyPrefix + the value's text.
class GuiReferenceSetter : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiReferenceSetter)

  std::string resultKeyPrefix;
  platform::Ref<GuiReference> uiGuiReference;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
};

class DisableOthersOnDisable : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(DisableOthersOnDisable)
  std::vector<platform::Ref<platform::GameObject>> disableTargets;

 protected:
  void OnDisable() override;
};

class DisableOthersOnEnable : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(DisableOthersOnEnable)
  std::vector<platform::Ref<platform::GameObject>> disableTargets;

 protected:
  void OnEnable() override;
};

class EnableOthersOnDisable : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(EnableOthersOnDisable)
  std::vector<platform::Ref<platform::GameObject>> enableTargets;

 protected:
  void OnDisable() override;
};

class EnableOthersOnEnable : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(EnableOthersOnEnable)
  std::vector<platform::Ref<platform::GameObject>> enableTargets;

 protected:
  void OnEnable() override;
};
