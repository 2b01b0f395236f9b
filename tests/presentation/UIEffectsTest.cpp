// The small UI effects on a fake clock: the curve-driven scale animation, the move between anchored
// positions and the graphic fade.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "presentation/ui/GraphicFadeOut.h"
#include "presentation/ui/TransformScaleAnimation.h"
#include "presentation/ui/UI_Effect_MoveTowards.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using platform::GameObject;
using platform::Ref;
using platform::Vector2;
using platform::Vector3;

namespace {

// Runs three effect components on a clock of 0.1 s a frame and compares scale, position or alpha
// with values worked out from their speeds. Most objects are built inactive, given their fields
// and then activated, because enabling is what starts each effect. After that the tests only pump
// frames, or call Open, Close or SetEnabled to turn an effect round or restart it. Frame counts
// are chosen a little past the moment an effect should end.
class UIEffectsTest : public ::testing::Test {
 protected:
  testing_support::FramePump pump{0.1};
  testing_support::LogCapture log;
};

TEST_F(UIEffectsTest, TransformScaleAnimationGrowsAlongItsCurveAndRemovesItself) {
  // Built inactive so the fields are set before it wakes, as a template sets them.
  GameObject* object = GameObject::Create("Marker");
  object->SetActive(false);
  auto* animation = object->AddComponent<TransformScaleAnimation>();
  animation->_target = object->transform();
  // The curve maps progress 0 to 1 onto scale 0 to 2, so the progress of 0.3 after one frame gives
  // a scale of 0.6.
  animation->_animation = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
  object->SetActive(true);
  EXPECT_EQ(object->transform()->localScale(), Vector3(0, 0, 0)) << "opened fresh on enable";

  pump.Step();  // 0.1 s × 3 per second
  EXPECT_NEAR(animation->ProgressCurrent(), 0.3f, 1e-5f);
  EXPECT_NEAR(object->transform()->localScale().x, 0.6f, 1e-5f);
  Ref<GameObject> alive(object);
  // At 0.3 a frame, progress reaches 1 on the fourth frame in all, so five leave room for the
  // object to be destroyed.
  pump.Step(4);
  EXPECT_FALSE(alive) << "with the default Destroy the object goes once it has grown in";
}

TEST_F(UIEffectsTest, TransformScaleAnimationWithoutDestroyStaysAndCloses) {
  GameObject* object = GameObject::Create("Marker");
  object->SetActive(false);
  auto* animation = object->AddComponent<TransformScaleAnimation>();
  animation->_target = object->transform();
  animation->_animation = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  animation->_animationMultiplier = 2.0f;
  animation->_onFinish = TransformScaleAnimation::State::None;
  object->SetActive(true);
  pump.Step(5);
  EXPECT_EQ(animation->ProgressCurrent(), 1.0f);
  EXPECT_NEAR(object->transform()->localScale().y, 2.0f, 1e-5f);
  pump.Step(3);
  EXPECT_NEAR(object->transform()->localScale().y, 2.0f, 1e-5f) << "stays at full scale";

  // The argument chooses between running back and jumping: false takes off 0.3 a frame, from 1 to
  // 0.7, while true brings the scale to 0 without a frame in between.
  animation->Close(false);
  pump.Step();
  EXPECT_NEAR(animation->ProgressCurrent(), 0.7f, 1e-5f);
  animation->Close(true);
  EXPECT_EQ(object->transform()->localScale(), Vector3(0, 0, 0));

  animation->Open({5, 6, 7}, false);
  EXPECT_EQ(object->transform()->position(), Vector3(5, 6, 7));
  EXPECT_EQ(animation->progressTarget(), 1.0f);

  // The default curve has no keys: the scale is 0 whatever the progress.
  GameObject* bare = GameObject::Create("Bare");
  auto* plain = bare->AddComponent<TransformScaleAnimation>();
  plain->_target = bare->transform();
  // Progress is held to at most 1, so 1.5 is stored as 1.
  plain->SetProgressCurrent(1.5f);
  EXPECT_EQ(plain->ProgressCurrent(), 1.0f);
  EXPECT_EQ(bare->transform()->localScale(), Vector3(0, 0, 0));
}

TEST_F(UIEffectsTest, MoveTowardsChangesOnlyTheChosenAxes) {
  struct Case {
    bool x, y;
    Vector2 afterOneSecond;
    Vector2 end;
  };
  // From (10, 20) on the chosen axes towards (40, 60) at 10 units per second; the element starts at (7, 8).
  const Case cases[] = {
      {false, true, {7, 30}, {7, 60}},
      {true, false, {20, 8}, {40, 8}},
      {true, true, {16, 28}, {40, 60}},
  };
  // With both axes the speed runs along the line, not on each axis: (30, 40) is 50 long, so 10
  // units move it by (6, 8), from (10, 20) to (16, 28). An axis that is not chosen keeps the
  // element's own 7 or 8, while a chosen one starts from _a.
  for (const Case& c : cases) {
    GameObject* object = GameObject::Create<platform::RectTransform>("Moving");
    object->SetActive(false);
    auto* rect = static_cast<platform::RectTransform*>(object->transform());
    rect->SetAnchoredPosition({7, 8});
    auto* move = object->AddComponent<UI_Effect_MoveTowards>();
    move->_x = c.x;
    move->_y = c.y;
    move->_a = {10, 20};
    move->_b = {40, 60};
    move->_speed = 10.0f;
    object->SetActive(true);
    EXPECT_TRUE(move->isPlaying());
    pump.Step(10);
    EXPECT_NEAR(rect->anchoredPosition().x, c.afterOneSecond.x, 1e-3f) << c.x << c.y;
    EXPECT_NEAR(rect->anchoredPosition().y, c.afterOneSecond.y, 1e-3f) << c.x << c.y;
    // The longest path, 50 units, takes 5 s, and 7 s have passed by now. The exact comparison
    // requires the move to stop on the end point without overshooting.
    pump.Step(60);
    EXPECT_EQ(rect->anchoredPosition(), c.end);
    EXPECT_FALSE(move->isPlaying()) << "stops on arrival";
    platform::Object::DestroyImmediate(object);
  }
}

TEST_F(UIEffectsTest, GraphicFadeOutWaitsThenFadesAndRestartsOnEnable) {
  GameObject* object = GameObject::Create("Flash");
  auto* image = object->AddComponent<platform::Image>();
  object->SetActive(false);
  auto* fade = object->AddComponent<GraphicFadeOut>();
  fade->delay = 0.3f;
  fade->speed = 2.0f;
  object->SetActive(true);
  // 0.2 s is inside the 0.3 s wait; two more frames make 0.4 s and the fade has begun.
  pump.Step(2);
  EXPECT_EQ(image->color.a, 1.0f) << "still waiting";
  pump.Step(2);
  EXPECT_LT(image->color.a, 1.0f);
  pump.Step(10);
  EXPECT_EQ(image->color.a, 0.0f);
  EXPECT_TRUE(object->activeSelf()) << "faded, not hidden";

  // Disabling stops it where it stands; enabling starts a new fade with the wait.
  image->color.a = 1.0f;
  fade->SetEnabled(false);
  pump.Step(10);
  EXPECT_EQ(image->color.a, 1.0f);
  fade->SetEnabled(true);
  pump.Step(2);
  EXPECT_EQ(image->color.a, 1.0f);
  pump.Step(10);
  EXPECT_EQ(image->color.a, 0.0f);

  // The fade waits on game time.
  image->color.a = 1.0f;
  // Switching off and on starts a new wait, which must not run out while game time stands still,
  // however many frames are pumped.
  fade->SetEnabled(false);
  fade->SetEnabled(true);
  platform::Time::SetTimeScale(0.0f);
  pump.Step(10);
  EXPECT_EQ(image->color.a, 1.0f);
  EXPECT_EQ(log.Count(), 0u);
}

}  // namespace
