/*
 * Finds a component's rectangle and canvas on first use and keeps them in references, so later
 * calls skip the cast or the walk; a null result is not remembered.
 */
#include "foundation/core/BaseBehaviour.h"

#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"

platform::RectTransform* BaseBehaviour::rectTransform() {
  if (!_rectTransform) _rectTransform = dynamic_cast<platform::RectTransform*>(transform());
  return _rectTransform.get();
}

platform::Canvas* BaseBehaviour::canvas() {
  if (!_canvas) {
    // Starts at the component's own transform, so the nearest canvas wins.
    for (platform::Transform* t = transform(); t != nullptr; t = t->parent()) {
      if (auto* found = t->GetComponent<platform::Canvas>()) {
        _canvas = found;
        break;
      }
    }
  }
  return _canvas.get();
}

platform::RectTransform* BaseBehaviour::canvasRectTransform() {
  if (!_canvasRectTransform) {
    platform::Canvas* c = canvas();
    if (c != nullptr) _canvasRectTransform = dynamic_cast<platform::RectTransform*>(c->transform());
  }
  return _canvasRectTransform.get();
}
