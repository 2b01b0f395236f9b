/*
 * Swaps the view into and out of its popup state, and turns that change into a pair of scene
 * actions.
 */
#include "presentation/states/GuiStatePopup.h"

#include "foundation/core/The.h"
#include "presentation/popups/PopupManager.h"
#include "presentation/views/ViewManager.h"

void GuiStatePopup::OnPopup(const std::string& popupType) {
  View* view = The::viewManager().currentView();
  if (view == nullptr) return;
  // The test is for the wider base class, so a view in any input-blocking state keeps that state.
  if (std::dynamic_pointer_cast<GuiStateBlockInput>(view->guiState()) != nullptr) return;
  GuiState::OnPopup(popupType);
}

void GuiStatePopup::OnPopupClosed(const std::string& /*popupType*/) {
  PopupManager* manager = HubPopupManager();
  // Without a popup manager no popup counts as visible, and the previous state returns at once.
  if (manager != nullptr && manager->GetLastVisiblePopup() != nullptr) return;
  if (View* view = The::viewManager().currentView()) view->SetGuiState(previousState);
}

void GuiStateChangeListenerPopups::SelectedTileChanged(const std::shared_ptr<GuiState>& state) {
  // A null state fails the cast too and so selects _onDeactivate.
  const std::function<void()>& action =
      std::dynamic_pointer_cast<GuiStatePopup>(state) != nullptr ? _onActivate : _onDeactivate;
  if (action) action();
}
