#pragma once
// Application services: the platform kind, quit, frame-rate settings, URL opening, the log-message stream,
// and the screen. The desktop client reports the editor's platform (LinuxEditor) by default, so the client's
// editor paths run on it; start-up or a test may set another kind.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/math/Rect.h"

namespace platform {

// The engine's platform kinds, with its numbers.
enum class RuntimePlatform {
  OSXEditor = 0,
  OSXPlayer = 1,
  WindowsPlayer = 2,
  WindowsEditor = 7,
  IPhonePlayer = 8,
  Android = 11,
  LinuxPlayer = 13,
  LinuxEditor = 16,
  WebGLPlayer = 17,
};

class Application {
 public:
  using UrlOpener = std::function<void(const std::string& url)>;

  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);
  static bool isEditor();
  static bool isMobilePlatform();
  static bool isPlaying();
  static void SetPlaying(bool playing);

  // Delivers OnApplicationQuit to every living component, then sets the flag the application loop reads.
  static void Quit();
  static bool quitRequested();

  static bool runInBackground();
  static void SetRunInBackground(bool run);
  // -1: the platform's default rate.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int vSyncCount();
  static void SetVSyncCount(int count);

  static std::string deviceModel();
  static void SetDeviceModel(std::string model);
  // The address the application was started from: always empty on this client.
  static const std::string& absoluteURL();

  // Opens an http or https address with the desktop's opener (xdg-open, started without a shell). Anything
  // else is refused with an error and answers false.
  static bool OpenURL(std::string_view url);
  // Tests: replaces how an accepted address is opened (null restores the desktop opener).
  static void SetUrlOpener(UrlOpener opener);

  // The engine's log-message stream (every line of platform::Log).
  static int SubscribeLogMessages(LogMessageHandler handler);
  static void UnsubscribeLogMessages(int id);

  static bool CanStreamedLevelBeLoaded(std::string_view sceneName);

  // For backends: delivers OnApplicationPause / OnApplicationFocus to every living component.
  static void NotifyPause(bool paused);
  static void NotifyFocus(bool focused);

  // Back to the start-up settings (for Runtime::Reset).
  static void Reset();
};

enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
};

// The screen in pixels, as the backend reports it. The client may ask for a resolution or full screen; the
// backend reads the request (requestedFullScreen, requestedResolution) and applies what it can.
class Screen {
 public:
  static int width();
  static int height();
  // 96 when the backend knows no better (the desktop's nominal dpi; 0 would break size formulas).
  static float dpi();
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation orientation);
  static bool fullScreen();
  static void SetFullScreen(bool fullScreen);
  // The display's current mode.
  static Resolution currentResolution();
  static void SetResolution(int width, int height, bool fullScreen);
  // The area not covered by notches or rounded corners: the whole screen on the desktop.
  static Rect safeArea();
  // Overrides the safe area (tests of notched screens); nullopt returns to the whole screen.
  static void SetSafeArea(std::optional<Rect> area);

  // For backends.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  static void SetCurrentResolution(Resolution resolution);
  static Resolution requestedResolution();
  static void Reset();
};

}  // namespace platform
