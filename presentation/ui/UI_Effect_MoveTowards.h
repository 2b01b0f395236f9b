#pragma once
// Moves a UI element from one anchored position to another at `_speed` UI units per second of game time,
// along x, y or both (an axis left out keeps its current value). Plays each time it is enabled unless
// told otherwise, and stops on arrival.

#include "foundation/core/BaseBehaviour.h"
#include "platform/math/Vector2.h"

class UI_Effect_MoveTowards : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UI_Effect_MoveTowards)

  bool _playWhenEnabled = true;
  float _speed = 1.0f;
  bool _x = false;
  bool _y = true;
  platform::Vector2 _a;  // start
  platform::Vector2 _b;  // destination

  const platform::Vector2& a() const { return _a; }
  const platform::Vector2& b() const { return _b; }
  platform::Vector2 StartPos();
  platform::Vector2 DestinationPos();
  bool isPlaying() const { return _isPlaying; }

  // Puts the element at the start and sets it moving.
  void Play();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  // The anchored position with the chosen axes taken from the point.
  platform::Vector2 WithAxesOf(const platform::Vector2& point);

  bool _isPlaying = false;
};
