#pragma once
// The base of the game's scene components: cached access to the component's UI rectangle and to the canvas
// above it. The lifecycle hooks (Awake, Start, OnEnable, OnDisable, OnDestroy) are the platform
// component's, empty in the base; subclasses override the ones they need and call the base first.
//
// Every concrete subclass names itself with ENGINE_TYPE_NAME (the name appears in log texts).

#include "foundation/core/TypeName.h"
#include "platform/core/GameObject.h"

namespace platform {
class Canvas;
class RectTransform;
}  // namespace platform

class BaseBehaviour : public platform::Component, public Engine::TypedObject {
 public:
  // The component's own rectangle transform (null when its object has a plain transform).
  platform::RectTransform* rectTransform();
  // The first canvas at or above the component's object, walking up the parents. A failed search is
  // repeated on the next call; a found canvas is kept until it is destroyed.
  platform::Canvas* canvas();
  // The rectangle transform of that canvas; null without a canvas above.
  platform::RectTransform* canvasRectTransform();

 private:
  platform::Ref<platform::RectTransform> _rectTransform;
  platform::Ref<platform::Canvas> _canvas;
  platform::Ref<platform::RectTransform> _canvasRectTransform;
};
