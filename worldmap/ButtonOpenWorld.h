#pragma once
// The city view's button that asks the server for the world map around the current city; the answer opens
// the world map. The button stays locked until the answer has been handled.

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
}  // namespace platform

class ButtonOpenWorld : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ButtonOpenWorld)

  platform::Ref<platform::Button> button;

  void Activate();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int clickListener_ = -1;
};
