#pragma once
// The scene's GUI settings: the templates and switches the popups and screens of a scene take. Stand-in:
// the preload screen's template only, and no instance yet (GetInstance answers none), so the loading screen
// falls back to the plain scene loader.

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Template.h"

class GuiSettings : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(GuiSettings)

  // The loading screen copied when a load begins and no screen exists; unset by default.
  platform::Template preloadScreenTemplate;

  static GuiSettings* GetInstance() { return nullptr; }
};
