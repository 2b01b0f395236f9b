// The client logged in against the demo world, drawn offscreen: with the guards selected, a tap on their
// cell opens the order menu, a drag from them over the grid draws a path, and MOVE posts it with the
// selection; the demo's answer sets the guards walking along it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "army/ArmyComponents.h"
#include "army/ArmyPathRenderer.h"
#include "army/CityCombat.h"
#include "army/CityCombatEntities.h"
#include "army/HeroRenderer.h"
#include "city/CityGuiStates.h"
#include "presentation/selection/SelectionButtonData.h"
#include "presentation/selection/SelectionButtons.h"
#include "city/CityView.h"
#include "foundation/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/backend/Backend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "presentation/camera/MoveCamOverMap.h"
#include "presentation/popups/PopupManager.h"
#include "server/tasks/Task.h"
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

namespace {

namespace fs = std::filesystem;
using testing_support::LocalServerFixture;

const fs::path kSource = testing_support::SourceRoot();

class ArmyOrdersEndToEnd : public ::testing::Test {
 protected:
  ArmyOrdersEndToEnd() {
    e2e_test::ServeDemoWorld(fixture, world, kSource);
    std::string error;
    backend = e2e_test::OffscreenBackend(error);
    backendError = error;
  }
  ~ArmyOrdersEndToEnd() override {
    backend.reset();
    testing_support::ResetClientState();
  }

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

TEST_F(ArmyOrdersEndToEnd, TheGuardsTakeAMoveAlongADrawnPath) {
  if (!backend) GTEST_SKIP() << "no offscreen backend: " << backendError;
  e2e_test::PlayLoginScript(pump, kSource);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(CityView::IsCurrent());
  combat = CityView::View()->uiCombat.get();
  ASSERT_NE(combat, nullptr);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return View(101) != nullptr; }));
  CityGrid* grid = CityView::View()->cityGrid();
  LocalServerFixture::PumpUntil(
      pump, [] { return platform::InputScript::FindActive("CloseButton") != nullptr; }, std::chrono::seconds(2));
  if (PopupManager* popups = AppService::PopupManager()) popups->CloseAll();
  EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return platform::InputScript::FindActive("CloseButton") == nullptr; }));
  CityView::View()->uiMoveCamOverMap->MoveTo(grid->GetCell(3, 3)->worldPosition(), true);
  pump.Step(30);
  const platform::Camera* camera = platform::Camera::main();
  auto screen = [&](const platform::Vector3& world) {
    const platform::Vector3 p = camera->WorldToScreenPoint(world);
    return platform::Vector2(p.x, p.y);
  };
  auto state = [] { return std::dynamic_pointer_cast<GuiStateCityArmySelected>(CityView::View()->guiState()); };

  // The guards selected, a tap on their cell: the order menu, ADVANCE first.
  AbstractCombatEntity* guards = View(101);
  GuiStateCityArmySelected::SelectArmy(guards);
  ASSERT_NE(state(), nullptr);
  pump.Step(5);
  testing_support::Picture closed = Shoot("no-menu.png");
  state()->Tap(screen(grid->GetCell(2, 5)->worldPosition()));
  SelectionButtons* menu = SelectionButtons::Singleton();
  ASSERT_TRUE(menu->IsOpen());
  ASSERT_FALSE(menu->_buttonsUpper->buttons.empty());
  EXPECT_EQ(menu->_buttonsUpper->buttons.front()->data()->jobId, std::optional<std::string>("ADVANCE"));
  pump.Step(30);  // the menu's opening animation
  const platform::Rect first = e2e_test::ScreenRect(
      dynamic_cast<platform::RectTransform*>(menu->_buttonsUpper->buttons.front()->transform()));
  testing_support::Picture opened = Shoot("order-menu.png");
  ASSERT_GT(first.width, 0.0f);
  int changed = 0;
  for (int y = static_cast<int>(first.y); y < static_cast<int>(first.y + first.height); ++y) {
    for (int x = static_cast<int>(first.x); x < static_cast<int>(first.x + first.width); ++x) {
      if (!testing_support::Picture::Near(opened.At(x, y), closed.At(x, y), 0.1f)) ++changed;
    }
  }
  EXPECT_GT(changed, static_cast<int>(first.width * first.height / 4)) << "the button is drawn over the city";
  menu->Close();

  // Down on a guard figure, a drag over two more cells and up: the path shows, the menu opens at its end.
  platform::Vector3 figure = guards->_renderer->_heroRenderers.front()->transform()->position();
  figure.y += 0.25f;
  state()->PointerDown(screen(figure));
  auto drawing = std::dynamic_pointer_cast<GuiStateCityArmyDrawPath>(CityView::View()->guiState());
  ASSERT_NE(drawing, nullptr) << "a pointer down on the selected guards starts a path";
  for (auto [x, y] : {std::pair{2, 6}, std::pair{3, 6}}) {
    drawing->Drag(screen(grid->GetCell(x, y)->worldPosition()), platform::Vector2());
  }
  ASSERT_EQ(drawing->Path().size(), 3u);
  EXPECT_EQ(ArmyPathRenderer::Singleton()->VirtualElements().size(), 2u);
  drawing->DragRelease(screen(grid->GetCell(3, 6)->worldPosition()));
  ASSERT_TRUE(menu->IsOpen());
  SelectionButton* move = nullptr;
  for (const auto& button : menu->_buttonsUpper->buttons) {
    if (button.get() != nullptr && button->data() && !button->data()->jobId &&
        button->data()->title == AppService::GetSelectionButtonTitle("MOVE")) {
      move = button.get();
    }
  }
  ASSERT_NE(move, nullptr);
  const std::size_t before = fixture.server().Requests().size();
  menu->ClickButton(move);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return fixture.server().Requests().size() > before; }));
  std::string sent;
  for (const auto& request : fixture.server().Requests())
    if (request.target == "/rest/army/order") sent = request.BodyText();
  std::erase_if(sent, [](char c) { return c == '\n' || c == '\t' || c == ' '; });
  EXPECT_NE(sent.find(R"("path":[{"x":2,"y":5},{"x":2,"y":6},{"x":3,"y":6}])"), std::string::npos) << sent;
  EXPECT_NE(sent.find(R"("selectedArmies":[{"_t":"CombatEntityArmyId","armyId":101}])"), std::string::npos) << sent;

  // The answer walks the guards one step along the path, with the rest of it ahead as arrows.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return guards->currentLocation() == grid->GetCell(2, 6); }));
  EXPECT_EQ(ArmyPathRenderer::Singleton()->ElementsOf(guards).size(), 1u);
  EXPECT_TRUE(ArmyPathRenderer::Singleton()->VirtualElements().empty()) << "the drawn path goes with the order";
  EXPECT_FALSE(log.Contains("[error]"));
}

}  // namespace
