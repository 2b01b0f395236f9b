// The client logged in against the demo world, drawn offscreen on fake clocks: the mover's path arrows
// fill over each 3 s step and move on with its step push, and the raiders' archers, their target two cells
// away, turn to it and shoot arrows that fly over and fade.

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

class ArmyPathsAndArrows : public e2e_test::CityCombatEndToEnd {};

TEST_F(ArmyPathsAndArrows, TheMoversArrowsFillAndTheArchersShoot) {
  if (!backend) GTEST_SKIP() << "no offscreen backend: " << backendError;
  EnterCity();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return View(103) != nullptr && View(201) != nullptr; }));
  CityGrid* grid = CityView::View()->cityGrid();
  ClearTheViewOver(grid, 3, 3);

  // Three arrows ahead of the mover; 1.5 s into its 3 s step the first is half full, the others empty.
  auto* mover = View(103)->GetEntityObject();
  ArmyPathRenderer* paths = ArmyPathRenderer::Singleton();
  ASSERT_NE(paths, nullptr);
  auto arrows = paths->ElementsOf(mover);
  ASSERT_EQ(arrows.size(), 3u);
  EXPECT_EQ(arrows[0]->from(), MapPosition(1, 1));
  EXPECT_EQ(arrows[2]->to(), MapPosition(4, 1));
  SetStepLeft(pump, *mover->armyModel()->GetOrder(), 1.5f);
  pump.Step();
  EXPECT_NEAR(arrows[0]->Progress(), 0.5f, 0.02f);
  EXPECT_EQ(arrows[1]->Progress(), 0.0f);
  EXPECT_EQ(arrows[2]->Progress(), 0.0f);

  testing_support::Picture half = Shoot("half.png");
  const platform::Color middle = arrows[0]->_fillGradient.Evaluate(0.5f);
  auto along = [](ArmyPathRendererElement* arrow, float units) {
    return arrow->transform()->position() + arrow->transform()->forward() * units;
  };
  // The fill runs from the tail (0.38 behind the centre) to the centre; the head half shows the outline.
  EXPECT_TRUE(testing_support::Picture::Near(PixelAt(half, along(arrows[0], -0.1f)), middle, 0.08f))
      << "the filled half in the gradient's middle colour";
  EXPECT_FALSE(testing_support::Picture::Near(PixelAt(half, along(arrows[0], 0.2f)), middle, 0.08f));
  EXPECT_FALSE(testing_support::Picture::Near(PixelAt(half, along(arrows[1], -0.1f)), middle, 0.08f));

  // The step push: the arrows start one step further and the first fills again from empty.
  Push("3-mover-step.json");
  arrows = paths->ElementsOf(mover);
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_EQ(arrows[0]->from(), MapPosition(2, 1));
  EXPECT_EQ(arrows[0]->to(), MapPosition(3, 1));
  EXPECT_LT(arrows[0]->Progress(), 0.05f);

  // The raiders' archers attack the guards two cells away: ranged, facing them.
  AbstractCombatEntity* raiders = View(201);
  CityCell* guards = grid->GetCell(2, 5);
  ASSERT_NE(raiders->_renderer.get(), nullptr);
  ASSERT_EQ(raiders->_renderer->_heroRenderers.size(), 3u);
  for (const auto& figure : raiders->_renderer->_heroRenderers) {
    EXPECT_EQ(figure->state(), HeroRenderer::AnimationState::RangedAttack);
    platform::Vector3 towards = guards->worldPosition() - figure->transform()->position();
    towards.y = 0.0f;
    platform::Vector3 facing = figure->transform()->forward();
    facing.y = 0.0f;
    EXPECT_GT(platform::Vector3::Dot(facing.normalized(), towards.normalized()), 0.95f) << "a figure faces the guards";
  }

  // An arrow is released, flies between the archers and the guards, lands within their cell and fades.
  // Arrows shot before now may be landed or fading: wait for a fresh one.
  std::vector<platform::Ref<ArrowRenderer>> earlier;
  for (ArrowRenderer* old : platform::Object::FindObjectsOfType<ArrowRenderer>()) earlier.emplace_back(old);
  auto isEarlier = [&](ArrowRenderer* candidate) {
    return std::any_of(earlier.begin(), earlier.end(), [candidate](const auto& ref) { return ref.get() == candidate; });
  };
  ArrowRenderer* arrow = nullptr;
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] {
    for (ArrowRenderer* candidate : platform::Object::FindObjectsOfType<ArrowRenderer>()) {
      if (!isEarlier(candidate)) arrow = candidate;
    }
    return arrow != nullptr;
  }));
  platform::Ref<ArrowRenderer> shot(arrow);
  const platform::Vector3 archers = raiders->CurrentCell()->worldPosition();
  ASSERT_TRUE(arrow->to.has_value());
  EXPECT_LE(std::abs(arrow->to->x - guards->worldPosition().x), 0.5f);
  EXPECT_LE(std::abs(arrow->to->z - guards->worldPosition().z), 0.5f);
  pump.Step(3);
  const float x = arrow->transform()->position().x;
  EXPECT_LT(x, std::max(archers.x, guards->worldPosition().x) + 0.5f);
  EXPECT_GT(x, std::min(archers.x, guards->worldPosition().x) - 0.5f);
  EXPECT_GT(arrow->transform()->position().y, 0.0f) << "in the air";
  Shoot("shot.png");
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return shot.get() == nullptr; }))
      << "the arrow is gone after its fade";
  EXPECT_FALSE(log.Contains("[error]"));
}

}  // namespace
