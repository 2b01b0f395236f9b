#pragma once
// Panels that change one step of the fill: the optional panel makes its content from a template only while
// it has data, the ordered panel fills chosen fields first, the template panel places an object chosen from
// the value and fills its fields, and a tab is one tab of a group whose selection travels on one shared
// channel. Two tiny fields keep a value; one also sends it back on submit.
//
// Every variant that fills in its own way raises the fill scope as the panel does, so controls it switches
// submit nothing.

#include <string>
#include <vector>

#include "foundation/events/EventListener.h"
#include "platform/core/Template.h"
#include "platform/math/Vector3.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "presentation/gui/GuiButtonSubmit.h"
#include "presentation/gui/GuiPanel.h"

class GuiPanelOptional : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiPanelOptional)

  platform::Template _template;                               // the content
  platform::Ref<platform::Transform> _optionalParent;         // where the content goes
  platform::Ref<platform::GameObject> _instance;              // the content while it exists

  const platform::Template& templateObject() const { return _template; }
  platform::Transform* parent() const;

  // No value destroys the content and forgets the field map; any other goes through the panel's fill.
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  // An object value makes the content when there is none, then fills it.
  void SetValueToField(const Engine::ITovObjectPtr& obj) override;
  using GuiPanel::SetValueToField;
};

class GuiPanelOrderedInitialization : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiPanelOrderedInitialization)

  // Filled first, in this order; the other fields follow in the panel's field order.
  std::vector<platform::Ref<GuiField>> fieldsToInit;

  // Does not read "popupId": the server id comes only from SetServerId or the popup.
  void SetValueToField(const Engine::ITovObjectPtr& obj) override;
  using GuiPanel::SetValueToField;
  // Every field, keyed ones included, receives the whole value.
  void PropagateData(const Engine::ITovValuePtr& value) override;

 private:
  bool IsFirst(const GuiField* field) const;
};

// Places the object GetInstance makes for the value under itself and fills the fields found then, each
// with the value of its key. Without an instance it hides itself, and its fields still receive their values.
class GuiFieldTemplate : public GuiPanel {
 public:
  platform::Vector3 position = platform::Vector3::zero;
  platform::Vector3 scale = platform::Vector3::one;
  platform::Vector3 rotate = platform::Vector3::zero;  // Euler angles in degrees
  platform::Ref<GuiButtonSubmit> button;

  virtual platform::GameObject* GetInstance(const Engine::ITovValuePtr& value) = 0;
  virtual std::string GetButtonId(const Engine::ITovValuePtr& value) = 0;
  virtual void FillSpawnedObject(GuiField* field, const Engine::ITovValuePtr& value);

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr&, const std::string&) override { return 0; }
  // The object of its first editable field that gives one.
  Engine::ITovObjectPtr GetObjectFromField() override;
  Engine::ITovValuePtr GetValueFromField() override;

  static constexpr int kUiLayer = 5;
};

class GuiFieldTab : public GuiPanel {
 public:
  // Every tab of every group; a group is the tabs with equal group ids.
  static EventListener<GuiFieldTab*>& OnGuiFieldTabSelected();

  platform::Ref<platform::Button> uiButton;  // the button on the tab's object when unset
  std::string tabGroupId;
  bool selected = false;

  const std::string& TabGroupId() const { return tabGroupId; }
  void OnClick();
  void OnGuiFieldTabSelectedCallback(GuiFieldTab* tab);
  // The panel's fill; a value with "selected" true then selects this tab without telling the others.
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;

  virtual void OnCreated() = 0;
  virtual void OnSelected() = 0;
  virtual void OnUnSelected() = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> hookedButton_;
  int clickListener_ = 0;
  Subscription subscription_;
};

class GuiFieldTabWithBackground : public GuiFieldTab {
 public:
  ENGINE_TYPE_NAME(GuiFieldTabWithBackground)

  platform::Ref<platform::RectTransform> uiBackground;  // shown while selected
  platform::Ref<GuiField> uiGuiFieldWithDetailedValueView;  // given the tab's value when selected

  void OnCreated() override;
  void OnSelected() override;
  void OnUnSelected() override;
};

// Keeps the value it is given; nothing reads it yet.
class GuiSimple : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiSimple)
  Engine::ITovValuePtr value;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& given) override { value = given; }
};

// Keeps the value and sends it back unchanged under its key.
class GuiSimpleSendBack : public GuiField, public IGuiFieldEditable {
 public:
  ENGINE_TYPE_NAME(GuiSimpleSendBack)
  Engine::ITovValuePtr value;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& given) override { value = given; }
  Engine::ITovValuePtr GetValueFromField() override { return value; }
};
