#pragma once
// A slider (a value within a range, dragged by its handle) and a scrollbar (a position 0..1 with a handle
// whose size is the visible share).
//
// Slider: the value always lies within minValue..maxValue (rounded with wholeNumbers). Any change of value,
// through SetValue, a new range or wholeNumbers that moves it, or the pointer, raises onValueChanged once;
// SetValueWithoutNotify changes it silently. A press on the slider moves the value to the pointer, a drag
// follows it; subclasses extend OnPointerDown / OnPointerUp (calling the base) to learn of the drag.
// The fill rectangle's and the handle's anchors follow the value.

#include "platform/core/Signal.h"
#include "platform/ui/Selectable.h"

namespace platform {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Signal<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetMinValue(float min);
  void SetMaxValue(float max);
  void SetWholeNumbers(bool whole);

  float value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);

  // Places the fill and the handle for the value (call after wiring them).
  void UpdateVisuals();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void Set(float value, bool notify);
  // Moves the value to the pointer's place along the handle's (or the fill's) container.
  void UpdateDrag(const PointerEventData& eventData);

 private:
  float ClampValue(float value) const;
  bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};

class Scrollbar : public Selectable, public IDragHandler, public IBeginDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Signal<float> onValueChanged;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  // 0: any position; otherwise positions snap to that many steps.
  int numberOfSteps = 0;

  float value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // The handle's share of the bar, 0..1.
  float size() const { return size_; }
  void SetSize(float size);
  // Places the handle for the value and size (call after wiring it).
  void UpdateVisuals();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void Set(float value, bool notify);

 private:
  bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  void UpdateDrag(const PointerEventData& eventData);

  float value_ = 0.0f;
  float size_ = 0.2f;
  Vector2 grabOffset_;
};

namespace detail {
// Where the screen point lies across the rectangle (0 at its min edge, 1 at its max), per axis; false when
// the rectangle has no way to the screen.
bool ScreenPointToNormalized(const RectTransform& rect, const Vector2& screen, Vector2& normalized);
}  // namespace detail

}  // namespace platform
