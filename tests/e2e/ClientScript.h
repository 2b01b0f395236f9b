#pragma once
// What the end-to-end tests share: a fresh client pointed at the demo world, an offscreen SDL backend,
// running the login script in process until it is done, and the screen rectangle of a UI rectangle.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

#include "content/Startup.h"
#include "data/config/ProjectConfig.h"
#include "foundation/core/The.h"
#include "platform/backend/Backend.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputScript.h"
#include "platform/math/Rect.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/UiGeometry.h"
#include "server/requests/RequestSender.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace e2e_test {

// A client with nothing kept from earlier tests, the local server scripted with the demo world's answers, and
// the server selection pointed at it.
inline void ServeDemoWorld(testing_support::LocalServerFixture& fixture, localserver::DemoWorld& world,
                           const std::filesystem::path& source) {
  The::ResetForTesting();
  RequestSender::ResetForTesting();
  platform::PlayerPrefs::SetStore(nullptr);
  world.Load(fixture.server(), source / "tools" / "localserver" / "answers");
  EXPECT_TRUE(Engine::ProjectConfig::OverrideValue("serverSelector", fixture.BaseUrl() + "servers"));
}

// The SDL backend drawing offscreen at the given size (the default size when 0); null with the reason in error.
inline std::unique_ptr<platform::Backend> OffscreenBackend(std::string& error, int width = 0, int height = 0) {
  platform::BackendOptions options;
  if (width > 0) options.width = width;
  if (height > 0) options.height = height;
  options.offscreen = true;
  return platform::Backend::Create(platform::Backend::Kind::Sdl, options, error);
}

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
