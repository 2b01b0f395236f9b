#pragma once
// What the end-to-end tests of the armies in the city share: the client against the demo world drawn
// offscreen, the demo's pushes handed over by name, the army views of the city's combat, screenshots, and
// the clocks moved to a point of an order's step.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "city/combat/ArmyComponents.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "city/CityView.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "data/core/Timers.h"
#include "platform/backend/Backend.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "city/MoveCamOverMap.h"
#include "presentation/popups/PopupManager.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Picture.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDir.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace e2e_test {

class CityCombatEndToEnd : public ::testing::Test {
 protected:
  CityCombatEndToEnd() {
    ServeDemoWorld(fixture, world, testing_support::SourceRoot());
    std::string error;
    backend = OffscreenBackend(error);
    backendError = error;
  }
  ~CityCombatEndToEnd() override {
    backend.reset();
    testing_support::ResetClientState();
  }

  // Plays the login script into the city and takes its combat; the caller returns on a fatal failure.
  void EnterCity() {
    PlayLoginScript(pump, testing_support::SourceRoot());
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(CityView::IsCurrent());
    combat = CityView::View()->uiCombat.get();
    ASSERT_NE(combat, nullptr);
  }
  // The popups the script leaves open out of the way, and the camera over the given cell.
  void ClearTheViewOver(CityGrid* grid, int x, int y) {
    using testing_support::LocalServerFixture;
    LocalServerFixture::PumpUntil(
        pump, [] { return platform::InputScript::FindActive("CloseButton") != nullptr; }, std::chrono::seconds(2));
    if (PopupManager* popups = AppService::PopupManager()) popups->CloseAll();
    EXPECT_TRUE(
        LocalServerFixture::PumpUntil(pump, [] { return platform::InputScript::FindActive("CloseButton") == nullptr; }));
    CityView::View()->uiMoveCamOverMap->MoveTo(grid->GetCell(x, y)->worldPosition(), true);
    pump.Step(30);
  }

  // Hands the demo world's push of that name to the task manager and draws a frame.
  void Push(const std::string& name) {
    for (const auto& push : world.pushes()) {
      if (push.name != name) continue;
      auto task = Task::decodeRouter.Deserialize(std::span<const std::uint8_t>(push.bytes));
      ASSERT_TRUE(task) << name;
      The::taskManager().Add(task);
      pump.Step();
      return;
    }
    FAIL() << "no push " << name;
  }
  AbstractCombatEntity* View(std::int32_t armyId) const {
    AbstractCombatEntity* view = nullptr;
    return combat->GetCombatEntity(std::make_shared<CombatEntityArmyId>(armyId), view) ? view : nullptr;
  }
  testing_support::Picture Shoot(const std::string& name) {
    backend->RequestScreenshot((dir.path() / name).string());
    pump.Step();
    testing_support::Picture picture;
    EXPECT_TRUE(picture.Load(dir.path() / name)) << name;
    return picture;
  }
  // The screen pixel of a world point.
  static platform::Color PixelAt(const testing_support::Picture& picture, const platform::Vector3& world) {
    const platform::Vector3 screen = platform::Camera::main()->WorldToScreenPoint(world);
    return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  // Moves the UTC clock so that the order has the given seconds left on its step.
  static void SetStepLeft(testing_support::FramePump& pump, const ArmyOrderModel& order, float seconds) {
    ASSERT_TRUE(order.orderStepTimer.has_value());
    const std::int64_t now = platform::Time::UtcNowMilliseconds();
    const std::int64_t toEnd = (order.orderStepTimer->endTime.ticks - Engine::DateTimeTimer::Now().ticks) / 10000;
    pump.SetUtc(now + toEnd - static_cast<std::int64_t>(seconds * 1000.0f));
  }

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  std::string backendError;
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  CityCombat* combat = nullptr;
};

}  // namespace e2e_test
