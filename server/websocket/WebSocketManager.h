#pragma once
// The web socket to the lobby server. Stand-in: its state and a close that has no socket to close yet; the
// web socket issue adds the connection, the login and the pushed task trees.

#include <cstdint>

class WebSocketManager {
 public:
  enum class State : std::int32_t { Uninitialized = 0, Opened = 1, Closed = 2 };

  State GetState() const { return state_; }
  // Starts closing the socket when there is one; never fails.
  void CloseSocket() {}

 private:
  State state_ = State::Uninitialized;
};
