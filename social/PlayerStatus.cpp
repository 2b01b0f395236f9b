/*
 * Turns the local player's status entries into a list of small views, and a press on one of them
 * into a request to the server. Model events lead to a full rebuild of the list; each new view
 * takes its icon, count and id from one entry, and that id is what its button later sends. The
 * mailbox button sends a request of its own, and the switcher only flips two containers, without
 * any model.
 */
#include "social/PlayerStatus.h"

#include <string>

#include "data/assets/SO_Database.h"
#include "data/events/EventManager.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/ModelManager.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/Text.h"
#include "server/requests/CommanderRequests.h"
#include "server/requests/RequestSender.h"
#include "data/models/PlayerStatusInfo.h"

// ---- PlayerStatusButton ----

void PlayerStatusButton::OnButtonClick() {
  RequestSender::Send(std::make_shared<RequestPlayerStatusActivation>(_id));
}

// ---- PlayerStatus ----

void PlayerStatus::SetData(const PlayerStatusInfo& info) {
  if (platform::Image* icon = _icon.get()) {
    SO_Database* database = AppService::isInitialized() ? AppService::Database() : nullptr;
    // Without the app service or its database the sprite is cleared, so no icon of an earlier
    // entry stays.
    icon->sprite = database != nullptr ? database->GetPlayerStatusIcon(info.type) : nullptr;
  }
  if (platform::Text* amount = _amount.get()) amount->text = std::to_string(info.amount);
  if (platform::GameObject* badge = _amountContainer.get()) badge->SetActive(info.amount > 0);
  if (PlayerStatusButton* button = _button.get(); button != nullptr && info.jobId && !info.jobId->empty())
    button->SetId(*info.jobId);
}

// ---- PlayerStatusList ----

void PlayerStatusList::Awake() {
  BaseBehaviour::Awake();
  using Events = EventManager::ServerModelEvent<PlayerLocalModel>;
  auto update = [this](const std::shared_ptr<PlayerLocalModel>& model) { UpdateData(model); };
  appeared_ = Events::OnModelAppeared().Subscribe(this, update);
  changed_ = Events::OnModelChanged().Subscribe(this, update);
  // The model may have appeared before this subscription, so the list is filled once by hand;
  // without a model it ends up empty.
  UpdateData(The::modelManager().GetFirst<PlayerLocalModel>());
}

void PlayerStatusList::OnDestroy() {
  using Events = EventManager::ServerModelEvent<PlayerLocalModel>;
  Events::OnModelAppeared().UnSubscribe(this, appeared_);
  Events::OnModelChanged().UnSubscribe(this, changed_);
  BaseBehaviour::OnDestroy();
}

void PlayerStatusList::UpdateData(const std::shared_ptr<PlayerLocalModel>& model) {
  platform::Transform* list = _list.get();
  // Counted downwards because detaching a child shrinks the list: with three children the indexes
  // 2, 1, 0 all stay valid.
  if (list == nullptr) return;
  // Detached as well as destroyed, so the new entries are the list's only children from now on.
  for (int i = list->childCount() - 1; i >= 0; --i) {
    platform::GameObject* child = list->GetChild(i)->gameObject();
    child->transform()->SetParent(nullptr, false);
    child->SetActive(false);
    platform::Object::Destroy(child);
  }
  // Checked only after the clearing, so a player without statuses gets an empty list rather than
  // the old one.
  if (!model || !model->status) return;
  for (const std::shared_ptr<PlayerStatusInfo>& entry : *model->status) {
    if (!entry) continue;
    if (PlayerStatus* status = platform::Instantiate<PlayerStatus>(_template, list)) status->SetData(*entry);
  }
}

// ---- ButtonOpenMailbox ----

void ButtonOpenMailbox::OnButtonClick() { RequestSender::Send(std::make_shared<RequestOpenMailbox>()); }

// ---- CityArmiesListSwitcher ----

void CityArmiesListSwitcher::Awake() {
  BaseBehaviour::Awake();
  if (platform::Button* button = GetComponent<platform::Button>()) {
    hooked_ = button;
    clickListener_ = button->onClick.AddListener([this] { Switch(); });
  }
}

void CityArmiesListSwitcher::OnDestroy() {
  // Removed from the button that was hooked in Awake, if it still exists.
  if (platform::Button* button = hooked_.get()) button->onClick.RemoveListener(clickListener_);
  hooked_ = nullptr;
  BaseBehaviour::OnDestroy();
}

void CityArmiesListSwitcher::Switch() {
  // With one list shown and the other hidden a click swaps them; two that start alike stay alike.
  if (platform::GameObject* cities = citiesContainer.get()) cities->SetActive(!cities->activeSelf());
  if (platform::GameObject* armies = armiesContainer.get()) armies->SetActive(!armies->activeSelf());
}
