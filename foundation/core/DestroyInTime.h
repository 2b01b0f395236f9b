#pragma once
// Removes its whole object `delay` seconds of game time after it starts.

#include "platform/core/Component.h"

namespace Engine {

class DestroyInTime : public platform::Component {
 public:
  float delay = 0.0f;

 protected:
  void Start() override;
};

}  // namespace Engine
