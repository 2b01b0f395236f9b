#pragma once
// Fields that switch and dress parts of a popup instead of writing text into them. The activation family
// turns any value into a truth value (ToBool, inverted by _invert) and hands it to its kind's
// SetValueToField(bool): show or hide, make interactable, grey out, colour, change a label's font. Beside it,
// kinds that show one of several objects by name, colour a graphic by the sign of a number, swap a list's
// item template, and hold a tutorial anchor's key.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Template.h"
#include "platform/math/Color.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "presentation/buttons/ButtonListener.h"
#include "presentation/gui/GuiField.h"

class GuiList;
class SO_Color;

class GuiFieldActivate : public GuiField {
 public:
  // Missing and Null: false; a text: not empty; Number and Long: above 0; Ulong: not 0; an object: has a
  // key; an array: has an element; a boolean: itself.
  static bool ToBool(const Engine::ITovValuePtr& value);

  bool _invert = false;
  bool invert() const { return _invert; }

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  virtual void SetValueToField(bool isActive) = 0;
  using GuiField::SetValueToField;
};

// Interactable while active; dimmed to alpha 0.9 (not hidden) while not.
class GuiFieldActivateCanvasGroup : public GuiFieldActivate {
 public:
  ENGINE_TYPE_NAME(GuiFieldActivateCanvasGroup)
  platform::Ref<platform::CanvasGroup> _canvasGroup;  // the one on the field's object when unset
  void SetValueToField(bool isActive) override;
  using GuiFieldActivate::SetValueToField;
};

// The colour asset's colour while active, the graphic's colour at creation while not; nothing without an
// asset.
class GuiFieldActivateGraphicColor : public GuiFieldActivate {
 public:
  ENGINE_TYPE_NAME(GuiFieldActivateGraphicColor)
  std::shared_ptr<SO_Color> _color;
  platform::Color _defaultColor = platform::Color::magenta;
  platform::Ref<platform::Graphic> _graphic;  // the one on the field's object when unset
  void SetValueToField(bool isActive) override;
  using GuiFieldActivate::SetValueToField;

 protected:
  void Awake() override;
};

// Grey while active: the graphic on the field's object (This), or every graphic below it but the labels
// (Recursive).
class GuiFieldActivateGrayscale : public GuiFieldActivate {
 public:
  ENGINE_TYPE_NAME(GuiFieldActivateGrayscale)
  enum class SetType { This = 0, Recursive = 1 };
  SetType _type = SetType::This;
  SetType type() const { return _type; }
  // The asset tables' grey-scale sprite material; null without the application hub.
  static std::shared_ptr<platform::Material> material();
  void SetValueToField(bool isActive) override;
  using GuiFieldActivate::SetValueToField;
};

class GuiFieldActivateSelectable : public GuiFieldActivate {
 public:
  ENGINE_TYPE_NAME(GuiFieldActivateSelectable)
  platform::Ref<platform::Selectable> _selectable;  // the one on the field's object when unset
  void SetValueToField(bool isActive) override;
  using GuiFieldActivate::SetValueToField;
};

// The button's interactability, or without a button the field's own object shown or hidden (a hidden field
// still receives later values).
class GuiFieldSetActive : public GuiFieldActivate {
 public:
  ENGINE_TYPE_NAME(GuiFieldSetActive)
  platform::Ref<platform::Button> button;
  void SetValueToField(bool isActive) override;
  using GuiFieldActivate::SetValueToField;
};

class GuiFieldChangeFontProperties : public GuiFieldActivate {
 public:
  ENGINE_TYPE_NAME(GuiFieldChangeFontProperties)
  platform::Ref<platform::Text> target;
  int defaultFontSize = 14;
  platform::Color defaultFontColor = platform::Color::black;
  platform::FontStyle defaultStyle = platform::FontStyle::Normal;
  int activatedFontSize = 14;
  platform::Color activatedFontColor = platform::Color::black;
  platform::FontStyle activatedStyle = platform::FontStyle::Normal;

  void SetValueToField(bool isActive) override;
  using GuiFieldActivate::SetValueToField;
  // Authoring aids: copy the target's current size, colour and style into one set.
  void CopyAsDefaultValues();
  void CopyAsActivatedValues();
};

class GuiFieldGraphicsColorByBool : public GuiFieldActivate {
 public:
  ENGINE_TYPE_NAME(GuiFieldGraphicsColorByBool)
  platform::Color trueColor = platform::Color32(47, 212, 66, 255);
  platform::Color falseColor = platform::Color32(221, 69, 62, 255);
  platform::Ref<platform::Graphic> _target;  // the one on the field's object when unset
  void SetValueToField(bool isActive) override;
  using GuiFieldActivate::SetValueToField;
};

// Shows or hides its object by a Boolean; any other value is an error and changes nothing.
class GuiFieldVisible : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldVisible)
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
};

// Shows the object whose key is the value's text and hides the others. The keys pair with the objects by
// position, up to the shorter list; a repeated key keeps its first object.
class GuiFieldActivateObjectsByName : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldActivateObjectsByName)
  std::vector<std::string> _keys;
  std::vector<platform::Ref<platform::GameObject>> _values;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;

 protected:
  void Awake() override { BuildMap(); }

 private:
  void BuildMap();
  std::optional<std::vector<std::pair<std::string, platform::Ref<platform::GameObject>>>> _map;
};

// Colours its graphic by the sign of the value less the number shown in compareTo (0 without one).
class GuiFieldGraphicColorBySign : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldGraphicColorBySign)
  platform::Color positiveColor = platform::Color32(47, 212, 66, 255);
  platform::Color negativeColor = platform::Color32(221, 69, 62, 255);
  platform::Color zeroColor = platform::Color32(106, 106, 106, 255);
  platform::Ref<platform::Text> compareTo;
  platform::Ref<platform::Graphic> _target;  // the one on the field's object when unset
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
};

// A text naming one of its keys gives the list the item template at the same position and clears it, so
// the list's next fill builds its items from that template.
class GuiFieldSetListRenderer : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldSetListRenderer)
  platform::Ref<GuiList> targetGuiList;
  std::vector<std::string> keys;
  std::vector<platform::Template> values;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
};

// Holds a key by which tutorials find its rectangle; a click on its button raises the key's ".click"
// signal.
class GuiFieldValueHolder : public GuiField, public IGuiReference {
 public:
  ENGINE_TYPE_NAME(GuiFieldValueHolder)
  std::string _value;
  platform::Ref<platform::Button> uiButton;
  platform::Ref<platform::RectTransform> uiReferencedRectTransform;  // the field's own when unset

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  // Its rectangle when the held key is `key`; null otherwise.
  platform::RectTransform* FindReference(const std::string& key) override;
  bool IsActive() override;
  platform::RectTransform* ReferencedRectTransform() const { return uiReferencedRectTransform.get(); }
  void OnClick();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int clickListener_ = 0;
};
