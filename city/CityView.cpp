#include "city/CityView.h"

#include <memory>

#include "city/CityGuiStates.h"
#include "data/models/CityModel.h"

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

std::shared_ptr<IServerModelRoot> CityView::GetModel() { return model; }

std::int64_t CityView::GetCityId() const { return model ? model->GetCityId() : 0; }

CityObjectBuilding* CityView::GetBuilding(const std::shared_ptr<ModelId>&) const { return nullptr; }
