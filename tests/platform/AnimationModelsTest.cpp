// The platform's animation models: keyed curves, named messages, particle clocks, animation states and the
// animator's speed.

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/AnimationCurve.h"
#include "platform/render/Animation.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/FramePump.h"

using platform::AnimationCurve;
using platform::GameObject;
using platform::Keyframe;

namespace {

TEST(AnimationCurve, EvaluatesTheHermiteSplineOfItsKeys) {
  // Flat ends (an ease in and out), then a key with a steep in-tangent.
  const AnimationCurve curve{{2.0f, 3.0f, 4.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f, 0.0f}};
  ASSERT_EQ(curve.length(), 3) << "keys are sorted by time";
  struct Case {
    float time;
    float expected;
  };
  const Case cases[] = {
      {-1.0f, 1.0f},  // before the first key: its value
      {0.0f, 1.0f},
      {0.25f, 1.15625f},  // 1 + (3s² - 2s³) with flat tangents
      {0.5f, 1.5f},
      {1.0f, 2.0f},
      {2.0f, 3.0f},
      {5.0f, 3.0f},  // after the last: its value
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
  }
  // Between keys 1 and 2 (s = 0.5: h00 = 0.5, h01 = 0.5, h11 = -0.125, span 1) the steep in-tangent
  // pulls the middle down from the straight line's 2.5.
  EXPECT_NEAR(curve.Evaluate(1.5f), 0.5f * 2.0f + 0.5f * 3.0f - 0.125f * 4.0f, 1e-5f);

  // The identity of the tweens' default curve: (0, 0, out 1) and (1, 1, in 1).
  const AnimationCurve identity{{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}};
  for (float t : {0.1f, 0.3f, 0.7f}) EXPECT_NEAR(identity.Evaluate(t), t, 1e-6f);
}

TEST(AnimationCurve, WithoutKeysIsZeroAndOneKeyIsConstant) {
  AnimationCurve curve;
  EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
  EXPECT_EQ(curve.AddKey({1.0f, 7.0f, 0.0f, 0.0f}), 0);
  EXPECT_EQ(curve.Evaluate(-3.0f), 7.0f);
  EXPECT_EQ(curve.Evaluate(3.0f), 7.0f);
  EXPECT_EQ(curve.AddKey({1.0f, 9.0f, 0.0f, 0.0f}), -1) << "one key per time";
  EXPECT_EQ(curve.AddKey({0.0f, 5.0f, 0.0f, 0.0f}), 0);
  EXPECT_NEAR(AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f).Evaluate(0.5f), 1.0f, 1e-6f);
}

TEST(SendMessage, RunsTheNamedHandlersAndNeedsNoReceiver) {
  testing_support::FramePump pump;
  GameObject* object = GameObject::Create("receiver");
  std::vector<std::string> got;
  auto* owner = object->AddComponent<platform::Animator>();
  object->AddMessageHandler("OnDone", owner, [&](const std::any& a) { got.push_back(std::any_cast<std::string>(a)); });
  const int second = object->AddMessageHandler("OnDone", nullptr, [&](const std::any&) { got.push_back("second"); });
  object->AddMessageHandler("Other", nullptr, [&](const std::any&) { got.push_back("other"); });

  EXPECT_TRUE(object->SendMessage("OnDone", std::string("first")));
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(object->SendMessage("Nobody")) << "no receiver is no error";

  got.clear();
  object->RemoveMessageHandler(second);
  platform::Object::DestroyImmediate(owner);
  EXPECT_FALSE(object->SendMessage("OnDone", std::string("x"))) << "a destroyed component's handler is gone";
  object->SetActive(false);
  EXPECT_FALSE(object->SendMessage("Other"));
  EXPECT_TRUE(got.empty());
}

TEST(ParticleSystem, SimulatesWithItsChildrenWithoutRestartAndPlaysAgain) {
  testing_support::FramePump pump(0.5);
  GameObject* root = GameObject::Create("smoke");
  auto* system = root->AddComponent<platform::ParticleSystem>();
  GameObject* child = GameObject::Create("sparks");
  child->transform()->SetParent(root->transform());
  auto* sparks = child->AddComponent<platform::ParticleSystem>();
  ASSERT_TRUE(system->isPlaying());
  pump.Step(2);
  EXPECT_EQ(system->time(), 1.0f);

  platform::Time::SetTimeScale(0.0f);
  pump.Step();
  EXPECT_EQ(system->time(), 1.0f) << "a playing system runs on game time";
  system->Simulate(0.25f, true, false);
  system->Simulate(0.25f, true, false);
  EXPECT_EQ(system->time(), 1.5f);
  EXPECT_EQ(sparks->time(), 1.5f);
  EXPECT_TRUE(sparks->isPaused());

  system->Simulate(0.25f, false, true);
  EXPECT_EQ(system->time(), 0.25f) << "a restart simulates from 0";
  EXPECT_EQ(sparks->time(), 1.5f) << "without children the child is untouched";

  platform::Time::SetTimeScale(1.0f);
  system->emission.enabled = false;
  system->Play();
  system->emission.enabled = true;
  pump.Step();
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_EQ(system->time(), 0.75f);
  EXPECT_EQ(sparks->time(), 2.0f);
}

TEST(Animation, NamedStatesKeepSpeedAndNormalisedSpeedInStep) {
  testing_support::FramePump pump(0.5);
  GameObject* object = GameObject::Create("animated");
  auto* animation = object->AddComponent<platform::Animation>();
  animation->AddClip("idle", 2.0f);
  ASSERT_NE((*animation)["idle"], nullptr);
  EXPECT_EQ((*animation)["walk"], nullptr);
  (*animation)["idle"]->SetNormalizedSpeed(1.5f);
  EXPECT_EQ((*animation)["idle"]->speed, 3.0f);
  EXPECT_EQ((*animation)["idle"]->normalizedSpeed(), 1.5f);
  EXPECT_TRUE(animation->Play("idle"));
  EXPECT_FALSE(animation->Play("walk"));
  pump.Step();
  EXPECT_EQ((*animation)["idle"]->time, 1.5f);

  auto* animator = object->AddComponent<platform::Animator>();
  animator->speed = 4.0f;
  pump.Step();
  EXPECT_EQ(animator->playbackTime(), 2.0f);
}

// A looping bob per "state" value and a one-shot lunge on "attack" with its event half-way.
std::shared_ptr<platform::AnimatorController> BobAndLunge() {
  auto bob = std::make_shared<platform::AnimationClip>();
  bob->name = "Bob";
  bob->length = 1.0f;
  bob->tracks.push_back({"Model", AnimationCurve(), AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), AnimationCurve()});
  bob->events.push_back({0.0f, "OnLoop"});
  auto lunge = std::make_shared<platform::AnimationClip>();
  lunge->name = "Lunge";
  lunge->length = 1.0f;
  lunge->loop = false;
  lunge->tracks.push_back({"Model", AnimationCurve(), AnimationCurve(), AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f)});
  lunge->events.push_back({0.5f, "OnHit"});
  auto controller = std::make_shared<platform::AnimatorController>();
  controller->states = {{"state", 1, bob}};
  controller->triggered = {{"attack", lunge, "state", 1}};
  return controller;
}

TEST(Animator, PlaysTheStateClipPosesChildrenAndFiresEventsOnGameTime) {
  testing_support::FramePump pump(0.25);
  GameObject* object = GameObject::Create("figure");
  platform::Transform* model = GameObject::Create("Model")->transform();
  model->SetParent(object->transform(), false);
  model->SetLocalPosition(platform::Vector3(0.0f, 1.0f, 0.0f));
  auto* animator = object->AddComponent<platform::Animator>();
  animator->controller = BobAndLunge();
  std::vector<std::string> heard;
  object->AddMessageHandler("OnLoop", animator, [&](const std::any&) { heard.push_back("loop"); });
  object->AddMessageHandler("OnHit", animator, [&](const std::any&) { heard.push_back("hit"); });

  pump.Step();
  EXPECT_EQ(animator->currentClip(), nullptr) << "state 0 has no clip";
  animator->SetTrigger("attack");
  pump.Step();
  EXPECT_EQ(animator->currentClip(), nullptr) << "the trigger waits for its state";
  EXPECT_TRUE(animator->IsTriggerSet("attack"));
  animator->ResetTrigger("attack");

  animator->SetInteger("state", 1);
  pump.Step(5);  // 1.25 s of the bob: one loop and a quarter
  ASSERT_NE(animator->currentClip(), nullptr);
  EXPECT_EQ(animator->currentClip()->name, "Bob");
  EXPECT_NEAR(animator->clipTime(), 0.25f, 1e-6f);
  EXPECT_NEAR(model->localPosition().y, 1.25f, 1e-5f) << "offset from where the model stood";
  EXPECT_EQ(heard, (std::vector<std::string>{"loop", "loop"}));

  heard.clear();
  animator->SetTrigger("attack");
  pump.Step();
  EXPECT_EQ(animator->currentClip()->name, "Lunge");
  EXPECT_FALSE(animator->IsTriggerSet("attack")) << "the clip took the trigger";
  EXPECT_NEAR(model->localPosition().y, 1.0f, 1e-5f) << "the bob's offset is undone";
  EXPECT_NEAR(model->localPosition().z, 0.5f, 1e-5f);
  pump.Step();
  EXPECT_EQ(heard, std::vector<std::string>{"hit"});
  pump.Step(2);
  EXPECT_EQ(animator->currentClip()->name, "Bob") << "back to the state's clip once played";
  EXPECT_EQ(heard, std::vector<std::string>{"hit"});

  animator->speed = 0.0f;
  const float stood = model->localPosition().y;
  pump.Step(3);
  EXPECT_EQ(model->localPosition().y, stood) << "a stopped animator holds its pose";
}


// Figures playing one clip share its sampled offsets within a frame; each still gets its own clip's pose at
// its own time.
TEST(Animator, FiguresOfOneClipAtDifferentTimesAndOfAnotherClipAtTheSameTimeEachGetTheirOwnPose) {
  testing_support::FramePump pump(0.25);
  auto steep = std::make_shared<platform::AnimationClip>();
  steep->name = "Steep";
  steep->length = 1.0f;
  steep->tracks.push_back({"Model", AnimationCurve(), AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 3.0f), AnimationCurve()});
  auto steepController = std::make_shared<platform::AnimatorController>();
  steepController->states = {{"state", 1, steep}};
  struct Figure {
    platform::Animator* animator;
    platform::Transform* model;
    float slope;
  };
  auto figure = [](std::shared_ptr<const platform::AnimatorController> controller, float slope) {
    GameObject* object = GameObject::Create("figure");
    platform::Transform* model = GameObject::Create("Model")->transform();
    model->SetParent(object->transform(), false);
    auto* animator = object->AddComponent<platform::Animator>();
    animator->controller = std::move(controller);
    animator->SetInteger("state", 1);
    return Figure{animator, model, slope};
  };
  std::vector<Figure> figures{figure(BobAndLunge(), 1.0f), figure(steepController, 3.0f)};
  pump.Step();
  figures.push_back(figure(BobAndLunge(), 1.0f));  // starts a frame later
  pump.Step(2);
  for (const Figure& f : figures) {
    ASSERT_NE(f.animator->currentClip(), nullptr);
    EXPECT_NEAR(f.model->localPosition().y, f.slope * f.animator->clipTime(), 1e-5f) << f.animator->currentClip()->name;
  }
  EXPECT_NE(figures[0].animator->clipTime(), figures[2].animator->clipTime());
  EXPECT_EQ(figures[0].animator->clipTime(), figures[1].animator->clipTime());
}

// An animator whose pose holds still writes nothing; whatever changes its pose afterwards, or moves the posed
// transform, is posed over from the next frame on.
TEST(Animator, AHeldPoseIsPosedAgainAfterAnyChange) {
  auto still = std::make_shared<platform::AnimationClip>();
  still->name = "Still";
  still->tracks.push_back({"Model", AnimationCurve(), AnimationCurve{{0.0f, 3.0f, 0.0f, 0.0f}}, AnimationCurve()});
  struct Case {
    const char* name;
    void (*change)(platform::Animator&, platform::Transform&);
    float y;  // the model's local y a frame after the change (it rests at 1)
  };
  const Case cases[] = {
      {"moved by other code", [](platform::Animator&, platform::Transform& m) { m.SetLocalPosition({0.0f, 5.0f, 0.0f}); }, 1.0f},
      {"speed set again", [](platform::Animator& a, platform::Transform&) { a.speed = 1.0f; }, 1.25f},
      {"another state's clip", [](platform::Animator& a, platform::Transform&) { a.SetInteger("state", 2); }, 4.0f},
      {"disabled, moved, enabled",
       [](platform::Animator& a, platform::Transform& m) {
         a.SetEnabled(false);
         m.SetLocalPosition({0.0f, 5.0f, 0.0f});
         a.SetEnabled(true);
       },
       1.0f},
  };
  for (const Case& c : cases) {
    testing_support::FramePump pump(0.25);
    GameObject* object = GameObject::Create("figure");
    platform::Transform* model = GameObject::Create("Model")->transform();
    model->SetParent(object->transform(), false);
    model->SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* animator = object->AddComponent<platform::Animator>();
    auto controller = std::make_shared<platform::AnimatorController>(*BobAndLunge());
    controller->states.push_back({"state", 2, still});
    animator->controller = controller;
    animator->SetInteger("state", 1);
    animator->speed = 0.0f;  // the bob stands at its start
    pump.Step(3);
    ASSERT_EQ(model->localPosition().y, 1.0f) << c.name;
    c.change(*animator, *model);
    pump.Step();
    EXPECT_NEAR(model->localPosition().y, c.y, 1e-5f) << c.name;
  }
}
}  // namespace

namespace {

// The clip's tracks are bound to their transforms once; a bound transform that went, or left the figure, is
// looked up by its path again, so a model made anew under the same name is posed from the next frame on.
TEST(Animator, PosesAModelMadeAgainUnderTheSameNameAndLeavesOneThatMovedAway) {
  testing_support::FramePump pump(0.25);
  GameObject* object = GameObject::Create("figure");
  platform::Transform* first = GameObject::Create("Model")->transform();
  first->SetParent(object->transform(), false);
  auto* animator = object->AddComponent<platform::Animator>();
  animator->controller = BobAndLunge();
  animator->SetInteger("state", 1);
  pump.Step(2);
  ASSERT_GT(first->localPosition().y, 0.0f);

  first->SetParent(nullptr, false);  // moved away: no longer the figure's "Model"
  const float left = first->localPosition().y;
  platform::Transform* second = GameObject::Create("Model")->transform();
  second->SetParent(object->transform(), false);
  pump.Step();
  EXPECT_EQ(first->localPosition().y, left) << "a transform that left the figure is not posed";
  ASSERT_GT(animator->clipTime(), 0.0f);
  EXPECT_NEAR(second->localPosition().y, animator->clipTime(), 1e-5f) << "the new model is found by its path";

  platform::Object::DestroyImmediate(second->gameObject());
  platform::Transform* third = GameObject::Create("Model")->transform();
  third->SetParent(object->transform(), false);
  pump.Step(2);
  ASSERT_GT(animator->clipTime(), 0.0f);
  EXPECT_NEAR(third->localPosition().y, animator->clipTime(), 1e-5f) << "a destroyed model's successor is posed";
}

}  // namespace

namespace {

// Frame after frame, through a speed change, a one-shot clip and its hand-back, a posed model stands at its
// rest position plus its clip's curves at the animator's clip time, to the bit, while the animator's parts
// below it follow it to the bit as their chain gives.
TEST(Animator, APoseIsTheRestPositionPlusTheClipsCurvesAtItsTimeToTheBitEveryFrame) {
  testing_support::FramePump pump(1.0 / 60.0);
  std::vector<platform::Animator*> animators;
  std::vector<platform::Transform*> models;
  std::vector<platform::Transform*> parts;
  for (int i = 0; i < 3; ++i) {
    GameObject* object = GameObject::Create("figure");
    object->transform()->SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
    object->transform()->SetLocalEulerAngles({0.0f, 40.0f * static_cast<float>(i), 0.0f});
    platform::Transform* model = GameObject::Create("Model")->transform();
    model->SetParent(object->transform(), false);
    model->SetLocalPosition({0.0f, 0.1f * static_cast<float>(i), -0.0f});
    platform::Transform* part = GameObject::Create("Part")->transform();
    part->SetParent(model, false);
    part->SetLocalPosition({0.0f, 0.34f, 0.0f});
    auto* animator = object->AddComponent<platform::Animator>();
    animator->controller = BobAndLunge();
    animator->SetInteger("state", 1);
    animators.push_back(animator);
    models.push_back(model);
    parts.push_back(part);
  }
  std::vector<platform::Vector3> rest;
  for (platform::Transform* model : models) rest.push_back(model->localPosition());
  for (int frame = 0; frame < 150; ++frame) {
    if (frame == 40) animators[1]->speed = 0.37f;
    if (frame == 70) animators[2]->SetTrigger("attack");
    pump.Step();
    for (std::size_t i = 0; i < animators.size(); ++i) {
      const platform::AnimationClip* clip = animators[i]->currentClip();
      ASSERT_NE(clip, nullptr);
      const float t = animators[i]->clipTime();
      const auto& track = clip->tracks[0];
      const platform::Vector3 expected =
          rest[i] + platform::Vector3(track.x.Evaluate(t), track.y.Evaluate(t), track.z.Evaluate(t));
      const platform::Vector3 posed = models[i]->localPosition();
      EXPECT_EQ(std::memcmp(&posed, &expected, sizeof(expected)), 0) << "figure " << i << ", frame " << frame;
      const platform::Matrix4x4 chain =
          models[i]->parent()->localToWorldMatrix() *
          platform::Matrix4x4::TRS(posed, models[i]->localRotation(), models[i]->localScale()) *
          platform::Matrix4x4::TRS(parts[i]->localPosition(), parts[i]->localRotation(), parts[i]->localScale());
      EXPECT_EQ(std::memcmp(&parts[i]->localToWorldMatrix(), &chain, sizeof(chain)), 0)
          << "figure " << i << ", frame " << frame;
    }
  }
  EXPECT_EQ(animators[2]->currentClip()->name, "Bob") << "the lunge handed back";
}

}  // namespace

namespace {

// Looked for from the last segment, a curve's value is its searched value to the bit, whatever the walk
// through time: forward a little or across keys, back past the start (a loop), outside its keys, onto a key
// and between keys of one time, from any hint.
TEST(AnimationCurve, AValueFoundFromTheLastSegmentIsTheSearchedValue) {
  const AnimationCurve curve{{0.0f, 0.0f, 0.0f, 2.0f}, {0.3f, 0.5f, 1.0f, -1.0f}, {0.6f, 0.2f, 0.0f, 0.0f},
                             {0.6f, 0.4f, 3.0f, 0.5f}, {0.9f, 1.0f, -2.0f, 0.0f}, {1.2f, 0.0f, 0.0f, 0.0f}};
  struct Walk {
    const char* what;
    std::vector<float> times;
    std::size_t hint;
  };
  const Walk walks[] = {
      {"small steps forward", {0.01f, 0.05f, 0.1f, 0.2f, 0.29f, 0.3f, 0.31f, 0.5f, 0.59f}, 0},
      {"across several keys", {0.05f, 1.1f, 0.35f, 0.95f}, 0},
      {"a loop back past the start", {1.0f, 1.19f, 0.02f, 0.1f}, 0},
      {"outside the keys and back", {-1.0f, 0.1f, 2.0f, 0.7f, 1.2f, 0.0f, 0.15f}, 0},
      {"onto and past keys of one time", {0.6f, 0.61f, 0.59f, 0.6f}, 0},
      {"from a hint past the end", {0.4f, 0.8f}, 99},
  };
  for (const Walk& walk : walks) {
    std::size_t segment = walk.hint;
    for (float t : walk.times) {
      const float found = curve.Evaluate(t, segment);
      const float searched = curve.Evaluate(t);
      EXPECT_EQ(std::memcmp(&found, &searched, sizeof(float)), 0) << walk.what << ", at " << t;
    }
  }
  std::size_t segment = 5;
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f, segment), 0.0f);
  const AnimationCurve single{{1.0f, 7.0f, 0.0f, 0.0f}};
  EXPECT_EQ(single.Evaluate(3.0f, segment), 7.0f);
}

// The parameter that chooses the clip, changed in the middle of one: the chosen clip starts from its start,
// set by name or by id alike; changed and changed back before a frame, nothing restarts; and a controller
// put in place of another chooses from its own states.
TEST(Animator, AParameterChangedMidClipStartsTheClipItChoosesFromItsStart) {
  testing_support::FramePump pump(0.25);
  GameObject* object = GameObject::Create("figure");
  platform::Transform* model = GameObject::Create("Model")->transform();
  model->SetParent(object->transform(), false);
  model->SetLocalPosition({0.0f, 1.0f, 0.0f});
  auto* animator = object->AddComponent<platform::Animator>();
  auto still = std::make_shared<platform::AnimationClip>();
  still->name = "Still";
  still->tracks.push_back({"Model", AnimationCurve(), AnimationCurve{{0.0f, 3.0f, 0.0f, 0.0f}}, AnimationCurve()});
  auto controller = std::make_shared<platform::AnimatorController>(*BobAndLunge());
  controller->states.push_back({"state", 2, still});
  animator->controller = controller;
  const int state = animator->ParameterId("state");
  EXPECT_EQ(animator->ParameterId("state"), state) << "one id per name";
  EXPECT_EQ(animator->GetInteger("state"), 0) << "an id taken sets nothing";

  animator->SetInteger(state, 1);
  EXPECT_EQ(animator->GetInteger("state"), 1);
  pump.Step(2);
  ASSERT_NE(animator->currentClip(), nullptr);
  EXPECT_EQ(animator->currentClip()->name, "Bob");
  EXPECT_NEAR(animator->clipTime(), 0.5f, 1e-6f);

  animator->SetInteger("state", 2);
  pump.Step();
  EXPECT_EQ(animator->currentClip()->name, "Still");
  EXPECT_NEAR(animator->clipTime(), 0.25f, 1e-6f);
  EXPECT_NEAR(model->localPosition().y, 4.0f, 1e-5f);

  animator->SetInteger(state, 1);
  pump.Step();
  EXPECT_EQ(animator->currentClip()->name, "Bob");
  EXPECT_NEAR(animator->clipTime(), 0.25f, 1e-6f) << "from its start again";
  EXPECT_NEAR(model->localPosition().y, 1.25f, 1e-5f) << "from where the model rests";

  animator->SetInteger(state, 2);
  animator->SetInteger("state", 1);
  pump.Step();
  EXPECT_EQ(animator->currentClip()->name, "Bob");
  EXPECT_NEAR(animator->clipTime(), 0.5f, 1e-6f) << "changed and back before the frame: it plays on";

  // A trigger that waits for a parameter value takes the value set by id.
  animator->SetTrigger("attack");
  pump.Step();
  EXPECT_EQ(animator->currentClip()->name, "Lunge");
  pump.Step(4);
  EXPECT_EQ(animator->currentClip()->name, "Bob");

  auto other = std::make_shared<platform::AnimatorController>();
  other->states = {{"state", 1, still}};
  animator->controller = other;
  pump.Step();
  EXPECT_EQ(animator->currentClip()->name, "Still") << "the new controller's state for the same value";
}

}  // namespace

// The count of parameter changes, which lets a caller that wrote a value tell whether it still holds: it
// moves with every value that changes, set by name or by id, and stays with a write of the value held, a
// new parameter's id or a trigger.
TEST(Animator, TheCountOfParameterChangesMovesExactlyWhenAValueChanges) {
  testing_support::FramePump pump(0.25);
  auto* animator = GameObject::Create("figure")->AddComponent<platform::Animator>();
  const int state = animator->ParameterId("state");
  struct Step {
    const char* name;
    std::function<void()> act;
    bool moves;
  };
  const std::vector<Step> steps = {
      {"the value held, by id", [&] { animator->SetInteger(state, 0); }, false},
      {"a new value by id", [&] { animator->SetInteger(state, 1); }, true},
      {"the value held, by name", [&] { animator->SetInteger("state", 1); }, false},
      {"a new value by name", [&] { animator->SetInteger("state", 2); }, true},
      {"a new parameter's id", [&] { animator->ParameterId("speed"); }, false},
      {"a new parameter set to 0", [&] { animator->SetInteger("tempo", 0); }, false},
      {"a trigger", [&] { animator->SetTrigger("attack"); }, false},
      {"a frame", [&] { pump.Step(); }, false},
      {"another parameter changed", [&] { animator->SetInteger("speed", 3); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const std::uint32_t before = animator->parametersVersion();
    step.act();
    EXPECT_EQ(animator->parametersVersion() != before, step.moves);
  }
}
