#pragma once
// The city view: the root of the "City" scene. Stand-in: on creation it registers as the current view and
// sets its first state (a plain city state); each frame it runs the state's Update, and its AfterUpdate
// once the frame's updates are done.

#include "city/CityGuiLogic.h"
#include "city/CityGuiStates.h"
#include "platform/core/Object.h"
#include "presentation/views/GuiLogic.h"
#include "presentation/views/IViewWithServerModelRoot.h"
#include "presentation/views/IngameTemplates.h"
#include "presentation/views/ViewAccessor.h"

class MoveCamOverMap;

class CityTemplates : public IngameTemplates {
 public:
  ENGINE_TYPE_NAME(CityTemplates)
};

class CityView : public ViewAccessor<CityView, CityTemplates, CityGuiLogic, GuiStateCity>,
                 public IViewWithServerModelRoot {
 public:
  ENGINE_TYPE_NAME(CityView)
  ViewKind GetViewKind() const override { return ViewKind::City; }
  // Stand-in: the city's model is not kept yet.
  std::shared_ptr<IServerModelRoot> GetModel() override { return nullptr; }

  platform::Ref<MoveCamOverMap> uiMoveCamOverMap;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
};
