/*
 * Points the player at the yes button while a building is being placed and puts the placer and the
 * city's cells on chosen layers meanwhile. The button's own effect is left to an inner target,
 * which also answers for the target's transform. InitEffect records its layer changes in two
 * transactions, and ReleaseEffect must follow it to roll them back and lift the click mask.
 */
#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "presentation/layers/LayerManager.h"
#include "tutorials/FocusManager.h"
#include "tutorials/Highlight.h"

namespace Tutorials {

FocusTargetBuildingPlacer::FocusTargetBuildingPlacer(TutorialCallId cid, platform::GameObject* placer,
                                                     platform::RectTransform* yes)
    : FocusTarget(cid),
      buttonYes(std::make_shared<FocusTargetRectTransform>(cid, yes, Highlight::ArrowTop)),
      buildingPlacer(placer) {}

platform::Transform* FocusTargetBuildingPlacer::GetTarget() { return buttonYes->GetTarget(); }

void FocusTargetBuildingPlacer::InitEffect(FocusManager& fm) {
  buttonYes->InitEffect(fm);
  LayerManager& layers = The::layerManager();
  layers.SetLayerMaskForClicking(LayerManager::LayerFaded, LayerManager::LayerHighlighted);
  platform::GameObject* placer = buildingPlacer.get();
  // With the placer gone, only the button is focused and both transactions stay unset, which is
  // why ReleaseEffect tests each before rolling it back.
  if (placer == nullptr) return;
  layerObjectChangeTransaction = layers.SetObjectLayerRecursive(placer, LayerManager::LayerHighlighted);
  layerRendererChangeTransaction =
      layers.SetRendererLayerRecursive(placer, LayerManager::CanvasSortingLayerHighlighted);
  // The cells join the same transaction, so one roll-back puts placer and cells back.
  if (CityView* city = CityView::View())
    if (CityGrid* grid = city->cityGrid())
      grid->ForEach([this](CityCell& cell) { cell.Highlight(*layerObjectChangeTransaction, LayerManager::LayerFaded); });
}

void FocusTargetBuildingPlacer::ReleaseEffect(FocusManager& fm) {
  buttonYes->ReleaseEffect(fm);
  if (layerObjectChangeTransaction) layerObjectChangeTransaction->RollBack();
  if (layerRendererChangeTransaction) layerRendererChangeTransaction->RollBack();
  The::layerManager().UnsetLayerMaskForClicking();
}

}  // namespace Tutorials
