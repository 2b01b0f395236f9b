/*
 * Turns input events queued from any thread into one steady picture of keys, mouse and touches per
 * frame. The InputEvents methods only append to a locked queue; Input::BeginFrame drains it on the
 * main thread, runs the events through Apply and rebuilds the public touch list. Apply changes the
 * shared state through Press for keys and buttons and through the touch entries for fingers, the
 * first of which can also drive the mouse. An event that cannot take effect yet is carried to the
 * next BeginFrame. The getters read the state without a lock, so they belong on the main thread.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <bitset>
#include <mutex>

namespace platform {
namespace {

constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

// One shape for all kinds; which fields count depends on kind. The vector is a position for moves
// and touches and a delta for Scroll, and source matters for touches alone. InputEvents fills it
// by position, so the order of the fields must be kept.
struct Event {
  enum class Kind { Key, MouseButton, MouseMove, Scroll, Text, TouchDown, TouchMove, TouchUp, TouchCancel };
  Kind kind;
  KeyCode key = KeyCode::None;
  int button = 0;
  bool pressed = false;
  Vector2 vector;
  std::uint64_t source = 0;
  std::string text;
};

struct TouchEntry {
  Touch touch;
  std::uint64_t source = 0;
  Vector2 lastFramePosition;
  bool lifted = false;  // ended or cancelled: removed at the next frame
};

struct State {
  std::bitset<kKeys> keyHeld, keyDown, keyUp;
  std::bitset<Input::kMouseButtons> buttonHeld, buttonDown, buttonUp;
  Vector3 mouse;
  Vector2 wheel;
  std::vector<TouchEntry> entries;
  std::vector<Touch> touches;  // the public view of entries, rebuilt once per frame
  std::string typed;
  bool simulateMouse = true;
};

State gState;  // read and written on the main thread only
std::mutex gQueueMutex;
std::vector<Event> gQueue;    // guarded by gQueueMutex; feeders may run on any thread
std::vector<Event> gCarried;  // main thread: events held back for the next frame

void Push(Event event) {
  std::lock_guard lock(gQueueMutex);
  gQueue.push_back(std::move(event));
}

std::size_t KeyIndex(KeyCode key) {
  return static_cast<std::size_t>(key);
}
bool ValidKey(KeyCode key) {
  return key != KeyCode::None && KeyIndex(key) < kKeys;
}
bool ValidButton(int button) {
  return button >= 0 && button < Input::kMouseButtons;
}

// Skips lifted entries, so a finger that goes down again in the frame it lifted gets a new entry
// instead of reviving the ended one. The pointer is into gState.entries and holds only until that
// vector changes.
TouchEntry* LiveTouch(std::uint64_t source) {
  for (auto& entry : gState.entries) {
    if (entry.source == source && !entry.lifted) return &entry;
  }
  return nullptr;
}

// Lifted entries keep their id until the next BeginFrame removes them, so an ending touch and a
// new one never share an id in one frame. The loop ends because n entries can block at most n ids.
int LowestFreeFingerId() {
  for (int id = 0;; ++id) {
    bool taken = std::any_of(gState.entries.begin(), gState.entries.end(),
                             [id](const TouchEntry& e) { return e.touch.fingerId == id; });
    if (!taken) return id;
  }
}

// Records an edge only when the held state changes, so a repeated press sets nothing. A press and
// a release within one frame leave held false with both down and up set, so a quick tap of a key
// is still seen.
template <std::size_t N>
void Press(std::bitset<N>& held, std::bitset<N>& down, std::bitset<N>& up, std::size_t i, bool pressed) {
  if (pressed && !held[i]) {
    held[i] = true;
    down[i] = true;
  } else if (!pressed && held[i]) {
    held[i] = false;
    up[i] = true;
  }
}

// Applies one event; false when it must wait for the next frame.
// The first finger stands in for the left mouse button while touches simulate the mouse.
void SimulateMouse(const TouchEntry& entry, Event::Kind kind) {
  // Only finger id 0 counts: when it lifts while finger 1 stays down, the button is released and
  // finger 1 does not take over.
  if (!gState.simulateMouse || entry.touch.fingerId != 0) return;
  gState.mouse = Vector3(entry.touch.position.x, entry.touch.position.y, 0.0f);
  if (kind == Event::Kind::TouchDown) Press(gState.buttonHeld, gState.buttonDown, gState.buttonUp, 0, true);
  if (kind == Event::Kind::TouchUp || kind == Event::Kind::TouchCancel) {
    Press(gState.buttonHeld, gState.buttonDown, gState.buttonUp, 0, false);
  }
}

bool Apply(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Key:
      // Tested before Press sets the held bit, since afterwards a fresh press would look like a
      // repeat and add no character.
      if (e.pressed && !gState.keyHeld[KeyIndex(e.key)]) {
        if (e.key == KeyCode::Backspace) gState.typed += '\b';
        if (e.key == KeyCode::Return) gState.typed += '\n';
      }
      Press(gState.keyHeld, gState.keyDown, gState.keyUp, KeyIndex(e.key), e.pressed);
      return true;
    case Event::Kind::Text:
      gState.typed += e.text;
      return true;
    case Event::Kind::MouseButton:
      Press(gState.buttonHeld, gState.buttonDown, gState.buttonUp, static_cast<std::size_t>(e.button),
            e.pressed);
      return true;
    case Event::Kind::MouseMove:
      gState.mouse = Vector3(e.vector.x, e.vector.y, 0.0f);
      return true;
    case Event::Kind::Scroll:
      gState.wheel += e.vector;
      return true;
    case Event::Kind::TouchDown: {
      if (LiveTouch(e.source) != nullptr) {
        // A second down for a finger that is already down: treat it as a move.
        Event move = e;
        move.kind = Event::Kind::TouchMove;
        return Apply(move);
      }
      TouchEntry entry;
      entry.source = e.source;
      entry.touch.fingerId = LowestFreeFingerId();
      entry.touch.position = e.vector;
      entry.touch.phase = TouchPhase::Began;
      entry.lastFramePosition = e.vector;
      gState.entries.push_back(entry);
      SimulateMouse(entry, e.kind);
      return true;
    }
    case Event::Kind::TouchMove: {
      TouchEntry* live = LiveTouch(e.source);
      if (live == nullptr) return true;  // a move for a finger we never saw go down
      live->touch.position = e.vector;
      // A finger that went down in this frame keeps Began and a zero delta; only its position
      // follows the move.
      if (live->touch.phase != TouchPhase::Began) {
        // Measured from the frame's start, not from the previous move: from x 10, moves to 12 and
        // then 15 give a delta of 5.
        live->touch.deltaPosition = e.vector - live->lastFramePosition;
        if (!Vector2::ExactlyEqual(e.vector, live->lastFramePosition)) live->touch.phase = TouchPhase::Moved;
      }
      SimulateMouse(*live, e.kind);
      return true;
    }
    case Event::Kind::TouchUp:
    case Event::Kind::TouchCancel: {
      TouchEntry* live = LiveTouch(e.source);
      if (live == nullptr) return true;
      // A tap shorter than a frame still shows Began for one frame, then ends.
      if (live->touch.phase == TouchPhase::Began) return false;
      live->touch.phase = e.kind == Event::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      live->lifted = true;
      SimulateMouse(*live, e.kind);
      return true;
    }
  }
  return true;
}

bool IsTouchEvent(const Event& e) {
  return e.kind == Event::Kind::TouchDown || e.kind == Event::Kind::TouchMove ||
         e.kind == Event::Kind::TouchUp || e.kind == Event::Kind::TouchCancel;
}

}  // namespace

bool Input::GetKeyDown(KeyCode key) {
  return ValidKey(key) && gState.keyDown[KeyIndex(key)];
}
bool Input::GetKey(KeyCode key) {
  return ValidKey(key) && gState.keyHeld[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key) {
  return ValidKey(key) && gState.keyUp[KeyIndex(key)];
}
bool Input::anyKeyDown() {
  return gState.keyDown.any() || gState.buttonDown.any();
}

bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && gState.buttonDown[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButton(int button) {
  return ValidButton(button) && gState.buttonHeld[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && gState.buttonUp[static_cast<std::size_t>(button)];
}
Vector3 Input::mousePosition() {
  return gState.mouse;
}
Vector2 Input::mouseScrollDelta() {
  return gState.wheel;
}
const std::string& Input::inputString() {
  return gState.typed;
}
bool Input::simulateMouseWithTouches() {
  return gState.simulateMouse;
}
void Input::SetSimulateMouseWithTouches(bool simulate) {
  gState.simulateMouse = simulate;
}

int Input::touchCount() {
  return static_cast<int>(gState.touches.size());
}
Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) return {};
  return gState.touches[static_cast<std::size_t>(index)];
}
const std::vector<Touch>& Input::touches() {
  return gState.touches;
}

// Works in order: clear the one-frame flags, age the touches, apply the events, publish the touch
// list. Held keys, held buttons and the pointer position carry over from the last frame.
void Input::BeginFrame() {
  gState.keyDown.reset();
  gState.keyUp.reset();
  gState.buttonDown.reset();
  gState.buttonUp.reset();
  gState.wheel = Vector2();
  gState.typed.clear();

  // Dropping the lifted entries here also frees their finger ids for the events applied below.
  std::erase_if(gState.entries, [](const TouchEntry& e) { return e.lifted; });
  for (auto& entry : gState.entries) {
    entry.lastFramePosition = entry.touch.position;
    entry.touch.deltaPosition = Vector2();
    entry.touch.phase = TouchPhase::Stationary;
  }

  std::vector<Event> events;
  // Carried events go before the queue's, which keeps a finger's release ahead of whatever it did
  // later. The swap also empties gCarried, ready to collect again below.
  events.swap(gCarried);
  {
    // Held just for the copy, so feeders do not wait while events are applied; what they push
    // after it is for the next frame.
    std::lock_guard lock(gQueueMutex);
    events.insert(events.end(), gQueue.begin(), gQueue.end());
    gQueue.clear();
  }
  // Once one event of a finger waits for the next frame, the finger's later events wait behind it.
  std::vector<std::uint64_t> waiting;
  for (const Event& e : events) {
    // Example with one finger: down, up and down again arrive together. The first down applies,
    // the up is refused because the phase is Began, and the second down waits behind it. The next
    // frame ends finger 0 and starts the new touch as finger 1, as 0 is still taken.
    bool fingerWaits =
        IsTouchEvent(e) && std::find(waiting.begin(), waiting.end(), e.source) != waiting.end();
    if (fingerWaits || !Apply(e)) {
      gCarried.push_back(e);
      if (!fingerWaits) waiting.push_back(e.source);
    }
  }

  gState.touches.clear();
  for (const auto& entry : gState.entries) gState.touches.push_back(entry.touch);
}

void Input::Reset() {
  {
    std::lock_guard lock(gQueueMutex);
    gQueue.clear();
  }
  gCarried.clear();
  // This also turns simulateMouse back on.
  gState = State();
}

void InputEvents::PressKey(KeyCode key) {
  // Bad codes stop here, which is what lets Apply index the bitsets unchecked.
  if (ValidKey(key)) Push({Event::Kind::Key, key, 0, true, {}, 0, {}});
}
void InputEvents::ReleaseKey(KeyCode key) {
  if (ValidKey(key)) Push({Event::Kind::Key, key, 0, false, {}, 0, {}});
}
void InputEvents::PressMouseButton(int button) {
  if (ValidButton(button)) Push({Event::Kind::MouseButton, KeyCode::None, button, true, {}, 0, {}});
}
void InputEvents::ReleaseMouseButton(int button) {
  if (ValidButton(button)) Push({Event::Kind::MouseButton, KeyCode::None, button, false, {}, 0, {}});
}
void InputEvents::MoveMouse(Vector2 position) {
  Push({Event::Kind::MouseMove, KeyCode::None, 0, false, position, 0, {}});
}
void InputEvents::Scroll(Vector2 delta) {
  Push({Event::Kind::Scroll, KeyCode::None, 0, false, delta, 0, {}});
}
void InputEvents::TypeText(std::string text) {
  if (text.empty()) return;
  Event e{Event::Kind::Text, KeyCode::None, 0, false, {}, 0, {}};
  e.text = std::move(text);
  Push(std::move(e));
}
void InputEvents::TouchDown(std::uint64_t source, Vector2 position) {
  Push({Event::Kind::TouchDown, KeyCode::None, 0, false, position, source, {}});
}
void InputEvents::TouchMove(std::uint64_t source, Vector2 position) {
  Push({Event::Kind::TouchMove, KeyCode::None, 0, false, position, source, {}});
}
void InputEvents::TouchUp(std::uint64_t source) {
  Push({Event::Kind::TouchUp, KeyCode::None, 0, false, {}, source, {}});
}
void InputEvents::TouchCancel(std::uint64_t source) {
  Push({Event::Kind::TouchCancel, KeyCode::None, 0, false, {}, source, {}});
}

}  // namespace platform
