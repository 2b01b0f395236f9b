// The army visual's figures: how war targets are shared out among them, melee or ranged by distance, the
// attack trigger's cadence on game time, a release shooting arrows, and the flight and fade of an arrow.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "city/combat/ArmyComponents.h"
#include "city/combat/HeroRenderer.h"
#include "data/assets/SO_Singleton_Audio.h"
#include "data/assets/SO_Values.h"
#include "data/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/Animation.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "tests/city/combat/CombatFixture.h"

namespace {

using combat_test::Army;
using combat_test::ArmyId;
using HeroState = HeroRenderer::AnimationState;

std::shared_ptr<SO_Float> Value(float value) {
  auto asset = std::make_shared<SO_Float>();
  asset->SetValue(value);
  return asset;
}

std::shared_ptr<WarTargetModel> Target(int x, int y, std::int32_t armyId = 0) {
  auto target = std::make_shared<WarTargetModel>();
  target->position = MapPosition::Create(x, y);
  if (armyId != 0) target->id = ArmyId(armyId);
  return target;
}

class ArmyRenderers : public combat_test::CombatTest {
 protected:
  // A visual of figures at the given local offsets, on the view of an own army at (x, y).
  ArmyRenderer* Visual(int x, int y, const std::vector<platform::Vector3>& spots) {
    Register(Army(1, x, y, AttitudeKind::Owner));
    AbstractCombatEntity* view = View(1);
    EXPECT_NE(view, nullptr);
    auto* renderer = platform::GameObject::Create("Visual")->AddComponent<ArmyRenderer>();
    for (std::size_t i = 0; i < spots.size(); ++i) {
      platform::GameObject* figure = platform::GameObject::Create("Figure " + std::to_string(i));
      figure->transform()->SetParent(renderer->transform(), false);
      figure->transform()->SetLocalPosition(spots[i]);
      renderer->_heroRenderers.emplace_back(figure->AddComponent<HeroRenderer>());
    }
    renderer->SetCombatEntity(view);
    return renderer;
  }
  static HeroRenderer* Figure(ArmyRenderer* renderer, std::size_t i) { return renderer->_heroRenderers[i].get(); }
};

struct ShareCase {
  const char* name;
  int figures;
  std::vector<std::shared_ptr<WarTargetModel>> targets;
  std::vector<int> figuresPerTarget;  // in the targets' list order
};

class TargetShare : public ArmyRenderers, public testing::WithParamInterface<ShareCase> {};

TEST_P(TargetShare, NearestTargetsFirstByQuota) {
  const ShareCase& c = GetParam();
  std::vector<platform::Vector3> spots;
  for (int i = 0; i < c.figures; ++i) spots.emplace_back(0.1f * static_cast<float>(i) - 0.2f, 0.0f, 0.0f);
  // Army 2 stands at (3, 3): a target naming it aims there whatever its own position says.
  Register(Army(2, 3, 3, AttitudeKind::Enemy));
  ArmyRenderer* renderer = Visual(1, 1, spots);
  renderer->SetTargets(c.targets);
  std::vector<int> counts(c.targets.size(), 0);
  for (int i = 0; i < c.figures; ++i) {
    const auto& got = Figure(renderer, static_cast<std::size_t>(i))->targets();
    if (got.empty()) continue;
    ASSERT_EQ(got.size(), 1u) << "one target per figure";
    for (std::size_t j = 0; j < c.targets.size(); ++j)
      if (got.front() == c.targets[j]) ++counts[j];
  }
  EXPECT_EQ(counts, c.figuresPerTarget);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetShare,
    testing::Values(
        // From (1, 1): (5, 1) is 4 away, (2, 1) is 1 away.
        ShareCase{"FiveFiguresTwoTargets", 5, {Target(5, 1), Target(2, 1)}, {2, 3}},
        ShareCase{"TwoFiguresFiveTargets", 2,
                  {Target(6, 1), Target(2, 1), Target(6, 6), Target(1, 2), Target(5, 5)}, {0, 1, 0, 1, 0}},
        // The view's cell (3, 3) is nearer than (6, 6) though its own position says (7, 7).
        ShareCase{"AViewsCellCounts", 1, {Target(6, 6), Target(7, 7, 2)}, {0, 1}},
        // The nearest point is off the grid: it gets no figure, and its quota goes to nobody.
        ShareCase{"OffTheGridGetsNone", 3, {Target(5, 1), Target(-1, 1)}, {1, 0}},
        ShareCase{"NoTargets", 3, {}, {}}),
    [](const testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

TEST_F(ArmyRenderers, EachSlotTakesTheFigureNearestToItsTarget) {
  // Figures west, east and at the centre; from (2, 2) the west target is nearer and gets two of them.
  ArmyRenderer* renderer = Visual(2, 2, {{-0.3f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});
  auto east = Target(5, 2);
  auto west = Target(0, 2);
  renderer->SetTargets({east, west});
  const std::vector<std::shared_ptr<WarTargetModel>> expected[] = {{west}, {east}, {west}};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Figure(renderer, i)->targets(), expected[i]) << "figure " << i;
}

TEST_F(ArmyRenderers, TheAttackIsMeleeUpToOneCellAndRangedBeyond) {
  ArmyRenderer* renderer = Visual(2, 2, {{0.0f, 0.0f, 0.0f}});
  HeroRenderer* hero = Figure(renderer, 0);
  hero->PlayAnimation_Attack();
  EXPECT_EQ(hero->state(), HeroState::Idle) << "no targets: unchanged";
  struct Case {
    int x, y;
    HeroState expected;
  };
  for (const Case& c : {Case{2, 2, HeroState::MeleeAttack}, Case{3, 2, HeroState::MeleeAttack},
                        Case{4, 2, HeroState::RangedAttack}, Case{2, 2, HeroState::MeleeAttack}}) {
    hero->SetTargets({Target(c.x, c.y)});
    hero->PlayAnimation_Attack();
    EXPECT_EQ(hero->state(), c.expected) << "target at " << c.x << ", " << c.y;
  }
  hero->SetTargets({Target(4, 2)});
  hero->PlayAnimation_Attack();
  const platform::Vector3 towards = (Cell(4, 2)->worldPosition() - Cell(2, 2)->worldPosition()).normalized();
  EXPECT_NEAR(hero->transform()->forward().x, towards.x, 1e-3f) << "the figure faces its target";
  EXPECT_NEAR(hero->transform()->forward().z, towards.z, 1e-3f);
  hero->SetTargets({Target(40, 2)});
  hero->PlayAnimation_Idle();
  hero->PlayAnimation_Attack();
  EXPECT_EQ(hero->state(), HeroState::Idle) << "a target off the grid changes nothing";
}

TEST_F(ArmyRenderers, TheAttackTriggerComesEveryDelayOnlyInAttackStates) {
  ArmyRenderer* renderer = Visual(2, 2, {{0.0f, 0.0f, 0.0f}});
  HeroRenderer* hero = Figure(renderer, 0);
  auto* animator = hero->gameObject()->AddComponent<platform::Animator>();
  hero->_animator = animator;
  hero->_attackDelayTime = Value(1.0f);
  // Frames of 1/4 s: the trigger is taken off after each frame so every setting counts.
  auto run = [&](int frames) {
    std::vector<int> at;
    for (int frame = 1; frame <= frames; ++frame) {
      pump.StepWith(0.25);
      if (animator->IsTriggerSet("attack")) at.push_back(frame);
      animator->ResetTrigger("attack");
    }
    return at;
  };
  EXPECT_TRUE(run(8).empty()) << "idle: no attack";
  EXPECT_EQ(animator->GetInteger("state"), 0);
  hero->PlayAnimation_AttackRanged();
  // The timer ran on while idle (reset at frames 1 and 6 of 1.25 s each), so the first trigger comes
  // after the rest of that delay, then every 1.25 s.
  EXPECT_EQ(run(12), (std::vector<int>{3, 8}));
  EXPECT_EQ(animator->GetInteger("state"), static_cast<int>(HeroState::RangedAttack));
  hero->PlayAnimation_Move();
  EXPECT_TRUE(run(8).empty());
  EXPECT_EQ(animator->GetInteger("state"), 1);
}

// The figure takes the animator's "state" id once per animator: one that takes the figure's place, on its
// object (perhaps where the last one lay) or on another, is set through its own id, where its other
// parameters came first.
TEST_F(ArmyRenderers, AFigureGivenAnotherAnimatorSetsItsStateThroughThatAnimatorsOwnParameter) {
  for (const bool sameObject : {true, false}) {
    SCOPED_TRACE(sameObject ? "on the figure's object" : "on another object");
    ArmyRenderer* renderer = Visual(2, 2, {{0.0f, 0.0f, 0.0f}});
    HeroRenderer* hero = Figure(renderer, 0);
    auto* first = hero->gameObject()->AddComponent<platform::Animator>();
    hero->_animator = first;
    hero->PlayAnimation_Move();
    pump.Step();
    ASSERT_EQ(first->GetInteger("state"), 1);

    platform::Object::DestroyImmediate(first);
    platform::GameObject* host = sameObject ? hero->gameObject() : platform::GameObject::Create("Other");
    auto* second = host->AddComponent<platform::Animator>();
    second->SetInteger("speed", 7);  // takes the first id
    hero->_animator = second;
    pump.Step();
    EXPECT_EQ(second->GetInteger("state"), 1);
    EXPECT_EQ(second->GetInteger("speed"), 7);
    platform::Object::Destroy(renderer->gameObject());
    if (!sameObject) platform::Object::Destroy(host);
    pump.Step();
  }
}

// A figure leaves its animator's "state" alone while it still holds the figure's state; whatever else
// changed a parameter since (the state itself, to another value or back, or another parameter), the
// figure's next frame sets it again, and a state of its own that changed always reaches the animator.
TEST_F(ArmyRenderers, AFigureSetsItsStateAgainAfterAnyOtherChangeOfItsAnimatorsParameters) {
  struct Case {
    const char* name;
    std::function<void(platform::Animator&, HeroRenderer&)> meddle;
    int expected;
  };
  const int move = static_cast<int>(HeroState::Move);
  const std::vector<Case> cases = {
      {"nothing", [](platform::Animator&, HeroRenderer&) {}, move},
      {"the state set to another value", [](platform::Animator& a, HeroRenderer&) { a.SetInteger("state", 3); }, move},
      {"the state set away and back",
       [move](platform::Animator& a, HeroRenderer&) {
         a.SetInteger("state", 0);
         a.SetInteger("state", move);
       },
       move},
      {"another parameter set", [](platform::Animator& a, HeroRenderer&) { a.SetInteger("speed", 4); }, move},
      {"another parameter set, then the state",
       [](platform::Animator& a, HeroRenderer&) {
         a.SetInteger("speed", 4);
         a.SetInteger("state", 2);
       },
       move},
      {"the figure's own state changed", [](platform::Animator&, HeroRenderer& h) { h.PlayAnimation_AttackMelee(); },
       static_cast<int>(HeroState::MeleeAttack)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArmyRenderer* renderer = Visual(2, 2, {{0.0f, 0.0f, 0.0f}});
    HeroRenderer* hero = Figure(renderer, 0);
    auto* animator = hero->gameObject()->AddComponent<platform::Animator>();
    hero->_animator = animator;
    hero->PlayAnimation_Move();
    pump.Step();
    pump.Step();
    ASSERT_EQ(animator->GetInteger("state"), move);
    c.meddle(*animator, *hero);
    pump.Step();
    EXPECT_EQ(animator->GetInteger("state"), c.expected);
    // Left alone, it keeps it.
    pump.Step();
    EXPECT_EQ(animator->GetInteger("state"), c.expected);
    platform::Object::Destroy(renderer->gameObject());
    pump.Step();
  }
}

TEST_F(ArmyRenderers, AReleaseShootsOneArrowPerTargetCellWithOneSound) {
  ArmyRenderer* renderer = Visual(2, 2, {{0.0f, 0.0f, 0.0f}});
  HeroRenderer* hero = Figure(renderer, 0);
  auto* receiver = hero->gameObject()->AddComponent<HeroAnimatorRenderer>();
  hero->Init(View(1));
  receiver->OnAnimationFireArrow();
  EXPECT_TRUE(platform::Object::FindObjectsOfType<ArrowRenderer>().empty()) << "no launch point, no arrows";

  receiver->_arrowStartPosition = hero->transform();
  hero->SetTargets({Target(5, 2), Target(2, 5), Target(40, 40)});
  ASSERT_EQ(receiver->targets().size(), 3u) << "the figure hands its targets to the receiver";
  hero->gameObject()->SendMessage("OnAnimationFireArrow");
  const auto arrows = platform::Object::FindObjectsOfType<ArrowRenderer>();
  ASSERT_EQ(arrows.size(), 2u) << "the target off the grid is skipped";
  EXPECT_EQ(Audio::GetPlayingCount(AppService::Database()->Audio()->arrowShoot().get()), 1);
  for (ArrowRenderer* arrow : arrows) {
    ASSERT_TRUE(arrow->to.has_value());
    const bool east = std::fabs(arrow->to->x - Cell(5, 2)->worldPosition().x) <= 0.5f &&
                      std::fabs(arrow->to->z - Cell(5, 2)->worldPosition().z) <= 0.5f;
    const bool south = std::fabs(arrow->to->x - Cell(2, 5)->worldPosition().x) <= 0.5f &&
                       std::fabs(arrow->to->z - Cell(2, 5)->worldPosition().z) <= 0.5f;
    EXPECT_TRUE(east != south) << "each lands within one target's cell";
  }
  hero->gameObject()->SendMessage("OnAnimationMeleeHit");
  EXPECT_EQ(Audio::GetPlayingCount(AppService::Database()->Audio()->swordHit().get()), 1);
}

TEST_F(ArmyRenderers, StateObjectsShowOnlyInTheirStates) {
  ArmyRenderer* renderer = Visual(2, 2, {{0.0f, 0.0f, 0.0f}});
  HeroRenderer* hero = Figure(renderer, 0);
  platform::GameObject* bow = platform::GameObject::Create("Bow");
  platform::GameObject* sword = platform::GameObject::Create("Sword");
  hero->_stateRenderers = {{bow, {HeroState::Idle, HeroState::RangedAttack}}, {sword, {HeroState::MeleeAttack}},
                           {nullptr, {HeroState::Idle}}};
  renderer->SetState(ArmyRenderer::State::Move);
  EXPECT_FALSE(bow->activeSelf());
  EXPECT_FALSE(sword->activeSelf());
  hero->PlayAnimation_AttackRanged();
  EXPECT_TRUE(bow->activeSelf());
  hero->PlayAnimation_AttackMelee();
  EXPECT_FALSE(bow->activeSelf());
  EXPECT_TRUE(sword->activeSelf());
  renderer->ResetRenderersRotation();
  EXPECT_NEAR(hero->transform()->localEulerAngles().y, 90.0f, 1e-3f);
}

// A figure's state switched and back within one frame reaches its animator as the state it ended in: the
// clip plays on without a restart and the state's objects are those of that state. An animator put in place
// of the figure's first takes the figure's state from the next frame.
TEST_F(ArmyRenderers, AStateSwitchedAndBackInOneFrameLeavesTheClipPlaying) {
  ArmyRenderer* renderer = Visual(2, 2, {{0.0f, 0.0f, 0.0f}});
  HeroRenderer* hero = Figure(renderer, 0);
  auto clip = [](const char* name) {
    auto made = std::make_shared<platform::AnimationClip>();
    made->name = name;
    made->length = 10.0f;
    return made;
  };
  auto controller = std::make_shared<platform::AnimatorController>();
  controller->states = {{"state", static_cast<int>(HeroState::Idle), clip("Idle")},
                        {"state", static_cast<int>(HeroState::Move), clip("Walk")}};
  auto* animator = hero->gameObject()->AddComponent<platform::Animator>();
  animator->controller = controller;
  hero->_animator = animator;
  platform::GameObject* bow = platform::GameObject::Create("Bow");
  hero->_stateRenderers = {{bow, {HeroState::Idle}}};
  hero->PlayAnimation_Idle();
  pump.StepWith(0.25);
  pump.StepWith(0.25);
  ASSERT_NE(animator->currentClip(), nullptr);
  ASSERT_EQ(animator->currentClip()->name, "Idle");
  const float before = animator->clipTime();

  hero->PlayAnimation_Move();
  hero->PlayAnimation_Idle();
  pump.StepWith(0.25);
  EXPECT_EQ(animator->currentClip()->name, "Idle");
  EXPECT_FLOAT_EQ(animator->clipTime(), before + 0.25f) << "no restart";
  EXPECT_EQ(animator->GetInteger("state"), static_cast<int>(HeroState::Idle));
  EXPECT_TRUE(bow->activeSelf());

  hero->PlayAnimation_Move();
  pump.StepWith(0.25);
  EXPECT_EQ(animator->currentClip()->name, "Walk");
  EXPECT_FALSE(bow->activeSelf());

  platform::Object::DestroyImmediate(animator);
  auto* second = hero->gameObject()->AddComponent<platform::Animator>();
  second->controller = controller;
  hero->_animator = second;
  pump.StepWith(0.25);
  EXPECT_EQ(second->GetInteger("state"), static_cast<int>(HeroState::Move));
  pump.StepWith(0.25);
  ASSERT_NE(second->currentClip(), nullptr);
  EXPECT_EQ(second->currentClip()->name, "Walk");
}

// ---- Arrows ----

class Arrows : public ArmyRenderers {
 protected:
  // An arrow of the given tuning, made as a template so its values are set before it wakes.
  ArrowRenderer* MakeArrow(float perMeter, float maxSpin = 0.0f, float delay = 0.25f, float fade = 0.5f) {
    platform::Template::Register("TestArrow", [=] {
      platform::GameObject* root = platform::GameObject::Create("TestArrow");
      auto* arrow = root->AddComponent<ArrowRenderer>();
      platform::GameObject* mesh = platform::GameObject::Create("Mesh");
      mesh->transform()->SetParent(root->transform(), false);
      auto* renderer = mesh->AddComponent<platform::MeshRenderer>();
      std::vector<std::shared_ptr<platform::Material>> materials;
      for (int i = 0; i < 4; ++i) materials.push_back(std::make_shared<platform::Material>());
      renderer->SetSharedMaterials(materials);
      arrow->_renderer = mesh->transform();
      arrow->_flyTimePerMeter = Value(perMeter);
      arrow->_maxRotateSpeed = Value(maxSpin);
      arrow->_killDelay = Value(delay);
      arrow->_killTime = Value(fade);
      return root;
    });
    return platform::Instantiate<ArrowRenderer>(platform::Template("TestArrow"));
  }
  static std::vector<std::shared_ptr<platform::Material>> MaterialsOf(ArrowRenderer* arrow) {
    return arrow->_renderer->gameObject()->GetComponent<platform::MeshRenderer>()->materials();
  }
  // Frames of 1/8 s until the arrow starts its fade-out (bounded).
  int FramesToLand(ArrowRenderer* arrow) {
    for (int frame = 1; frame <= 100; ++frame) {
      pump.StepWith(0.125);
      if (arrow->isKilling()) return frame;
    }
    return -1;
  }
};

TEST_F(Arrows, AFlightLastsDistanceTimesTimePerMeter) {
  struct Case {
    float distance, perMeter;
    int frames;
  };
  for (const Case& c : {Case{4.0f, 0.125f, 4}, Case{8.0f, 0.0625f, 4}, Case{2.0f, 0.5f, 8}, Case{1.0f, 0.25f, 2}}) {
    ArrowRenderer* arrow = MakeArrow(c.perMeter);
    arrow->SetArrow(platform::Vector3(0.0f, 0.0f, 0.0f), platform::Vector3(c.distance, 0.0f, 0.0f));
    EXPECT_EQ(FramesToLand(arrow), c.frames) << "distance " << c.distance << ", " << c.perMeter << " s/m";
    EXPECT_NEAR(arrow->transform()->position().x, c.distance, 1e-4f) << "it lands on its point";
    EXPECT_NEAR(arrow->transform()->position().y, 0.0f, 1e-4f);
    platform::Object::Destroy(arrow->gameObject());
  }
}

TEST_F(Arrows, TheArcPeaksPastTheMiddleAndFacesAlongTheMotion) {
  ArrowRenderer* arrow = MakeArrow(0.125f);
  arrow->SetArrow(platform::Vector3(0.0f, 0.0f, 0.0f), platform::Vector3(0.0f, 0.0f, 4.0f));
  float best = -1.0f, bestAt = 0.0f;
  for (int i = 0; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    const float height = arrow->FlightPoint(t).y;
    if (height > best) {
      best = height;
      bestAt = t;
    }
  }
  EXPECT_GT(bestAt, 0.5f);
  EXPECT_LT(bestAt, 0.6f);
  EXPECT_GT(arrow->transform()->forward().y, 0.0f) << "it leaves upwards";
  EXPECT_GT(arrow->transform()->forward().z, 0.0f);
  pump.StepWith(0.125, 3);  // three quarters: on its way down
  EXPECT_LT(arrow->transform()->forward().y, 0.0f);
  EXPECT_GT(arrow->transform()->forward().z, 0.0f);
}

TEST_F(Arrows, TheFadeWaitsItsDelayThenLowersAlphaUntilTheArrowIsGone) {
  ArrowRenderer* arrow = MakeArrow(0.125f, 0.0f, 0.25f, 0.5f);
  platform::Ref<ArrowRenderer> handle(arrow);
  arrow->SetArrow(platform::Vector3(0.0f, 0.0f, 0.0f), platform::Vector3(2.0f, 0.0f, 0.0f));
  ASSERT_EQ(FramesToLand(arrow), 2);
  const auto materials = MaterialsOf(arrow);
  std::vector<float> alphas;
  for (int frame = 0; frame < 10 && handle.get() != nullptr; ++frame) {
    pump.StepWith(0.125);
    alphas.push_back(materials[3]->alpha());
    if (frame == 2) {
      arrow->KillArrow();  // a repeat while fading
      EXPECT_TRUE(log.Contains("Skipping 'kill arrow' arrow is already being killed"));
    }
  }
  EXPECT_EQ(handle.get(), nullptr) << "destroyed once faded";
  // Still whole in the frame after landing; from the frame the 0.25 s delay ends, 1/8 s / 0.5 s off per
  // frame, unchanged by the repeat; gone in the frame after it reached 0.
  const std::vector<float> expected{1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
  ASSERT_EQ(alphas.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-5f) << "frame " << i;
  for (const auto& material : materials) EXPECT_NEAR(material->alpha(), 0.0f, 1e-5f) << "every material fades";
}

TEST_F(Arrows, AFlightOfNoLengthLandsInItsFirstFrameAndKeepsItsFacing) {
  ArrowRenderer* arrow = MakeArrow(0.125f);
  arrow->transform()->SetEulerAngles(platform::Vector3(0.0f, 45.0f, 0.0f));
  const platform::Vector3 facing = arrow->transform()->forward();
  arrow->SetArrow(platform::Vector3(1.0f, 0.2f, 1.0f), platform::Vector3(1.0f, 0.2f, 1.0f));
  EXPECT_EQ(FramesToLand(arrow), 1);
  EXPECT_NEAR((arrow->transform()->forward() - facing).magnitude(), 0.0f, 1e-5f);
  EXPECT_FALSE(std::isnan(arrow->transform()->position().x));
}

TEST_F(Arrows, TheSpinIsPerFrameWhateverTheFrameTime) {
  ArrowRenderer* arrow = MakeArrow(10.0f, 20.0f);
  EXPECT_LE(std::fabs(arrow->rotateSpeed()), 20.0f);
  arrow->SetArrow(platform::Vector3(0.0f, 0.0f, 0.0f), platform::Vector3(0.0f, 0.0f, 4.0f));
  auto spin = [&] { return arrow->_renderer->localEulerAngles().z; };
  auto turned = [](float before, float after) { return std::remainder(after - before, 360.0f); };
  float before = spin();
  pump.StepWith(0.01);
  const float small = turned(before, spin());
  before = spin();
  pump.StepWith(0.2);
  const float large = turned(before, spin());
  EXPECT_NEAR(small, arrow->rotateSpeed(), 1e-2f);
  EXPECT_NEAR(large, arrow->rotateSpeed(), 1e-2f);
}

TEST_F(Arrows, RandomColoursGoToTheThirdMaterialAndHalfDarkerToTheFourth) {
  ArrowRenderer* arrow = MakeArrow(0.125f);
  arrow->RandomizeFlyerColor();
  const auto materials = MaterialsOf(arrow);
  const platform::Color third = materials[2]->color();
  EXPECT_EQ(third.a, 1.0f);
  EXPECT_NEAR(materials[3]->color().r, third.r * 0.5f, 1e-6f);
  EXPECT_NEAR(materials[3]->color().g, third.g * 0.5f, 1e-6f);
  EXPECT_NEAR(materials[3]->color().a, 1.0f, 1e-6f);
  EXPECT_EQ(materials[0]->color(), platform::Color::white) << "the others keep theirs";
}

}  // namespace
