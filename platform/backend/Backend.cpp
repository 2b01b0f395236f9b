/*
 * Ties a display backend to the frame loop and keeps the state of a screenshot request. The
 * concrete backend calls InstallHooks, and from then on the hooks call its PollEvents and
 * RenderFrame.
 */
#include "platform/backend/Backend.h"

#include "platform/Runtime.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/ValueAnimation.h"

namespace platform {

Backend::~Backend() {
  // The hooks capture this, so they must not outlive the object; an id of 0 marks one that was
  // never added.
  for (int id : hooks_) {
    if (id != 0) Runtime::RemoveHook(id);
  }
}

std::unique_ptr<Backend> Backend::Create(Kind kind, const BackendOptions& options, std::string& error) {
  if (kind == Kind::Headless) return std::make_unique<HeadlessBackend>(options);
  return SdlBackend::Create(options, error);
}

void Backend::InstallHooks() {
  hooks_[0] = Runtime::AddHook(FramePhase::Input, [this] {
    PollEvents();
    Input::BeginFrame();
  });
  hooks_[1] = Runtime::AddHook(FramePhase::Update, [] { ValueAnimation::Update(Time::deltaTime()); });
  hooks_[2] = Runtime::AddHook(FramePhase::Render, [this] {
    if (drawOnlySavedFrames_ && !ScreenshotDue()) {
      drawList_.BuildWithoutDrawing();
      return;
    }
    // The list must be built first, as RenderFrame reads it through drawList().
    drawList_.Build();
    RenderFrame();
  });
}

void Backend::RequestScreenshot(std::string path, bool onQuitOnly) {
  screenshotPath_ = std::move(path);
  screenshotOnQuitOnly_ = onQuitOnly;
  screenshotState_ = ScreenshotState::Pending;
}

bool Backend::ScreenshotDue() const {
  // Once ScreenshotDone has set Saved or Failed the request is over, so each request is tried in
  // one frame only.
  if (screenshotState_ != ScreenshotState::Pending) return false;
  return !screenshotOnQuitOnly_ || closeRequested_ || Application::quitRequested();
}

void Backend::ScreenshotDone(bool ok) {
  screenshotState_ = ok ? ScreenshotState::Saved : ScreenshotState::Failed;
}

}  // namespace platform
