#pragma once
// The headless twin of the display backend, for tests and runs without a display. It opens nothing: input
// comes only from InputEvents (test scripts), and frames are not drawn. The screen it reports is the size
// asked for, at the desktop's nominal 96 dpi, so layout and camera maths give the same answers as on a real
// window of that size (a 0 x 0 screen would make every aspect and scale formula divide by zero).
// Screenshots need pixels: a headless run that wants one uses the SDL backend's offscreen driver instead.

#include "platform/backend/Backend.h"

namespace platform {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(const BackendOptions& options = {});

  const char* name() const override { return "headless"; }
  bool CanSaveScreenshots() const override { return false; }

 protected:
  void PollEvents() override {}
  void RenderFrame() override;
};

}  // namespace platform
