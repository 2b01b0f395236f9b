/*
 * Fills texts, colours and visibility from the city on screen. CityBinder::Start calls Apply once,
 * which stores view and model and then runs the derived OnApply, or OnApplyFailed when no city is
 * current. The model can still be null in OnApply, so the handlers deal with that themselves.
 * AutoToggleByCityAttitude reads the city in its own Start, and the leader icon follows model
 * events instead.
 */
#include "city/CityBinders.h"
#include "platform/Text.h"

#include <algorithm>
#include <string>

#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Values.h"
#include "data/events/EventManager.h"
#include "data/models/CityModel.h"
#include "data/models/CityResourcesModel.h"
#include "data/core/AppService.h"
#include "foundation/utils/EnumNames.h"
#include "platform/core/GameObject.h"

template <class Self>
void CityBinder<Self>::Start() {
  BaseBehaviour::Start();
  Apply();
}

template <class Self>
void CityBinder<Self>::Apply() {
  if (!CityView::IsCurrent()) {
    OnApplyFailed();
    return;
  }
  // Both fields are set before OnApply because the handlers read them; a null view gives a null
  // model and OnApply still runs.
  view = CityView::View();
  model = view != nullptr ? view->model() : nullptr;
  OnApply();
}

// The template's bodies are in this source file, so each base type used elsewhere needs an
// explicit instantiation here to link.
template class CityBinder<AutoByCity>;
template class CityBinder<AutoSetAbstrByCity>;

namespace {

// A city's and its owner's names are players' texts.
void ShowText(platform::Text* text, const std::shared_ptr<CityModel>& model, Wire::Text CityModel::*field) {
  // A missing model or unset name writes an empty text, replacing whatever the label held. The
  // member pointer lets one function serve both name and ownerName.
  if (text != nullptr) text->text = platform::PlayerText(model ? ((*model).*field).value_or("") : std::string());
}

}  // namespace

void AutoTextByCityName::OnApply() { ShowText(text(), model, &CityModel::name); }
void AutoSetAbstrTextByCityName::OnApply() { ShowText(text(), model, &CityModel::name); }
void AutoTextByCityOwnerName::OnApply() { ShowText(text(), model, &CityModel::ownerName); }
void AutoCityOwnerName::OnApply() { ShowText(_text.get(), model, &CityModel::ownerName); }
void AutoCityBaseOwnerName::OnApply() { ShowText(_text.get(), model, &CityModel::ownerName); }

void AutoTextByCityAttitudeName::OnApply() {
  if (!model) return OnApplyFailed();
  if (platform::Text* t = text()) t->text = Engine::EnumToString(model->ownerAttitude);
}

void AutoTextColorByCityAttitude::OnApply() {
  if (!model) return OnApplyFailed();
  // The first entry with the owner's attitude decides, even if it has no colour; an attitude
  // without an entry leaves the text's colour unchanged.
  for (const Data& entry : colors) {
    if (entry.attitude != model->ownerAttitude) continue;
    if (platform::Text* t = text(); t != nullptr && entry.color) t->color = entry.color->value();
    return;
  }
}

void AutoToggleByCityOwnerIsNpc::OnApply() {
  if (!model) return OnApplyFailed();
  gameObject()->SetActive(model->ownerIsNpc && _activeIfNpc);
}

void AutoToggleByCityAttitude::Start() {
  platform::Component::Start();
  const CityView* view = CityView::IsCurrent() ? CityView::View() : nullptr;
  const std::shared_ptr<CityModel> model = view != nullptr ? view->model() : nullptr;
  // Without a city or a list the object is hidden, whichever comparison is set.
  if (!model || !attitudes) {
    gameObject()->SetActive(false);
    return;
  }
  const bool listed = std::find(attitudes->begin(), attitudes->end(), model->ownerAttitude) != attitudes->end();
  // An empty list therefore hides the object under Equals and shows it under the other comparison.
  gameObject()->SetActive(_compareType == CompareType::Equals ? listed : !listed);
}

namespace Auto {

using LeaderEvents = EventManager::ServerModelEvent<CityLeaderModel>;

void AutoCityLeaderIcon::Awake() {
  BaseBehaviour::Awake();
  // Both events lead to ChangeIcon, so a leader that appears later is drawn as well as one that
  // changes. The returned handles are kept because OnDestroy needs them to unsubscribe.
  changed_ = LeaderEvents::OnModelChanged().Subscribe(this, {this, &AutoCityLeaderIcon::ChangeIcon});
  appeared_ = LeaderEvents::OnModelAppeared().Subscribe(this, {this, &AutoCityLeaderIcon::ChangeIcon});
}

void AutoCityLeaderIcon::OnDestroy() {
  LeaderEvents::OnModelChanged().UnSubscribe(this, changed_);
  LeaderEvents::OnModelAppeared().UnSubscribe(this, appeared_);
  BaseBehaviour::OnDestroy();
}

void AutoCityLeaderIcon::ChangeIcon(const std::shared_ptr<CityLeaderModel>& leaderModel) {
  platform::Image* image = leaderIcon.get();
  if (image == nullptr || !leaderModel) return;
  const SO_Database* database = AppService::isInitialized() ? AppService::Database() : nullptr;
  if (database == nullptr) return;
  const Wire::Text& key = leaderModel->leaderIcon;
  // An unset key or "-1" selects the empty slot's sprite; other keys go to the hero icon lookup.
  image->sprite = key && *key != "-1" ? database->GetHeroIcon(key) : database->GetSpriteCanvasSpace("empty-slots");
}

}  // namespace Auto
