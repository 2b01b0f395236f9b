#pragma once
// The root component of a view's scene. Stand-in: only what the server's error task needs of the current
// view; it has no GUI state, templates or GUI logic.

#include <string>

#include "foundation/core/BaseBehaviour.h"

class View : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(View)

  // Shows a server error message to the player. Stand-in: logs it.
  virtual void ShowError(const std::string& error);
};
