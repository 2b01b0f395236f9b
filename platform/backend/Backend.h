#pragma once
// The display backend: joins the frame loop to poll events into the input state (Input phase), drive the
// value animations (Update phase) and build, draw and present the frame's draw list (Render phase). Two exist, chosen at
// start-up: the SDL backend (a window, or SDL's offscreen video driver where there is no display) and the
// headless twin for tests and display-less runs. Callers ask for capabilities, never for the type.
// One backend at a time; its hooks leave the frame loop when it is destroyed.

#include <memory>
#include <string>

#include "platform/render/DrawList.h"

namespace platform {

struct BackendOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Skarde";
  // SDL only: draw into SDL's offscreen video driver even when a display is present.
  bool offscreen = false;
  // Draw and paint only the frames whose picture is saved (a run without a display that wants pictures);
  // the other frames still do what drawing does to the scene (DrawList::BuildWithoutDrawing).
  bool drawOnlySavedFrames = false;
};

class Backend {
 public:
  enum class Kind { Headless, Sdl };

  virtual ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // Null, with the reason in error, when the backend cannot start.
  static std::unique_ptr<Backend> Create(Kind kind, const BackendOptions& options, std::string& error);

  virtual const char* name() const = 0;
  virtual bool CanSaveScreenshots() const = 0;
  // True once the user asked to close the window.
  bool closeRequested() const { return closeRequested_; }

  // Saves the picture of the next frame drawn in which the request is due: with onQuitOnly, the frame in
  // which a quit arrives (window closed or Application::Quit); otherwise the next frame. The outcome is
  // in screenshotState(); failures are logged.
  enum class ScreenshotState { None, Pending, Saved, Failed };
  void RequestScreenshot(std::string path, bool onQuitOnly = false);
  ScreenshotState screenshotState() const { return screenshotState_; }

  // The last frame's draw list, built in the Render phase before the backend draws it (the headless twin
  // keeps it without pixels). Its mesh commands are projected on the ask, each once per build: a reference
  // kept across a step is asked for again before it is read.
  const DrawList& drawList() const {
    drawList_.Resolve();
    return drawList_;
  }
  const std::string& screenshotPath() const { return screenshotPath_; }

 protected:
  // The list leaves the projection of its mesh commands to whoever reads them.
  Backend() { drawList_.SetDeferredProjection(true); }
  // Joins the frame loop; called by the concrete backend once it is ready.
  void InstallHooks();
  virtual void PollEvents() = 0;
  virtual void RenderFrame() = 0;
  // For RenderFrame: whether this frame's picture is to be saved (before presenting it), and the outcome.
  bool ScreenshotDue() const;
  void ScreenshotDone(bool ok);

  bool closeRequested_ = false;
  bool drawOnlySavedFrames_ = false;

 private:
  mutable DrawList drawList_;  // resolved when handed out
  int hooks_[3] = {0, 0, 0};
  std::string screenshotPath_;
  bool screenshotOnQuitOnly_ = false;
  ScreenshotState screenshotState_ = ScreenshotState::None;
};

}  // namespace platform
