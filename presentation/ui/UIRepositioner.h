#pragma once
// Sliding panels. A UIRepositioner moves its group out past a screen edge when closed and back when open,
// by at most _moveSpeed canvas units per frame. The group is laid out inside the screen's safe area, so the
// closed spot also adds the inset between the safe area's edge and the screen's: closed, the body lies
// wholly past the screen's edge, and a handle riding on the group's edge is moved in by the inset so it stays
// inside the safe area. Tutorials reach every one in the scene through the UIRepositionerManager and open,
// close or pin them by id. UIResizableRepositioner is the chat's variant: its drag handle widens or narrows
// the group, and showing or hiding it switches its own object.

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
  // How far the screen's edge on the closing side lies past the safe area's, in the group's canvas units.
  float ClosedInset() const;
  // Keeps a handle that rides on the group inside the safe area while the group is within that inset of its
  // closed spot; it rides with the group as designed beyond it.
  void PlaceHandle();

 private:
  int clickListener_ = 0;
  platform::Ref<platform::RectTransform> handle_;
  float handleLift_ = 0.0f;  // how far PlaceHandle has moved the handle in from where it was built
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
