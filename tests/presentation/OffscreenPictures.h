#pragma once
// The SDL backend offscreen at the phone's 720x1280 for picture tests: each shot draws one frame and reads
// the saved PNG back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "tests/support/FramePump.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

namespace gui_test {

class OffscreenPictures {
 public:
  // Null (with the reason in error) when the backend cannot start.
  platform::Backend* Open(std::string& error) {
    platform::BackendOptions options;
    options.width = 720;
    options.height = 1280;
    options.offscreen = true;
    backend = platform::Backend::Create(platform::Backend::Kind::Sdl, options, error);
    return backend.get();
  }
  void Close() { backend.reset(); }

  // Draws a frame and reads its saved picture back.
  testing_support::Picture Shoot(testing_support::FramePump& pump, const std::string& name) {
    backend->RequestScreenshot((dir / name).string());
    pump.Step();
    EXPECT_EQ(backend->screenshotState(), platform::Backend::ScreenshotState::Saved);
    testing_support::Picture picture;
    EXPECT_TRUE(picture.Load(dir / name));
    return picture;
  }

  std::unique_ptr<platform::Backend> backend;
  testing_support::TempDir dir;
};

}  // namespace gui_test
