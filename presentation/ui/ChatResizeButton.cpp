#include "presentation/ui/ChatResizeButton.h"

void ChatResizeButton::Init(std::function<void(float)> onDrag, std::function<void()> onRelease) {
  onDrag_ = std::move(onDrag);
  onRelease_ = std::move(onRelease);
}

void ChatResizeButton::OnDrag(platform::PointerEventData& eventData) {
  if (onDrag_) onDrag_(eventData.delta.x);
}

void ChatResizeButton::OnEndDrag(platform::PointerEventData& /*eventData*/) {
  if (onRelease_) onRelease_();
}
