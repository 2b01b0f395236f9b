#pragma once
// The chat panel's drag handle. While pressed it hands, every frame, the pointer's horizontal movement
// since the previous frame (screen pixels) to its position callback; a press released less than
// kClickDistance pixels from where it began counts as a click: only then does it call its release
// callback and raise the button's own click, so a drag ending on the handle never toggles the panel.

#include <functional>

#include "platform/math/Vector2.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"

class ChatResizeButton : public platform::Button {
 public:
  static constexpr float kClickDistance = 10.0f;

  std::function<void(float)> _updatePosition;
  std::function<void()> _onMouseUp;
  bool mousePressed = false;
  platform::Vector2 mousePosition;
  platform::Vector2 mouseLastPosition;

  void Init(std::function<void(float)> onUpdatePosition, std::function<void()> onMouseUp);

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

 protected:
  void Update() override;

 private:
  static bool IsShortPress(const platform::PointerEventData& eventData);

  platform::Vector2 pressPosition_;
};
