/*
 * Plays a text script of user actions against the running game, step by step over its frames.
 * Parse turns each line into an action with its arguments and stops at the first bad one; Advance,
 * meant to be called once per frame, hands the current line to Step until Step reports it
 * finished. Step keeps its place between calls in phase_ and presses_, and acts by queueing
 * InputEvents, calling the screenshot and text hooks, or failing the script. Object names are
 * looked up when a line runs, not when it is parsed.
 */
#include "platform/input/InputScript.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/Log.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

namespace {

// The finger a tap line uses; any stable id does.
constexpr std::uint64_t kScriptFinger = 0x5c12;
// A key line presses at most this often (enough to empty any one-line field).
constexpr int kMaxKeyPresses = 1000;

// Matched exactly, case included. Some entries are short forms, such as Enter, Esc and Up, for
// keys listed under their full names too. The size 63 is part of the type and has to grow with a
// new name.
constexpr std::array<std::pair<std::string_view, KeyCode>, 63> kKeyNames{{
    {"Backspace", KeyCode::Backspace},     {"Tab", KeyCode::Tab},
    {"Return", KeyCode::Return},           {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},             {"Delete", KeyCode::Delete},
    {"UpArrow", KeyCode::UpArrow},         {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow},   {"LeftArrow", KeyCode::LeftArrow},
    {"Alpha0", KeyCode::Alpha0},           {"Alpha1", KeyCode::Alpha1},
    {"Alpha2", KeyCode::Alpha2},           {"Alpha3", KeyCode::Alpha3},
    {"Alpha4", KeyCode::Alpha4},           {"Alpha5", KeyCode::Alpha5},
    {"Alpha6", KeyCode::Alpha6},           {"Alpha7", KeyCode::Alpha7},
    {"Alpha8", KeyCode::Alpha8},           {"Alpha9", KeyCode::Alpha9},
    {"A", KeyCode::A},                     {"B", KeyCode::B},
    {"C", KeyCode::C},                     {"D", KeyCode::D},
    {"E", KeyCode::E},                     {"F", KeyCode::F},
    {"G", KeyCode::G},                     {"H", KeyCode::H},
    {"I", KeyCode::I},                     {"J", KeyCode::J},
    {"K", KeyCode::K},                     {"L", KeyCode::L},
    {"M", KeyCode::M},                     {"N", KeyCode::N},
    {"O", KeyCode::O},                     {"P", KeyCode::P},
    {"Q", KeyCode::Q},                     {"R", KeyCode::R},
    {"S", KeyCode::S},                     {"T", KeyCode::T},
    {"U", KeyCode::U},                     {"V", KeyCode::V},
    {"W", KeyCode::W},                     {"X", KeyCode::X},
    {"Y", KeyCode::Y},                     {"Z", KeyCode::Z},
    {"LeftShift", KeyCode::LeftShift},     {"RightShift", KeyCode::RightShift},
    {"LeftControl", KeyCode::LeftControl}, {"RightControl", KeyCode::RightControl},
    {"LeftAlt", KeyCode::LeftAlt},         {"RightAlt", KeyCode::RightAlt},
    {"AltGr", KeyCode::AltGr},             {"Enter", KeyCode::Return},
    {"Esc", KeyCode::Escape},              {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},          {"Right", KeyCode::RightArrow},
    {"Left", KeyCode::LeftArrow},          {"Home", KeyCode::Home},
    {"End", KeyCode::End},
}};

// Returns a view into the caller's text, so that text must outlive it. Dropping '\r' makes files
// with Windows line ends parse like others.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Succeeds only if the whole text is a number: "12px" fails, although 12 has by then been written
// to out. Blanks around the number are the caller's to trim.
bool ParseNumber(std::string_view text, double& out) {
  auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// "X Y" as a point, when both are numbers.
std::optional<Vector2> ParsePoint(std::string_view text) {
  // Splits at the first space, so "1 2 3" leaves "2 3" as the second number and gives no point.
  auto space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  double x = 0.0;
  double y = 0.0;
  if (!ParseNumber(Trim(text.substr(0, space)), x) || !ParseNumber(Trim(text.substr(space + 1)), y))
    return std::nullopt;
  return Vector2{static_cast<float>(x), static_cast<float>(y)};
}

// Searches below object, not object itself, depth first: a child is tested before its own
// children, and those before the next sibling. An inactive or dying child hides its whole subtree,
// which is why activeSelf is enough here. The found reference is both the result and the stop
// signal for the outer levels.
void Walk(const GameObject& object, std::string_view name, GameObject*& found) {
  for (const auto& child : object.transform()->childObjects()) {
    if (found != nullptr) return;
    if (!child->activeSelf() || detail::Lifecycle::IsDestroying(child.get())) continue;
    if (child->name() == name) {
      found = child.get();
      return;
    }
    Walk(*child, name, found);
  }
}

}  // namespace

// Blank lines and # lines are skipped but still counted, so the numbers in messages match the
// file. The first bad line sets error and returns nothing, not a partial script; a text without
// actions gives an empty script.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  InputScript script;
  int number = 0;
  while (!text.empty() || number == 0) {
    auto end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') {
      if (text.empty()) break;
      continue;
    }
    auto space = line.find(' ');
    std::string_view word = line.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space + 1));
    Line parsed;
    parsed.number = number;
    parsed.text = std::string(line);
    // Returns nullopt so that a branch can report the error and leave Parse in one statement.
    auto bad = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why + ": " + std::string(line);
      return std::nullopt;
    };
    if (word == "click" || word == "tap") {
      parsed.action = word == "click" ? Action::Click : Action::Tap;
      if (rest.empty()) return bad("needs a point or an object name");
      parsed.point = ParsePoint(rest);
      if (!parsed.point) {
        // A first word that is a number means a point was meant: "click 100 abc" is an error,
        // while "click Start Game" and "click 42" are names. The seconds field is only scratch
        // space here, as Click and Tap do not read it.
        if (rest.find(' ') != std::string_view::npos && ParseNumber(rest.substr(0, rest.find(' ')), parsed.seconds))
          return bad("needs two numbers");
        parsed.argument = std::string(rest);
      }
    } else if (word == "type") {
      parsed.action = Action::Type;
      // The text as written after one space: leading blanks belong to it.
      parsed.argument = space == std::string_view::npos ? std::string() : std::string(line.substr(space + 1));
      if (parsed.argument.empty()) return bad("needs a text");
    } else if (word == "key") {
      parsed.action = Action::Key;
      auto blank = rest.find(' ');
      std::string_view keyName = rest.substr(0, blank);
      for (const auto& [name, key] : kKeyNames) {
        if (name == keyName) parsed.key = key;
      }
      if (parsed.key == KeyCode::None) return bad("unknown key");
      parsed.argument = std::string(keyName);
      parsed.times = 1;
      if (blank != std::string_view::npos) {
        std::string_view count = Trim(rest.substr(blank + 1));
        // Reading into an int stops at a dot or a letter, so "2.5" and "3x" fail the end-of-text
        // test that follows.
        auto result = std::from_chars(count.data(), count.data() + count.size(), parsed.times);
        if (result.ec != std::errc() || result.ptr != count.data() + count.size() || parsed.times < 1 ||
            parsed.times > kMaxKeyPresses)
          return bad("needs a count from 1 to " + std::to_string(kMaxKeyPresses));
      }
    } else if (word == "scroll") {
      parsed.action = Action::Scroll;
      // The amount follows the last blank: "100 200 -3" splits into the point "100 200" and the
      // amount -3.
      auto last = rest.rfind(' ');
      if (last == std::string_view::npos) return bad("needs a point and an amount");
      parsed.point = ParsePoint(Trim(rest.substr(0, last)));
      if (!parsed.point || !ParseNumber(Trim(rest.substr(last + 1)), parsed.amount)) return bad("needs three numbers");
    } else if (word == "drag") {
      parsed.action = Action::Drag;
      double numbers[5] = {};
      std::string_view remaining = rest;
      // Each pass takes one word. With fewer than five, the remaining text runs empty and
      // ParseNumber rejects it; the check after the loop catches a sixth. The loop's number hides
      // the line counter only in here, and bad still reports the line.
      for (double& number : numbers) {
        auto blank = remaining.find(' ');
        if (!ParseNumber(Trim(remaining.substr(0, blank)), number)) return bad("needs five numbers");
        remaining = blank == std::string_view::npos ? std::string_view() : Trim(remaining.substr(blank + 1));
      }
      if (!remaining.empty()) return bad("needs five numbers");
      // The frame count must be whole: 2.5 differs from its int value 2. The range tests come
      // first so that a huge value does not reach the cast.
      if (numbers[4] < 1 || numbers[4] > 600 || numbers[4] != static_cast<int>(numbers[4]))
        return bad("needs 1 to 600 frames");
      parsed.point = Vector2{static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
      parsed.point2 = Vector2{static_cast<float>(numbers[2]), static_cast<float>(numbers[3])};
      parsed.times = static_cast<int>(numbers[4]);
    } else if (word == "wait") {
      parsed.action = Action::Wait;
      if (!ParseNumber(rest, parsed.seconds) || parsed.seconds < 0.0) return bad("needs seconds");
    } else if (word == "wait-for") {
      parsed.action = Action::WaitFor;
      if (rest.empty()) return bad("needs an object name");
      parsed.argument = std::string(rest);
    } else if (word == "screenshot") {
      parsed.action = Action::Screenshot;
      if (rest.empty()) return bad("needs a file name");
      parsed.argument = std::string(rest);
    } else if (word == "list-clickable") {
      parsed.action = Action::ListClickable;
      if (!rest.empty()) return bad("takes nothing");
    } else if (word == "quit") {
      parsed.action = Action::Quit;
      if (!rest.empty()) return bad("takes nothing");
    } else {
      return bad("unknown action");
    }
    script.lines_.push_back(std::move(parsed));
    if (text.empty()) break;
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
  // Binary mode keeps the bytes as they are in the file; Trim deals with any '\r' at a line's end.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text, error);
}

// A finished wait lets the next line start in the same call; other lines end the call, so Done is
// reported one call after the last of them. A failing Step sets state_ itself and returns false,
// which leaves next_ on the failed line. Once Done or Failed, further calls only return the state.
InputScript::State InputScript::Advance() {
  while (state_ == State::Running) {
    if (next_ >= lines_.size()) {
      state_ = State::Done;
      break;
    }
    Line& line = lines_[next_];
    if (!Step(line)) break;  // the line goes on next frame
    ++next_;
    phase_ = Phase::Start;
    // A line that queued events for this frame ends the frame's work; waits that are over do not.
    if (line.action != Action::Wait && line.action != Action::WaitFor) break;
  }
  return state_;
}

// True means the line is finished, false that it needs another call or has failed. Advance sets
// phase_ back to Start after a finished line, so a case can tell its first call from later ones.
bool InputScript::Step(Line& line) {
  switch (line.action) {
    case Action::Click:
    case Action::Tap: {
      const bool click = line.action == Action::Click;
      // Tested before the lookup, so the release needs no target: the press may have made the
      // object vanish. Releasing in a later call than the press puts the two in different frames.
      if (phase_ == Phase::Release) {
        if (click)
          InputEvents::ReleaseMouseButton(0);
        else
          InputEvents::TouchUp(kScriptFinger);
        return true;
      }
      std::optional<Vector2> at = line.point;
      if (!at) {
        GameObject* object = FindActive(line.argument);
        if (object == nullptr) {
          Fail(line, "no active object named \"" + line.argument + "\"");
          return false;
        }
        at = ScreenCentre(*object);
        if (!at) {
          Fail(line, "\"" + line.argument + "\" is not on the screen");
          return false;
        }
      }
      if (click) {
        // Queued before the press, so the pointer is already at the target when the button goes
        // down.
        InputEvents::MoveMouse(*at);
        InputEvents::PressMouseButton(0);
      } else {
        InputEvents::TouchDown(kScriptFinger, *at);
      }
      phase_ = Phase::Release;
      return false;
    }
    case Action::Key:
      // Each press and each release takes a call of its own, so a count of 2 takes four: press,
      // release with presses_ at 1, press, release with presses_ at 2. Clearing presses_ at the
      // end matters because the next key line counts on from it.
      if (phase_ == Phase::Release) {
        InputEvents::ReleaseKey(line.key);
        phase_ = Phase::Start;
        if (++presses_ < line.times) return false;
        presses_ = 0;
        return true;
      }
      InputEvents::PressKey(line.key);
      phase_ = Phase::Release;
      return false;
    case Action::Scroll:
      // The second call queues nothing; it only holds the script back one frame before the next
      // line.
      if (phase_ == Phase::Release) return true;
      InputEvents::MoveMouse(*line.point);
      InputEvents::Scroll(Vector2{0.0f, static_cast<float>(line.amount)});
      phase_ = Phase::Release;
      return false;
    case Action::Drag:
      // Goes from Start (finger down) through Waiting (one move per call) to Release (finger up).
      // With 4 frames the moves reach 0.25, 0.5, 0.75 and 1 of the way, and the line takes six
      // calls in all.
      if (phase_ == Phase::Start) {
        InputEvents::TouchDown(kScriptFinger, *line.point);
        presses_ = 0;
        phase_ = Phase::Waiting;
        return false;
      }
      if (phase_ == Phase::Waiting) {
        ++presses_;
        const float t = static_cast<float>(presses_) / static_cast<float>(line.times);
        InputEvents::TouchMove(kScriptFinger, *line.point + (*line.point2 - *line.point) * t);
        if (presses_ >= line.times) phase_ = Phase::Release;
        return false;
      }
      InputEvents::TouchUp(kScriptFinger);
      presses_ = 0;
      return true;
    case Action::Type:
      // The hook, when set, takes the text in place of the input queue, not in addition to it.
      if (typeText)
        typeText(line.argument);
      else
        InputEvents::TypeText(line.argument);
      return true;
    case Action::Wait:
      // The end time is fixed on the first call, so later calls only compare. A wait of 0 is over
      // in that same call.
      if (phase_ == Phase::Start) {
        waitUntil_ = Time::timeAsDouble() + line.seconds;
        phase_ = Phase::Waiting;
      }
      return Time::timeAsDouble() >= waitUntil_;
    case Action::WaitFor:
      if (phase_ == Phase::Start) {
        // Measured on the steady clock, not on Time as Wait is, so the limit runs out even while
        // Time stands still.
        deadline_ = std::chrono::steady_clock::now() + waitForLimit;
        phase_ = Phase::Waiting;
      }
      // Looked for before the deadline is tested, so an object that appears at the last moment
      // still counts.
      if (FindActive(line.argument) != nullptr) return true;
      if (std::chrono::steady_clock::now() >= deadline_) {
        Fail(line, "no active object named \"" + line.argument + "\" appeared within " +
                       std::to_string(waitForLimit.count()) + " ms");
      }
      return false;
    case Action::Screenshot:
      // The hook is optional; without it the script fails here instead of passing over the line.
      if (!screenshot) {
        Fail(line, "screenshots are not available");
        return false;
      }
      screenshot(line.argument);
      return true;
    case Action::ListClickable:
      Log::Info("InputScript: line " + std::to_string(line.number) + ": clickable now:\n" + DescribeClickables());
      return true;
    case Action::Quit:
      Application::Quit();
      return true;
  }
  return true;
}

// Only records the failure and does not leave Step: its callers must return false afterwards, or
// Advance would move past the line.
void InputScript::Fail(const Line& line, const std::string& why) {
  state_ = State::Failed;
  failure_ = "line " + std::to_string(line.number) + ": " + why + ": " + line.text;
}

// Takes the roots in order and tests each before what lies below it, so among objects of one name
// the earliest wins. The pointer does not keep the object alive: use it at once and do not store
// it across frames.
GameObject* InputScript::FindActive(std::string_view name) {
  GameObject* found = nullptr;
  // Copied: the roots may change while a caller acts on the answer.
  const std::vector<std::shared_ptr<GameObject>> roots = detail::Lifecycle::Roots();
  for (const auto& rootObject : roots) {
    GameObject* root = rootObject.get();
    if (root == nullptr || !root->activeSelf() || detail::Lifecycle::IsDestroying(root)) continue;
    if (root->name() == name) return root;
    Walk(*root, name, found);
    if (found != nullptr) return found;
  }
  return nullptr;
}

namespace {

// One enabled Selectable that is not interactable rules the object out, even when another
// component on it handles clicks. Disabled components count neither way.
bool TakesClicks(const GameObject& object) {
  bool handler = false;
  for (const auto& component : object.components()) {
    if (!component || !component->enabled()) continue;
    if (auto* selectable = dynamic_cast<const Selectable*>(component.get()); selectable && !selectable->IsInteractable())
      return false;
    handler = handler || dynamic_cast<const IPointerClickHandler*>(component.get()) != nullptr ||
              dynamic_cast<const IPointerDownHandler*>(component.get()) != nullptr;
  }
  return handler;
}

// Visits parents before children, as FindActive does, and skips inactive or dying subtrees. An
// object without a screen centre is left out, but its children are still visited.
void Gather(const GameObject& object, std::vector<InputScript::Clickable>& out) {
  if (!object.activeSelf() || detail::Lifecycle::IsDestroying(&object)) return;
  if (TakesClicks(object)) {
    if (auto centre = InputScript::ScreenCentre(object)) {
      bool first = true;
      // Compares with the entries gathered so far, so of two buttons named OK the first gets true
      // and the second false.
      for (const auto& earlier : out) first = first && earlier.name != object.name();
      out.push_back({object.name(), *centre, first});
    }
  }
  for (const auto& child : object.transform()->childObjects()) Gather(*child, out);
}

}  // namespace

std::vector<InputScript::Clickable> InputScript::Clickables() {
  std::vector<Clickable> found;
  // Holding shared pointers keeps the roots alive while their trees are walked.
  const std::vector<std::shared_ptr<GameObject>> roots = detail::Lifecycle::Roots();
  for (const auto& root : roots) {
    if (root) Gather(*root, found);
  }
  return found;
}

std::string InputScript::DescribeClickables() {
  std::string text;
  for (const auto& clickable : Clickables()) {
    char at[64];
    // Rounded to whole pixels and written as "X Y", so the pair can be copied into a click or tap
    // line.
    std::snprintf(at, sizeof at, " at %.0f %.0f", clickable.centre.x, clickable.centre.y);
    text += "  " + clickable.name + at;
    if (!clickable.firstOfName) text += " (an earlier object has this name: click it by its point)";
    text += '\n';
  }
  if (text.empty()) text = "  nothing\n";
  return text;
}

std::optional<Vector2> InputScript::ScreenCentre(const GameObject& object) {
  if (auto* rect = object.GetComponent<RectTransform>()) {
    // The ray cast's own mapping, so the point lands where the element is hit.
    Canvas* canvas = object.GetComponentInParent<Canvas>();
    UiProjection projection;
    // An element with no canvas above it, or one the projection cannot be set up for, has no point
    // to aim at.
    if (canvas == nullptr || !UiProjection::For(*rect, *canvas, projection)) return std::nullopt;
    std::array<Vector3, 4> corners;
    rect->GetLocalCorners(corners);
    Vector2 sum{0.0f, 0.0f};
    for (const auto& corner : corners) {
      Vector2 screen;
      if (!projection.Project(corner, screen)) return std::nullopt;
      sum.x += screen.x;
      sum.y += screen.y;
    }
    // The mean of the four corners: (0, 0), (100, 0), (100, 50) and (0, 50) give (50, 25).
    return Vector2{sum.x / 4.0f, sum.y / 4.0f};
  }
  // An object without a RectTransform is aimed at by its position, seen through the main camera.
  Camera* camera = Camera::main();
  if (camera == nullptr) return std::nullopt;
  Vector3 s = camera->WorldToScreenPoint(object.transform()->position());
  // A negative depth lies behind the camera, where the projected x and y could still look like a
  // usable point.
  if (s.z < 0.0f) return std::nullopt;
  return Vector2{s.x, s.y};
}

}  // namespace platform
