#pragma once
// Input scripts: lines of player actions run in order, one action each, for headless runs and tests. The
// events go through InputEvents, so they take the same road as a player's.
//
//   click X Y | click NAME     the left mouse button pressed at the point and released on the next frame
//   tap X Y | tap NAME         a finger down at the point and up on the next frame
//   type TEXT                  the rest of the line typed as text
//   key NAME [TIMES]           a key pressed and released on the next frame, TIMES times in a row (KeyCode
//                              names: Return, Escape, Backspace, A)
//   scroll X Y AMOUNT          the mouse wheel turned by AMOUNT notches with the pointer at the point
//   drag X1 Y1 X2 Y2 FRAMES    a finger down at the first point, moved evenly to the second over FRAMES
//                              frames (1 to 600), and up on the frame after
//   wait SECONDS               game time
//   wait-for NAME              until an active object of that name exists (fails after waitForLimit of real time)
//   screenshot FILE            this frame saved as PNG (a relative FILE is taken from the current folder)
//   list-clickable             logs every object of this frame that takes a click, with its name and centre
//   quit                       the application quits
//
// Points are screen pixels with the origin at the bottom left. A NAME means the centre of the first active
// object of that name in hierarchy order (a UI element's rectangle, or a scene object's position seen by the
// main camera). Blank lines and lines starting with "#" are skipped.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Vector2.h"

namespace platform {

class GameObject;

class InputScript {
 public:
  enum class Action { Click, Tap, Type, Key, Wait, WaitFor, Screenshot, Quit, Scroll, Drag, ListClickable };
  struct Line {
    int number = 0;  // 1-based, in the file
    std::string text;
    Action action = Action::Quit;
    std::string argument;   // a name, a text, a file
    std::optional<Vector2> point;
    KeyCode key = KeyCode::None;
    double seconds = 0.0;
    int times = 1;  // key presses, drag frames
    std::optional<Vector2> point2;  // where a drag ends
    double amount = 0.0;            // wheel notches
  };
  enum class State { Running, Done, Failed };

  // False, with "line N: why" in error, for the first malformed line.
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

  // Call once before each frame: queues this frame's events and moves on through the lines that are done.
  State Advance();
  State state() const { return state_; }
  // Why the script failed ("line N: ..."), or empty.
  const std::string& failure() const { return failure_; }
  const std::vector<Line>& lines() const { return lines_; }

  // How a screenshot line saves the coming frame; without one the line fails.
  std::function<void(const std::string& file)> screenshot;
  // How typed text reaches the input; by default the text events of InputEvents, as a keyboard's.
  std::function<void(const std::string& text)> typeText;
  std::chrono::milliseconds waitForLimit{30000};

  // The first active object of the name, in hierarchy order; null when none.
  static GameObject* FindActive(std::string_view name);
  // The object's centre on the screen; none when it cannot be placed (no canvas or camera sees it).
  static std::optional<Vector2> ScreenCentre(const GameObject& object);

  // An object that takes a click now: active, with a pointer click or press handler (a Selectable among them
  // interactable), and on the screen.
  struct Clickable {
    std::string name;
    Vector2 centre;
    bool firstOfName = true;  // a later one of the same name is reached by its point only
  };
  // Every such object, in hierarchy order.
  static std::vector<Clickable> Clickables();
  // One line per clickable object, as the list-clickable line logs them.
  static std::string DescribeClickables();

 private:
  enum class Phase { Start, Release, Waiting };
  bool Step(Line& line);  // true when the line is done
  void Fail(const Line& line, const std::string& why);

  std::vector<Line> lines_;
  std::size_t next_ = 0;
  Phase phase_ = Phase::Start;
  State state_ = State::Running;
  std::string failure_;
  double waitUntil_ = 0.0;
  int presses_ = 0;  // of the current key line, or frames of the current drag
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace platform
