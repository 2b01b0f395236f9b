#include "presentation/ui/UITweener.h"

#include "platform/core/Time.h"

void UITweener::Update() {
  // A zero or negative duration finishes on the first frame.
  const float step = duration > 0.0f ? platform::Time::unscaledDeltaTime() / duration : 1.0f;
  factor_ += step;
  const bool finished = factor_ >= 1.0f;
  if (finished) factor_ = 1.0f;
  OnUpdate(factor_, finished);
  if (finished) SetEnabled(false);
}
