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

#include "city/combat/ArmyComponents.h"
#include "city/combat/ArmyPathRenderer.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "city/combat/HeroRenderer.h"
#include "city/CityGuiStates.h"
#include "presentation/selection/SelectionButtonData.h"
#include "presentation/selection/SelectionButtons.h"
#include "city/CityView.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/backend/Backend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "city/MoveCamOverMap.h"
#include "presentation/popups/PopupManager.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"
#include "tests/e2e/CityCombatEndToEnd.h"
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

using testing_support::LocalServerFixture;

class ArmyOrdersEndToEnd : public e2e_test::CityCombatEndToEnd {};

TEST_F(ArmyOrdersEndToEnd, TheGuardsTakeAMoveAlongADrawnPath) {
  if (!backend) GTEST_SKIP() << "no offscreen backend: " << backendError;
  EnterCity();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return View(101) != nullptr; }));
  CityGrid* grid = CityView::View()->cityGrid();
  ClearTheViewOver(grid, 3, 3);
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
