#pragma once
// What every world renderer has: a material, a sorting layer and an order within it. Within a camera's
// pass renderers draw by sorting layer (platform/render/SortingLayer.h), then order, then back to front.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EnabledList.h"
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
  // The renderer's place in per-renderer storage (the draw list's) while it is enabled, -1 otherwise: a
  // slot is given on enabling, the freed one last given first, so an enabled renderer's slot is below
  // SlotCount() and no two enabled renderers share one.
  int drawSlot() const { return drawSlot_; }
  static int SlotCount();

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
  static void CheckLayout();

  // The material, the sorting order and layer and the draw slot end the component's second line; the
  // sprite's or the mesh's fields are in the third (a renderer's walk reads three lines).
  int sortingLayerID_ = 0;
  int drawSlot_ = -1;
  bool visible_ = false;
  EnabledPlace enabledPlace_;
};

}  // namespace platform
