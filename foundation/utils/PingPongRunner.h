#pragma once
// A value t that runs back and forth between 0 and a top value (GetOne, 1 here), one fixed step per Update
// call (not scaled by time). Derived runners change the top value or what happens at the ends.

#include <cstdint>

namespace Engine {

class PingPongRunner {
 public:
  enum class Direction : std::int32_t {
    Zero = 0,       // t falls
    One = 1,        // t rises
    Stop = 2,       // t holds
    ZeroInit1 = 3,  // becomes Zero on the next update
    ZeroInit2 = 4,  // becomes ZeroInit1 on the next update
  };

  virtual ~PingPongRunner() = default;

  virtual void Init(float speed, float start, Direction direction);
  virtual float GetOne() { return 1.0f; }
  virtual void OnReachZero();
  virtual void OnReachOne();

  void Update();
  void Stop(float value);
  float GetCurrentT() const { return t; }
  Direction GetCurrentDir() const { return dir; }
  void SetCurrentDir(Direction direction) { dir = direction; }

 protected:
  Direction dir = Direction::Zero;
  float t = 0.0f;
  float tSpeed = 0.0f;
};

}  // namespace Engine
