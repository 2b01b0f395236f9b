/*
 * Shows text notices by recycling a fixed set of child items. AddNotification takes the first
 * child and hands it the text; SetNotification refills that item, moves it to the end and
 * activates it, which brings the next item to reuse to the front. From then on the item runs its
 * own delay and fade in Update and deactivates itself.
 */
#include "presentation/ui/UI_Notifications.h"

#include "data/assets/SO_Values.h"
#include "foundation/core/Logger.h"
#include "platform/core/Time.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"

void UI_Template_Notification::SetNotification(const std::string& message) {
  if (platform::Text* text = _textMessage.get()) text->text = message;
  _timerDelay = _fadeoutDelay != nullptr ? _fadeoutDelay->value() : 0.0f;
  if (platform::CanvasGroup* group = _canvasGroup.get()) group->alpha = 1.0f;
  transform()->SetAsLastSibling();
  gameObject()->SetActive(true);
}

void UI_Template_Notification::Update() {
  const float dt = platform::Time::deltaTime();
  if (_timerDelay > 0.0f) {
    _timerDelay -= dt;
    return;
  }
  platform::CanvasGroup* group = _canvasGroup.get();
  if (group == nullptr) {
    gameObject()->SetActive(false);
    return;
  }
  const float fade = _fadeoutTime != nullptr ? _fadeoutTime->value() : 0.0f;
  // Alpha drops by the frame's share of the fade time: a 0.1 s frame of a 2 s fade takes off 0.05.
  // A missing or zero fade time goes straight to 0, which also avoids a division by zero.
  group->alpha = fade > 0.0f ? group->alpha - dt / fade : 0.0f;
  if (group->alpha <= 0.0f) gameObject()->SetActive(false);
}

void UI_Notifications::Start() {
  SingletonBehaviour<UI_Notifications>::Start();
  HideAll();
}

void UI_Notifications::HideAll() {
  platform::VerticalLayoutGroup* content = _content.get();
  if (content == nullptr) return;
  for (const auto& child : content->gameObject()->childObjects()) child->SetActive(false);
}

void UI_Notifications::AddNotification(const std::string& message) {
  platform::VerticalLayoutGroup* content = _content.get();
  const auto* children = content != nullptr ? &content->gameObject()->childObjects() : nullptr;
  UI_Template_Notification* item =
      children != nullptr && !children->empty() ? children->front()->GetComponent<UI_Template_Notification>() : nullptr;
  if (item == nullptr) {
    Engine::Logger::LogError("UI_Notifications: cannot show a notice: the list has no notice item (" + message + ")");
    return;
  }
  item->SetNotification(message);
  content->Rebuild();
}
