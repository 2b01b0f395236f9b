#include "city/CityView.h"

#include <memory>

#include "city/CityGuiStates.h"

void CityView::Awake() {
  ViewAccessor::Awake();
  SetGuiState(std::make_shared<GuiStateCity>());
}

void CityView::Update() {
  if (std::shared_ptr<::GuiState> state = guiState()) state->Update();
}

// The late phase runs after every component's Update of the frame.
void CityView::LateUpdate() {
  if (std::shared_ptr<::GuiState> state = guiState()) state->AfterUpdate();
}
