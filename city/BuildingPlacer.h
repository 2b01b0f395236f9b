#pragma once
// The ghost of a building being placed. Stand-in: only the component type, by which picking recognises
// the ghost under the pointer; no placement yet.

#include "foundation/core/BaseBehaviour.h"

class BuildingPlacer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(BuildingPlacer)
};
