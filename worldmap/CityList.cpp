/*
 * Fills a dropdown with the player's cities and turns a choice into server requests and a map
 * move. Awake subscribes to player events, Start hooks the dropdown and does the first fill, and
 * OnDestroy undoes both. Every player event refills the list in UpdateData, with allowSendRequest
 * shutting the handlers meanwhile. The toolbar buttons at the end only pass their click on to the
 * current city grid or the terraform state.
 */
#include "worldmap/CityList.h"
#include "platform/Text.h"

#include <vector>

#include "city/CityGrid.h"
#include "city/CityTerraform.h"
#include "city/CityView.h"
#include "data/events/EventManager.h"
#include "data/models/CityResourcesModel.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/core/The.h"
#include "platform/ui/Dropdown.h"
#include "server/ServerManager.h"
#include "server/requests/CityRequests.h"
#include "server/requests/RequestSender.h"
#include "worldmap/WorldMapView.h"

namespace {

using PlayerEvents = EventManager::ServerModelEvent<PlayerLocalModel>;

// The entry at the index of the registered player's cities; none without a player or outside the list.
std::shared_ptr<CityInfo> CityAt(int index) {
  std::shared_ptr<PlayerLocalModel> player = The::modelManager().GetFirst<PlayerLocalModel>();
  if (!player || !player->cities || index < 0 || static_cast<std::size_t>(index) >= player->cities->size()) return nullptr;
  return (*player->cities)[static_cast<std::size_t>(index)];
}

std::shared_ptr<CityModelId> IdOf(const CityInfo& city) {
  auto id = std::make_shared<CityModelId>();
  id->id = city.id;
  return id;
}

CityGrid* CurrentGrid() {
  CityView* view = CityView::IsCurrent() ? CityView::View() : nullptr;
  return view != nullptr ? view->cityGrid() : nullptr;
}

}  // namespace

// ---- CityList ----

void CityList::Awake() {
  BaseBehaviour::Awake();
  // A dropdown assigned beforehand wins; the one on the same object is the fallback.
  if (_dropdown.get() == nullptr) _dropdown = GetComponent<platform::Dropdown>();
  appeared_ = PlayerEvents::OnModelAppeared().Subscribe(this, {this, &CityList::UpdateData});
  changed_ = PlayerEvents::OnModelChanged().Subscribe(this, {this, &CityList::UpdateData});
}

void CityList::Start() {
  if (platform::Dropdown* dropdown = _dropdown.get()) {
    // Remembers which dropdown received the listeners, so OnDestroy removes them from that one
    // even if _dropdown has been set to another since.
    hooked_ = dropdown;
    // Both flags are read only here; changing them later neither adds nor removes a listener. With
    // both set, the two handlers are hooked side by side.
    if (onValueChangeGotoCity) changeListener_ = dropdown->onValueChanged.AddListener([this](int i) { OnChange(i); });
    if (onValueChangeShowCity) chosenListener_ = dropdown->onItemChosen.AddListener([this](int i) { OnSelect(i); });
  }
  // The player may have been registered before Awake subscribed, in which case no event would
  // bring the first fill.
  UpdateData(The::modelManager().GetFirst<PlayerLocalModel>());
}

void CityList::OnDestroy() {
  if (platform::Dropdown* dropdown = hooked_.get()) {
    // An id of 0 means that no listener was added.
    if (changeListener_ != 0) dropdown->onValueChanged.RemoveListener(changeListener_);
    if (chosenListener_ != 0) dropdown->onItemChosen.RemoveListener(chosenListener_);
  }
  changeListener_ = chosenListener_ = 0;
  PlayerEvents::OnModelAppeared().UnSubscribe(this, appeared_);
  PlayerEvents::OnModelChanged().UnSubscribe(this, changed_);
  BaseBehaviour::OnDestroy();
}

void CityList::UpdateData(const std::shared_ptr<PlayerLocalModel>& player) {
  platform::Dropdown* dropdown = _dropdown.get();
  // This return comes before the flag is cleared, so a missing dropdown cannot leave the requests
  // switched off.
  if (dropdown == nullptr) return;
  allowSendRequest = false;
  std::vector<platform::Dropdown::OptionData> items;
  int selected = platform::Dropdown::kNothing;
  if (player && player->cities) {
    for (const auto& city : *player->cities) {
      if (!city) continue;
      if (selected == platform::Dropdown::kNothing && player->lastSelectedCity && city->id == player->lastSelectedCity->id) {
        // Taken before the push, the size is the position this item is about to get. The first
        // matching city wins.
        selected = static_cast<int>(items.size());
      }
      items.push_back({platform::PlayerText(city->name.value_or(std::string())), nullptr});
    }
  }
  // The options go in before the value, because the value is an index into the new list. A null
  // player empties the list and selects nothing.
  dropdown->SetOptions(std::move(items));
  dropdown->SetValue(selected);
  allowSendRequest = true;
}

void CityList::OnSelect(int cityIndex) {
  // The flag guards only the two event handlers; direct calls to ShowCity and ChangeCity are not
  // held back by it.
  if (allowSendRequest) ShowCity(cityIndex);
}

void CityList::OnChange(int cityIndex) {
  if (allowSendRequest) ChangeCity(cityIndex);
}

void CityList::ShowCity(int cityIndex) {
  std::shared_ptr<CityInfo> city = CityAt(cityIndex);
  if (!city) return;
  // The request goes out even when the city has no position or no map is shown; only the move
  // depends on those.
  RequestSender::Send(std::make_shared<SetCurrentCityRequest>(IdOf(*city)));
  // The list also sits in the city, where there is no map to move.
  if (city->pos && WorldMapView::IsCurrent()) {
    if (WorldMapView* map = WorldMapView::View()) map->MoveTo(*city->pos);
  }
}

void CityList::ChangeCity(int cityIndex) {
  std::shared_ptr<CityInfo> city = CityAt(cityIndex);
  if (!city) return;
  The::serverManager().ViewCity(IdOf(*city));
}

// ---- The toolbar ----

void ButtonToggleFogOfWar::OnButtonClick() {
  // Outside a city there is no grid and the click does nothing.
  if (CityGrid* grid = CurrentGrid()) grid->ToggleFogOfWar();
}

void ButtonToggleGrid::OnButtonClick() {
  if (CityGrid* grid = CurrentGrid()) grid->ToggleCellMode();
}

void ButtonToggleTerraformMode::OnButtonClick() { GuiStateCityTerraform::ToggleTerraformMode(); }
