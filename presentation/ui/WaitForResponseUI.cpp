/*
 * Drives a busy icon from the HTTP request events. Awake hides the icon and subscribes to start
 * and finish, and the two handlers switch it on and off, passing over requests that are null or
 * not visible. Update turns this component's own transform rather than the icon reference.
 */
#include "presentation/ui/WaitForResponseUI.h"

#include "data/events/EventManager.h"
#include "platform/core/Transform.h"
#include "server/requests/AbstractRequest.h"

void WaitForResponseUI::Awake() {
  BaseBehaviour::Awake();
  if (platform::GameObject* icon = uiWaitingForResponseIcon.get()) icon->SetActive(false);
  EventManager::OnHttpRequestStart().Subscribe(this, {this, &WaitForResponseUI::OnRequestStart});
  EventManager::OnHttpRequestFinish().Subscribe(this, {this, &WaitForResponseUI::OnRequestFinish});
}

void WaitForResponseUI::OnDestroy() {
  // Mirrors the subscriptions made in Awake, so that no event calls into a destroyed component.
  EventManager::OnHttpRequestStart().UnSubscribe(this, {this, &WaitForResponseUI::OnRequestStart});
  EventManager::OnHttpRequestFinish().UnSubscribe(this, {this, &WaitForResponseUI::OnRequestFinish});
  BaseBehaviour::OnDestroy();
}

void WaitForResponseUI::Update() {
  // At the default -1.4 and 60 frames per second this makes -84 degrees per second.
  angle += rotateSpeed;
  transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
}

void WaitForResponseUI::OnRequestStart(std::shared_ptr<AbstractRequest> request) {
  if (request == nullptr || !request->IsVisible()) return;
  if (platform::GameObject* icon = uiWaitingForResponseIcon.get()) icon->SetActive(true);
}

void WaitForResponseUI::OnRequestFinish(std::shared_ptr<AbstractRequest> request,
                                        std::shared_ptr<HTTP::Request> /*http*/) {
  if (request == nullptr || !request->IsVisible()) return;
  if (platform::GameObject* icon = uiWaitingForResponseIcon.get()) icon->SetActive(false);
}
