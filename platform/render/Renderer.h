#pragma once
// What every world renderer has: a material, a sorting layer and an order within it. Within a camera's
// pass renderers draw by sorting layer (platform/render/SortingLayer.h), then order, then back to front.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

namespace platform {

class Material;

class Renderer : public Component {
 public:
  // Null: the renderer's default material.
  std::shared_ptr<Material> material;
  int sortingOrder = 0;

  int sortingLayerID() const { return sortingLayerID_; }
  // An id that is no sorting layer's selects "Default".
  void SetSortingLayerID(int id);
  std::string sortingLayerName() const;
  // An unknown name selects "Default".
  void SetSortingLayerName(std::string_view name);

  // Renderers enabled on active objects, in the order enabled.
  static const std::vector<Renderer*>& ActiveRenderers();

  // The box the renderer draws in, in its own space; false when it draws nothing.
  virtual bool LocalBounds(Vector3& min, Vector3& max) const { return false; }
  // Whether some camera saw it in the last drawn frame.
  bool isVisible() const { return visible_; }

  // Called once per drawn frame with whether any camera sees the renderer now: on a change, every
  // component of its object hears OnBecameVisible or OnBecameInvisible.
  void SetVisibleThisFrame(bool visible);

 protected:
  // Subclasses that override these must call the base.
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingLayerID_ = 0;
  bool visible_ = false;
};

}  // namespace platform
