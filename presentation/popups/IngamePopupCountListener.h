#pragma once
// Moves screen objects out of the way while popups exist: one tile to the right (a screen width, or a
// camera width for the world-space object) while any popup is registered, back when none is. An optional
// label shows the counts.
//
// IngamePopupQueue: actions that open popups, run one by one while no popup is shown. Nothing queues any.

#include <functional>
#include <vector>

#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"

#include "platform/ui/Graphic.h"

class IngamePopupCountListener : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(IngamePopupCountListener)

  platform::Ref<platform::GameObject> enableDisableObject;
  platform::Ref<platform::GameObject> enableDisableObjectWorld;
  platform::Ref<platform::Text> label;
  int prevPopupCount = 0;
  bool visible = true;

  virtual void OnPopupCountChange();
  void CallResize() { OnPopupCountChange(); }
  void Change() {}

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Hide();
  void Show();
  void MoveTo(int index);
};

class IngamePopupQueue {
 public:
  static std::vector<std::function<void()>>& PopupQueue();
  // Queues the action; the first one runs at once when no popup is shown.
  static void AddPopupQueue(std::function<void()> action);
  static void RunPopupQueue();
};
