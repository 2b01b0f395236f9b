/*
 * Wraps the engine's screen, input, time and transform services, and adds helpers for web
 * arguments, paths and file copies. Web arguments flow from the application's address through the
 * parser into a map that is built on first use and then shared by later lookups. File copy errors
 * are logged, not thrown.
 */
#include <filesystem>
#include <mutex>

#include "foundation/utils/Utils.h"
#include "platform/Log.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Engine {

// Compares with a tolerance, so a time scale very close to zero also counts as paused.
bool Utils::IsPaused() { return std::fabs(platform::Time::timeScale()) < Epsilon; }

void Utils::SetTimeScale(float scale) { platform::Time::SetTimeScale(std::clamp(scale, 0.0f, 100.0f)); }

bool Utils::IsFullscreen() { return platform::Screen::fullScreen(); }

void Utils::SetFullscreen(bool on) {
  // Does nothing, and logs nothing, when the requested mode is already active.
  if (platform::Screen::fullScreen() == on) return;
  platform::Log::Info(std::string("Set full screen to: ") + (on ? "True" : "False"));
  if (on) {
    // Entering full screen takes over the display's current resolution; leaving it only switches
    // the mode.
    const platform::Resolution display = platform::Screen::currentResolution();
    platform::Screen::SetResolution(display.width, display.height, true);
  } else {
    platform::Screen::SetFullScreen(false);
  }
}

void Utils::ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

bool Utils::GetKeyDown(platform::KeyCode key, bool control, bool alt, bool shift) {
  using platform::Input;
  using platform::KeyCode;
  const bool controlHeld = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
  const bool altHeld =
      Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt) || Input::GetKey(KeyCode::AltGr);
  const bool shiftHeld = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  // Modifiers must match exactly: passing false means the key must not be held, so a plain Escape
  // is not reported while Shift is down. Either side's key counts, and AltGr counts as Alt.
  return controlHeld == control && altHeld == alt && shiftHeld == shift && Input::GetKeyDown(key);
}

bool Utils::BackButtonWasPressed() { return GetKeyDown(platform::KeyCode::Escape, false, false, false); }

platform::Vector2 Utils::PixelToScreen(platform::Vector2 pixel) {
  return {pixel.x / static_cast<float>(platform::Screen::width()),
          pixel.y / static_cast<float>(platform::Screen::height())};
}

std::string Utils::GetDeviceType() { return platform::Application::deviceModel(); }

std::string Utils::GetDeviceName() { return platform::Application::deviceModel(); }

void Utils::OpenURL(std::string_view url) {
  platform::Log::Info("Application Opening URL: " + std::string(url));
  platform::Application::OpenURL(url);
}

std::string Utils::GetWebArgumentsAsString() { return platform::Application::absoluteURL(); }

// Splits at '?' and '&' and skips the first piece, which is the address itself. "page?a=1&b&a=2"
// gives a = "1" and b = "", because emplace keeps the first of duplicate keys. Percent escapes are
// left as they are.
std::map<std::string, std::string> Utils::ParseWebArguments(std::string_view address) {
  std::map<std::string, std::string> arguments;
  bool first = true;
  size_t start = 0;
  // Equality is allowed so that an empty address still makes one pass; start then moves beyond the
  // size and ends the loop.
  while (start <= address.size()) {
    const size_t end = std::min(address.find_first_of("?&", start), address.size());
    const std::string_view piece = address.substr(start, end - start);
    if (!first && !piece.empty()) {
      const size_t equals = piece.find('=');
      if (equals == std::string_view::npos) {
        arguments.emplace(std::string(piece), std::string());
      } else {
        // Only the first '=' separates, so "a=b=c" gives the value "b=c".
        arguments.emplace(std::string(piece.substr(0, equals)), std::string(piece.substr(equals + 1)));
      }
    }
    first = false;
    start = end + 1;
  }
  return arguments;
}

const std::map<std::string, std::string>& Utils::GetWebArguments() {
  static std::once_flag built;
  static std::map<std::string, std::string> webArguments;
  // call_once makes the first use safe across threads. The address is read just once, so later
  // changes to it are not seen.
  std::call_once(built, [] { webArguments = ParseWebArguments(GetWebArgumentsAsString()); });
  return webArguments;
}

std::optional<std::string> Utils::GetWebArgument(std::string_view key) {
  const auto& arguments = GetWebArguments();
  const auto it = arguments.find(std::string(key));
  // An absent key gives nullopt, while a key without a value gives an empty string.
  if (it == arguments.end()) return std::nullopt;
  return it->second;
}

void Utils::SetPosition(platform::GameObject& object, platform::Vector2 position) {
  SetPosition(*object.transform(), position);
}

void Utils::SetPosition(platform::Transform& transform, platform::Vector2 position) {
  // Keeps the current local z, so a 2D move does not change the depth.
  transform.SetLocalPosition({position.x, position.y, transform.localPosition().z});
}

void Utils::SetPosition(platform::Transform& transform, platform::Vector3 position) {
  transform.SetLocalPosition(position);
}

std::string Utils::JoinPath(std::initializer_list<std::string_view> pieces) {
  std::string path;
  bool first = true;
  for (std::string_view piece : pieces) {
    // A separator goes between pieces unconditionally, so an empty piece or one already ending in
    // a separator leaves two in a row.
    if (!first) path += static_cast<char>(std::filesystem::path::preferred_separator);
    path += piece;
    first = false;
  }
  return path;
}

void Utils::Copy(const std::string& source, const std::string& target, bool overwrite) {
  std::error_code error;
  const auto options =
      overwrite ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none;
  // The error_code overload reports failure without throwing. With overwrite off, an existing
  // target is such a failure and stays untouched.
  std::filesystem::copy_file(source, target, options, error);
  if (error) {
    platform::Log::Error(source + " -> " + target);
    platform::Log::Error(error.message());
  }
}

// The action is taken by value so that the coroutine owns it across the suspension; a reference
// could outlive its object. An empty action is skipped.
platform::Routine Utils::InvokeNextFrame(std::function<void()> action) {
  co_await platform::NextFrame{};
  if (action) action();
}

}  // namespace Engine
