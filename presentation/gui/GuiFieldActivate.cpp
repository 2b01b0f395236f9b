/*
 * Turns incoming values into visible state: shown or hidden objects, interactable controls,
 * colours, materials and fonts. In the activation family a value is reduced to a bool by ToBool,
 * flipped by _invert and passed to the kind's bool overload of SetValueToField, so those kinds
 * work without the raw value. The other kinds override SetValueToFieldImpl and read the value
 * themselves. When the control or graphic to change cannot be found, a fill does nothing, logs an
 * error or switches the field's own object, depending on the kind.
 */
#include "presentation/gui/GuiFieldActivate.h"

#include <charconv>

#include "data/assets/SO_Database.h"
#include "data/assets/SO_Values.h"
#include "data/events/EventManager.h"
#include "data/core/AppService.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "presentation/gui/GuiFieldValues.h"
#include "presentation/gui/fields/FieldValues.h"
#include "presentation/gui/GuiList.h"

using Engine::TovValueType;

// ---- GuiFieldActivate ----

bool GuiFieldActivate::ToBool(const Engine::ITovValuePtr& value) {
  // Zero and negative numbers are false: a Long of -1 gives false here and true after _invert. NaN
  // is false too, as it is not above 0.
  if (!value) return false;
  switch (value->Type()) {
    case TovValueType::String: {
      const std::optional<std::string> text = value->Str();
      return text && !text->empty();
    }
    case TovValueType::Number:
      return value->Number() > 0;
    case TovValueType::Ulong:
      return gui_fields::UlongOf(*value) != 0;
    case TovValueType::Long:
      return value->LongValue() > 0;
    case TovValueType::Object: {
      const Engine::ITovObjectPtr obj = value->Obj();
      // One step of the enumerator is enough, since it succeeds only when there is an entry.
      return obj && obj->GetEnumerator()->MoveNext();
    }
    case TovValueType::Array: {
      const Engine::ITovArrayPtr array = value->Array();
      return array && array->Length() > 0;
    }
    case TovValueType::Boolean:
      return value->Boolean();
    case TovValueType::Null:
      return false;
  }
  return false;
}

void GuiFieldActivate::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // The inequality acts as exclusive or, so with _invert set a missing value activates the field.
  // The bool argument selects the kind's overload, not GuiField's entry for data, which leads back
  // here.
  SetValueToField(ToBool(value) != _invert);
}

// ---- The activation kinds ----

void GuiFieldActivateCanvasGroup::SetValueToField(bool isActive) {
  platform::CanvasGroup* group = _canvasGroup ? _canvasGroup.get() : GetComponent<platform::CanvasGroup>();
  if (group == nullptr) return;
  group->interactable = isActive;
  group->alpha = isActive ? 1.0f : 0.9f;
}

void GuiFieldActivateGraphicColor::Awake() {
  GuiFieldActivate::Awake();
  if (!_graphic) _graphic = GetComponent<platform::Graphic>();
  // Remembers the colour of this moment so that an inactive fill can undo an active one; reading
  // it later could pick up the asset's colour.
  if (platform::Graphic* graphic = _graphic.get()) _defaultColor = graphic->color;
}

void GuiFieldActivateGraphicColor::SetValueToField(bool isActive) {
  platform::Graphic* graphic = _graphic.get();
  if (!_color || graphic == nullptr) return;
  graphic->color = isActive ? _color->value() : _defaultColor;
}

std::shared_ptr<platform::Material> GuiFieldActivateGrayscale::material() {
  // The hub is tested before its database is asked for. If null comes back, an active field
  // assigns no material, just as an inactive one does.
  if (!AppService::isInitialized()) return nullptr;
  SO_Database* database = AppService::Database();
  if (database == nullptr || database->Materials() == nullptr) return nullptr;
  return database->Materials()->spritesGrayscale();
}

void GuiFieldActivateGrayscale::SetValueToField(bool isActive) {
  if (_type == SetType::Recursive) {
    AppService::SetUIGrayscale(gameObject(), isActive);
    return;
  }
  if (platform::Graphic* graphic = GetComponent<platform::Graphic>())
    graphic->material = isActive ? material() : nullptr;
}

void GuiFieldActivateSelectable::SetValueToField(bool isActive) {
  platform::Selectable* selectable =
      _selectable ? _selectable.get() : GetComponent<platform::Selectable>();
  if (selectable == nullptr) {
    platform::Log::Error("Selectable is null");
    return;
  }
  selectable->SetInteractable(isActive);
}

void GuiFieldSetActive::SetValueToField(bool isActive) {
  if (platform::Button* control = button.get()) {
    control->SetInteractable(isActive);
    return;
  }
  gameObject()->SetActive(isActive);
}

void GuiFieldChangeFontProperties::SetValueToField(bool isActive) {
  platform::Text* label = target.get();
  // Without a label the field is a plain show-or-hide switch and the font sets are unused.
  if (label == nullptr) {
    gameObject()->SetActive(isActive);
    return;
  }
  label->fontSize = isActive ? activatedFontSize : defaultFontSize;
  label->color = isActive ? activatedFontColor : defaultFontColor;
  label->fontStyle = isActive ? activatedStyle : defaultStyle;
}

void GuiFieldChangeFontProperties::CopyAsDefaultValues() {
  if (const platform::Text* label = target.get()) {
    defaultFontSize = label->fontSize;
    defaultFontColor = label->color;
    defaultStyle = label->fontStyle;
  }
}

void GuiFieldChangeFontProperties::CopyAsActivatedValues() {
  if (const platform::Text* label = target.get()) {
    activatedFontSize = label->fontSize;
    activatedFontColor = label->color;
    activatedStyle = label->fontStyle;
  }
}

void GuiFieldGraphicsColorByBool::SetValueToField(bool isActive) {
  platform::Graphic* graphic = _target ? _target.get() : GetComponent<platform::Graphic>();
  if (graphic != nullptr) graphic->color = isActive ? trueColor : falseColor;
}

// ---- GuiFieldVisible ----

void GuiFieldVisible::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // ToBool is not used here: a Long of 1 or the text "true" is refused, and the object keeps its
  // state.
  if (!value || value->Type() != TovValueType::Boolean) {
    platform::Log::Error("Value is not boolean");
    return;
  }
  gameObject()->SetActive(value->Boolean());
}

int GuiFieldVisible::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  return GuiValues::ValidateScalar(*this, value, prefix);
}

// ---- GuiFieldActivateObjectsByName ----

void GuiFieldActivateObjectsByName::BuildMap() {
  // Runs once, from Awake or from a fill that comes earlier. The optional itself marks the map as
  // built, even when it is empty, so later changes to _keys or _values have no effect.
  if (_map) return;
  _map.emplace();
  const std::size_t count = std::min(_keys.size(), _values.size());
  for (std::size_t i = 0; i < count; ++i) {
    bool known = false;
    // Keys a, b, a with three objects give two pairs; the third object is in no pair, so fills
    // neither show nor hide it.
    for (const auto& [key, object] : *_map) known = known || key == _keys[i];
    if (!known) _map->emplace_back(_keys[i], _values[i]);
  }
}

void GuiFieldActivateObjectsByName::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  BuildMap();
  if (!value) return;
  // A value without text becomes the empty name, which hides the paired objects unless one has an
  // empty key.
  const std::string name = GuiValues::TextOf(value).value_or("");
  for (const auto& [key, object] : *_map)
    if (platform::GameObject* shown = object.get()) shown->SetActive(key == name);
}

// ---- GuiFieldGraphicColorBySign ----

void GuiFieldGraphicColorBySign::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value) return;
  platform::Graphic* graphic = _target ? _target.get() : GetComponent<platform::Graphic>();
  // A label whose text is not an integer counts as 0, like no label.
  std::int64_t reference = 0;
  if (const platform::Text* label = compareTo.get())
    reference = GuiValues::ParseInteger(label->text).value_or(0);
  int sign = 0;
  switch (value->Type()) {
    case TovValueType::Long:
      sign = GuiValues::Sign(value->LongValue(), reference);
      break;
    case TovValueType::Ulong:
      sign = GuiValues::Sign(gui_fields::UlongOf(*value), reference);
      break;
    case TovValueType::Number: {
      // 2.5 against a label showing 2 leaves 0.5, so the sign is 1. NaN passes neither comparison
      // and gets 0.
      const double difference = value->Number() - static_cast<double>(reference);
      sign = difference > 0 ? 1 : (difference < 0 ? -1 : 0);
      break;
    }
    case TovValueType::String: {
      const std::optional<std::int64_t> number = GuiValues::ParseInteger(value->Str().value_or(""));
      if (!number) return;  // not an integer: the colour stays
      sign = GuiValues::Sign(*number, reference);
      break;
    }
    // Boolean, Null, Object and Array keep sign 0 and take zeroColor, unlike an unreadable text,
    // which leaves the colour alone.
    default:
      break;
  }
  if (graphic == nullptr) return;
  graphic->color = sign > 0 ? positiveColor : (sign < 0 ? negativeColor : zeroColor);
}

int GuiFieldGraphicColorBySign::Validate(const Engine::ITovValuePtr& value, const std::string&) {
  if (!value) return 0;
  const TovValueType type = value->Type();
  return type == TovValueType::Long || type == TovValueType::Ulong || type == TovValueType::Number ? 0 : 1;
}

// ---- GuiFieldSetListRenderer ----

void GuiFieldSetListRenderer::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value || value->Type() != TovValueType::String) return;
  const std::string key = value->Str().value_or("");
  GuiList* list = targetGuiList.get();
  // The first matching key decides. Without a match the list keeps its template and items.
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
    if (keys[i] != key) continue;
    if (list == nullptr) return;
    list->templateItem = nullptr;
    list->templateItemSource = values[i];
    list->Clear();
    return;
  }
}

// ---- GuiFieldValueHolder ----

void GuiFieldValueHolder::Awake() {
  GuiField::Awake();
  if (!uiReferencedRectTransform) uiReferencedRectTransform = rectTransform();
  if (platform::Button* button = uiButton.get())
    clickListener_ = button->onClick.AddListener([this] { OnClick(); });
}

void GuiFieldValueHolder::OnDestroy() {
  // The listener captures this object, so it must be removed before the object goes. An id of 0
  // means that none is registered.
  if (platform::Button* button = uiButton.get(); button != nullptr && clickListener_ != 0)
    button->onClick.RemoveListener(clickListener_);
  clickListener_ = 0;
  GuiField::OnDestroy();
}

void GuiFieldValueHolder::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // A missing value keeps the previous key; a value without text empties it, which also silences
  // OnClick.
  if (value) _value = GuiValues::TextOf(value).value_or("");
}

platform::RectTransform* GuiFieldValueHolder::FindReference(const std::string& key) {
  return _value == key ? uiReferencedRectTransform.get() : nullptr;
}

bool GuiFieldValueHolder::IsActive() {
  return gameObject() != nullptr && gameObject()->activeInHierarchy();
}

void GuiFieldValueHolder::OnClick() {
  // A held key of shop raises shop.click; an empty key raises nothing.
  if (!_value.empty()) EventManager::OnSignal().Trigger(_value + ".click");
}
