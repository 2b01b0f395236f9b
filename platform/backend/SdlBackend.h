#pragma once
// The SDL2 display backend: a window with a 2D renderer, or the same drawn into SDL's offscreen video
// driver when asked or when there is no display (no DISPLAY or WAYLAND_DISPLAY), so pictures can always be
// saved. Converts SDL's events once, here: y-down pixels become y-up, SDL's finger ids become touch sources,
// the Android back key becomes Escape.

#include <memory>
#include <string>

#include "platform/backend/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform {

class SdlBackend final : public Backend {
 public:
  static std::unique_ptr<SdlBackend> Create(const BackendOptions& options, std::string& error);
  ~SdlBackend() override;

  const char* name() const override { return offscreen_ ? "sdl-offscreen" : "sdl"; }
  bool CanSaveScreenshots() const override { return true; }
  bool offscreen() const { return offscreen_; }

 protected:
  void PollEvents() override;
  void RenderFrame() override;

 private:
  SdlBackend() = default;
  bool Start(const BackendOptions& options, std::string& error);
  void Handle(const SDL_Event& event);
  void UpdateScreenSize();
  bool SavePng(const std::string& path);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool offscreen_ = false;
  bool sdlStarted_ = false;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform
