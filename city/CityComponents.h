#pragma once
// The components on the roots of the city's templates, as far as the asset tables hand them out.
// Stand-ins: they hold only what the asset tables rely on (the obstacle's root of dynamic renderers, the
// collected-resource counter's values) and the cell's position, which requests about a cell send; no behaviour.

#include <cstdint>
#include <memory>
#include <vector>

#include "city/BuildingRenderers.h"
#include "data/models/MapPosition.h"
#include "data/models/ResourceKind.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "presentation/selection/SelectionButtonData.h"

class CityBuildingModel;

// One cell object of the city grid.
class CityCell : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CityCell)

  // The cell's place on the grid.
  std::shared_ptr<MapPosition> position;
};

// The base of the building and obstacle objects of the city.
class CityObject : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CityObject)

  // Where the object's looks hang; its own transform when the template names none.
  platform::Transform* dynamicRenderers = nullptr;

  // Re-parents the visual object under the root of dynamic renderers at zero position and rotation.
  void AddDynamicRenderer(platform::GameObject* element);

  // Where the lasting visuals hang (scaffold, level-up column, craft marker); its own transform when none.
  platform::Transform* staticRenderers = nullptr;
  // Re-parents the visual under the lasting visuals at the local position and Euler angles; null: nothing.
  void AddStaticRenderer(platform::Transform* visual, const platform::Vector3& localPosition = {},
                         const platform::Vector3& localEulerAngles = {});
  // The world position of the visuals' root: the anchor of popups, effects and icons.
  platform::Vector3 rendererPosition() const;
};

// The root component of the generic building template.
class CityObjectBuilding : public CityObject {
 public:
  ENGINE_TYPE_NAME(CityObjectBuilding)

  std::shared_ptr<CityBuildingModel> _model;
  const std::shared_ptr<CityBuildingModel>& model() const { return _model; }
  // The footprint of the current level; 1 x 1 without a model or a level configuration.
  std::shared_ptr<MapPosition> size() const;
  // Stand-in: the menu data of the building's jobs is what jobButtonsStandIn holds.
  std::vector<SelectionButtonDataPtr> GetJobButtons();
  std::vector<SelectionButtonDataPtr> jobButtonsStandIn;
};

// The root component of the generic obstacle template.
class CityObjectObstacle : public CityObject {
 public:
  ENGINE_TYPE_NAME(CityObjectObstacle)
};

// The floating counter of a collected resource.
class CollectResourceRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CollectResourceRenderer)

  // Stand-in: keeps what it is to show, and shows no text, icon or particles.
  void SetResource(ResourceKind type, std::int32_t amount) {
    resource = type;
    this->amount = amount;
  }
  ResourceKind resource = ResourceKind::NONE;
  std::int32_t amount = 0;
};
