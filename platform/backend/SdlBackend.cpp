/*
 * Starts SDL video with a window, renderer and painter, then turns SDL's events into input calls
 * and paints each frame. Start falls back from a real display to the offscreen driver and from an
 * accelerated renderer to the software one, and joins the frame loop only when everything is
 * ready. UpdateScreenSize keeps width_, height_ and windowScale_ in step; pointer conversion,
 * painting and screenshots all rely on them.
 */
#include "platform/backend/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "platform/Log.h"
#include "platform/backend/SdlPainter.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

void UseOffscreenDriver() {
  // SDL reads these hints when video starts, so they must be set before SDL_Init; the override
  // priority lets them win over environment variables.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Draw straight into the driver's memory framebuffer: the default would bring up a software OpenGL
  // stack (EGL, Mesa) only to emulate that same framebuffer.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
}

// Letters and digits are mapped by offset, which needs both SDL's codes and KeyCode to run in
// sequence: SDLK_c is A + 2. Keys without a mapping give None, which Handle ignores.
KeyCode MapKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  switch (key) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_MODE:
      return KeyCode::AltGr;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    default:
      return KeyCode::None;
  }
}

// The numbering differs from SDL's, where middle is 2 and right is 3: here right is 1 and middle
// is 2. Handle drops the -1 given for other buttons.
int MapButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

}  // namespace

// When Start fails, the destructor releases whatever had been created, going by the null pointers
// and sdlStarted_.
std::unique_ptr<SdlBackend> SdlBackend::Create(const BackendOptions& options, std::string& error) {
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  if (!backend->Start(options, error)) return nullptr;
  return backend;
}

bool SdlBackend::Start(const BackendOptions& options, std::string& error) {
  drawOnlySavedFrames_ = options.drawOnlySavedFrames;
  offscreen_ = options.offscreen || !HasDisplay();
  if (offscreen_) UseOffscreenDriver();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    // If the offscreen driver was already the choice, there is nothing left to fall back to.
    if (offscreen_) {
      error = std::string("SDL backend: cannot start the offscreen video driver: ") + SDL_GetError();
      return false;
    }
    Log::Warning(std::string("SDL backend: no window (") + SDL_GetError() + "), drawing offscreen");
    offscreen_ = true;
    UseOffscreenDriver();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL backend: cannot start video: ") + SDL_GetError();
      return false;
    }
  }
  sdlStarted_ = true;

  // With the high-dpi flag the drawable may have more pixels than the window has coordinates;
  // windowScale_ carries that ratio.
  Uint32 flags = offscreen_ ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (window_ == nullptr) {
    error = std::string("SDL backend: cannot open a window: ") + SDL_GetError();
    return false;
  }
  // The offscreen driver has no GPU; the software renderer reads back exactly what was drawn.
  Uint32 rendererFlags = offscreen_ ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
  // A display without usable acceleration still gets a window, drawn by the software renderer.
  if (renderer_ == nullptr && !offscreen_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    error = std::string("SDL backend: cannot create a renderer: ") + SDL_GetError();
    return false;
  }
  painter_ = std::make_unique<SdlPainter>(renderer_);
  // Touches reach the game as touches; Input makes the mouse from them when the game wants that.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // SDL sends SDL_TEXTINPUT events only while text input is on; Handle takes typed characters from
  // them, not from key events.
  SDL_StartTextInput();

  float dpi = 0.0f;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0.0f) {
    dpi = 96.0f;  // the desktop's nominal dpi when the display does not say
  }
  Screen::SetDpi(dpi);
  SDL_DisplayMode mode;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) {
    // SDL reports a refresh rate of 0 when it is unknown; 60 is used then.
    Screen::SetCurrentResolution({mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60});
  } else {
    Screen::SetCurrentResolution({options.width, options.height, 60});
  }
  // The size must be known before the hooks can run a frame, since painting and pointer conversion
  // use it.
  UpdateScreenSize();
  InstallHooks();
  return true;
}

SdlBackend::~SdlBackend() {
  // Textures belong to the renderer and the renderer to the window, so they go in the order
  // painter, renderer, window.
  painter_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  // Only the video part is ours: the audio backend may still be using SDL's audio.
  if (sdlStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL_WasInit(0) reports every subsystem still running; SDL shuts down completely only when
    // none is left.
    if (SDL_WasInit(0) == 0) SDL_Quit();
  }
}

// Runs at start and on each size change. An 800 x 600 window with a 1600 x 1200 drawable gives a
// scale of (2, 2); a window side of 0 gives 1 instead of a division by zero.
void SdlBackend::UpdateScreenSize() {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
  width_ = w;
  height_ = h;
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  windowScale_ = Vector2(ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f,
                         wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.0f);
  Screen::SetSize(w, h);
}

// Rows run from 0 to height_ - 1, hence the extra 1: at height 600 and scale 1, y 0 becomes 599
// and y 599 becomes 0. At height 1200 and scale 2, y 10 becomes 1179.
Vector2 SdlBackend::ToScreen(float x, float y) const {
  // SDL counts rows from the top; the engine's screen space counts from the bottom.
  return {x * windowScale_.x, static_cast<float>(height_) - 1.0f - y * windowScale_.y};
}

// Empties SDL's queue, so all events waiting at this point count for the coming frame.
void SdlBackend::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event);
}

void SdlBackend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Only sets a flag; ScreenshotDue reads it later in the same frame, so a picture wanted on
      // quit can still be taken.
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateScreenSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Application::NotifyFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Application::NotifyFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          Application::NotifyPause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          Application::NotifyPause(false);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key counts as one press. Repeated characters still arrive, as SDL sends them as
      // text events too.
      if (event.key.repeat != 0) break;
      KeyCode key = MapKey(event.key.keysym.sym);
      if (key == KeyCode::None) break;
      if (event.type == SDL_KEYDOWN) {
        InputEvents::PressKey(key);
      } else {
        InputEvents::ReleaseKey(key);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = MapButton(event.button.button);
      if (button < 0 || event.button.which == SDL_TOUCH_MOUSEID) break;
      // The pointer moves first, so the press or release happens where the click was, even without
      // a motion event before it.
      InputEvents::MoveMouse(ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        InputEvents::PressMouseButton(button);
      } else {
        InputEvents::ReleaseMouseButton(button);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      InputEvents::MoveMouse(ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      break;
    case SDL_TEXTINPUT:
      InputEvents::TypeText(event.text.text);
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports its values with the sign reversed; this turns them back.
      float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputEvents::Scroll({sign * event.wheel.preciseX, sign * event.wheel.preciseY});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are 0..1 over the window, y down.
      auto source = static_cast<std::uint64_t>(event.tfinger.fingerId);
      // Fractions are multiplied by the drawable size, so windowScale_ plays no part here: (0.25,
      // 0.25) on 800 x 600 becomes (200, 450).
      Vector2 position(event.tfinger.x * static_cast<float>(width_),
                       (1.0f - event.tfinger.y) * static_cast<float>(height_));
      if (event.type == SDL_FINGERDOWN) {
        InputEvents::TouchDown(source, position);
      } else if (event.type == SDL_FINGERMOTION) {
        InputEvents::TouchMove(source, position);
      } else {
        InputEvents::TouchUp(source);
      }
      break;
    }
    default:
      break;
  }
}

// The picture is read between painting and presenting, because SDL does not keep the back buffer's
// content valid after a present.
void SdlBackend::RenderFrame() {
  painter_->Paint(drawList(), width_, height_);
  if (ScreenshotDue()) ScreenshotDone(SavePng(screenshotPath()));
  SDL_RenderPresent(renderer_);
}

// Reads the whole drawable into a surface of the same size and writes it as PNG. A failure is
// logged and returned as false, which ScreenshotDone records; the surface is freed on either path.
bool SdlBackend::SavePng(const std::string& path) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error(std::string("SDL backend: no memory for the screenshot: ") + SDL_GetError());
    return false;
  }
  bool ok =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
  if (!ok) {
    Log::Error(std::string("SDL backend: cannot read the frame: ") + SDL_GetError());
  } else if (IMG_SavePNG(surface, path.c_str()) != 0) {
    ok = false;
    Log::Error("SDL backend: cannot save " + path + ": " + IMG_GetError());
  }
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace platform
