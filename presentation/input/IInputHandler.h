#pragma once
// The gestures that reach a GUI state. Positions are screen pixels (bottom-left origin, y up), deltas the
// pointer's movement since the previous report, angles degrees. A class that overrides one overload of Tap,
// Drag or DragRelease brings the other in with `using`, so neither is hidden.

#include <string>

#include "platform/math/Vector2.h"

class IInputHandler {
 public:
  virtual ~IInputHandler() = default;

  // Asked once as a press begins; false keeps the press from becoming a drag of one or two pointers.
  virtual bool CanDrag(const platform::Vector2& position) = 0;
  // A finger touched or the left mouse button went down.
  virtual void PointerDown(const platform::Vector2& screenPosition) = 0;
  // A press of one or two pointers ended without dragging.
  virtual void Tap(const platform::Vector2& screenPosition) = 0;
  virtual void Tap(const platform::Vector2& position1, const platform::Vector2& position2) = 0;
  // One pointer, or two (pinch, two-finger pan, wheel zoom), moved while dragging.
  virtual void Drag(const platform::Vector2& position, const platform::Vector2& delta) = 0;
  virtual void Drag(const platform::Vector2& position1, const platform::Vector2& delta1,
                    const platform::Vector2& position2, const platform::Vector2& delta2) = 0;
  virtual void DragRelease(const platform::Vector2& position) = 0;
  // The two-pointer gesture turned by this signed angle (counter-clockwise positive).
  virtual void Rotate(float angle) = 0;
  // The pivot of a coming rotation: the midpoint of the two pointers.
  virtual void StartRotate(const platform::Vector2& position) = 0;
  virtual void DragRelease(const platform::Vector2& position1, const platform::Vector2& position2) = 0;
  virtual void OnPopup(const std::string& popupType) = 0;
  virtual void OnPopupClosed(const std::string& popupType) = 0;
};
