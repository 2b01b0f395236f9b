#pragma once
// Small components that set or follow the sorting of a renderer: typed access to it, an animation-driven
// index into the project's sorting layers, a copy of another renderer's sorting, and fixed sorting layers
// for a renderer or a particle system.

#include <array>
#include <string>
#include <string_view>

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/render/Renderer.h"

namespace Engine {

// The project's sorting layer ids in the order an animated index selects them; index 3 is "Default" (0).
class SortingLayerExposer {
 public:
  static constexpr std::array<int, 8> UniqueIds{-1230433511, -2098390949, 1138865507, 0,
                                                -1542475009, -337632517,  354551465,  -949675705};
};

// The sorting of its object's renderer; without a renderer it answers "", 0 and 0 and ignores changes.
class RenderSorter : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(RenderSorter)

  // Looked up on first use and kept.
  platform::Renderer* Renderer();
  bool HaveRenderer() { return Renderer() != nullptr; }

  std::string Layer();
  void SetLayer(std::string_view name);
  int LayerId();
  void SetLayerId(int id);
  int OrderInLayer();
  void SetOrderInLayer(int order);

 private:
  platform::Ref<platform::Renderer> _Renderer;
};

// Lets an animation drive its object's sorting through two numbers: LayerId, an index into
// SortingLayerExposer::UniqueIds (rounded half to even), and OrderInLayer.
class RenderSorterAnimator : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(RenderSorterAnimator)

  float LayerId = 0.0f;
  float OrderInLayer = 0.0f;
  bool Enabled = false;
  bool ExecuteInEditMode = false;

  RenderSorter* Sorter();
  // One frame's step: applies the two numbers to the sorter.
  void Apply();

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override { Apply(); }

 private:
  // On enable and start: the sorter's current layer id and order (the id itself, not its index).
  void CopyFromSorter();
  platform::Ref<RenderSorter> _Sorter;
};

// Copies the sorting of another sorter, with an offset on the order.
class RenderSorterStealer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(RenderSorterStealer)

  platform::Ref<RenderSorter> targetSorter;
  int orderInLayer = 0;
  platform::Ref<RenderSorter> mySorter;

 protected:
  void Update() override;
  void LateUpdate() override;
};

// Puts its object's renderer on a sorting layer and order, on creation and again on start.
class RendererSortLayerScript : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(RendererSortLayerScript)

  std::string sortingLayerName;
  int sortingOrder = 0;

  // Applies the fields; warns when the object has no renderer.
  void SetSorting();
  void SetSorting(std::string_view sortingLayerName1, int sortingOrder1);

 protected:
  void Awake() override { SetSorting(); }
  void Start() override { SetSorting(); }
};

// Puts the renderers of its object's particle systems on a sorting layer and order, on start and whenever
// it is enabled.
class ParticleSystemSortLayerScript : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ParticleSystemSortLayerScript)

  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  virtual void Prepare() {}
  void Sync();

 protected:
  void OnEnable() override { Sync(); }
  void Start() override { Sync(); }
};

// Effects particles: always on the "Effects" sorting layer.
class ParticleSortLayerScript : public ParticleSystemSortLayerScript {
 public:
  ENGINE_TYPE_NAME(ParticleSortLayerScript)
  void Prepare() override { sortingLayerName = "Effects"; }
};

class ParticleRendererSortLayerScript : public ParticleSystemSortLayerScript {
 public:
  ENGINE_TYPE_NAME(ParticleRendererSortLayerScript)
};

}  // namespace Engine
