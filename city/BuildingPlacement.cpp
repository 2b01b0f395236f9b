/*
 * Lets the player place a new building in the current city. The task picks a root cell and hands
 * the city view a placement state, which shows a ghost of the building with a No and a Yes button.
 * Dragging moves the root cell held by the building placer, and the ghost, the buttons and the
 * purchase all follow that cell. Yes sends the purchase and No sends nothing; both then destroy
 * the ghost and return the city to its default state. The server's answer arrives separately and
 * shows a notice only when it is a refusal.
 */
#include "city/BuildingPlacement.h"

#include <algorithm>
#include <utility>

#include "city/BuildingPlacer.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "city/GuiStateCityDefault.h"
#include "data/assets/SO_Audio.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "data/assets/SO_Singleton_Audio.h"
#include "data/config/BuildingConfig.h"
#include "data/events/EventManager.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "city/RaycastHitResults.h"
#include "city/DefaultSelectionButtons.h"
#include "presentation/selection/SelectionButtons.h"
#include "presentation/ui/UI_Notifications.h"
#include "server/ServerManager.h"
#include "server/requests/CityRequests.h"
#include "server/requests/ErrorContainer.h"

namespace {

// Takes the registered singleton, or else searches the scene. The result can still be null, so
// callers test it; the same goes for Placer below.
SelectionButtons* Menu() {
  return SelectionButtons::Exists() ? SelectionButtons::Singleton()
                                    : platform::Object::FindObjectOfType<SelectionButtons>(true);
}

BuildingPlacer* Placer() {
  return BuildingPlacer::Exists() ? BuildingPlacer::Singleton() : platform::Object::FindObjectOfType<BuildingPlacer>(true);
}

void ShowDefaultButtons(bool active) {
  UIDefaultSelectionButtons* bar = UIDefaultSelectionButtons::Exists()
                                       ? UIDefaultSelectionButtons::Singleton()
                                       : platform::Object::FindObjectOfType<UIDefaultSelectionButtons>(true);
  if (bar != nullptr) bar->SetButtonsActive(active);
}

// A notice on the scene's notification list; the log keeps it where the scene has none.
void Notify(const std::string& message) {
  UI_Notifications* list = UI_Notifications::Exists() ? UI_Notifications::Singleton()
                                                      : platform::Object::FindObjectOfType<UI_Notifications>(true);
  if (list != nullptr) {
    list->AddNotification(message);
  } else {
    Engine::Logger::Log("Notification: " + message);
  }
}

bool DebugOn() {
  // Checked first because the debug switches are reached through the service; without it debugging
  // counts as off.
  if (AppService::Singleton() == nullptr) return false;
  SO_Debug* switches = AppService::Debug();
  return switches != nullptr && switches->debugGuiStateCityBuildingPlace();
}

// Null whenever another view is current. Callers fetch it anew each time instead of keeping the
// pointer, as the view can change between two calls.
CityView* CurrentCity() { return CityView::IsCurrent() ? CityView::View() : nullptr; }

void SendPurchase(const std::shared_ptr<ModelId>& cityId, const std::string& kind, const std::shared_ptr<MapPosition>& pos) {
  std::shared_ptr<BuildingBuyRequest> request = The::serverManager().BuyBuilding(cityId, kind, pos);
  if (request) {
    // The listener copies only the building kind. The placement state ends right after the request
    // goes out, so the answer must not depend on it.
    request->OnResponse([kind](ResponsiveRequest& answered, const WWWRequest&) {
      std::optional<std::string> text = GuiStateCityBuildingPlacePre::RefusalText(kind, answered);
      // No text means no error: a successful purchase shows nothing here.
      if (!text) return;
      if (DebugOn()) Engine::Logger::LogWarning(*text);
      Notify(*text);
    });
  }
}

// The purchase goes out in the routine's first step, which runs inside the start call.
platform::Routine PurchaseRoutine(std::shared_ptr<ModelId> cityId, std::string kind, std::shared_ptr<MapPosition> pos) {
  // The routine takes its parameters by value, so the coroutine frame owns its copies whatever
  // becomes of the caller's.
  SendPurchase(cityId, kind, pos);
  co_return;
}

}  // namespace

// ---- TaskCityPlaceNewBuilding ----

TaskResult TaskCityPlaceNewBuilding::Update() {
  // Every path of this method returns Done, so the task is never retried: if the city is not open
  // or the asset is unknown, it is simply dropped.
  CityView* view = CurrentCity();
  if (view == nullptr) return TaskResult::Done;
  // A task meant for another city than the one on screen must not open a placement here.
  if (!Wire::NullSafeEquals(view->modelId(), std::static_pointer_cast<ModelId>(cityId))) return TaskResult::Done;
  SO_Database* database = AppService::Database();
  std::shared_ptr<SO_Environment_Building> asset;
  if (database != nullptr && database->Environment() && database->Environment()->Buildings()) {
    asset = database->Environment()->Buildings()->GetBuildingSO(buildingType);
  }
  if (!asset) return TaskResult::Done;
  const std::shared_ptr<BuildingConfig> config = asset->config();
  const std::shared_ptr<BuildingLevelConfig> level = config ? config->GetLevel(buildingLevel) : nullptr;
  if (!level) return TaskResult::Done;

  CityGrid* grid = view->cityGrid();
  CityCell* root = nullptr;
  if (grid != nullptr) {
    // A preferred position is looked up directly, and the search for free space runs only when
    // there is none.
    if (prefferedPos) {
      root = grid->GetCell(*prefferedPos);
    } else {
      std::vector<CityCell*> cells;
      // A level without a configured size counts as one cell. The first cell of the placement
      // found becomes the root.
      const MapPosition size = level->size ? *level->size : MapPosition(1, 1);
      if (grid->GetAvailablePlacement(size, buildingType.value_or(std::string()), cells) && !cells.empty()) {
        root = cells.front();
      }
    }
  }
  // Reached with no grid, no cell at the preferred position or no free space; all three give the
  // same notice.
  if (root == nullptr) {
    Notify(Engine::Format("{0} cannot be placed, not enough space!", config->LocalizedTitle()));
    return TaskResult::Done;
  }

  auto model = std::make_shared<CityBuildingModel>();
  model->type = buildingType;
  // The new building starts at level 0. The task's buildingLevel has only served to choose the
  // level config, and with it the size.
  model->level = 0;
  model->state = BuildingState::OK;
  model->position = MapPosition::Create(root->position()->x, root->position()->y);
  view->SetGuiState(std::make_shared<GuiStateCityBuildingPlacePre>(asset, model, root));
  return TaskResult::Done;
}

// ---- GuiStateCityBuildingPlacePre ----

GuiStateCityBuildingPlacePre::GuiStateCityBuildingPlacePre(std::shared_ptr<SO_Environment_Building> asset,
                                                           std::shared_ptr<CityBuildingModel> model, CityCell* root)
    : rootCell(root), so(std::move(asset)), buildingModel(std::move(model)) {}

bool GuiStateCityBuildingPlacePre::debug() const { return DebugOn(); }

std::string GuiStateCityBuildingPlacePre::FormatLog(const std::string& message) const {
  return AppService::ColorString("(GUISTATE - PLACE) " + message, platform::Color32(206, 136, 55, 255));
}

// An empty string stands for a missing model or type, so the log, ToString and the purchase need
// no null test.
std::string GuiStateCityBuildingPlacePre::Kind() const {
  return buildingModel ? buildingModel->type.value_or(std::string()) : std::string();
}

std::string GuiStateCityBuildingPlacePre::ToString() const { return "CityBuildingPlacePre[" + Kind() + "]"; }

void GuiStateCityBuildingPlacePre::OnInit() {
  GuiStateCity::OnInit();
  // Drag state and buttons are cleared first, so nothing from an earlier use of this state object
  // remains.
  isDraggingBuilding = false;
  buildingDragCell = nullptr;
  buttons.clear();

  CityView* view = CurrentCity();
  CityGrid* grid = view != nullptr ? view->cityGrid() : nullptr;
  // The ghost can be null, and the state still opens: each later use of it is guarded or has a
  // fallback.
  CityObjectBuilding* ghost = so ? so->GetBuildingInstance(buildingModel ? buildingModel->level : 0, 0) : nullptr;
  building = ghost;
  if (ghost != nullptr) {
    if (grid != nullptr) ghost->transform()->SetParent(grid->parentEnvironment(), false);
    ghost->SetOrUpdateModel(buildingModel);
  }
  ShowDefaultButtons(false);
  if (BuildingPlacer* placer = Placer()) placer->SetBuilding(ghost, rootCell.get());

  if (SelectionButtons* menu = Menu()) {
    // The listeners share ownership of the state, so it stays alive as long as a button can call
    // it. shared_from_this needs an existing shared_ptr owner, which is why this cannot move to
    // the constructor.
    auto self = std::static_pointer_cast<GuiStateCityBuildingPlacePre>(shared_from_this());
    auto no = std::make_shared<SelectionButtonData>(true, std::optional<std::string>("BUILDING_BUILD_NO"), false);
    no->onClick.AddListener([self](BaseSelectionButton* b) { self->OnSelectionButtonNo(b); });
    auto yes = std::make_shared<SelectionButtonData>(true, std::optional<std::string>("BUILDING_BUILD_YES"), false);
    yes->onClick.AddListener([self](BaseSelectionButton* b) { self->OnSelectionButtonYes(b); });
    // The order matters: Drag takes the second button as Yes when it switches it on or off.
    std::vector<SelectionButtonDataPtr> upper{no, yes};
    // The menu opens at the ghost, else at the root cell, else at the zero position.
    const platform::Vector3 at = ghost != nullptr ? ghost->rendererPosition()
                                                  : (rootCell.get() != nullptr ? rootCell->worldPosition() : platform::Vector3());
    for (SelectionButton* button : menu->Open(at, &upper, nullptr)) buttons.emplace_back(button);
  }
  SetGridCellMode(CellMode::Quad);
  // Triggered last, when the ghost, the placer and the buttons have been set up.
  EventManager::OnSignal().Trigger("GuiStateCityBuildingPlacePre.init");
}

void GuiStateCityBuildingPlacePre::OnRelease() {
  SetGridCellMode(CellMode::Quad);
  if (BuildingPlacer* placer = Placer()) placer->Close();
  ShowDefaultButtons(true);
  GuiStateCity::OnRelease();
}

// Accepts every drag, and decides here what it will do: one that starts on the placer moves the
// building, any other goes to the base class in Drag.
bool GuiStateCityBuildingPlacePre::CanDrag(const platform::Vector2& point) {
  RaycastHitResults pick(point);
  isDraggingBuilding = pick.ContainsBuildingPlacer();
  if (isDraggingBuilding) {
    CityCell* cell = pick.ClosestCell();
    buildingDragCell = cell;
    BuildingPlacer* placer = Placer();
    CityCell* root = placer != nullptr && placer->ev ? placer->ev->rootCell() : nullptr;
    if (cell != nullptr && root != nullptr && cell->position() && root->position()) {
      // Remembers which part of the building was grabbed, so it does not jump to the pointer. With
      // the root at (10, 10) and a grab at (11, 12) the offset is (1, 2); dragging to (15, 15)
      // then gives the root (14, 13).
      buildingDragOffset = MapPosition(cell->position()->x - root->position()->x, cell->position()->y - root->position()->y);
    } else {
      buildingDragOffset = MapPosition(0, 0);
    }
  }
  return true;
}

void GuiStateCityBuildingPlacePre::Drag(const platform::Vector2& point, const platform::Vector2& delta) {
  if (!isDraggingBuilding) {
    GuiStateCity::Drag(point, delta);
    return;
  }
  RaycastHitResults pick(point);
  CityCell* cell = pick.ClosestCell();
  // Work is done only when the pointer enters another cell, so small moves within one cell neither
  // reset the root nor repeat the step sound.
  if (cell == nullptr || cell == buildingDragCell.get() || !cell->position()) return;
  buildingDragCell = cell;
  BuildingPlacer* placer = Placer();
  if (placer == nullptr || !placer->ev) return;
  CityView* view = CurrentCity();
  CityGrid* grid = view != nullptr ? view->cityGrid() : nullptr;
  CityCell* newRoot = grid != nullptr ? grid->GetCell(cell->position()->x - buildingDragOffset.x,
                                                      cell->position()->y - buildingDragOffset.y)
                                      : nullptr;
  placer->ev->SetRootCell(newRoot);
  // Must follow SetRootCell: both the menu position and canPlace below are read after the root has
  // changed.
  if (SelectionButtons* menu = Menu()) {
    if (CityObjectBuilding* ghost = building.get()) menu->SetPosition(ghost->rendererPosition());
  }
  // The list is empty when OnInit found no menu, so the size is tested before the second entry is
  // used.
  if (buttons.size() > 1) {
    if (SelectionButton* yes = buttons[1].get()) yes->SetInteractable(placer->ev->canPlace);
  }
  if (SO_Database* database = AppService::Database()) {
    if (const auto& audio = database->Audio(); audio && audio->buildingMoveStep()) audio->buildingMoveStep()->Play();
  }
}

// Only world buttons react; a tap elsewhere leaves the placement as it is.
void GuiStateCityBuildingPlacePre::Tap(const platform::Vector2& point) {
  RaycastHitResults pick(point);
  if (SelectionButton* button = pick.ClosestWorldButton()) button->ClickButton();
}

void GuiStateCityBuildingPlacePre::OnSelectionButtonYes(BaseSelectionButton* /*button*/) {
  BuildingPlacer* placer = Placer();
  if (placer != nullptr) placer->Place();
  // The placer knows where the building was dragged to; the cell the state was created with is
  // only the fallback.
  CityCell* root = placer != nullptr && placer->ev ? placer->ev->rootCell() : rootCell.get();
  std::shared_ptr<MapPosition> position =
      root != nullptr && root->position() ? MapPosition::Create(root->position()->x, root->position()->y) : nullptr;
  // The position sent to the server is also stored in the model. It is null when there is no root
  // cell.
  if (buildingModel) buildingModel->position = position;
  if (debug()) {
    Engine::Logger::Log(FormatLog(Engine::Format("Requesting construction for '{0}' in position {1}", Kind(),
                                                 position ? position->ToString() : std::string("null"))));
  }
  CityView* view = CurrentCity();
  std::shared_ptr<ModelId> cityId = view != nullptr ? view->modelId() : nullptr;
  if (AppService* hub = AppService::Singleton()) {
    hub->StartCoroutine(PurchaseRoutine(cityId, Kind(), position));
  } else {
    // Without the hub the purchase still goes out, as its routine would have sent it at once.
    SendPurchase(cityId, Kind(), position);
  }
  // Comes last, since it drops the ghost and switches the city to another state; the id, kind and
  // position have been handed over by then.
  EndPlacement();
}

void GuiStateCityBuildingPlacePre::OnSelectionButtonNo(BaseSelectionButton* /*button*/) { EndPlacement(); }

// The common end of Yes and No. The ghost's object is destroyed and the reference cleared before
// the state changes, so nothing after this uses it.
void GuiStateCityBuildingPlacePre::EndPlacement() {
  if (CityObjectBuilding* ghost = building.get()) platform::Object::Destroy(ghost->gameObject());
  building = nullptr;
  if (CityView* view = CurrentCity()) view->SetGuiState(std::make_shared<GuiStateCityDefault>());
  // OnRelease shows the bar too, but without a current city no state change is made here, and the
  // bar must still come back.
  ShowDefaultButtons(true);
}

// Returns no text when the request has no error, which the caller takes as success.
std::optional<std::string> GuiStateCityBuildingPlacePre::RefusalText(const std::string& kind, ResponsiveRequest& request) {
  if (!request.HasError()) return std::nullopt;
  std::string reasons = request.errors().GetAll().value_or(std::string());
  // Tabs and line breaks are removed, not replaced by spaces: "a\tb" becomes "ab". The reasons
  // thus form one line under the fixed first line of the notice.
  reasons.erase(std::remove_if(reasons.begin(), reasons.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }),
                reasons.end());
  return Engine::Format("Building '{0}' construction FAILED!\nREASON - {1}", kind, reasons);
}
