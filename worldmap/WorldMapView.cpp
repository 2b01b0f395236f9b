#include "worldmap/WorldMapView.h"

#include <memory>

void WorldMapView::Start() {
  SetGuiState(std::make_shared<GuiStateWorldMap>());
}

void WorldMapView::Update() {
  if (std::shared_ptr<::GuiState> state = guiState()) state->Update();
}
