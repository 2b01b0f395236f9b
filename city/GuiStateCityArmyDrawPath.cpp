/*
 * Records the cells a pointer drags across and adds them, as a path, to the context of the
 * selected armies. The path starts at the pressed cell, grows or shrinks as the drag enters cells,
 * and is frozen on release, when the inherited tap handling takes over. Leaving the grid or
 * tapping anew swaps in the plain army-selected state and discards the path. An absent path means
 * abandoned, while an empty one only means that the press hit no cell.
 */
#include <utility>

#include "data/models/ArmiesGuiContext.h"
#include "city/combat/ArmyPathRenderer.h"
#include "city/CityCell.h"
#include "city/CityGuiStates.h"
#include "city/CityView.h"
#include "foundation/core/Logger.h"
#include "city/RaycastHitResults.h"

namespace {

CityView* CurrentCity() { return CityView::IsCurrent() ? CityView::View() : nullptr; }

void ShowDrawnPath(const std::vector<CityCell*>* cells) {
  if (ArmyPathRenderer::Exists()) ArmyPathRenderer::Singleton()->ShowPath(cells);
}

}  // namespace

GuiStateCityArmyDrawPath::GuiStateCityArmyDrawPath(std::shared_ptr<RaycastHitResults> pick)
    : GuiStateCityArmySelected(pick) {
  Engine::Logger::Log("GuiStateArmyDrawPath");
  CityCell* first = pick ? pick->ClosestCell() : nullptr;
  _path = std::vector<platform::Ref<CityCell>>{};
  if (first != nullptr) _path->emplace_back(first);
  _lastProcessedCell = first;
}

// Cells destroyed since they were drawn are left out, so the result can be shorter than the stored
// path.
std::vector<CityCell*> GuiStateCityArmyDrawPath::Path() const {
  std::vector<CityCell*> cells;
  if (!_path) return cells;
  for (const auto& cell : *_path)
    if (cell.get() != nullptr) cells.push_back(cell.get());
  return cells;
}

void GuiStateCityArmyDrawPath::ShowPath() {
  const std::vector<CityCell*> cells = Path();
  ShowDrawnPath(_path ? &cells : nullptr);
}

void GuiStateCityArmyDrawPath::Drag(const platform::Vector2& point, const platform::Vector2& /*delta*/) {
  DragOn(std::make_shared<RaycastHitResults>(point));
}

void GuiStateCityArmyDrawPath::DragOn(const std::shared_ptr<RaycastHitResults>& pick) {
  if (_isReleased || !_path) return;
  CityCell* cell = pick ? pick->ClosestCell() : nullptr;
  if (cell == nullptr) {
    // Off the grid the drawing is abandoned.
    SwitchToGuiStateArmySelected();
    return;
  }
  if (cell == _lastProcessedCell.get()) return;
  _lastProcessedCell = cell;
  // With A, B, C drawn, entering B matches the cell before last and leaves A, B; jumping to A
  // instead appends it. The size tests come first because size() - 2 would wrap around on a
  // shorter path.
  auto& path = *_path;
  if (path.size() == 1) {
    path.emplace_back(cell);
  } else if (path.size() < 2 || path[path.size() - 2].get() != cell) {
    path.emplace_back(cell);
  } else {
    // Back onto the cell before: the last step is taken back.
    path.pop_back();
  }
  ShowPath();
}

void GuiStateCityArmyDrawPath::DragRelease(const platform::Vector2& point) {
  DragReleaseOn(std::make_shared<RaycastHitResults>(point));
}

void GuiStateCityArmyDrawPath::DragReleaseOn(const std::shared_ptr<RaycastHitResults>& pick) {
  GuiStateCityArmySelected::TapOn(pick);
  // From here DragOn ignores movement, so the path stays as drawn while the menu is open.
  _isReleased = true;
}

void GuiStateCityArmyDrawPath::Tap(const platform::Vector2& point) {
  TapInPath(std::make_shared<RaycastHitResults>(point));
}

void GuiStateCityArmyDrawPath::TapInPath(const std::shared_ptr<RaycastHitResults>& pick) {
  // Held: switching releases this state, whose menu is opened right after.
  std::shared_ptr<GuiState> keep = shared_from_this();
  SwitchToGuiStateArmySelected();
  GuiStateCityArmySelected::TapOn(pick);
}

void GuiStateCityArmyDrawPath::SwitchToGuiStateArmySelected() {
  std::shared_ptr<GuiState> keep = shared_from_this();
  if (CityView* city = CurrentCity()) city->SetGuiState(std::make_shared<GuiStateCityArmySelected>());
  // Clearing the path also makes DragOn ignore the rest of the gesture if events still reach this
  // state.
  _path.reset();
  ShowDrawnPath(nullptr);
}

void GuiStateCityArmyDrawPath::OnRelease() {
  GuiStateCityArmySelected::OnRelease();
  ShowDrawnPath(nullptr);
}

std::shared_ptr<ArmiesGuiContext> GuiStateCityArmyDrawPath::ArmiesContext() {
  std::shared_ptr<ArmiesGuiContext> context = GuiStateCityArmySelected::ArmiesContext();
  context->path = std::make_shared<std::vector<std::shared_ptr<MapPosition>>>();
  for (CityCell* cell : Path()) {
    if (cell->position() != nullptr) context->path->push_back(MapPosition::Create(cell->position()->x, cell->position()->y));
  }
  return context;
}
