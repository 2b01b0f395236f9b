// What the tweens and the destructor look like, drawn offscreen at 720 x 1280 on a fake clock: a red image
// fading over black, a squash at half time and after its end, and a scale tween at 1.1.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/math/Color.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ui/AnimatedUIDestructor.h"
#include "presentation/ui/TweenAlpha.h"
#include "presentation/ui/TweenScale.h"
#include "tests/support/FramePump.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

using platform::Color;
using platform::Image;
using platform::Vector2;
using testing_support::Picture;

namespace {

class TweenPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    backend = platform::Backend::Create(platform::Backend::Kind::Sdl, {720, 1280, "tweens", true}, error);
    ASSERT_NE(backend, nullptr) << error;
    canvas = platform::ui::CreateCanvas("Canvas");
    platform::ui::Stretch(platform::ui::CreateImage("Black", canvas->transform(), {720, 1280}, Color::black)
                              ->rectTransform());
  }
  void TearDown() override { backend.reset(); }

  Image* ImageAt(const char* name, Vector2 pixel, Color color) {
    Image* image = platform::ui::CreateImage(name, canvas->transform(), {200, 200}, color);
    image->rectTransform()->SetPosition({pixel.x, pixel.y, 0.0f});
    return image;
  }

  // Draws the next frame and reads it back.
  Picture Draw(const char* name) {
    const auto file = dir / name;
    backend->RequestScreenshot(file.string());
    pump.Step();
    Picture picture;
    EXPECT_TRUE(picture.Load(file)) << file;
    return picture;
  }

  // The run of pixels of that colour along the row through y, counted over the whole width.
  static int WidthOf(const Picture& picture, int y, const Color& color) {
    int count = 0;
    for (int x = 0; x < picture.width(); ++x)
      if (Picture::Near(picture.At(x, y), color, 0.05f)) ++count;
    return count;
  }

  testing_support::FramePump pump{0.25};
  testing_support::TempDir dir;
  std::unique_ptr<platform::Backend> backend;
  platform::Canvas* canvas = nullptr;
};

TEST_F(TweenPictureTest, FadeSquashAndScaleAsDrawn) {
  Image* red = ImageAt("Red", {360, 1000}, Color::red);
  Image* green = ImageAt("Green", {360, 640}, Color::green);
  Image* blue = ImageAt("Blue", {360, 280}, Color::blue);

  // All started before the first frame: half of each runs out by the second.
  Engine::TweenAlpha::Begin(red->gameObject(), 1.0f, 0.0f);
  Engine::TweenScale::Begin(blue->gameObject(), 0.5f, {1.1f, 1.1f, 1.1f});
  platform::GameObject* host = platform::GameObject::Create("Destructor");
  host->SetActive(false);
  auto* destructor = host->AddComponent<AnimatedUIDestructor>();
  destructor->_target = green->rectTransform();
  destructor->_transformationType = AnimatedUIDestructor::TransformationType::HorizontalSquash;
  destructor->_duration = 1.0f;
  host->SetActive(true);
  destructor->Trigger();

  pump.Step();
  const Picture half = Draw("half.png");
  ASSERT_EQ(half.width(), 720);
  ASSERT_EQ(half.height(), 1280);
  EXPECT_TRUE(Picture::Near(half.At(360, 1000), Color(0.5f, 0, 0, 1), 0.03f)) << "half red over black";
  EXPECT_NEAR(WidthOf(half, 640, Color::green), 100, 2) << "half the width at half time";
  EXPECT_NEAR(WidthOf(half, 280, Color::blue), 220, 2) << "10 % wider at 1.1";

  pump.Step(2);
  const Picture after = Draw("after.png");
  EXPECT_EQ(WidthOf(after, 640, Color::green), 0) << "nothing after the end";
  EXPECT_TRUE(Picture::Near(after.At(360, 1000), Color::black, 0.03f)) << "faded out";
}

}  // namespace
