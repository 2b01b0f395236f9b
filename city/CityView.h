#pragma once
// The city view: the root of the "City" scene. Stand-in: on creation it registers as the current view and
// sets its first state (a plain city state); each frame it runs the state's Update, and its AfterUpdate
// once the frame's updates are done.

#include <cstdint>
#include <memory>

#include "city/CityGuiStates.h"
#include "presentation/views/GuiLogic.h"
#include "presentation/views/IViewWithServerModelRoot.h"
#include "presentation/views/IngameTemplates.h"
#include "presentation/views/ViewAccessor.h"

class CityModel;
class CityObjectBuilding;
class ModelId;

class CityTemplates : public IngameTemplates {
 public:
  ENGINE_TYPE_NAME(CityTemplates)
};

class CityGuiLogic : public ::GuiLogic {
 public:
  ENGINE_TYPE_NAME(CityGuiLogic)
};

class CityView : public ViewAccessor<CityView, CityTemplates, CityGuiLogic, GuiStateCity>,
                 public IViewWithServerModelRoot {
 public:
  ENGINE_TYPE_NAME(CityView)
  ViewKind GetViewKind() const override { return ViewKind::City; }
  std::shared_ptr<IServerModelRoot> GetModel() override;

  // The shown city. Stand-in: set by whoever builds the scene; no objects are built from it yet.
  std::shared_ptr<CityModel> model;
  // The city id of the model; 0 without a model.
  std::int64_t GetCityId() const;
  // The building object under that id. Stand-in: the view keeps no objects yet, so none.
  CityObjectBuilding* GetBuilding(const std::shared_ptr<ModelId>& key) const;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
};
