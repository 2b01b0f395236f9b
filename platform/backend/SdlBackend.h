#pragma once
// The SDL2 display backend: a window with a 2D renderer, or the same drawn into SDL's offscreen video
// driver when asked or when there is no display (no DISPLAY or WAYLAND_DISPLAY), so pictures can always be
// saved. Converts SDL's events once, here: y-down window coordinates become y-up drawable pixels, SDL's
// finger ids become touch sources, the Android back key becomes Escape, text events become typed text.
// SDL's own touch-to-mouse events are dropped: Input simulates the mouse from touches when asked.

#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/math/Vector2.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform {

class SdlPainter;

class SdlBackend final : public Backend {
 public:
  static std::unique_ptr<SdlBackend> Create(const BackendOptions& options, std::string& error);
  ~SdlBackend() override;

  const char* name() const override { return offscreen_ ? "sdl-offscreen" : "sdl"; }
  bool CanSaveScreenshots() const override { return true; }
  bool offscreen() const { return offscreen_; }
  // Drawable pixels per window coordinate (2 on a high-dpi window); pointer positions are scaled by it.
  Vector2 windowScale() const { return windowScale_; }
  // Stands in for a high-dpi window in tests (the offscreen driver has none).
  void SetWindowScaleForTesting(Vector2 scale) { windowScale_ = scale; }

 protected:
  void PollEvents() override;
  void RenderFrame() override;

 private:
  SdlBackend() = default;
  bool Start(const BackendOptions& options, std::string& error);
  void Handle(const SDL_Event& event);
  void UpdateScreenSize();
  bool SavePng(const std::string& path);

  // Window coordinates (SDL's, y down) to screen pixels (y up), scaled to drawable pixels.
  Vector2 ToScreen(float x, float y) const;

  std::unique_ptr<SdlPainter> painter_;
  Vector2 windowScale_{1.0f, 1.0f};
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool offscreen_ = false;
  bool sdlStarted_ = false;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform
