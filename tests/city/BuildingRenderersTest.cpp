// The building visuals: the progress bar's fill, the level-up column's growth, the preview rig's offset,
// the selection pulse on the renderers' own materials and the building title.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "city/BuildingRenderers.h"
#include "city/CityComponents.h"
#include "foundation/translations/TextPack.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "presentation/widgets/UI_Progress.h"
#include "presentation/widgets/UI_timer.h"
#include "tests/city/BuildingFixture.h"
#include "tests/support/Translations.h"

namespace {

using building_test::BuildingWorld;

// Checks what the building visuals look like after being set up and after measured steps of time.
// BuildingWorld takes building configurations and owns the frame pump, so each test creates it
// before any object and advances time through it. Expected values follow from the step lengths, as
// in four steps of 0.5 s. The hall's footprint of 3 x 2 has unequal sides, so swapped axes would
// show.
constexpr std::string_view kHall = R"({"buildingKind":"hall","levels":[{"size":{"x":3,"y":2}}]})";

// The timer and the progress widget share the bar's object and are wired by hand; SetProgress
// drives both.
ProgressRenderer* MakeBar() {
  platform::detail::BuildScope build;
  platform::GameObject* object = platform::GameObject::Create("Bar");
  auto* bar = object->AddComponent<ProgressRenderer>();
  bar->_timer = object->AddComponent<UI_timer>();
  bar->_progress = object->AddComponent<UI_Progress>();
  return bar;
}

// The model is assigned directly to the building, so the visuals find its kind and level there
// without a city around it.
CityObjectBuilding* MakeBuilding(std::shared_ptr<CityBuildingModel> model) {
  auto* building = platform::GameObject::Create("Building")->AddComponent<CityObjectBuilding>();
  building->_model = std::move(model);
  return building;
}

TEST(ProgressRendererTest, TheBarShowsTheShareOfTimeThatHasPassed) {
  BuildingWorld world;
  struct Case {
    const char* name;
    float current;
    float max;
    float fill;
  };
  // The fill is 1 - current / max, where current is the time left: 30 of 120 gives 0.75. A maximum
  // of 0 gives an empty bar instead of a division by zero.
  const Case cases[] = {
      {"30 of 120 s left", 30, 120, 0.75f},
      {"nothing left", 0, 120, 1.0f},
      {"no maximum", 10, 0, 0.0f},
  };
  for (const Case& c : cases) {
    ProgressRenderer* bar = MakeBar();
    // Hidden first, so that the check below proves SetProgress shows the bar itself.
    bar->gameObject()->SetActive(false);
    bar->SetProgress(c.current, c.max);
    EXPECT_TRUE(bar->gameObject()->activeSelf()) << c.name;
    EXPECT_FLOAT_EQ(bar->_progress->percentage(), c.fill) << c.name;
  }
  ProgressRenderer* fresh = MakeBar();
  // With one argument the time left is also the maximum: 60 of 60 remain, so the fill is 0.
  fresh->SetProgress(60);
  EXPECT_FLOAT_EQ(fresh->_progress->percentage(), 0.0f) << "the whole time remains";
}

TEST(ProgressRendererTest, TheTimerRunsItselfAndTheBarFollowsEveryWholeSecond) {
  BuildingWorld world;
  ProgressRenderer* bar = MakeBar();
  // 4 of 8 s are left, so half is filled. One second later 3 are left: 1 - 3/8 = 0.625.
  bar->SetProgress(4, 8);
  EXPECT_FLOAT_EQ(bar->_progress->percentage(), 0.5f);
  world.pump.StepWith(1.0);
  EXPECT_FLOAT_EQ(bar->_progress->percentage(), 0.625f);
  // Three more steps of one second use up the remaining time, and both the bar and the timer end
  // exactly at their limits.
  world.pump.StepWith(1.0, 3);
  EXPECT_FLOAT_EQ(bar->_progress->percentage(), 1.0f);
  EXPECT_FLOAT_EQ(bar->timer()->timeCurrent(), 0.0f);
}

TEST(LevelUpRendererTest, TheColumnStandsOnTheFootprintAndRisesHalfAUnitASecond) {
  BuildingWorld world({kHall});
  CityObjectBuilding* building = MakeBuilding(BuildingWorld::Model("hall", 1));
  auto* effect = platform::GameObject::Create("LevelUp")->AddComponent<LevelUpRenderer>();
  // Setting the building attaches the effect to it and takes x and z from the footprint; the
  // height starts at 0.
  effect->SetBuilding(building);
  EXPECT_EQ(effect->transform()->parent(), building->transform());
  EXPECT_EQ(effect->transform()->localScale(), platform::Vector3(3, 0, 2));
  // Four steps of 0.5 s make 2 s, which at half a unit a second gives a height of 1. The width
  // must not grow with it.
  world.pump.StepWith(0.5, 4);
  EXPECT_NEAR(effect->transform()->localScale().y, 1.0f, 1e-5f);
  EXPECT_EQ(effect->transform()->localScale().x, 3.0f);

  auto* orphan = platform::GameObject::Create("LevelUp")->AddComponent<LevelUpRenderer>();
  // The handle reads as null once the effect is destroyed, which is checked after one frame.
  platform::Ref<LevelUpRenderer> handle(orphan);
  orphan->SetBuilding(nullptr);
  world.pump.Step();
  EXPECT_FALSE(handle) << "without a building the effect removes itself";
}

TEST(EnvironmentRendererTest, TheRigBacksAwayByTheLargerSideOfTheFootprint) {
  BuildingWorld world({kHall});
  CityObjectBuilding* building = MakeBuilding(BuildingWorld::Model("hall", 1));
  building->transform()->SetPosition(platform::Vector3(4, 0, 7));
  platform::GameObject* rig = platform::GameObject::Create("Rig");
  auto* renderer = rig->AddComponent<EnvironmentRenderer>();
  renderer->_positionOffset = platform::GameObject::Create("Offset")->transform();
  // Parented without keeping the world position, so the offset's local position is relative to the
  // rig.
  renderer->_positionOffset->SetParent(rig->transform(), false);

  renderer->Open(building);
  EXPECT_EQ(rig->transform()->position(), platform::Vector3(4, 0, 7));
  // The rig itself stands at the building and only the child backs away, along negative z. The
  // distance of 6 is twice the larger side, 3.
  EXPECT_EQ(renderer->_positionOffset->localPosition(), platform::Vector3(0, 0, -6));
  // Opening with no building must leave the rig where it was.
  renderer->Open(nullptr);
  EXPECT_EQ(rig->transform()->position(), platform::Vector3(4, 0, 7));
}

// A building look of two renderers: one with two materials, one with one.
class PulseTest : public ::testing::Test {
 protected:
  PulseTest() {
    target = platform::GameObject::Create("Look");
    first = Renderer("Wall", {Material(0.8f), Material(0.4f)});
    second = Renderer("Roof", {Material(1.0f)});
    // Switched off on purpose: the pulse has to include inactive renderers too.
    second->gameObject()->SetActive(false);
  }
  static std::shared_ptr<platform::Material> Material(float red) {
    auto material = std::make_shared<platform::Material>("Standard");
    // Only red varies. Green stays 1, so a pulsed green value is the gradient itself.
    material->SetColor(platform::Color(red, 1, 1, 1));
    return material;
  }
  platform::MeshRenderer* Renderer(const char* name, platform::MeshRenderer::MaterialList materials) {
    platform::GameObject* child = platform::GameObject::Create(name);
    child->transform()->SetParent(target->transform(), false);
    auto* renderer = child->AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterials(materials);
    // The list is kept for comparing shared materials later and may be moved only after the
    // renderer has been given it. Index 0 is the wall, 1 the roof, and 2 the roof that a test
    // adds.
    originals.push_back(std::move(materials));
    return renderer;
  }
  // Looked up on each call, so it is null until Play has added the component.
  EnvironmentSelectColorPulse* Pulse() const { return target->GetComponent<EnvironmentSelectColorPulse>(); }

  // Declared first, so the world exists before the constructor body creates objects and is
  // destroyed after the other members.
  BuildingWorld world;
  platform::GameObject* target = nullptr;
  platform::MeshRenderer* first = nullptr;
  platform::MeshRenderer* second = nullptr;
  std::vector<platform::MeshRenderer::MaterialList> originals;
};

TEST_F(PulseTest, ThePulseColoursTheRenderersOwnMaterialsAndStopGivesTheSharedOnesBack) {
  EnvironmentSelectColorPulse::Play(target);
  ASSERT_NE(Pulse(), nullptr);
  EXPECT_EQ(Pulse()->data.size(), 2u) << "inactive renderers too";
  EXPECT_NE(first->material, originals[0][0]) << "draws with its own copy";

  // Values past 1 wrap around: 1.25 becomes 0.25.
  Pulse()->SetPercentage(1.25f);
  EXPECT_FLOAT_EQ(Pulse()->percentage(), 0.25f);
  // gradient(0.25) = 0.25 grey, times the shared colour.
  EXPECT_NEAR(first->materials()[0]->GetColor("_Color").r, 0.2f, 1e-5f);
  // The second material pulses from its own shared colour: 0.25 x 0.4 = 0.1.
  EXPECT_NEAR(first->materials()[1]->GetColor("_Color").r, 0.1f, 1e-5f);
  EXPECT_NEAR(second->materials()[0]->GetColor("_Color").g, 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(originals[0][0]->color().r, 0.8f) << "the shared material keeps its colour";

  world.pump.StepWith(0.5);
  EXPECT_FLOAT_EQ(Pulse()->percentage(), 0.5f) << "0.25 + 0.5 s at 0.5 a second";

  // Stop keeps the component but disables it, rewinds it to 0 and hands back the shared materials,
  // on the inactive renderer as well.
  EnvironmentSelectColorPulse::Stop(target);
  EXPECT_FALSE(Pulse()->enabled());
  EXPECT_FLOAT_EQ(Pulse()->percentage(), 0.0f);
  EXPECT_EQ(first->sharedMaterials(), originals[0]);
  EXPECT_EQ(second->sharedMaterials(), originals[1]);
}

TEST_F(PulseTest, PlayingAgainReusesThePulseRestartsItAndRereadsAReplacedLook) {
  EnvironmentSelectColorPulse::Play(target);
  EnvironmentSelectColorPulse* pulse = Pulse();
  // Moves the pulse off 0, so the check after the second Play has something to detect.
  world.pump.StepWith(0.5);
  EnvironmentSelectColorPulse::Stop(target);

  EnvironmentSelectColorPulse::Play(target);
  // The same component must be used again, since a second one on the target would pulse the same
  // renderers.
  EXPECT_EQ(Pulse(), pulse);
  EXPECT_EQ(target->GetComponents<EnvironmentSelectColorPulse>().size(), 1u);
  EXPECT_FLOAT_EQ(pulse->percentage(), 0.0f);
  EXPECT_TRUE(pulse->enabled());
  EXPECT_EQ(first->materials(), pulse->data[0].materials) << "the own copies are back on";

  // The look is replaced while selected: the pulse reads what the building has now.
  EnvironmentSelectColorPulse::Stop(target);
  // Removed at once rather than at the end of a frame, so the next Play no longer finds the old
  // roof.
  platform::Object::DestroyImmediate(second->gameObject());
  Renderer("NewRoof", {Material(0.5f)});
  EnvironmentSelectColorPulse::Play(target);
  ASSERT_EQ(pulse->data.size(), 2u);
  // The count is 2 as before, so the entry's shared materials are what proves that the new roof
  // was read.
  EXPECT_EQ(pulse->data[1].sharedMaterials, originals[2]);

  // Destroying the pulse gives the renderers their shared materials back.
  platform::Object::DestroyImmediate(pulse);
  EXPECT_EQ(first->sharedMaterials(), originals[0]);
}

TEST(BuildingTitleTest, TheTitleIsTheTranslatedKindAndTheLevel) {
  BuildingWorld world;
  // The text is keyed in lower case while the model's kind is "CASTLE", so the lookup has to lower
  // the kind; the title's own kind keeps its capitals.
  testing_support::Translate("en", R"({"castle":"Castle"})");
  auto model = BuildingWorld::Model("CASTLE", 4);
  const BuildingTitle title(*model);
  EXPECT_EQ(title.kind, "CASTLE");
  EXPECT_EQ(title.selectionTitle(), "Castle (lvl 4)");
  // Read through the interface as well, which must give the same text as the concrete type.
  const IHasTitle& source = title;
  EXPECT_EQ(source.selectionTitle(), "Castle (lvl 4)");
}

}  // namespace
