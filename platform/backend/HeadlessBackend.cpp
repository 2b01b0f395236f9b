/*
 * Sets up the screen values from the options, joins the frame loop and answers screenshot requests
 * with a failure.
 */
#include "platform/backend/HeadlessBackend.h"

#include "platform/Log.h"
#include "platform/core/Application.h"

namespace platform {

HeadlessBackend::HeadlessBackend(const BackendOptions& options) {
  Screen::SetSize(options.width, options.height);
  Screen::SetDpi(96.0f);
  Screen::SetCurrentResolution({options.width, options.height, 60});
  drawOnlySavedFrames_ = options.drawOnlySavedFrames;
  InstallHooks();
}

void HeadlessBackend::RenderFrame() {
  if (!ScreenshotDue()) return;
  Log::Error("Headless backend: no picture to save as " + screenshotPath() +
             " (use the offscreen SDL backend)");
  // Ends the request; left Pending, it would log the same error on every due frame.
  ScreenshotDone(false);
}

}  // namespace platform
