/*
 * Moves a value by a fixed step on each Update according to a direction; at either end the value
 * is set to the bound itself, dropping any overshoot, and the direction reverses.
 */
#include "foundation/utils/PingPongRunner.h"

namespace Engine {

void PingPongRunner::Init(float speed, float start, Direction direction) {
  tSpeed = speed;
  t = start;
  dir = direction;
}

void PingPongRunner::OnReachZero() {
  t = 0.0f;
  dir = Direction::One;
}

void PingPongRunner::OnReachOne() {
  t = GetOne();
  dir = Direction::Zero;
}

void PingPongRunner::Update() {
  switch (dir) {
    case Direction::Zero:
      t -= tSpeed;
      if (t <= 0.0f) OnReachZero();
      break;
    case Direction::One:
      t += tSpeed;
      if (t >= GetOne()) OnReachOne();
      break;
    case Direction::Stop:
      break;
    case Direction::ZeroInit1:
      // This update leaves t alone, so a start in ZeroInit2 makes t fall from the third update.
      dir = Direction::Zero;
      break;
    case Direction::ZeroInit2:
      dir = Direction::ZeroInit1;
      break;
  }
}

void PingPongRunner::Stop(float value) {
  t = value;
  dir = Direction::Stop;
}

}  // namespace Engine
