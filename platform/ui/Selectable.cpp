/*
 * Turns pointer, selection and interactability changes into one visual state and shows it on a
 * target graphic. The event handlers only set flags and call RefreshState, which derives the state
 * from them and calls DoStateTransition when it differs from the one last applied. LateUpdate
 * repeats that check because a change in a canvas group above calls nothing here. Subclasses that
 * override the enable, disable or pointer handlers need to call these versions to keep the flags
 * right.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  // Stored before the selection is cleared, so anything that call sets off already finds the
  // widget not interactable.
  interactable_ = interactable;
  if (!interactable_) {
    // A widget switched off mid-press must not keep the press (or the selection) it had.
    isPointerDown_ = false;
    if (EventSystem* events = EventSystem::current();
        events != nullptr && events->currentSelectedGameObject() == gameObject()) {
      events->SetSelectedGameObject(nullptr);
    }
  }
  RefreshState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && detail::GroupsAllowInteraction(gameObject());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order of the tests is the precedence: a widget both selected and under the pointer shows
  // as Selected, and a non-interactable one as Disabled whatever its flags say.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Image* Selectable::image() const {
  return dynamic_cast<Image*>(targetGraphic.get());
}

void Selectable::Select() {
  if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  // Tracked even while not interactable, so the highlight is right as soon as interaction returns.
  isPointerInside_ = true;
  RefreshState();
}
void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside_ = false;
  RefreshState();
}
void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  isPointerDown_ = true;
  RefreshState();
}
void Selectable::OnPointerUp(PointerEventData& eventData) {
  // Unlike the press, the release doesn't ask for interactability; otherwise a canvas group
  // switched off mid-press would leave the widget pressed.
  if (eventData.button != PointerEventData::InputButton::Left) return;
  isPointerDown_ = false;
  RefreshState();
}
void Selectable::OnSelect() {
  hasSelection_ = true;
  RefreshState();
}
void Selectable::OnDeselect() {
  hasSelection_ = false;
  RefreshState();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // Forces the transition even if the state equals the one applied before the widget was disabled.
  applied_ = false;
  RefreshState();
}

void Selectable::OnDisable() {
  isPointerDown_ = false;
  isPointerInside_ = false;
  hasSelection_ = false;
  // A disabled widget leaves its graphic as it would look with no transition.
  DoStateTransition(SelectionState::Normal);
  applied_ = false;
}

void Selectable::LateUpdate() {
  RefreshState();
}

void Selectable::RefreshState() {
  SelectionState state = currentSelectionState();
  // Colours, sprites or the transition kind changed at run time therefore show only at the next
  // change of state.
  if (applied_ && state == appliedState_) return;
  applied_ = true;
  appliedState_ = state;
  DoStateTransition(state);
}

// Transition::None matches neither branch and leaves the graphic alone, as does a sprite swap
// whose target isn't an Image.
void Selectable::DoStateTransition(SelectionState state) {
  Graphic* graphic = targetGraphic.get();
  if (graphic == nullptr) return;
  if (transition == Transition::ColorTint) {
    Color tint = colors.normalColor;
    switch (state) {
      case SelectionState::Normal:
        break;
      case SelectionState::Highlighted:
        tint = colors.highlightedColor;
        break;
      case SelectionState::Pressed:
        tint = colors.pressedColor;
        break;
      case SelectionState::Selected:
        tint = colors.selectedColor;
        break;
      case SelectionState::Disabled:
        tint = colors.disabledColor;
        break;
    }
    graphic->CrossFadeColor(tint * colors.colorMultiplier);
  } else if (transition == Transition::SpriteSwap) {
    auto* img = dynamic_cast<Image*>(graphic);
    if (img == nullptr) return;
    switch (state) {
      case SelectionState::Normal:
        // A null override means no swap; a state whose sprite is unset assigns null too and so
        // looks like Normal.
        img->overrideSprite = nullptr;
        break;
      case SelectionState::Highlighted:
        img->overrideSprite = spriteState.highlightedSprite;
        break;
      case SelectionState::Pressed:
        img->overrideSprite = spriteState.pressedSprite;
        break;
      case SelectionState::Selected:
        img->overrideSprite = spriteState.selectedSprite;
        break;
      case SelectionState::Disabled:
        img->overrideSprite = spriteState.disabledSprite;
        break;
    }
  }
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) {
    return;
  }
  onClick.Invoke();
}

}  // namespace platform
