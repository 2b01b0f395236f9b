#pragma once
// The base of a view's GUI logic component (the curves and settings of that view's GUI, set in the scene);
// the scene sets it on the view. It has no fields and no behaviour of its own.

#include "foundation/core/BaseBehaviour.h"

class GuiLogic : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(GuiLogic)
};
