#pragma once
// Input state for the current frame: keys, mouse buttons, pointer and wheel, touches.
// Key property: the state changes only in the frame's Input phase (Input::BeginFrame, run by the backend's
// hook), so every reader in a frame sees the same picture. Events from the backend or a test script
// (InputEvents) queue up and apply at the next Input phase; a press is "down" in exactly that one frame,
// held until its release, and "up" in the frame of the release.
// Positions are screen pixels from the bottom-left corner, y up; backends convert at the boundary.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

enum class KeyCode : std::uint8_t {
  None,
  Backspace,
  Tab,
  Return,
  Escape,  // the Android back button arrives as Escape
  Space,
  Delete,
  UpArrow,
  DownArrow,
  RightArrow,
  LeftArrow,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  AltGr,
  Home,
  End,
  PageUp,
  PageDown,
  Count,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  // The lowest index free when the finger went down (0, 1, ...); freed the frame after the finger lifts.
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// Mouse buttons: 0 left, 1 right, 2 middle.
class Input {
 public:
  static constexpr int kMouseButtons = 5;

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKeyDown();

  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();  // wheel movement in this frame; y positive away from the user, a notch is 1

  // The text typed in this frame (UTF-8), in order, with '\b' for each Backspace press and '\n' for each
  // Return press among the characters, so an input field replays edits in the order they were made.
  static const std::string& inputString();

  // Whether the first finger also drives the mouse (position and button 0). On by default; a game that
  // handles touches itself turns it off so a tap is not seen twice.
  static bool simulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool simulate);

  static int touchCount();
  // The index-th current touch, in the order the fingers went down; a default touch when out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // Applies the queued events: the start of the frame's Input phase (the backend's hook calls it).
  static void BeginFrame();
  // Forgets all state and queued events (tests).
  static void Reset();
};

// The queue that backends and test scripts feed; each call takes effect at the next Input::BeginFrame,
// in the order made. Touch sources are any stable id the feeder has for a finger (SDL's finger id, or a
// small number in a test); Input gives each a small finger index.
class InputEvents {
 public:
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  static void PressMouseButton(int button);
  static void ReleaseMouseButton(int button);
  static void MoveMouse(Vector2 position);
  static void Scroll(Vector2 delta);
  // Characters typed (UTF-8), as a keyboard's text events deliver them.
  static void TypeText(std::string text);
  static void TouchDown(std::uint64_t source, Vector2 position);
  static void TouchMove(std::uint64_t source, Vector2 position);
  static void TouchUp(std::uint64_t source);
  static void TouchCancel(std::uint64_t source);
};

}  // namespace platform
