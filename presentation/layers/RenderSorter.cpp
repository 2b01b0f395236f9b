/*
 * Reads and changes the sorting layer and order of renderers and lets other components steer them.
 * RenderSorter is the shared access point: the animator and the stealer find the sorter on their
 * own object and write through it, while the two sort-layer scripts set the renderers directly.
 * Found components are kept in references and looked up again while the reference is empty. Where
 * the needed renderer or sorter is missing, nothing is changed.
 */
#include "presentation/layers/RenderSorter.h"

#include <cmath>

#include "foundation/core/Logger.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace Engine {

platform::Renderer* RenderSorter::Renderer() {
  if (_Renderer.get() == nullptr) _Renderer = GetComponent<platform::Renderer>();
  return _Renderer.get();
}

std::string RenderSorter::Layer() {
  platform::Renderer* r = Renderer();
  return r != nullptr ? r->sortingLayerName() : std::string();
}

void RenderSorter::SetLayer(std::string_view name) {
  if (platform::Renderer* r = Renderer()) r->SetSortingLayerName(name);
}

int RenderSorter::LayerId() {
  platform::Renderer* r = Renderer();
  return r != nullptr ? r->sortingLayerID() : 0;
}

void RenderSorter::SetLayerId(int id) {
  if (platform::Renderer* r = Renderer()) r->SetSortingLayerID(id);
}

int RenderSorter::OrderInLayer() {
  platform::Renderer* r = Renderer();
  return r != nullptr ? r->sortingOrder : 0;
}

void RenderSorter::SetOrderInLayer(int order) {
  if (platform::Renderer* r = Renderer()) r->sortingOrder = order;
}

RenderSorter* RenderSorterAnimator::Sorter() {
  if (_Sorter.get() == nullptr) _Sorter = GetComponent<RenderSorter>();
  return _Sorter.get();
}

void RenderSorterAnimator::CopyFromSorter() {
  RenderSorter* sorter = Sorter();
  if (sorter == nullptr) return;
  LayerId = static_cast<float>(sorter->LayerId());
  OrderInLayer = static_cast<float>(sorter->OrderInLayer());
}

void RenderSorterAnimator::OnEnable() { CopyFromSorter(); }
void RenderSorterAnimator::Start() { CopyFromSorter(); }

void RenderSorterAnimator::Apply() {
  if (!Enabled || !ExecuteInEditMode) return;
  RenderSorter* sorter = Sorter();
  if (sorter == nullptr) return;
  // Halves round to the even neighbour (the default rounding mode).
  float index = std::nearbyint(LayerId);
  // The eight ids allow indexes 0 to 7; anything else leaves the layer as it is and never reaches
  // the array. An animated 2.5 rounds to 2 and selects 1138865507, while 7.6 rounds to 8 and is
  // ignored.
  if (index >= 0.0f && index < static_cast<float>(SortingLayerExposer::UniqueIds.size())) {
    int id = SortingLayerExposer::UniqueIds[static_cast<size_t>(index)];
    if (id != sorter->LayerId()) sorter->SetLayerId(id);
  }
  int order = static_cast<int>(std::nearbyint(OrderInLayer));
  if (order != sorter->OrderInLayer()) sorter->SetOrderInLayer(order);
}

void RenderSorterStealer::Update() {
  if (mySorter.get() == nullptr) mySorter = GetComponent<RenderSorter>();
}

void RenderSorterStealer::LateUpdate() {
  RenderSorter* mine = mySorter.get();
  RenderSorter* target = targetSorter.get();
  if (mine == nullptr || target == nullptr) return;
  mine->SetLayer(target->Layer());
  // The offset is added to the target's order, not to this renderer's own, so it does not build up
  // over frames: target 5 with offset 2 gives 7 each time.
  mine->SetOrderInLayer(target->OrderInLayer() + orderInLayer);
}

void RendererSortLayerScript::SetSorting() {
  platform::Renderer* r = GetComponent<platform::Renderer>();
  if (r == nullptr) {
    Engine::Logger::LogWarning("No renderer for " + gameObject()->name());
    return;
  }
  r->SetSortingLayerName(sortingLayerName);
  r->sortingOrder = sortingOrder;
}

void RendererSortLayerScript::SetSorting(std::string_view sortingLayerName1, int sortingOrder1) {
  // Kept in the fields as well, because Start applies the fields again and would otherwise put the
  // earlier values back.
  sortingLayerName = std::string(sortingLayerName1);
  sortingOrder = sortingOrder1;
  SetSorting();
}

void ParticleSystemSortLayerScript::Sync() {
  // Runs first because an override may replace sortingLayerName, as the one that sets "Effects"
  // does.
  Prepare();
  for (platform::ParticleSystem* system : GetComponents<platform::ParticleSystem>())
    for (platform::Renderer* r : system->GetComponents<platform::Renderer>()) {
      r->SetSortingLayerName(sortingLayerName);
      r->sortingOrder = sortingOrder;
    }
}

}  // namespace Engine
