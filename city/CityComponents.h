#pragma once
// The components on the roots of the city's templates, as far as the asset tables hand them out.
// Stand-ins: they hold only what the asset tables rely on (the obstacle's root of dynamic renderers, the
// collected-resource counter's values) and the cell's position, which requests about a cell send; no behaviour.

#include <cstdint>
#include <memory>

#include "data/models/MapPosition.h"
#include "data/models/ResourceKind.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Graphic.h"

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
  // Where popups, effects and icons of the object are anchored: the world position of its looks' root.
  platform::Vector3 rendererPosition() const;
};

// The root component of the generic building template.
class CityObjectBuilding : public CityObject {
 public:
  ENGINE_TYPE_NAME(CityObjectBuilding)
};

// The root component of the generic obstacle template.
class CityObjectObstacle : public CityObject {
 public:
  ENGINE_TYPE_NAME(CityObjectObstacle)
};

// Added by the building table to a fresh construction scaffold.
class CityBuildingConstructionRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CityBuildingConstructionRenderer)
};

// The root component of the level-up effect.
class LevelUpRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(LevelUpRenderer)
};

// The floating effect over a building that collected resources: the amount, the kind's icon, and particles
// drawn with the icon's picture.
class CollectResourceRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CollectResourceRenderer)

  platform::Ref<platform::ParticleSystem> _particles;
  platform::Ref<platform::Text> _textAmount;
  platform::Ref<platform::Image> _icon;

  // Shows the amount and the kind's icon, gives the particles the icon's picture and plays them.
  void SetResource(ResourceKind type, std::int32_t amount);
};
