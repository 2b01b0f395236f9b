/*
 * Slides a screen object and a world object away while popups are registered and back when none is
 * left, and separately runs queued actions one at a time while no popup is shown. The listener
 * reacts to the popups' count-change channel and keeps its own flag, so it moves the objects only
 * on a change. The queue has no link to that channel: it advances when an action is added or
 * RunPopupQueue is called.
 */
#include "presentation/popups/IngamePopupCountListener.h"

#include <string>

#include "data/core/AppService.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiSettings.h"
#include "presentation/popups/IngamePopup.h"
#include "presentation/popups/PopupManager.h"

void IngamePopupCountListener::Awake() {
  BaseBehaviour::Awake();
  IngamePopupGeneral::onPopupCountChange().Subscribe(this, {this, &IngamePopupCountListener::OnPopupCountChange});
  OnPopupCountChange();
}

void IngamePopupCountListener::Start() {
  BaseBehaviour::Start();
  OnPopupCountChange();
}

void IngamePopupCountListener::OnEnable() {
  BaseBehaviour::OnEnable();
  OnPopupCountChange();
}

void IngamePopupCountListener::OnDestroy() {
  IngamePopupGeneral::onPopupCountChange().UnSubscribe(this, {this, &IngamePopupCountListener::OnPopupCountChange});
  BaseBehaviour::OnDestroy();
}

void IngamePopupCountListener::OnPopupCountChange() {
  PopupManager* manager = HubPopupManager();
  const int all = manager != nullptr ? manager->GetPopupInstanceCount() : 0;
  const int shown = manager != nullptr ? manager->GetVisiblePopupCount() : 0;
  if (platform::Text* text = label.get()) text->text = "Visible:" + std::to_string(shown) + " - all:" + std::to_string(all);
  prevPopupCount = all;
  // Goes by registered popups, not visible ones, so a deactivated popup that stays registered
  // keeps the objects away. Going from 0 to 1 hides them once; from 1 to 2 moves nothing.
  if (all <= 0 && !visible) {
    Show();
    visible = true;
  } else if (all > 0 && visible) {
    Hide();
    visible = false;
  }
}

void IngamePopupCountListener::MoveTo(int index) {
  if (platform::GameObject* screen = enableDisableObject.get()) GuiSettings::StartTilesMove(screen, index, false, nullptr);
  if (platform::GameObject* world = enableDisableObjectWorld.get()) GuiSettings::StartTilesMove(world, index, true, nullptr);
}

void IngamePopupCountListener::Hide() { MoveTo(-1); }

void IngamePopupCountListener::Show() { MoveTo(0); }

std::vector<std::function<void()>>& IngamePopupQueue::PopupQueue() {
  static std::vector<std::function<void()>> queue;
  return queue;
}

void IngamePopupQueue::AddPopupQueue(std::function<void()> action) {
  if (action) PopupQueue().push_back(std::move(action));
  PopupManager* manager = HubPopupManager();
  // Only a queue of exactly one starts here; with more, earlier actions are still waiting, and
  // they stay until RunPopupQueue is called.
  if (PopupQueue().size() == 1 && (manager == nullptr || !manager->PopupsShown())) RunPopupQueue();
}

void IngamePopupQueue::RunPopupQueue() {
  auto& queue = PopupQueue();
  PopupManager* manager = HubPopupManager();
  while (!queue.empty() && (manager == nullptr || !manager->PopupsShown())) {
    // Taken out of the queue before it runs, because the action may itself add to the queue. If it
    // opens a popup, the loop's test stops there and the rest wait.
    std::function<void()> action = std::move(queue.front());
    queue.erase(queue.begin());
    action();
  }
}
