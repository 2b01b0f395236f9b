// The login screen's figure slide-in: placed at its offset when enabled, held for its delay of game time,
// then eased back to its spot, never past it; enabling it again replays the slide.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/RectTransform.h"
#include "server/login/UILoginCharactersMoveEffect.h"
#include "tests/support/FramePump.h"

namespace {

TEST(LoginSlideIn, AFigureWaitsItsDelayThenEasesBackWithoutOvershoot) {
  testing_support::FramePump pump(0.125);  // exact in binary, so the delay ends on a frame
  auto* object = platform::GameObject::Create<platform::RectTransform>("Knight");
  auto* rect = static_cast<platform::RectTransform*>(object->transform());
  rect->SetAnchoredPosition({40.0f, 10.0f});
  object->SetActive(false);
  auto* effect = object->AddComponent<UILoginCharactersMoveEffect>();
  effect->_delay = 0.5f;
  effect->_startOffset = {-300.0f, 0.0f};
  effect->_speed = 2.0f;
  object->SetActive(true);  // wakes it: its place is read, and enabling moves it to the start

  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -260.0f);
  pump.Step(4);  // 0.5 s of game time: still waiting
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -260.0f);

  float previous = rect->anchoredPosition().x;
  for (int i = 0; i < 60; ++i) {
    pump.Step();
    float x = rect->anchoredPosition().x;
    EXPECT_GE(x, previous);
    EXPECT_LE(x, 40.0f);
    previous = x;
  }
  EXPECT_NEAR(previous, 40.0f, 0.01f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 10.0f);
  // Each frame covers frame time × speed of the remaining way: a quarter of it at 0.125 s and speed 2.
  effect->Move();
  pump.Step(5);  // the delay, then the first eased frame
  EXPECT_NEAR(rect->anchoredPosition().x, -260.0f + 0.25f * 300.0f, 0.01f);

  object->SetActive(false);
  object->SetActive(true);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -260.0f) << "enabled again: the slide starts over";
}

}  // namespace
