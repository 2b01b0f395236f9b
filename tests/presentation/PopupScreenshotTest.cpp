// What the shipped message popup and notice list draw, offscreen at 720x1280 on the fake clock: before its
// show the popup lies one UI root height above its place, after its ticks and 0.3 s its panel is inked at
// its resting place, after the close answer and the end of the frame nothing of it is drawn; a notice has
// half its alpha midway through its fade.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>


#include "content/Popups.h"
#include "platform/backend/Backend.h"
#include "platform/math/Rect.h"
#include "presentation/popups/PopupTasks.h"
#include "presentation/ui/UI_Notifications.h"
#include "tests/presentation/OffscreenPictures.h"
#include "tests/presentation/PopupFixture.h"
#include "tests/presentation/PopupPictures.h"

using namespace popup_test;

namespace {

using PopupScreenshotTest = PopupPictureTest;

// The colour over the background, at the alpha it is drawn with.
platform::Color Over(const platform::Color& c, float alpha, const platform::Color& background) {
  const float a = c.a * alpha;
  return {c.r * a + background.r * (1.0f - a), c.g * a + background.g * (1.0f - a),
          c.b * a + background.b * (1.0f - a), 1.0f};
}

TEST_F(PopupScreenshotTest, TheWelcomeSlidesInRestsAndGoesWithItsCloseAnswer) {
  const platform::Color panel(0.2f, 0.17f, 0.13f, 1.0f);
  const platform::Rect resting(80.0f, 430.0f, 560.0f, 420.0f);  // centred on the 720x1280 screen
  testing_support::Picture empty = Shoot("empty.png");
  const platform::Color background = empty.At(360, 640);
  EXPECT_EQ(empty.InkIn(resting, background), 0);

  auto task = std::dynamic_pointer_cast<TaskPopup>(Task::DeserializeJson(wire_test::JsonForm(
      R"({"_t":"TaskPopup","popupType":"POPUP_MESSAGE","popupId":"welcome","text":"Welcome to Alderbrook"})")));
  ASSERT_EQ(task->Update(), TaskResult::Done);
  ASSERT_TRUE(PopupManager::IsActiveInstance<GuiPopupMessage>());
  testing_support::Picture before = Shoot("before.png");
  // The screen under a shown popup is dimmed by half.
  const platform::Color dimmed = Over(platform::Color(0.0f, 0.0f, 0.0f, 1.0f), 0.5f, background);
  EXPECT_EQ(before.InkIn(resting, dimmed), 0) << "one UI root height above its place";
  EXPECT_TRUE(DrawnArea("POPUP_MESSAGE(Clone)").y >= 1280.0f || DrawnArea("POPUP_MESSAGE(Clone)").width == 0.0f);

  pump.Step(4);           // the show's ticks
  pump.StepSeconds(0.35);  // the movement
  testing_support::Picture shown = Shoot("shown.png");
  const platform::Rect area = DrawnArea("POPUP_MESSAGE(Clone)");
  EXPECT_NEAR(area.x, resting.x, 1.0f);
  EXPECT_NEAR(area.y, resting.y, 1.0f);
  EXPECT_NEAR(area.width, resting.width, 1.0f);
  EXPECT_TRUE(testing_support::Picture::Near(shown.At(100, 450), Over(panel, 1.0f, background)))
      << "the panel's corner at its resting place";

  Task::DeserializeJson(wire_test::JsonForm(R"({"_t":"TaskClosePopup","popupType":"POPUP_MESSAGE","popupId":"welcome"})"))
      ->Update();
  pump.Step();  // the end of the frame destroys it
  testing_support::Picture closed = Shoot("closed.png");
  EXPECT_EQ(closed.InkIn(resting, background), 0);
  EXPECT_EQ(DrawnArea("POPUP_MESSAGE(Clone)").width, 0.0f);
}

TEST_F(PopupScreenshotTest, ANoticeHasHalfItsAlphaMidwayThroughItsFade) {
  const platform::Color notice(0.36f, 0.22f, 0.12f, 0.9f);
  pump.Step();
  UI_Notifications::Singleton()->AddNotification("The barracks are built");
  pump.StepSeconds(1.0);
  testing_support::Picture full = Shoot("notice_full.png");
  const platform::Rect strip = DrawnArea("Notice0");
  ASSERT_GT(strip.width, 0.0f);
  const int x = static_cast<int>(strip.x + 6.0f);
  const int y = static_cast<int>(strip.y + strip.height / 2.0f);
  const platform::Color background = full.At(static_cast<int>(strip.x) - 10, y);
  EXPECT_TRUE(testing_support::Picture::Near(full.At(x, y), Over(notice, 1.0f, background)));

  pump.StepSeconds(1.5);  // 2 s of delay, then half of the 1 s fade
  testing_support::Picture half = Shoot("notice_half.png");
  const platform::Color seen = half.At(x, y);
  const platform::Color expected = Over(notice, 0.5f, background);
  EXPECT_TRUE(testing_support::Picture::Near(seen, expected, 0.02f)) << seen.r << " " << seen.g << " " << seen.b;
}

}  // namespace
