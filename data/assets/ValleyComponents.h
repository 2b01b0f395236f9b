#pragma once
// The components on the roots of the world map's templates. Stand-ins: components without fields or
// behaviour, so the templates can be built.

#include "foundation/core/BaseBehaviour.h"

// One cell of the world map.
class WorldMapCell : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(WorldMapCell)
};

// The label of a city on the world map.
class ValleyCityInfo : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ValleyCityInfo)
};
