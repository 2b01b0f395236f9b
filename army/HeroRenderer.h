#pragma once
// The model of an army's hero inside the army's view. Stand-in: only the component type, by which picking
// finds the army whose hero was hit; no looks yet.

#include "foundation/core/BaseBehaviour.h"

class HeroRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(HeroRenderer)
};
