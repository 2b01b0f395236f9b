#pragma once
// Sliding panels. A UIRepositioner moves its group out past a screen edge when closed and back when open,
// by at most _moveSpeed canvas units per frame; tutorials reach every one in the scene through the
// UIRepositionerManager and open, close or pin them by id. UIResizableRepositioner is the chat's variant:
// its drag handle widens or narrows the group, and showing or hiding it switches its own object.

#include <functional>
#include <string>
#include <vector>

#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"
#include "foundation/core/SingletonBehaviour.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {
class Button;
class RectTransform;
}  // namespace platform

class UIRepositioner : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UIRepositioner)
  enum class Direction { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  EventListener<bool> OnReposition{"OnReposition", nullptr};
  std::string repositionerId;
  bool pinCurrentState = false;
  bool _isOpen = false;
  Direction _direction = Direction::Left;
  float _moveSpeed = 10.0f;
  platform::Ref<platform::Button> _buttonResize;
  platform::Ref<platform::RectTransform> _group;
  bool hideWhenClosed = false;
  platform::Vector3 _openedPosition;
  platform::Vector2 _targetPosition;

  bool isOpen() const { return _isOpen; }
  // Stores the state (opening activates the group first), heads for the new target, takes one step and
  // triggers OnReposition.
  void SetIsOpen(bool open);
  void Open();
  void Close();
  virtual void Show();
  virtual void Hide();
  void Toggle();
  void PinCurrentState(bool pin) { pinCurrentState = pin; }
  const std::string& RepositionerId() const { return repositionerId; }
  Direction HideDirection() const { return _direction; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void UpdateTargetPosition();
  void Move();

 private:
  int clickListener_ = 0;
};

class UIRepositionerManager : public SingletonBehaviour<UIRepositionerManager> {
 public:
  ENGINE_TYPE_NAME(UIRepositionerManager)
  std::vector<platform::Ref<UIRepositioner>> repositioners;

  void EachRepositioner(const std::function<void(UIRepositioner*)>& action) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class UIResizableRepositioner : public UIRepositioner {
 public:
  ENGINE_TYPE_NAME(UIResizableRepositioner)
  static constexpr float kMinWidth = 603.0f;
  static constexpr float kMarginBesideLog = 202.0f;

  platform::Ref<platform::RectTransform> activityLog;

  // A drag of delta screen pixels, while open: the group's width changes by the same share of the view's
  // root width, between kMinWidth and the root width less the activity log's and kMarginBesideLog.
  void Resize(float delta);
  void OnMouseUp() {}
  void Show() override;
  void Hide() override;

 protected:
  void Awake() override;
};
