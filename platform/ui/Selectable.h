#pragma once
// The base of the interactive widgets, and the button.
//
// A selectable has a state (disabled, pressed, selected, highlighted, normal, in that precedence) that its
// transition shows on the target graphic: a colour tint (the state's colour × colorMultiplier, laid over the
// graphic's own colour) or a sprite swap (the state's sprite as the image's override; none for normal).
// It is interactable when its own flag is set and no canvas group above forbids interaction; the state is
// applied at once on each change and checked again at the end of each frame (LateUpdate), so a canvas group
// switched off greys it by the next frame.

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Signal.h"
#include "platform/math/Color.h"
#include "platform/ui/EventHandlers.h"

namespace platform {

class Graphic;
class Image;
class Sprite;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
  struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
  };
  struct SpriteState {
    std::shared_ptr<const Sprite> highlightedSprite;
    std::shared_ptr<const Sprite> pressedSprite;
    std::shared_ptr<const Sprite> selectedSprite;
    std::shared_ptr<const Sprite> disabledSprite;
  };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  // The graphic the transition acts on; the graphic on the same object when left unset at Awake.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // The own flag and every canvas group above.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  // The target graphic as an image, or null.
  Image* image() const;
  // Makes this the event system's selected object.
  void Select();

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  // Shows the state on the target graphic.
  virtual void DoStateTransition(SelectionState state);
  void RefreshState();

  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;

 private:
  bool interactable_ = true;
  bool applied_ = false;
  SelectionState appliedState_ = SelectionState::Normal;
};

// A selectable that raises onClick when clicked with the left button while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Signal<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace platform
