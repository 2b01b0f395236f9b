#pragma once
// The base of a view's holder of object templates (the city's and the world map's holders derive from it);
// the scene sets it on the view. It has no fields of its own.

#include "foundation/core/BaseBehaviour.h"

class IngameTemplates : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(IngameTemplates)
};
