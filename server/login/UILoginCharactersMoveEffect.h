#pragma once
// The slide-in of a figure of the login screen: placed at its spot plus a start offset, it waits a delay of
// game time, then eases toward its spot, each frame covering the share frame time × speed of the remaining
// way (so it never overshoots).

#include "foundation/core/BaseBehaviour.h"
#include "platform/math/Vector2.h"

class UILoginCharactersMoveEffect : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UILoginCharactersMoveEffect)

  float _speed = 1.0f;
  float _delay = 0.0f;  // seconds
  platform::Vector2 _startOffset{0.0f, 0.0f};
  bool _moveWhenEnabled = true;
  platform::Vector2 _apFrom{0.0f, 0.0f};
  platform::Vector2 _apTo{0.0f, 0.0f};
  float _delayCurrent = 0.0f;  // seconds left before the slide begins

  // Puts the figure at its start position and restarts the delay.
  void Move();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};
