// The client executable: reads the options, sets up the platform services, opens the first scene and runs
// the frame loop until the window closes, the application quits, or the asked number of frames has run.
// Exit codes: 0 done, 1 a start-up, screenshot or input-script failure, 2 bad options.

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "content/Startup.h"
#include "data/assets/SO_Debug.h"
#include "data/config/ProjectConfig.h"
#include "server/net/TransportSettings.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioBackend.h"
#include "platform/backend/Backend.h"
#include "platform/core/Application.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputScript.h"
#include "platform/resources/Resources.h"
#include "platform/services/PhoneServices.h"
#include "platform/storage/FileSettingsStore.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

constexpr int kDefaultFrameRate = 60;           // the desktop client runs the editor's rate
constexpr double kMaxDeltaSeconds = 1.0 / 3.0;  // a stall (debugger, drag) must not leap game time ahead

constexpr std::string_view kUsage =
    "Usage: skarde_client [options]\n"
    "  --help              show this text\n"
    "  --headless          run without a window (only the frames saved as pictures are drawn)\n"
    "  --frames N          stop after N frames\n"
    "  --screenshot FILE   save the last frame as PNG (offscreen when headless)\n"
    "  --size WxH          window / screen size in pixels (default 1280x720)\n"
    "  --safe-area L,T,R,B the screen's insets in pixels that a notch or rounded corners cover, from the left,\n"
    "                      top, right and bottom edges (default 0,0,0,0: the whole screen)\n"
    "  --settings PATH     settings file (default $XDG_CONFIG_HOME/skarde-client/settings.json)\n"
    "  --assets PATH       assets folder (default $CLIENT_ASSETS, <exe>/../assets or ./assets)\n"
    "  --server URL        game server base address (overrides the configuration's lobbyServerAddress)\n"
    "  --websocket URL     game server web socket address (overrides lobbyServerAddressWebSocket)\n"
    "  --transport K=V     one transport setting (signature texts, body key and vector, time-outs)\n"
    "  --config KEY=VALUE  one value of the project configuration by its JSON key (serverSelector=URL, ...)\n"
    "  --debug NAME[=V]    one developer switch of the debug table (true unless V is false), e.g.\n"
    "                      developerTools (admin panel, frame time, building labels), overlayEnvironment\n"
    "  --realtime          pace a headless run in wall time at the target frame rate, as a window does\n"
    "  --input-script FILE run the file's input lines in order (click, tap, type, key, wait, wait-for,\n"
    "                      screenshot, list-clickable, quit; docs/INPUT-SCRIPTS.md); without --frames the run\n"
    "                      ends after the last line; a failing line saves the frame where it stopped as the\n"
    "                      --screenshot FILE\n"
    "Relative paths are taken from the current folder.\n";

struct Options {
  bool help = false;
  bool headless = false;
  std::optional<long> frames;
  std::string screenshot;
  std::string settings;
  std::string assets;
  std::optional<std::string> server;
  std::optional<std::string> webSocket;
  bool realtime = false;
  std::optional<platform::InputScript> script;
  std::string scriptFile;
  int width = 1280;
  int height = 720;
  // Left, top, right, bottom.
  std::optional<std::array<long, 4>> safeInsets;
};

bool ParseInt(std::string_view text, long& out) {
  auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseSize(std::string_view text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  long w = 0;
  long h = 0;
  if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Four whole numbers of at least 0, separated by commas.
bool ParseInsets(std::string_view text, std::array<long, 4>& insets) {
  for (std::size_t i = 0; i < insets.size(); ++i) {
    const auto comma = text.find(',');
    if ((comma == std::string_view::npos) != (i + 1 == insets.size())) return false;
    if (!ParseInt(text.substr(0, comma), insets[i]) || insets[i] < 0 || insets[i] > 16384) return false;
    if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
  }
  return true;
}

// Accepts "--name value" and "--name=value". False, with the reason, on anything it does not know.
bool Parse(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    auto value = [&](std::string_view& out) {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto flag = [&] {
      if (!inlineValue) return true;
      error = std::string(name) + " takes no value";
      return false;
    };
    std::string_view v;
    if (name == "--help" || name == "-h") {
      if (!flag()) return false;
      options.help = true;
    } else if (name == "--headless") {
      if (!flag()) return false;
      options.headless = true;
    } else if (name == "--frames") {
      long n = 0;
      if (!value(v)) return false;
      if (!ParseInt(v, n) || n < 1) {
        error = "--frames needs a whole number of at least 1, not \"" + std::string(v) + "\"";
        return false;
      }
      options.frames = n;
    } else if (name == "--screenshot") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
      options.screenshot = v;
    } else if (name == "--size") {
      if (!value(v)) return false;
      if (!ParseSize(v, options.width, options.height)) {
        error = "--size needs WIDTHxHEIGHT in pixels, not \"" + std::string(v) + "\"";
        return false;
      }
    } else if (name == "--safe-area") {
      if (!value(v)) return false;
      std::array<long, 4> insets{};
      if (!ParseInsets(v, insets)) {
        error = "--safe-area needs LEFT,TOP,RIGHT,BOTTOM insets in pixels, not \"" + std::string(v) + "\"";
        return false;
      }
      options.safeInsets = insets;
    } else if (name == "--settings") {
      if (!value(v)) return false;
      options.settings = v;
    } else if (name == "--assets") {
      if (!value(v)) return false;
      options.assets = v;
    } else if (name == "--server" || name == "--websocket") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = std::string(name) + " needs an address";
        return false;
      }
      (name == "--server" ? options.server : options.webSocket) = std::string(v);
    } else if (name == "--transport") {
      if (!value(v)) return false;
      // Checked here so a mistyped key fails the start; the value itself is never echoed (it may be a secret).
      if (!TransportSettings::OverrideFromArgument(v)) {
        error = "--transport needs key=value with a known key and a valid value";
        return false;
      }
    } else if (name == "--config") {
      if (!value(v)) return false;
      auto eq = v.find('=');
      // The value is never echoed: a configuration value may be an address with credentials.
      if (eq == std::string_view::npos || !Engine::ProjectConfig::OverrideValue(v.substr(0, eq), v.substr(eq + 1))) {
        error = "--config needs key=value with a known key and a value of its kind";
        return false;
      }
    } else if (name == "--debug") {
      if (!value(v)) return false;
      auto eq = v.find('=');
      std::string_view switchName = v.substr(0, eq);
      std::string_view setting = eq == std::string_view::npos ? "true" : v.substr(eq + 1);
      if ((setting != "true" && setting != "false") || !SO_Debug::OverrideSwitch(switchName, setting == "true")) {
        error = "--debug needs the name of a developer switch, optionally =true or =false, not \"" + std::string(v) +
                "\"";
        return false;
      }
    } else if (name == "--realtime") {
      if (!flag()) return false;
      options.realtime = true;
    } else if (name == "--input-script") {
      if (!value(v)) return false;
      std::string why;
      options.scriptFile = v;
      options.script = platform::InputScript::Load(std::string(v), why);
      if (!options.script) {
        error = "--input-script " + std::string(v) + ": " + why;
        return false;
      }
    } else {
      error = "unknown option \"" + std::string(arg) + "\"";
      return false;
    }
  }
  return true;
}

int Run(Options& options) {
  using Clock = std::chrono::steady_clock;

  if (!options.assets.empty()) platform::Resources::SetRoot(options.assets);
  // Without its assets the client cannot even read its configuration: say so now, not as a lost connection.
  {
    const std::filesystem::path assets = platform::Resources::Root();
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(assets, ec);
    if (!folder || !std::filesystem::is_regular_file(assets / "ProjectConfig.json", ec)) {
      platform::Log::Error("Client: assets folder " + assets.string() +
                           (folder ? " holds no ProjectConfig.json" : " not found") +
                           "; set it with --assets PATH or the CLIENT_ASSETS variable");
      return 1;
    }
  }
  Engine::ProjectConfig::OverrideServerAddresses(options.server, options.webSocket);
  std::filesystem::path settingsPath = options.settings.empty() ? platform::FileSettingsStore::DefaultPath()
                                                                : std::filesystem::path(options.settings);
  platform::PlayerPrefs::SetStore(std::make_shared<platform::FileSettingsStore>(settingsPath));

  // Headless runs draw nothing, unless a picture is wanted: then SDL draws offscreen.
  bool wantPicture = !options.screenshot.empty();
  bool scriptPictures = false;
  if (options.script) {
    for (const auto& line : options.script->lines())
      scriptPictures = scriptPictures || line.action == platform::InputScript::Action::Screenshot;
  }
  platform::BackendOptions backendOptions;
  backendOptions.width = options.width;
  backendOptions.height = options.height;
  backendOptions.offscreen = options.headless;
  // A run without a window builds and paints only the frames whose picture it saves.
  backendOptions.drawOnlySavedFrames = options.headless;
  std::string error;
  auto kind =
      options.headless && !wantPicture && !scriptPictures ? platform::Backend::Kind::Headless : platform::Backend::Kind::Sdl;
  std::unique_ptr<platform::Backend> backend = platform::Backend::Create(kind, backendOptions, error);
  if (!backend) {
    platform::Log::Error(error);
    return 1;
  }
  platform::Log::Info(std::string("Client: running on the ") + backend->name() + " backend");
  if (options.safeInsets) {
    const auto [left, top, right, bottom] = *options.safeInsets;
    const float width = static_cast<float>(std::max(0L, options.width - left - right));
    const float height = static_cast<float>(std::max(0L, options.height - top - bottom));
    if (width <= 0.0f || height <= 0.0f) {
      platform::Log::Error("Client: --safe-area leaves nothing of the " + std::to_string(options.width) + "x" +
                           std::to_string(options.height) + " screen");
      return 2;
    }
    platform::Screen::SetSafeArea(
        platform::Rect(static_cast<float>(left), static_cast<float>(bottom), width, height));
  }

  // Headless runs stay silent; elsewhere a failed audio start (no device, no dummy driver) keeps the null one.
  if (!options.headless) {
    std::string audioError;
    if (auto audio = platform::AudioBackend::Create(platform::AudioBackend::Kind::Sdl, audioError))
      platform::AudioBackend::Install(std::move(audio));
    else
      platform::Log::Warning("Client: no sound: " + audioError);
  }

  // A desktop has no phone services of its own: their desktop forms answer instead.
  platform::PhoneServices::InstallDesktop();
  platform::Log::Info("Client: phone services: " + platform::PhoneServices::Describe());

  platform::Application::SetPlaying(true);
  StartClient();
  platform::SceneManager::LoadSceneAsync("Loader");

  // Headless runs step a fixed delta as fast as they can, unless asked to keep real time; windowed runs keep
  // the target rate in real time.
  bool paced = !options.headless || options.realtime;
  platform::InputScript* script = options.script ? &*options.script : nullptr;
  if (script) {
    script->screenshot = [&backend](const std::string& file) { backend->RequestScreenshot(file); };
  }
  // The game may change the target rate while it runs: read it every frame.
  auto frameTime = [] {
    int fps = platform::Application::targetFrameRate();
    return std::chrono::duration<double>(1.0 / (fps > 0 ? fps : kDefaultFrameRate));
  };
  // Without a frame count the last frame is the one in which a quit arrives (or, with a script, the one
  // after its last line).
  if (wantPicture && !options.frames && !script) backend->RequestScreenshot(options.screenshot, /*onQuitOnly=*/true);

  int code = 0;
  bool scriptEnded = false;
  auto previous = Clock::now();
  auto deadline = previous;
  for (long frame = 1;; ++frame) {
    bool last = options.frames && frame >= *options.frames;
    if (script && !scriptEnded) {
      auto state = script->Advance();
      if (state == platform::InputScript::State::Failed) {
        platform::Log::Error("Client: input script " + options.scriptFile + ": " + script->failure());
        platform::Log::Info("Client: clickable now:\n" + platform::InputScript::DescribeClickables());
        code = 1;
        // The frame where it stopped, as the picture asked for.
        if (wantPicture) {
          backend->RequestScreenshot(options.screenshot);
          platform::Runtime::Step(frameTime().count());
          if (backend->screenshotState() == platform::Backend::ScreenshotState::Saved)
            platform::Log::Info("Client: saved the frame where the script stopped as " + options.screenshot);
        }
        break;
      }
      // The script's end (or its quit line) makes this the last frame unless a frame count was asked.
      if (state == platform::InputScript::State::Done || platform::Application::quitRequested()) {
        scriptEnded = true;
        if (!options.frames) last = true;
      }
    }
    if (wantPicture && last) backend->RequestScreenshot(options.screenshot);
    double delta = frameTime().count();
    if (paced) {
      auto now = Clock::now();
      delta = std::min(std::chrono::duration<double>(now - previous).count(), kMaxDeltaSeconds);
      if (frame == 1) delta = frameTime().count();
      previous = now;
    }
    platform::Runtime::Step(delta);
    if (script && backend->screenshotState() == platform::Backend::ScreenshotState::Failed) {
      platform::Log::Error("Client: input script: cannot save " + backend->screenshotPath());
      code = 1;
      break;
    }
    if (backend->closeRequested() && !platform::Application::quitRequested()) platform::Application::Quit();
    if (last || platform::Application::quitRequested()) break;
    if (paced) {
      deadline += std::chrono::duration_cast<Clock::duration>(frameTime());
      auto now = Clock::now();
      if (deadline < now) deadline = now;  // fell behind: don't rush to catch up
      std::this_thread::sleep_until(deadline);
    }
  }
  if (!platform::Application::quitRequested()) platform::Application::Quit();

  if (code == 0 && backend->screenshotState() == platform::Backend::ScreenshotState::Failed) code = 1;
  if (code == 0 && wantPicture) {
    if (backend->screenshotState() == platform::Backend::ScreenshotState::Saved &&
        backend->screenshotPath() == options.screenshot) {
      platform::Log::Info("Client: saved the last frame as " + options.screenshot);
    } else {
      if (backend->screenshotState() == platform::Backend::ScreenshotState::Pending) {
        platform::Log::Error("Client: no frame was drawn for " + options.screenshot);
      }
      code = 1;
    }
  }
  platform::PlayerPrefs::Save();  // stored settings are written on quit, as the engine does
  backend.reset();                // leaves the frame loop before the runtime forgets its hooks
  platform::Runtime::Reset();
  platform::AudioBackend::Install(nullptr);  // closes the device after every source is gone
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!Parse(argc, argv, options, error)) {
    std::fprintf(stderr, "skarde_client: %s\n\n%.*s", error.c_str(), static_cast<int>(kUsage.size()),
                 kUsage.data());
    return 2;
  }
  if (options.help) {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return 0;
  }
  return Run(options);
}
