/*
 * Runs the city's terraform mode and applies the server's answers to terraform orders. A tap is
 * turned into a cell, TapOn decides between closing and opening, and OpenCellTerraformationMenu
 * fills the ring with the services the city view gives for the cell's tile. A clicked button sends
 * its job id and the selected cell's id to the server. The terraform process starts later, when
 * TaskTerraformOrder finds the cell through the model manager and the grid. _selectedCell links
 * tap and click, so it has to hold until the click is sent.
 */
#include "city/CityTerraform.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "data/models/CityJobButtons.h"
#include "city/CityView.h"
#include "city/GuiStateCityDefault.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "data/models/ModelManager.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/Format.h"
#include "city/RaycastHitResults.h"
#include "presentation/selection/SelectionButtons.h"
#include "presentation/selection/SelectionMarker.h"
#include "presentation/ui/UI_Notifications.h"
#include "presentation/views/ViewManager.h"
#include "server/ServerManager.h"

namespace {

// The registered singleton is preferred; the search with true also takes in inactive objects, so a
// hidden menu can be found.
SelectionButtons* Menu() {
  return SelectionButtons::Exists() ? SelectionButtons::Singleton()
                                    : platform::Object::FindObjectOfType<SelectionButtons>(true);
}

SelectionMarker* Marker() {
  return SelectionMarker::Exists() ? SelectionMarker::Singleton()
                                   : platform::Object::FindObjectOfType<SelectionMarker>(true);
}

CityView* CurrentCity() { return CityView::IsCurrent() ? CityView::View() : nullptr; }

std::string Upper(std::string text) {
  // toupper is undefined for negative values other than EOF, so the bytes go in as unsigned char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

// ---- GuiStateCityTerraform ----

bool GuiStateCityTerraform::IsTerraforming() {
  View* view = The::viewManager().currentView();
  return view != nullptr && std::dynamic_pointer_cast<GuiStateCityTerraform>(view->guiState()) != nullptr;
}

void GuiStateCityTerraform::ToggleTerraformMode() { ToggleTerraformMode(!IsTerraforming()); }

// Acts only on a real switch, so asking twice for the same mode keeps the current state and its
// selected cell.
void GuiStateCityTerraform::ToggleTerraformMode(bool isActive) {
  const bool terraforming = IsTerraforming();
  if (isActive && !terraforming) {
    if (View* view = The::viewManager().currentView()) view->SetGuiState(std::make_shared<GuiStateCityTerraform>());
  } else if (!isActive && terraforming) {
    GuiStateCityDefault::GetState();
  }
}

bool GuiStateCityTerraform::debug() const {
  if (AppService::Singleton() == nullptr) return false;
  SO_Debug* switches = AppService::Debug();
  return switches != nullptr && switches->debugGuiStateCityTerraform();
}

std::string GuiStateCityTerraform::FormatLog(const std::string& message) const {
  return AppService::ColorString("(GUISTATE - TERRAFORM) " + message, platform::Color32(66, 134, 244, 255));
}

void GuiStateCityTerraform::OnInit() {
  GuiStateCity::OnInit();
  _previousCell = nullptr;
  if (debug()) Engine::Logger::Log(FormatLog("<<init>>"));
  GuiStateCityDefault::DeselectBuilding();
  GuiStateCityArmySelected::DeselectAllArmies(false);
  SetGridCellMode(CellMode::Terraform);
}

void GuiStateCityTerraform::OnRelease() {
  GuiStateCity::OnRelease();
  if (debug()) Engine::Logger::Log(FormatLog("<<released>>"));
}

void GuiStateCityTerraform::Tap(const platform::Vector2& point) { TapOn(RaycastHitResults(point)); }

void GuiStateCityTerraform::TapOn(const RaycastHitResults& pick) {
  CityCell* cell = pick.ClosestCell();
  if (cell == nullptr) return;
  // The old cell is saved before it is overwritten. Tapping a cell A that can be terraformed
  // twice: the first tap finds no previous cell and opens the ring, the second finds A and closes
  // it. CloseSelection also clears the selection, so a third tap opens it again.
  _previousCell = _selectedCell.get();
  _selectedCell = cell;
  if (cell == _previousCell.get()) {
    if (debug()) Engine::Logger::Log(FormatLog("clicked same cell"));
    CloseSelection();
    return;
  }
  if (cell->ContainsBuilding()) {
    if (debug()) Engine::Logger::Log(FormatLog("clicked on building"));
    CloseSelection();
    return;
  }
  if (cell->CanTerraform()) OpenCellTerraformationMenu(cell);
}

void GuiStateCityTerraform::CloseSelection() {
  _selectedCell = nullptr;
  if (SelectionButtons* menu = Menu()) menu->Close();
  if (SelectionMarker* marker = Marker()) marker->Close(false);
}

void GuiStateCityTerraform::OpenCellTerraformationMenu(CityCell* cell) {
  if (cell == nullptr) return;
  _selectedCell = cell;
  const bool canTerraform = cell->CanTerraform();
  const std::shared_ptr<CityCellModel>& cellModel = cell->model();
  CityTile tile = cellModel ? cellModel->tileLow : CityTile::NONE;
  // An obstacle on the cell outranks the ground: its type replaces tileLow as the tile whose
  // services are asked for.
  if (CityObject* environment = cell->Environment()) {
    if (CityObjectObstacle* obstacle = environment->GetObstacle(); obstacle != nullptr && obstacle->model()) {
      tile = obstacle->model()->type;
    }
  }
  const std::string key = Upper(Engine::EnumToString(tile));
  CityView* view = CurrentCity();
  std::vector<std::shared_ptr<TileJobButtonDetails>> services;
  // Outside the city view the list stays empty and the ring gets no service buttons.
  if (view != nullptr) services = view->GetTileServices(key, cellModel.get());
  if (debug()) {
    Engine::Logger::Log(FormatLog(Engine::Format("Clicked on city cell {0} canTerraform<{1}> services for '{2}' - {3}>",
                                                 cell->ToString(), canTerraform ? "True" : "False", key,
                                                 static_cast<int>(services.size()))));
  }
  if (!canTerraform) return;

  // Each button's callback holds this shared pointer, so the state lives as long as a button can
  // still call it. shared_from_this needs the state to be owned by a shared pointer, as
  // ToggleTerraformMode makes it.
  auto self = std::static_pointer_cast<GuiStateCityTerraform>(shared_from_this());
  SO_Database* database = AppService::Database();
  std::vector<SelectionButtonDataPtr> lower;
  for (const auto& service : services) {
    if (!service) continue;
    const std::optional<std::string> jobId = service->jobId;
    lower.push_back(std::make_shared<SelectionButtonData>(
        false, AppService::GetSelectionButtonTitle(jobId),
        database != nullptr ? database->GetSelectionButtonTerraformIcon(jobId) : nullptr,
        [self](BaseSelectionButton* b) { self->OnSelectionButtonTerraform(b); }, jobId, false, false));
  }
  const platform::Vector3 at = cell->worldPosition();
  if (SelectionButtons* menu = Menu()) menu->Open(at, nullptr, &lower);
  if (SelectionMarker* marker = Marker()) marker->Open(at, true);
}

void GuiStateCityTerraform::OnSelectionButtonTerraform(BaseSelectionButton* button) {
  if (debug()) Engine::Logger::Log(FormatLog("requesting terraform popup"));
  // Data and cell are read before CloseSelection, which clears _selectedCell; the shared pointer
  // keeps the data alive even if the closing menu drops its button.
  const SelectionButtonDataPtr data = button != nullptr ? button->data() : nullptr;
  CityCell* cell = _selectedCell.get();
  if (data && cell != nullptr) The::serverManager().ClickJobButton(data->jobId, cell->modelId(), nullptr);
  CloseSelection();
}

// ---- TaskTerraformOrder ----

TaskResult TaskTerraformOrder::Update() {
  // A missing result counts as an empty code and so as a failure, looked up under the bare key
  // "TerraformResult.".
  const std::string code = result.value_or(std::string());
  if (code != "OK") {
    const std::string text = The::localization().Get("TerraformResult." + code);
    // The text goes to the registered list, else to one found in the scene, inactive ones
    // included, else to the log.
    if (UI_Notifications::Exists()) {
      UI_Notifications::Singleton()->AddNotification(text);
    } else if (auto* list = platform::Object::FindObjectOfType<UI_Notifications>(true)) {
      list->AddNotification(text);
    } else {
      Engine::Logger::Log("Notification: " + text);
    }
    return TaskResult::Done;
  }
  CityView* view = CurrentCity();
  // Any missing piece from here on ends the task as Done, so an answer that cannot be applied is
  // dropped and not tried again.
  if (view == nullptr || !cityCellModelId) return TaskResult::Done;
  std::shared_ptr<CityCellModel> cellModel = The::modelManager().Get<CityCellModel>(cityCellModelId);
  if (!cellModel || !cellModel->position) return TaskResult::Done;
  CityGrid* grid = view->cityGrid();
  if (CityCell* cell = grid != nullptr ? grid->GetCell(*cellModel->position) : nullptr) {
    cell->StartTerraformProcess(cellModel, type);
  }
  return TaskResult::Done;
}

std::string TaskTerraformOrder::ToString() const {
  return "TaskTerraformOrder[" + (cityCellModelId ? cityCellModelId->ToString() : std::string("null")) + ", " +
         Engine::EnumToString(type) + "]";
}
