/*
 * Moves objects and renderers to other layers or materials in a way that can be undone, and keeps
 * the layer mask for click ray casts. A transaction's setters store the old value before writing
 * the new one, and RollBack writes the stored values back. The recursive LayerManager methods
 * start a fresh transaction, apply the change to a whole tree and return the transaction; the
 * caller has to keep it to be able to undo the change.
 */
#include "presentation/layers/LayerManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"

namespace {

// The object and its descendants, inactive ones included, each object before its children.
template <typename F>
void ForEachInTree(platform::GameObject* root, const F& visit) {
  // LayerObjectChangeTransaction::SetLayerRecursive relies on this check for a null parent, having
  // none of its own.
  if (root == nullptr) return;
  visit(root);
  for (const auto& child : root->childObjects()) ForEachInTree(child.get(), visit);
}

}  // namespace

// May be empty, which SetObjectLayerRecursive tests before calling. It receives the running
// transaction, so layers it changes through that are undone by the same RollBack.
std::function<void(platform::GameObject& object, LayerObjectChangeTransaction& transaction, int layer)>
    LayerManager::MoveCellsAlong;

void LayerObjectChangeTransaction::SetLayer(platform::GameObject* object, int layerNew) {
  // The current layer must be read before SetLayer replaces it. When Remember answers false, the
  // object keeps the layer it has.
  if (object == nullptr || !layers.Remember(object, object->layer())) return;
  object->SetLayer(layerNew);
}

void LayerObjectChangeTransaction::SetLayerRecursive(platform::GameObject* parent, int layerNew) {
  ForEachInTree(parent, [&](platform::GameObject* o) { SetLayer(o, layerNew); });
}

void LayerObjectChangeTransaction::RollBack() {
  // An entry whose object is no longer there is skipped, and the rest are still restored.
  for (const auto& [object, layer] : layers.entries())
    if (platform::GameObject* o = object.get()) o->SetLayer(layer);
}

void LayerRendererChangeTransaction::SetLayer(platform::Renderer* renderer, std::string_view layerNameNew) {
  if (renderer == nullptr || !layers.Remember(renderer, renderer->sortingLayerName())) return;
  renderer->SetSortingLayerName(layerNameNew);
}

void LayerRendererChangeTransaction::SetLayerRecursive(platform::GameObject* parent, std::string_view layerNameNew) {
  if (parent == nullptr) return;
  for (platform::Renderer* r : parent->GetComponentsInChildren<platform::Renderer>(true)) SetLayer(r, layerNameNew);
}

void LayerRendererChangeTransaction::RollBack() {
  for (const auto& [renderer, name] : layers.entries())
    if (platform::Renderer* r = renderer.get()) r->SetSortingLayerName(name);
}

void MaterialChangeTransaction::SetMaterial(platform::Renderer* renderer,
                                            std::shared_ptr<platform::Material> material) {
  if (renderer == nullptr || !materials.Remember(renderer, renderer->material)) return;
  renderer->material = std::move(material);
}

void MaterialChangeTransaction::SetMaterialRecursive(platform::GameObject* parent,
                                                     const std::shared_ptr<platform::Material>& material) {
  if (parent == nullptr) return;
  // Every renderer is given the same material object; only the shared pointer is copied for each
  // call.
  for (platform::Renderer* r : parent->GetComponentsInChildren<platform::Renderer>(true)) SetMaterial(r, material);
}

void MaterialChangeTransaction::RollBack() {
  for (const auto& [renderer, material] : materials.entries())
    if (platform::Renderer* r = renderer.get()) r->material = material;
}

void LayerManager::SetLayerMaskForClicking(int layerId) { layerMaskForClicking = GetLayerMaskForOneLayerId(layerId); }

void LayerManager::SetLayerMaskForClicking(int layerId1, int layerId2) {
  // The two masks are joined bit by bit, so masks of 4 and 8 become 12 and a hit on either layer
  // counts.
  layerMaskForClicking = GetLayerMaskForOneLayerId(layerId1) | GetLayerMaskForOneLayerId(layerId2);
}

std::vector<platform::RaycastHit> LayerManager::RaycastAll(const platform::Ray& ray, float maxDistance) const {
  // Without a mask from SetLayerMaskForClicking the ray uses the platform's default layers.
  int mask = layerMaskForClicking ? static_cast<int>(*layerMaskForClicking) : platform::Physics::DefaultRaycastLayers;
  return platform::Physics::RaycastAll(ray, maxDistance, mask);
}

std::shared_ptr<LayerObjectChangeTransaction> LayerManager::SetObjectLayerRecursive(platform::GameObject* object,
                                                                                    int layer) {
  // A null object still yields a transaction, one that changed nothing, so the result is never
  // null.
  auto transaction = std::make_shared<LayerObjectChangeTransaction>();
  transaction->SetLayerRecursive(object, layer);
  if (object != nullptr && MoveCellsAlong) MoveCellsAlong(*object, *transaction, layer);
  return transaction;
}

std::shared_ptr<LayerRendererChangeTransaction> LayerManager::SetRendererLayerRecursive(platform::GameObject* object,
                                                                                        std::string_view layerNameNew) {
  auto transaction = std::make_shared<LayerRendererChangeTransaction>();
  transaction->SetLayerRecursive(object, layerNameNew);
  return transaction;
}

std::shared_ptr<MaterialChangeTransaction> LayerManager::SetMaterialRecursive(
    platform::GameObject* object, const std::shared_ptr<platform::Material>& material) {
  auto transaction = std::make_shared<MaterialChangeTransaction>();
  transaction->SetMaterialRecursive(object, material);
  return transaction;
}

void LayerManager::SetBlockingMask(platform::GraphicRaycaster* rayCaster, int maskLayer) {
  // The value is stored as given, without the conversion from layer id that
  // SetLayerMaskForClicking makes.
  if (rayCaster != nullptr) rayCaster->blockingMask = maskLayer;
}
