/*
 * Passes the camera gestures of the city's states on to the camera mover and serves the menu
 * handlers from the last pick. The mover is looked up anew for each gesture, so a state that
 * outlives a change of view does not keep steering the old one. Without a view or a mover the
 * gesture is dropped.
 */
#include "city/CityGuiStates.h"

#include <cmath>

#include "city/CityActivityLog.h"
#include "city/combat/AbstractCombatEntity.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "city/MoveCamOverMap.h"
#include "city/RaycastHitResults.h"
#include "foundation/core/Logger.h"
#include "presentation/selection/SelectionButtons.h"

GuiStateCity::GuiStateCity() {
  // Without a current view both references stay unset; guiLogic is also null when the view's logic
  // is not a CityGuiLogic.
  if (CityView* view = CityView::IsCurrent() ? CityView::View() : nullptr) {
    cityView = view;
    guiLogic = dynamic_cast<CityGuiLogic*>(view->uiGuiLogic.get());
  }
}

void GuiStateCity::OnInit() {
  GuiState::OnInit();
  prev_hit.reset();
}

std::vector<AbstractCombatEntity*> GuiStateCity::GetSelectedArmies() const {
  if (!prev_hit) return {};
  return prev_hit->GetArmies(AttitudeKind::Owner);
}

void GuiStateCity::OnSelectionButtonSelectMultiArmies(BaseSelectionButton* /*button*/) {
  Engine::Logger::Log("Selecting multi armies");
  if (prev_hit) CityActivityLog::Activate(GetSelectedArmies());
  // The menu closes even when there was no pick to offer.
  if (SelectionButtons::Exists()) SelectionButtons::Singleton()->Close();
}

void GuiStateCity::SetGridCellMode(CellMode mode) {
  CityView* view = CityView::IsCurrent() ? CityView::View() : nullptr;
  if (CityGrid* grid = view != nullptr ? view->cityGrid() : nullptr) grid->SetCellMode(mode);
}

MoveCamOverMap* GuiStateCity::moveCam() {
  CityView* view = CityView::View();
  return view != nullptr ? view->uiMoveCamOverMap.get() : nullptr;
}

void GuiStateCity::Drag(const platform::Vector2& point, const platform::Vector2& delta) {
  if (MoveCamOverMap* mover = moveCam()) mover->Drag(point, delta);
}

void GuiStateCity::Drag(const platform::Vector2& point1, const platform::Vector2& delta1,
                        const platform::Vector2& point2, const platform::Vector2& delta2) {
  if (MoveCamOverMap* mover = moveCam()) mover->Drag(point1, delta1, point2, delta2);
}

void GuiStateCity::StartRotate(const platform::Vector2& point) {
  if (MoveCamOverMap* mover = moveCam()) mover->StartRotate(point);
}

void GuiStateCity::Rotate(float angle) {
  // NaN is stopped here because it would spread through every sum or product it enters.
  if (std::isnan(angle)) {
    Engine::Logger::LogError("Trying to rotate camera on nan angles");
    return;
  }
  if (MoveCamOverMap* mover = moveCam()) mover->Rotate(angle);
}
