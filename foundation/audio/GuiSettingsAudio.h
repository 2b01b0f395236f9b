#pragma once
// What the sound code reads of the GUI settings component, which the presentation framework builds: its
// music-player and volume-modifier templates. That component publishes them here when it is created (and
// withdraws them when it goes), so the foundation does not depend on the presentation layer. With nothing
// published, the sound code behaves as with no GUI settings component.

#include <functional>

#include "platform/core/Template.h"

namespace Engine {

class GuiSettingsAudio {
 public:
  struct Templates {
    platform::Template templateMusic;
    platform::Template templateVolumeSettings;
  };
  // Answers the living GUI settings component's templates, or null when there is none.
  using Provider = std::function<const Templates*()>;

  static void SetProvider(Provider provider);
  static void ClearProvider() { SetProvider(nullptr); }
  // Null when no GUI settings component exists.
  static const Templates* Current();
};

}  // namespace Engine
