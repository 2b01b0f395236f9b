/*
 * Turns a tile's job ids into buttons of the radial menu and turns a click into a server call.
 * Update builds the buttons and opens the menu; their listeners and SelectionButton both end in
 * ClickAction. The entry points check that the world map is still current before they touch its
 * view, since a click can come after the map has closed.
 */
#include "worldmap/WorldMapActions.h"

#include <vector>

#include "data/models/ids/WorldMapIds.h"
#include "foundation/core/The.h"
#include "presentation/selection/SelectionButtons.h"
#include "server/ServerManager.h"
#include "worldmap/GuiStateWorldMap.h"
#include "worldmap/WorldMapView.h"

namespace {

SelectionButtons* Menu() {
  // Without a registered singleton the scene is searched; that can find nothing, so Update checks
  // for null.
  return SelectionButtons::Exists() ? SelectionButtons::Singleton()
                                    : platform::Object::FindObjectOfType<SelectionButtons>(true);
}

}  // namespace

TaskResult TaskShowActions::Update() {
  if (!actions || actions->empty()) return TaskResult::Done;
  if (!WorldMapView::IsCurrent()) return TaskResult::Done;
  SelectionButtons* menu = Menu();
  if (menu == nullptr) return TaskResult::Done;
  std::vector<SelectionButtonDataPtr> lower;
  lower.reserve(actions->size());
  for (const Wire::Text& jobId : *actions) {
    auto data = std::make_shared<SelectionButtonData>(true, jobId, false);
    // Its own copy of the tile: the task is gone by the time the player clicks.
    const std::int32_t tileX = x, tileY = y;
    data->onClick.AddListener([jobId, tileX, tileY](BaseSelectionButton*) {
      ClickAction(jobId.value_or(std::string()), tileX, tileY);
    });
    lower.push_back(std::move(data));
  }
  // Stays empty: the jobs all go into the lower list.
  const std::vector<SelectionButtonDataPtr> upper;
  menu->Open(WorldMapView::View()->LogicToWorld(x, y), &upper, &lower);
  return TaskResult::Done;
}

void TaskShowActions::SelectionButton(BaseSelectionButton* button) {
  if (button == nullptr || !button->data()) return;
  ClickAction(button->data()->jobId.value_or(std::string()), x, y);
}

void TaskShowActions::ClickAction(const std::string& jobId, std::int32_t x, std::int32_t y) {
  if (!WorldMapView::IsCurrent()) return;
  WorldMapView* view = WorldMapView::View();
  std::shared_ptr<::GuiState> state = view->guiState();
  // The context belongs to the state the click was made in, so it is read before SetGuiState below
  // replaces that state.
  The::serverManager().ClickJobButton(jobId, std::make_shared<WorldMapTileModelId>(x, y, CurrentWorldMapId(view)),
                                      state ? state->GetContext() : nullptr);
  view->SetGuiState(std::make_shared<GuiStateWorldMapDefault>());
}

void ButtonToggleWorldTerraformMode::OnButtonClick() {
  if (!WorldMapView::IsCurrent()) return;
  WorldMapView* view = WorldMapView::View();
  // Any state other than terraforming, or none at all, leads into terraforming.
  if (std::dynamic_pointer_cast<GuiStateWorldMapTerraforming>(view->guiState())) {
    view->SetGuiState(std::make_shared<GuiStateWorldMapDefault>());
  } else {
    view->SetGuiState(std::make_shared<GuiStateWorldMapTerraforming>());
  }
}
