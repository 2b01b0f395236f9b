#pragma once
// What the end-to-end tests share: running the login script in process until it is done, and the screen
// rectangle of a UI rectangle.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

#include "content/Startup.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputScript.h"
#include "platform/math/Rect.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/UiGeometry.h"
#include "tests/support/FramePump.h"

namespace e2e_test {

// Starts the client on the loader and plays tools/scripts/login.txt, a frame at a time, to its end (at most
// a minute of wall-clock time).
inline void PlayLoginScript(testing_support::FramePump& pump, const std::filesystem::path& source) {
  std::string error;
  auto script = platform::InputScript::Load(source / "tools" / "scripts" / "login.txt", error);
  ASSERT_TRUE(script) << error;
  StartClient();
  platform::SceneManager::LoadSceneAsync("Loader");
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (script->Advance() == platform::InputScript::State::Running && std::chrono::steady_clock::now() < end) {
    pump.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(script->state(), platform::InputScript::State::Done) << script->failure();
}

// The screen rectangle (y up, pixels) of a UI rectangle, as the ray cast maps it; empty off any canvas.
inline platform::Rect ScreenRect(const platform::RectTransform* rect) {
  auto* canvas = rect != nullptr ? rect->gameObject()->GetComponentInParent<platform::Canvas>() : nullptr;
  platform::UiProjection projection;
  if (canvas == nullptr || !platform::UiProjection::For(*rect, *canvas, projection)) return {};
  std::array<platform::Vector3, 4> corners;
  rect->GetLocalCorners(corners);
  platform::Vector2 low, high;
  projection.Project(corners[0], low);
  projection.Project(corners[2], high);
  return platform::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

}  // namespace e2e_test
