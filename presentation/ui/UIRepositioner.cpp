/*
 * Slides a panel between an opened spot and a closed one past a screen edge. SetIsOpen picks the
 * target and takes the first step, Update takes the following ones through Move, and PlaceHandle
 * then corrects the button that rides on the panel. The manager gathers the repositioners below it
 * for bulk actions. The resizable variant adds a draggable width and shows or hides by switching
 * its own object.
 */
#include "presentation/ui/UIRepositioner.h"

#include <algorithm>

#include "foundation/core/The.h"
#include "platform/core/Application.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "presentation/ui/ChatResizeButton.h"
#include "presentation/views/View.h"
#include "presentation/views/ViewManager.h"

void UIRepositioner::Awake() {
  BaseBehaviour::Awake();
  pinCurrentState = false;
  // Keeps the panel's own coordinate on the axis it does not slide along, because the closed spot
  // sets only one axis.
  if (auto* group = _group.get()) _targetPosition = group->anchoredPosition();
  if (auto* button = _buttonResize.get()) clickListener_ = button->onClick.AddListener([this] { Toggle(); });
  // A handle that rides on the group is kept inside the safe area while the group lies past the screen's edge.
  if (auto* button = _buttonResize.get(); button != nullptr && _group.get() != nullptr &&
                                          button->transform()->IsChildOf(_group->transform()))
    handle_ = dynamic_cast<platform::RectTransform*>(button->transform());
  UpdateTargetPosition();
  Move();
}

void UIRepositioner::Update() {
  // The closed spot follows the screen's safe area, which may change (or be first applied) after the panel
  // wakes. A panel resting closed keeps to it at once, so its body never shows beside the safe area.
  if (!_isOpen) {
    auto* group = _group.get();
    // Must be compared before the target is refreshed: a panel at the old closed spot jumps to the
    // new one, while one still sliding goes on step by step.
    const bool resting =
        group != nullptr && platform::Vector2::ExactlyEqual(group->anchoredPosition(), _targetPosition);
    UpdateTargetPosition();
    if (resting && !platform::Vector2::ExactlyEqual(group->anchoredPosition(), _targetPosition))
      group->SetAnchoredPosition(_targetPosition);
  }
  Move();
}

void UIRepositioner::OnDestroy() {
  // The listener captures `this`, so it may not stay on the button after this component is gone.
  if (auto* button = _buttonResize.get(); button != nullptr && clickListener_ != 0)
    button->onClick.RemoveListener(clickListener_);
  clickListener_ = 0;
  BaseBehaviour::OnDestroy();
}

// Does not look at pinCurrentState; the callers check it. The event fires after the first step,
// not on arrival, and also when the state stays the same.
void UIRepositioner::SetIsOpen(bool open) {
  _isOpen = open;
  // Move switches the group on only at arrival, so without this a hidden panel would slide in
  // unseen.
  if (open)
    if (auto* group = _group.get()) group->gameObject()->SetActive(true);
  UpdateTargetPosition();
  Move();
  OnReposition.Trigger(open);
}

void UIRepositioner::Open() {
  if (!pinCurrentState) SetIsOpen(true);
}

void UIRepositioner::Close() {
  if (!pinCurrentState) SetIsOpen(false);
}

void UIRepositioner::Show() {
  if (!pinCurrentState) SetIsOpen(true);
}

void UIRepositioner::Hide() {
  if (!pinCurrentState) SetIsOpen(false);
}

void UIRepositioner::Toggle() {
  if (!pinCurrentState) SetIsOpen(!_isOpen);
}

// With Left, an opened x of 0, a width of 300 and an inset of 40, the closed x is -340: past the
// edge by the panel's width and the inset.
void UIRepositioner::UpdateTargetPosition() {
  if (_isOpen) {
    _targetPosition = {_openedPosition.x, _openedPosition.y};
    return;
  }
  auto* group = _group.get();
  if (group == nullptr) return;
  platform::Rect rect = group->rect();
  const float inset = ClosedInset();
  switch (_direction) {
    case Direction::Left:
      _targetPosition.x = _openedPosition.x - rect.width - inset;
      break;
    case Direction::Right:
      _targetPosition.x = _openedPosition.x + rect.width + inset;
      break;
    case Direction::Top:
      _targetPosition.y = _openedPosition.y - rect.height - inset;
      break;
    case Direction::Bottom:
      _targetPosition.y = _openedPosition.y + rect.height + inset;
      break;
  }
}

// Returns the gap between the screen edge and the safe area on the closing side, or 0 while the
// screen or safe area has no size. With Left, a safe x of 88 and a canvas scale of 2 give 44.
float UIRepositioner::ClosedInset() const {
  auto* group = _group.get();
  const int width = platform::Screen::width();
  const int height = platform::Screen::height();
  if (group == nullptr || width <= 0 || height <= 0) return 0.0f;
  const platform::Rect safe = platform::Screen::safeArea();
  if (safe.width <= 0.0f || safe.height <= 0.0f) return 0.0f;
  float pixels = 0.0f;
  switch (_direction) {
    case Direction::Left:
      pixels = safe.x;
      break;
    case Direction::Right:
      pixels = static_cast<float>(width) - (safe.x + safe.width);
      break;
    case Direction::Top:  // moves down, past the bottom edge
      pixels = safe.y;
      break;
    case Direction::Bottom:  // moves up, past the top edge
      pixels = static_cast<float>(height) - (safe.y + safe.height);
      break;
  }
  if (pixels <= 0.0f) return 0.0f;
  // Screen pixels to the canvas's units; a panel outside any canvas counts pixels.
  const platform::Canvas* canvas = platform::Canvas::InParent(*group);
  const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  return scale > 0.0f ? pixels / scale : pixels;
}

void UIRepositioner::Move() {
  auto* group = _group.get();
  if (group == nullptr) return;
  platform::Vector2 position = group->anchoredPosition();
  if (platform::Vector2::ExactlyEqual(position, _targetPosition)) {
    // Hiding waits for arrival, so the panel stays visible while it slides out.
    bool active = !hideWhenClosed || _isOpen;
    if (group->gameObject()->activeSelf() != active) group->gameObject()->SetActive(active);
  } else {
    // The speed is a distance per call, not per second, so the slide's duration depends on the
    // frame rate.
    group->SetAnchoredPosition(platform::Vector2::MoveTowards(position, _targetPosition, _moveSpeed));
  }
  PlaceHandle();
}

void UIRepositioner::PlaceHandle() {
  auto* group = _group.get();
  auto* handle = handle_.get();
  if (group == nullptr || handle == nullptr) return;
  // How far the group still lies inside its closed spot's inset; the handle stands that much further in.
  const float inset = ClosedInset();
  const bool horizontal = _direction == Direction::Left || _direction == Direction::Right;
  const float sign = _direction == Direction::Left || _direction == Direction::Top ? -1.0f : 1.0f;
  const float size = horizontal ? group->rect().width : group->rect().height;
  const float opened = horizontal ? _openedPosition.x : _openedPosition.y;
  const float at = horizontal ? group->anchoredPosition().x : group->anchoredPosition().y;
  // With Left, opened at 0, size 300 and inset 40: at -340 the distance travelled is 0 and the
  // lift 40; at -320 the lift is 20; from -300 on it is 0 and the handle simply rides along.
  const float travelled = sign * (opened + sign * (size + inset) - at);
  const float lift = std::clamp(inset - travelled, 0.0f, inset);
  // Only the change of the lift is applied, so a screen without insets never touches the handle.
  if (lift == handleLift_) return;
  platform::Vector2 position = handle->anchoredPosition();
  (horizontal ? position.x : position.y) -= sign * (lift - handleLift_);
  handle->SetAnchoredPosition(position);
  handleLift_ = lift;
}

void UIRepositionerManager::Awake() {
  SingletonBehaviour<UIRepositionerManager>::Awake();
  repositioners.clear();
  // Inactive repositioners are included. The list is built once, so those created later are not in
  // it.
  for (UIRepositioner* r : GetComponentsInChildren<UIRepositioner>(true)) repositioners.emplace_back(r);
}

void UIRepositionerManager::OnDestroy() {
  repositioners.clear();
  SingletonBehaviour<UIRepositionerManager>::OnDestroy();
}

void UIRepositionerManager::EachRepositioner(const std::function<void(UIRepositioner*)>& action) const {
  if (!action) return;
  // Iterating over a copy lets the action change the list without invalidating the loop.
  auto copy = repositioners;
  for (const auto& ref : copy)
    if (UIRepositioner* r = ref.get()) action(r);
}

void UIResizableRepositioner::Awake() {
  UIRepositioner::Awake();
  // With any other kind of button the panel still toggles on a click, but no drag is wired up.
  if (auto* handle = dynamic_cast<ChatResizeButton*>(_buttonResize.get()))
    handle->Init([this](float delta) { Resize(delta); }, [this] { OnMouseUp(); });
}

void UIResizableRepositioner::Resize(float delta) {
  if (!_isOpen) return;
  auto* group = _group.get();
  View* view = The::viewManager().currentView();
  platform::Canvas* root = view != nullptr ? view->uiRoot.get() : nullptr;
  auto* rootRect = root != nullptr ? dynamic_cast<platform::RectTransform*>(root->transform()) : nullptr;
  int screenWidth = platform::Screen::width();
  if (group == nullptr || rootRect == nullptr || screenWidth <= 0) return;
  float r = rootRect->rect().width;
  float logWidth = activityLog ? activityLog->rect().width : 0.0f;
  float width = group->rect().width;
  // Never below the minimum, because std::clamp requires its lower bound not to exceed the upper
  // one.
  float maxWidth = std::max(kMinWidth, r - logWidth - kMarginBesideLog);
  // The drag is converted from screen to root units: 10 pixels on a screen 960 wide, under a root
  // 1920 wide, add 20.
  float target = std::clamp(width + delta * r / static_cast<float>(screenWidth), kMinWidth, maxWidth);
  platform::Vector2 size = group->sizeDelta();
  // The size delta equals the width only when the anchors do not stretch, so the change is added
  // instead of the width being assigned.
  group->SetSizeDelta({size.x + (target - width), size.y});
}

// Unlike the base, switches this object on without sliding, and leaves _isOpen and the event
// alone.
void UIResizableRepositioner::Show() {
  if (!pinCurrentState) gameObject()->SetActive(true);
}

void UIResizableRepositioner::Hide() {
  if (!pinCurrentState) gameObject()->SetActive(false);
}
