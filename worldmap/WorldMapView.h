#pragma once
// The world map view: the root of the "WorldMap" scene. Stand-in: it registers as the current view on
// creation, sets its first state (a plain world map state) on start and runs the state's Update each frame.

#include "presentation/states/GuiState.h"
#include "presentation/selection/SelectionInterfaces.h"
#include "presentation/views/GuiLogic.h"
#include "presentation/views/IViewWithServerModelRoot.h"
#include "presentation/views/IngameTemplates.h"
#include "presentation/views/ViewAccessor.h"

class WorldMapTemplates : public IngameTemplates {
 public:
  ENGINE_TYPE_NAME(WorldMapTemplates)
};

class WorldMapGuiLogic : public ::GuiLogic, public IGuiLogicWithCurve {
 public:
  ENGINE_TYPE_NAME(WorldMapGuiLogic)

  // From the main camera's field of view to the scale of world-anchored icons and menu buttons.
  platform::AnimationCurve iconsSize;
  const platform::AnimationCurve& GetIconsSize() const override { return iconsSize; }
};

// Stand-in: takes no world input yet.
class GuiStateWorldMap : public ::GuiState {
 public:
  ENGINE_TYPE_NAME(GuiStateWorldMap)
  bool debug() const override { return false; }
};

class WorldMapView
    : public ViewAccessor<WorldMapView, WorldMapTemplates, WorldMapGuiLogic, GuiStateWorldMap>,
      public IViewWithServerModelRoot {
 public:
  ENGINE_TYPE_NAME(WorldMapView)
  ViewKind GetViewKind() const override { return ViewKind::WorldMap; }
  // Stand-in: the world map's model is not kept yet.
  std::shared_ptr<IServerModelRoot> GetModel() override { return nullptr; }

 protected:
  void Start() override;
  void Update() override;
};
