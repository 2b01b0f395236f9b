#pragma once
// Fades the graphic on its object out: each time the component is enabled it waits `delay` seconds of game
// time, then lowers the alpha by `speed` per second until it reaches 0. The object stays active, invisible.
// Disabling the component (or Clear) stops the fade where it stands.

#include "foundation/core/TypeName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

class GraphicFadeOut : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(GraphicFadeOut)

  float delay = 0.0f;  // seconds before the fade
  float speed = 1.0f;  // alpha per second

  void Clear();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine Fade();

  platform::RoutineHandle _handler;
};
