/*
 * Connects platform buttons to an action and a named signal. The two listener bases hook their
 * button in Awake, run the subclass's action on a click, then raise the signal for the button id,
 * and unhook in OnDestroy. GuiReference raises signals from its own key instead, on start and on
 * click. FindGuiReference searches an object tree for whichever of these answers a key.
 */
#include "presentation/buttons/ButtonListener.h"

#include "data/events/EventManager.h"
#include "data/core/AppService.h"
#include "foundation/utils/Format.h"
#include "presentation/gui/GuiFieldValues.h"
#include "presentation/widgets/UI_Group.h"

namespace {

// The id "Toggle" raises "Toggle.click".
void RaiseClick(const std::string& buttonId) {
  EventManager::OnSignal().Trigger(Engine::Format("{0}.click", buttonId));
}

// Entries whose object is unset or gone are skipped.
void SetAllActive(const std::vector<platform::Ref<platform::GameObject>>& targets, bool active) {
  for (const auto& target : targets) {
    if (platform::GameObject* object = target.get()) object->SetActive(active);
  }
}

}  // namespace

GuiReferenceHit FindGuiReference(platform::GameObject* root, const std::string& key) {
  if (root == nullptr) return {};
  for (platform::Component* component : root->GetComponentsInChildren<platform::Component>(true)) {
    auto* reference = dynamic_cast<IGuiReference*>(component);
    if (reference == nullptr) continue;
    // A reference that doesn't know the key answers null and the search goes on, so the first
    // match wins when several share a key.
    if (platform::RectTransform* rect = reference->FindReference(key)) return {reference, rect};
  }
  return {};
}

// ---- AbstractButtonListener ----

void AbstractButtonListener::Awake() {
  BaseBehaviour::Awake();
  if (platform::Button* button = _button.get()) {
    clickListener_ = button->onClick.AddListener([this] { OnButtonClickGeneral(); });
  }
}

void AbstractButtonListener::OnDestroy() {
  if (platform::Button* button = _button.get(); button != nullptr && clickListener_ != 0) {
    button->onClick.RemoveListener(clickListener_);
  }
  BaseBehaviour::OnDestroy();
}

// The action runs first, so the id is read, and the signal raised, in the state the action leaves
// behind.
void AbstractButtonListener::OnButtonClickGeneral() {
  ClickButton();
  RaiseClick(GetButtonId());
}

platform::RectTransform* AbstractButtonListener::FindReference(const std::string& key) {
  return key == GetButtonId() ? rectTransform() : nullptr;
}

bool AbstractButtonListener::IsActive() {
  return gameObject()->activeInHierarchy();
}

bool AbstractButtonListener::interactable() const {
  platform::Button* button = _button.get();
  return button != nullptr && button->interactable();
}

void AbstractButtonListener::SetInteractable(bool value) {
  if (platform::Button* button = _button.get()) button->SetInteractable(value);
  // Runs even without a button, so the object still shows the requested state.
  AppService::SetUIGrayscale(gameObject(), !value);
}

// ---- ButtonListener ----

platform::Button* ButtonListener::button() {
  // The result is kept once found; while none is found, each call looks again.
  if (_button.get() == nullptr) _button = GetComponent<platform::Button>();
  return _button.get();
}

void ButtonListener::Awake() {
  BaseBehaviour::Awake();
  if (platform::Button* b = button()) clickListener_ = b->onClick.AddListener([this] { OnButtonClickGeneral(); });
}

void ButtonListener::OnDestroy() {
  // Reads the field directly instead of calling button(), so destruction starts no new lookup.
  if (platform::Button* b = _button.get(); b != nullptr && clickListener_ != 0) b->onClick.RemoveListener(clickListener_);
  BaseBehaviour::OnDestroy();
}

void ButtonListener::OnButtonClickGeneral() {
  OnButtonClick();
  RaiseClick(GetButtonId());
}

platform::RectTransform* ButtonListener::FindReference(const std::string& key) {
  return key == GetButtonId() ? rectTransform() : nullptr;
}

bool ButtonListener::IsActive() {
  return gameObject()->activeInHierarchy();
}

void ButtonEnableObject::OnButtonClick() {
  if (platform::GameObject* target = _target.get()) target->SetActive(true);
}

void Button_GroupToggle::OnButtonClick() {
  UI_Group* group = _target.get();
  // Without a target the click changes nothing, but OnButtonClickGeneral still raises the signal.
  if (group == nullptr) return;
  switch (_action) {
    case ActionType::Toggle:
      group->ToggleGroup();
      break;
    case ActionType::On:
      group->ToggleGroup(true);
      break;
    case ActionType::Off:
      group->ToggleGroup(false);
      break;
  }
}

// ---- GuiReference ----

void GuiReference::Awake() {
  BaseBehaviour::Awake();
  // Unless another rectangle was set, the key stands for the component's own one.
  if (uiReferencedRectTransform.get() == nullptr) uiReferencedRectTransform = rectTransform();
  if (platform::Button* button = uiButton.get()) {
    // Init can replace uiButton later, so the button that was really hooked is remembered for
    // OnDestroy to unhook.
    hookedButton_ = button;
    clickListener_ = button->onClick.AddListener([this] { OnClick(); });
  }
}

void GuiReference::Start() {
  BaseBehaviour::Start();
  // Sent from Start, so a key set between Awake and Start is the one announced: "shop" raises
  // "guiReference.shop.show".
  EventManager::OnSignal().Trigger("guiReference." + key + ".show");
}

void GuiReference::OnDestroy() {
  if (platform::Button* button = hookedButton_.get(); button != nullptr && clickListener_ != 0) {
    button->onClick.RemoveListener(clickListener_);
  }
  BaseBehaviour::OnDestroy();
}

void GuiReference::Init(platform::Button* button, platform::RectTransform* referencedRectTransform) {
  if (button != nullptr) uiButton = button;
  if (referencedRectTransform != nullptr) uiReferencedRectTransform = referencedRectTransform;
}

void GuiReference::OnClick() {
  if (key.empty()) return;
  EventManager::OnSignal().Trigger(key + ".click");
}

platform::RectTransform* GuiReference::FindReference(const std::string& k) {
  // Compared with the current key, so a key changed at run time is found under its new name at
  // once.
  return k == key ? uiReferencedRectTransform.get() : nullptr;
}

bool GuiReference::IsActive() {
  return gameObject()->activeInHierarchy();
}

void GuiReferenceSetter::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  GuiReference* reference = uiGuiReference.get();
  if (reference == nullptr) return;
  std::string text;
  // Values without a text form fall back to their JSON, and a null value leaves the prefix alone
  // as the key. Prefix "item." with text "7" gives "item.7".
  if (value) text = GuiValues::TextOf(value).value_or(value->toJson());
  reference->key = resultKeyPrefix + text;
}

// These four handlers only push one fixed state to their targets; nothing is put back on the
// opposite event.
void DisableOthersOnDisable::OnDisable() {
  SetAllActive(disableTargets, false);
}
void DisableOthersOnEnable::OnEnable() {
  SetAllActive(disableTargets, false);
}
void EnableOthersOnDisable::OnDisable() {
  SetAllActive(enableTargets, true);
}
void EnableOthersOnEnable::OnEnable() {
  SetAllActive(enableTargets, true);
}
