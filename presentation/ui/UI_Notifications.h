#pragma once
// Short text notices stacked in a vertical list. The scene makes a fixed number of items; each notice takes
// the item used longest ago (the first child), which moves to the end of the list, so the newest notice is
// shown last and replaces whatever that item showed. A notice stays at full alpha for its delay, fades
// linearly to 0 over its fade time, then its item is hidden.

#include <string>

#include "foundation/core/SingletonBehaviour.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"

class SO_Float;

class UI_Template_Notification : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UI_Template_Notification)

  platform::Ref<platform::Text> _textMessage;
  platform::Ref<platform::CanvasGroup> _canvasGroup;
  std::shared_ptr<SO_Float> _fadeoutDelay;
  std::shared_ptr<SO_Float> _fadeoutTime;
  // Seconds left before the fade starts.
  float _timerDelay = 0.0f;

  // Shows the notice in this item, at full alpha, as the list's last item.
  void SetNotification(const std::string& message);

 protected:
  void Update() override;
};

class UI_Notifications : public SingletonBehaviour<UI_Notifications> {
 public:
  ENGINE_TYPE_NAME(UI_Notifications)

  // The list whose children are the notice items.
  platform::Ref<platform::VerticalLayoutGroup> _content;

  // Without an item, or with a first child that is no notice item: an error, and the notice is dropped.
  void AddNotification(const std::string& message);
  void HideAll();

 protected:
  void Start() override;
};
