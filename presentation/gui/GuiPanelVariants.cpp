/*
 * Changes how a panel hands its data to child fields: when the content exists, which fields come
 * first, which placed object holds them, and which tab of a group is active. The ordered and
 * template panels walk the map from FieldsForWalk, and ClearFields drops that map whenever the
 * objects below a panel change. Tabs work through one static channel: a click triggers it, and
 * each subscribed tab decides from the group id and its own identity whether to switch.
 */
#include "presentation/gui/GuiPanelVariants.h"

#include <algorithm>

#include "data/core/AppService.h"
#include "platform/render/RectTransform.h"

// ---- GuiPanelOptional ----

platform::Transform* GuiPanelOptional::parent() const {
  return _optionalParent ? _optionalParent.get() : transform();
}

void GuiPanelOptional::SetValueToFieldImpl(const Engine::ITovValuePtr& newValue) {
  if (newValue) {
    GuiPanel::SetValueToFieldImpl(newValue);
    return;
  }
  if (platform::GameObject* content = _instance.get()) platform::Object::Destroy(content);
  // Destruction waits for the end of the frame: forget the copy now, so data arriving later in the frame
  // makes a new one instead of filling the one that is going.
  _instance = nullptr;
  // The map can still refer to fields inside the content just given up, so it goes too.
  ClearFields();
}

void GuiPanelOptional::SetValueToField(const Engine::ITovObjectPtr& obj) {
  GuiFillScope fill;
  // The test reads the stored value, not obj: with a stored value that is no object, no content is
  // made even when obj is given.
  const bool objectValue = value && value->Type() == Engine::TovValueType::Object;
  if (objectValue && obj && _template.IsValid() && !_instance) {
    _instance = platform::Object::Instantiate(_template, nullptr);
    if (platform::GameObject* content = _instance.get()) content->transform()->SetParent(parent(), false);
    // A map built before the copy existed would lack its fields, and the fill below would pass
    // them by.
    ClearFields();
  }
  GuiPanel::SetValueToField(obj);
}

// ---- GuiPanelOrderedInitialization ----

bool GuiPanelOrderedInitialization::IsFirst(const GuiField* field) const {
  // Compares by identity. A listed field that is gone yields null and matches nothing, as the
  // callers pass only live fields.
  return std::any_of(fieldsToInit.begin(), fieldsToInit.end(),
                     [field](const platform::Ref<GuiField>& first) { return first.get() == field; });
}

void GuiPanelOrderedInitialization::SetValueToField(const Engine::ITovObjectPtr& obj) {
  if (!obj) return;
  GuiFillScope fill;
  // These fields are looked up by their own entityId, not through the map, so the order of the
  // list decides.
  for (const platform::Ref<GuiField>& first : fieldsToInit)
    if (GuiField* alive = first.get()) alive->SetValueToField(obj->Get(alive->entityId));
  // Holding the shared pointer keeps this map alive for the whole walk, even if filling a field
  // makes the panel let go of its own.
  const std::shared_ptr<FieldMap> walk = FieldsForWalk();
  if (!walk) return;
  for (const auto& [key, list] : *walk) {
    for (const platform::Ref<GuiField>& field : list) {
      GuiField* alive = field.get();
      // Skipping the listed fields keeps them from being filled a second time, which could undo
      // what later fields built on.
      if (alive != nullptr && !IsFirst(alive)) alive->SetValueToField(obj->Get(key));
    }
  }
}

void GuiPanelOrderedInitialization::PropagateData(const Engine::ITovValuePtr& data) {
  if (!data) return;
  GuiFillScope fill;
  for (const platform::Ref<GuiField>& first : fieldsToInit)
    if (GuiField* alive = first.get()) alive->SetValueToField(data);
  const std::shared_ptr<FieldMap> walk = FieldsForWalk();
  if (!walk) return;
  for (const auto& [key, list] : *walk) {
    for (const platform::Ref<GuiField>& field : list) {
      GuiField* alive = field.get();
      if (alive != nullptr && !IsFirst(alive)) alive->SetValueToField(data);
    }
  }
}

// ---- GuiFieldTemplate ----

void GuiFieldTemplate::SetValueToFieldImpl(const Engine::ITovValuePtr& newValue) {
  GuiFillScope fill;
  value = newValue;
  if (platform::GameObject* instance = GetInstance(newValue)) {
    AppService::SetObjectLayerRecursively(instance, kUiLayer);
    platform::Transform* placed = instance->transform();
    placed->SetParent(transform(), true);
    // Local position, rotation and scale are relative to the parent, so they are written after
    // SetParent.
    placed->SetLocalPosition(position);
    placed->SetLocalEulerAngles(rotate);
    placed->SetLocalScale(scale);
    gameObject()->SetActive(true);
    if (GuiButtonSubmit* submit = button.get()) submit->SetButtonId(GetButtonId(newValue));
  } else {
    gameObject()->SetActive(false);
  }
  // Cleared only once the new object hangs below this panel, so that the walk finds its fields.
  ClearFields();
  const std::shared_ptr<FieldMap> walk = FieldsForWalk();
  if (!walk) return;
  for (const auto& [key, list] : *walk)
    for (const platform::Ref<GuiField>& field : list)
      if (GuiField* alive = field.get()) FillSpawnedObject(alive, newValue);
}

// Without an object in the data the part is null, yet the field is still filled with whatever
// TransformValue makes of null.
void GuiFieldTemplate::FillSpawnedObject(GuiField* field, const Engine::ITovValuePtr& data) {
  field->Init(this);
  const Engine::ITovObjectPtr obj = data ? data->Obj() : nullptr;
  const Engine::ITovValuePtr part = obj ? obj->Get(field->entityId) : nullptr;
  field->SetValueToFieldImpl(field->TransformValue(part));
}

Engine::ITovObjectPtr GuiFieldTemplate::GetObjectFromField() {
  const std::shared_ptr<FieldMap> walk = FieldsForWalk();
  if (!walk) return nullptr;
  for (const auto& [key, list] : *walk) {
    for (const platform::Ref<GuiField>& field : list) {
      auto* editable = dynamic_cast<IGuiFieldEditable*>(field.get());
      // Fields that cannot be edited or have nothing to send are passed over; the first value
      // given ends the search.
      if (editable == nullptr) continue;
      if (const Engine::ITovValuePtr given = editable->GetValueFromField()) return given->Obj();
    }
  }
  return nullptr;
}

Engine::ITovValuePtr GuiFieldTemplate::GetValueFromField() {
  const Engine::ITovObjectPtr collected = GetObjectFromField();
  return collected ? collected->ToValue() : nullptr;
}

// ---- GuiFieldTab ----

EventListener<GuiFieldTab*>& GuiFieldTab::OnGuiFieldTabSelected() {
  // Created on first use, so it exists before the first tab subscribes.
  static EventListener<GuiFieldTab*> channel{"OnGuiFieldTabSelected", nullptr};
  return channel;
}

void GuiFieldTab::Awake() {
  GuiPanel::Awake();
  if (!uiButton) uiButton = GetComponent<platform::Button>();
  if (platform::Button* control = uiButton.get()) {
    // Remembers the button that got the listener, so OnDestroy removes it from that one even if
    // uiButton is set to another later.
    hookedButton_ = control;
    clickListener_ = control->onClick.AddListener([this] { OnClick(); });
  }
  // Reset before OnCreated, which may read it to set the first look.
  selected = false;
  subscription_ = OnGuiFieldTabSelected().Subscribe(this, {this, &GuiFieldTab::OnGuiFieldTabSelectedCallback});
  OnCreated();
}

void GuiFieldTab::OnDestroy() {
  OnGuiFieldTabSelected().UnSubscribe(this, subscription_);
  if (platform::Button* control = hookedButton_.get()) control->onClick.RemoveListener(clickListener_);
  hookedButton_ = nullptr;
  GuiPanel::OnDestroy();
}

void GuiFieldTab::OnClick() {
  OnGuiFieldTabSelected().Trigger(this);
}

void GuiFieldTab::OnGuiFieldTabSelectedCallback(GuiFieldTab* tab) {
  // The channel carries the clicks of all groups. With A and B in group "x" and C in "y", a click
  // on B selects B, unselects A if it was selected, and leaves C alone.
  if (tab == nullptr || tab->tabGroupId != tabGroupId) return;
  if (tab == this) {
    if (selected) return;
    selected = true;
    OnSelected();
  } else if (selected) {
    selected = false;
    OnUnSelected();
  }
}

void GuiFieldTab::SetValueToFieldImpl(const Engine::ITovValuePtr& newValue) {
  // Comes before the selection because OnSelected may pass the tab's value on to a detail view.
  GuiPanel::SetValueToFieldImpl(newValue);
  const Engine::ITovObjectPtr obj = newValue ? newValue->Obj() : nullptr;
  if (obj && obj->GetBoolean("selected")) OnGuiFieldTabSelectedCallback(this);
}

// ---- GuiFieldTabWithBackground ----

void GuiFieldTabWithBackground::OnCreated() {
  if (platform::RectTransform* background = uiBackground.get()) background->gameObject()->SetActive(selected);
}

void GuiFieldTabWithBackground::OnSelected() {
  if (platform::RectTransform* background = uiBackground.get()) background->gameObject()->SetActive(true);
  if (GuiField* detail = uiGuiFieldWithDetailedValueView.get())
    detail->SetValueToFieldImpl(detail->TransformValue(value));
}

void GuiFieldTabWithBackground::OnUnSelected() {
  // The detail view is left as it is. Where tabs share one, clearing it here could wipe what the
  // newly selected tab has just written.
  if (platform::RectTransform* background = uiBackground.get()) background->gameObject()->SetActive(false);
}
