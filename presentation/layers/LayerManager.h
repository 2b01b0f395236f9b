#pragma once
// The game's render layer numbers and sorting layer names, the optional mask that restricts click ray casts
// to chosen layers, and undoable changes of whole object trees: each change returns a transaction that
// remembers the old values and puts them back on RollBack.
//
// A transaction keeps the first value it saw of each thing: changing a thing it already holds does nothing,
// so an object moved to one layer and then, in the same transaction, to another keeps the first change.
// RollBack skips what was destroyed meanwhile and may be repeated.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Physics.h"
#include "platform/render/Ray.h"

namespace platform {
class GameObject;
class GraphicRaycaster;
class Material;
class Renderer;
}  // namespace platform

namespace Engine {

// Remembered old values in the order first changed, one per thing (by instance id).
template <typename T, typename Value>
class ChangeLog {
 public:
  // False when the thing is already held.
  bool Remember(T* thing, Value old) {
    if (!index_.emplace(thing->GetInstanceID(), entries_.size()).second) return false;
    entries_.emplace_back(platform::Ref<T>(thing), std::move(old));
    return true;
  }
  const std::vector<std::pair<platform::Ref<T>, Value>>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<platform::Ref<T>, Value>> entries_;
  std::unordered_map<int, size_t> index_;
};

}  // namespace Engine

// Old render layers of scene objects.
class LayerObjectChangeTransaction {
 public:
  Engine::ChangeLog<platform::GameObject, int> layers;

  void SetLayer(platform::GameObject* object, int layerNew);
  // The object and every object below it, inactive ones included, in tree order.
  void SetLayerRecursive(platform::GameObject* parent, int layerNew);
  void RollBack();
};

// Old sorting layer names of renderers.
class LayerRendererChangeTransaction {
 public:
  Engine::ChangeLog<platform::Renderer, std::string> layers;

  void SetLayer(platform::Renderer* renderer, std::string_view layerNameNew);
  // Every renderer in the object's tree, inactive ones included.
  void SetLayerRecursive(platform::GameObject* parent, std::string_view layerNameNew);
  void RollBack();
};

// Old materials of renderers.
class MaterialChangeTransaction {
 public:
  Engine::ChangeLog<platform::Renderer, std::shared_ptr<platform::Material>> materials;

  void SetMaterial(platform::Renderer* renderer, std::shared_ptr<platform::Material> material);
  void SetMaterialRecursive(platform::GameObject* parent, const std::shared_ptr<platform::Material>& material);
  void RollBack();
};

class LayerManager {
 public:
  static constexpr int LayerDefault = 0;
  static constexpr int LayerBuildings = 9;
  static constexpr int LayerUnits = 10;
  static constexpr int LayerFaded = 20;
  static constexpr int LayerHighlighted = 21;

  static constexpr std::string_view CanvasSortingLayerFaded = "Faded";
  static constexpr std::string_view CanvasSortingLayerHighlighted = "Highlighted";

  // When set, click ray casts hit only the layers whose bits are set.
  std::optional<std::uint32_t> layerMaskForClicking;

  // Layer numbers are taken modulo 32.
  void SetLayerMaskForClicking(int layerId);
  void SetLayerMaskForClicking(int layerId1, int layerId2);
  void UnsetLayerMaskForClicking() { layerMaskForClicking.reset(); }
  static std::uint32_t GetLayerMaskForOneLayerId(int layerId) { return 1u << (layerId & 31); }
  static std::uint32_t GetLayerMaskForAllLayersExceptOne(int layerId) { return ~GetLayerMaskForOneLayerId(layerId); }

  // Every hit along the ray within maxDistance: through the click mask when one is set, else the
  // platform's default mask.
  std::vector<platform::RaycastHit> RaycastAll(const platform::Ray& ray, float maxDistance) const;

  // Moves the object's tree to the layer; a building takes the cells it occupies along, a combat entity the
  // cell it stands on (through MoveCellsAlong).
  std::shared_ptr<LayerObjectChangeTransaction> SetObjectLayerRecursive(platform::GameObject* object, int layer);
  // Moves, in the same transaction, the cells a lifted object stands on. The cells belong to a higher layer,
  // which sets this at start-up; until then only the object's own tree moves.
  static std::function<void(platform::GameObject& object, LayerObjectChangeTransaction& transaction, int layer)>
      MoveCellsAlong;
  std::shared_ptr<LayerRendererChangeTransaction> SetRendererLayerRecursive(platform::GameObject* object,
                                                                            std::string_view layerNameNew);
  std::shared_ptr<MaterialChangeTransaction> SetMaterialRecursive(
      platform::GameObject* object, const std::shared_ptr<platform::Material>& material);

  // Sets the UI ray caster's blocking mask; an absent ray caster is ignored.
  static void SetBlockingMask(platform::GraphicRaycaster* rayCaster, int maskLayer);
};
