#pragma once
// The root component of a view's scene. Stand-in: what the server's error task needs of the current view;
// the views issue adds the GUI state, the templates, the GUI logic and the concrete views.

#include <string>

#include "foundation/core/BaseBehaviour.h"

class View : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(View)

  // Shows a server error message to the player. Stand-in: logs it (the views issue leaves the base empty
  // and gives the login and city views their own displays).
  virtual void ShowError(const std::string& error);
};
