#pragma once
// The chat panel's drag handle: a button that, while dragged, hands the horizontal movement in screen
// pixels to its drag callback each time the pointer moves, and calls its release callback when let go.

#include <functional>

#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"

class ChatResizeButton : public platform::Button, public platform::IDragHandler, public platform::IEndDragHandler {
 public:
  void Init(std::function<void(float)> onDrag, std::function<void()> onRelease);

  void OnDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;

 private:
  std::function<void(float)> onDrag_;
  std::function<void()> onRelease_;
};
