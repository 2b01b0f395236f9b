/*
 * Wires UI buttons to navigation: a click either opens a local popup, quits, or sends the server a
 * request whose answer changes the view. ButtonPopup and OpenCurrentCity find or add a button in
 * Awake, register a listener that calls Activate, and drop it in OnDestroy, while the other
 * classes act directly in their click override.
 */
#include "city/NavigationButtons.h"

#include <memory>

#include "city/CityView.h"
#include "data/models/CityModel.h"
#include "data/models/MapPosition.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/Log.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "presentation/popups/PopupManager.h"
#include "server/ServerManager.h"
#include "server/requests/CommanderRequests.h"
#include "server/requests/RequestSender.h"

namespace {

platform::Button* OwnButton(platform::GameObject* object) {
  platform::Button* own = object->GetComponent<platform::Button>();
  return own != nullptr ? own : object->AddComponent<platform::Button>();
}

}  // namespace

// ---- ButtonPopup ----

void ButtonPopup::Prepare() { button = OwnButton(gameObject()); }

void ButtonPopup::Awake() {
  BaseBehaviour::Awake();
  Prepare();
  // The public button field can be reassigned later, so the one that got the listener is kept
  // apart and OnDestroy removes the listener from that same button.
  hooked_ = button;
  if (platform::Button* b = hooked_.get()) clickListener_ = b->onClick.AddListener([this] { Activate(); });
}

void ButtonPopup::OnDestroy() {
  if (platform::Button* b = hooked_.get()) b->onClick.RemoveListener(clickListener_);
  BaseBehaviour::OnDestroy();
}

void ButtonPopup::Activate() {
  if (::PopupManager* popups = AppService::PopupManager()) popups->ShowPopup(PopUpName);
}

// ---- ButtonQuit ----

void ButtonQuit::OnPointerClick(platform::PointerEventData&) {
  platform::Log::Info("Quitting application");
  platform::Application::Quit();
}

// ---- The server's navigation ----

void ViewUtils::OpenLeader::OnButtonClick() { RequestSender::Send(std::make_shared<LeaderRequest>()); }

void OpenProfile::OnButtonClick() { RequestSender::Send(std::make_shared<ProfileRequest>()); }

void OpenWorldmap::OnButtonClick() {
  if (!CityView::IsCurrent()) return;
  const CityView* view = CityView::View();
  const std::shared_ptr<CityModel> city = view != nullptr ? view->model() : nullptr;
  if (!city) {
    platform::Log::Error("Failed to get cityModel");
    return;
  }
  // A city without a position is treated as lying at 0, 0. A city at 50, 40 asks for 40, 30 to 60,
  // 50, which is 21 cells a side with both ends counted.
  const int x = city->position ? city->position->x : 0;
  const int y = city->position ? city->position->y : 0;
  The::serverManager().ViewValley(x - kValleyRadius, y - kValleyRadius, x + kValleyRadius, y + kValleyRadius);
}

// ---- OpenCurrentCity ----

void OpenCurrentCity::Awake() {
  BaseBehaviour::Awake();
  button = OwnButton(gameObject());
  // Outside play mode no listener is added and clickListener_ stays 0, which OnDestroy reads as
  // nothing to remove.
  if (platform::Application::isPlaying())
    if (platform::Button* b = button.get()) clickListener_ = b->onClick.AddListener([this] { Activate(); });
}

void OpenCurrentCity::OnDestroy() {
  if (platform::Button* b = button.get(); b != nullptr && clickListener_ != 0) b->onClick.RemoveListener(clickListener_);
  BaseBehaviour::OnDestroy();
}

void OpenCurrentCity::Activate() { The::serverManager().ViewCity(nullptr); }
