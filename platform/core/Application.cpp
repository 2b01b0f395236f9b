/*
 * Keeps the process-wide application and screen settings in two function-local statics, one behind
 * Application's static methods and one behind Screen's. Most calls just read or write a field
 * there; quit, pause and focus are passed on to Lifecycle, log subscriptions to Log and scene
 * checks to SceneManager. OpenURL checks an address first and then hands it to the installed
 * opener or, when none is set, to xdg-open. Application::Reset restores both sets of settings.
 */
#include "platform/core/Application.h"

#include <optional>

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <thread>

#include "platform/core/Lifecycle.h"
#include "platform/core/SceneManager.h"

extern char** environ;

namespace platform {
namespace {

struct AppState {
  RuntimePlatform platform = RuntimePlatform::LinuxEditor;
  bool playing = true;
  // Atomic, so this flag alone may be read and written from different threads. It also makes the
  // struct non-assignable, which is why Application::Reset restores the fields one by one.
  std::atomic<bool> quitRequested{false};
  bool runInBackground = false;
  int targetFrameRate = -1;
  int vSyncCount = 1;
  std::string deviceModel;
  Application::UrlOpener opener;
};

// Built on first use, so it is ready even when called from another file's static initialiser.
AppState& A() {
  static AppState state;
  return state;
}

const std::string kEmpty;

// Joins the system name and machine type, for example "Linux x86_64", and falls back to "PC" when
// uname fails.
std::string DefaultDeviceModel() {
  utsname names{};
  if (uname(&names) != 0) return "PC";
  return std::string(names.sysname) + " " + names.machine;
}

// Starts xdg-open with the address as its only argument: no shell ever sees it.
void SpawnDesktopOpener(const std::string& url) {
  // posix_spawnp takes an array of non-const char pointers, so both strings are copied into
  // writable locals; the null entry ends the list.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // Returns the error number itself instead of setting errno, so rc is what strerror needs.
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Error(std::string("OpenURL: could not start xdg-open: ") + std::strerror(rc));
    return;
  }
  // Reap the opener when it ends, without holding up the frame loop.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

bool IsWebAddress(std::string_view url) {
  auto startsWith = [url](std::string_view prefix) {
    // Using <= also refuses an address that is nothing but the prefix, and keeps the index below
    // within bounds.
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative
  // and count as a control character.
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

struct ScreenState {
  int width = 1280;
  int height = 720;
  float dpi = 96.0f;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool fullScreen = false;
  Resolution current{1920, 1080, 60};
  Resolution requested{1280, 720, 60};
  std::optional<Rect> safeArea;  // set by tests that model a notched phone
};

ScreenState& Sc() {
  static ScreenState state;
  return state;
}

}  // namespace

RuntimePlatform Application::platform() {
  return A().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
  A().platform = platform;
}
bool Application::isEditor() {
  auto p = A().platform;
  return p == RuntimePlatform::LinuxEditor || p == RuntimePlatform::WindowsEditor ||
         p == RuntimePlatform::OSXEditor;
}
bool Application::isMobilePlatform() {
  return A().platform == RuntimePlatform::Android || A().platform == RuntimePlatform::IPhonePlayer;
}
bool Application::isPlaying() {
  return A().playing;
}
void Application::SetPlaying(bool playing) {
  A().playing = playing;
}

// The hooks run before the flag is set, so during the first quit they still read quitRequested()
// as false.
void Application::Quit() {
  detail::Lifecycle::BroadcastQuit();
  A().quitRequested = true;
}
bool Application::quitRequested() {
  return A().quitRequested;
}

bool Application::runInBackground() {
  return A().runInBackground;
}
void Application::SetRunInBackground(bool run) {
  A().runInBackground = run;
}
int Application::targetFrameRate() {
  return A().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
  A().targetFrameRate = fps;
}
int Application::vSyncCount() {
  return A().vSyncCount;
}
void Application::SetVSyncCount(int count) {
  // A negative count is stored as 0.
  A().vSyncCount = count < 0 ? 0 : count;
}

// Detected on the first request and then kept. Setting an empty model brings detection back on the
// next call.
std::string Application::deviceModel() {
  if (A().deviceModel.empty()) A().deviceModel = DefaultDeviceModel();
  return A().deviceModel;
}
void Application::SetDeviceModel(std::string model) {
  A().deviceModel = std::move(model);
}
const std::string& Application::absoluteURL() {
  return kEmpty;
}

// True means the address was accepted and handed on, not that a browser opened: a failed start of
// xdg-open is only logged.
bool Application::OpenURL(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Error("OpenURL refused '" + std::string(url) + "': only http and https addresses are opened");
    return false;
  }
  std::string address(url);
  if (A().opener)
    A().opener(address);
  else
    SpawnDesktopOpener(address);
  return true;
}

void Application::SetUrlOpener(UrlOpener opener) {
  A().opener = std::move(opener);
}

int Application::SubscribeLogMessages(LogMessageHandler handler) {
  return Log::Subscribe(std::move(handler));
}
void Application::UnsubscribeLogMessages(int id) {
  Log::Unsubscribe(id);
}

bool Application::CanStreamedLevelBeLoaded(std::string_view sceneName) {
  return SceneManager::CanStreamedLevelBeLoaded(sceneName);
}

void Application::NotifyPause(bool paused) {
  detail::Lifecycle::BroadcastPause(paused);
}
void Application::NotifyFocus(bool focused) {
  detail::Lifecycle::BroadcastFocus(focused);
}

// A field added to AppState must be restored here too. Log subscriptions are left alone.
void Application::Reset() {
  AppState& a = A();
  a.platform = RuntimePlatform::LinuxEditor;
  a.playing = true;
  a.quitRequested = false;
  a.runInBackground = false;
  a.targetFrameRate = -1;
  a.vSyncCount = 1;
  a.deviceModel.clear();
  a.opener = nullptr;
  Screen::Reset();
}

int Screen::width() {
  return Sc().width;
}
int Screen::height() {
  return Sc().height;
}
float Screen::dpi() {
  return Sc().dpi;
}
ScreenOrientation Screen::orientation() {
  return Sc().orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
  Sc().orientation = orientation;
}
bool Screen::fullScreen() {
  return Sc().fullScreen;
}
void Screen::SetFullScreen(bool fullScreen) {
  Sc().fullScreen = fullScreen;
}
Resolution Screen::currentResolution() {
  return Sc().current;
}
// Records a request only: width() and height() change through SetSize. The refresh rate of the
// previous request is kept.
void Screen::SetResolution(int width, int height, bool fullScreen) {
  Sc().requested = {width, height, Sc().requested.refreshRate};
  Sc().fullScreen = fullScreen;
}
Rect Screen::safeArea() {
  if (Sc().safeArea) return *Sc().safeArea;
  // Computed on each call, so it follows SetSize: after 800 by 600 it is {0, 0, 800, 600}.
  return {0.0f, 0.0f, static_cast<float>(Sc().width), static_cast<float>(Sc().height)};
}
void Screen::SetSafeArea(std::optional<Rect> area) {
  Sc().safeArea = area;
}
void Screen::SetSize(int width, int height) {
  Sc().width = width;
  Sc().height = height;
}
void Screen::SetDpi(float dpi) {
  // Zero, negative and NaN values all fail the comparison and become 96.
  Sc().dpi = dpi > 0.0f ? dpi : 96.0f;
}
void Screen::SetCurrentResolution(Resolution resolution) {
  Sc().current = resolution;
}
Resolution Screen::requestedResolution() {
  return Sc().requested;
}
void Screen::Reset() {
  Sc() = ScreenState{};
}

}  // namespace platform
