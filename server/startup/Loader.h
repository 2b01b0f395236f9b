#pragma once
// The first scene's loader: waits 0.5 s of game time, then loads the server-selection scene in place of
// the first one. Its bar shows the whole way from the first frame: the mean of the wait's share done and
// the load's progress, so it fills its first half during the wait and the rest as the scene loads.

#include "foundation/core/TypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace platform {
class Slider;
}  // namespace platform

class Loader : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(Loader)

  // The progress bar of the load; may be unset.
  platform::Ref<platform::Slider> progress;

  // The loading routine, started when the scene starts.
  platform::Routine LoadSceneAsync();

 protected:
  void Start() override;
};
