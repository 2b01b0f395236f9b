#pragma once
// The SDL backend offscreen at the phone's 720x1280 for picture tests: each shot draws one frame and reads
// the saved PNG back.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/math/Rect.h"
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

  // The screen rectangle of what the objects of that name drew in the last frame; empty when nothing.
  platform::Rect DrawnArea(std::string_view source) const {
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    bool any = false;
    for (const platform::DrawCommand& command : backend->drawList().commands) {
      if (command.kind != platform::DrawCommand::Kind::Geometry || command.source != source) continue;
      for (const platform::DrawVertex& v : command.vertices) {
        any = true;
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
      }
    }
    return any ? platform::Rect(minX, minY, maxX - minX, maxY - minY) : platform::Rect();
  }

  std::unique_ptr<platform::Backend> backend;
  testing_support::TempDir dir;
};

}  // namespace gui_test
