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
  if (auto* group = _group.get()) _targetPosition = group->anchoredPosition();
  if (auto* button = _buttonResize.get()) clickListener_ = button->onClick.AddListener([this] { Toggle(); });
  UpdateTargetPosition();
  Move();
}

void UIRepositioner::Update() {
  Move();
}

void UIRepositioner::OnDestroy() {
  if (auto* button = _buttonResize.get(); button != nullptr && clickListener_ != 0)
    button->onClick.RemoveListener(clickListener_);
  clickListener_ = 0;
  BaseBehaviour::OnDestroy();
}

void UIRepositioner::SetIsOpen(bool open) {
  _isOpen = open;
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

void UIRepositioner::UpdateTargetPosition() {
  if (_isOpen) {
    _targetPosition = {_openedPosition.x, _openedPosition.y};
    return;
  }
  auto* group = _group.get();
  if (group == nullptr) return;
  platform::Rect rect = group->rect();
  switch (_direction) {
    case Direction::Left:
      _targetPosition.x = _openedPosition.x - rect.width;
      break;
    case Direction::Right:
      _targetPosition.x = _openedPosition.x + rect.width;
      break;
    case Direction::Top:
      _targetPosition.y = _openedPosition.y - rect.height;
      break;
    case Direction::Bottom:
      _targetPosition.y = _openedPosition.y + rect.height;
      break;
  }
}

void UIRepositioner::Move() {
  auto* group = _group.get();
  if (group == nullptr) return;
  platform::Vector2 position = group->anchoredPosition();
  if (platform::Vector2::ExactlyEqual(position, _targetPosition)) {
    bool active = !hideWhenClosed || _isOpen;
    if (group->gameObject()->activeSelf() != active) group->gameObject()->SetActive(active);
    return;
  }
  group->SetAnchoredPosition(platform::Vector2::MoveTowards(position, _targetPosition, _moveSpeed));
}

void UIRepositionerManager::Awake() {
  SingletonBehaviour<UIRepositionerManager>::Awake();
  repositioners.clear();
  for (UIRepositioner* r : GetComponentsInChildren<UIRepositioner>(true)) repositioners.emplace_back(r);
}

void UIRepositionerManager::OnDestroy() {
  repositioners.clear();
  SingletonBehaviour<UIRepositionerManager>::OnDestroy();
}

void UIRepositionerManager::EachRepositioner(const std::function<void(UIRepositioner*)>& action) const {
  if (!action) return;
  auto copy = repositioners;
  for (const auto& ref : copy)
    if (UIRepositioner* r = ref.get()) action(r);
}

void UIResizableRepositioner::Awake() {
  UIRepositioner::Awake();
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
  float maxWidth = std::max(kMinWidth, r - logWidth - kMarginBesideLog);
  float target = std::clamp(width + delta * r / static_cast<float>(screenWidth), kMinWidth, maxWidth);
  platform::Vector2 size = group->sizeDelta();
  group->SetSizeDelta({size.x + (target - width), size.y});
}

void UIResizableRepositioner::Show() {
  if (!pinCurrentState) gameObject()->SetActive(true);
}

void UIResizableRepositioner::Hide() {
  if (!pinCurrentState) gameObject()->SetActive(false);
}
