// What the SDL backend paints on the offscreen driver: a picture turned by a quarter shows turned (the
// software renderer's rectangle copies only mirror), and the first scene's loading bar shows its fill from
// its first frames.

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "content/Startup.h"
#include "platform/backend/SdlBackend.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"
#include "tests/support/FramePump.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Color;
using platform::Rect;
using platform::Vector2;
using testing_support::Picture;

// The fixture builds its members before the constructor body runs, so savedRoot already holds the
// resource root before a test can change it. A backend that could not be made stays null with its
// reason in backendError, and each test skips itself on that.
class SdlPainterTest : public ::testing::Test {
 protected:
  SdlPainterTest() {
    platform::Input::Reset();
    platform::BackendOptions options{1280, 720, "test", true};
    std::string error;
    backend = platform::SdlBackend::Create(options, error);
    backendError = error;
  }
  ~SdlPainterTest() override {
    // The backend goes first, while pump and dir still exist. Members are destroyed only after
    // this body, in reverse order of declaration, so without this line the backend would outlive
    // the root being put back.
    backend.reset();
    platform::Input::Reset();
    platform::Resources::SetRoot(savedRoot);
  }

  // Runs one frame, so each call also moves the scene on by a frame. The request must come before
  // the step, because the picture is written while that frame runs. A failed load is reported but
  // does not stop the test.
  Picture Shot() {
    backend->RequestScreenshot((dir / "frame.png").string());
    pump.Step();
    Picture picture;
    EXPECT_TRUE(picture.Load(dir / "frame.png"));
    return picture;
  }
  // The rectangle on the screen of a graphic under a canvas.
  static Rect OnScreen(const platform::Graphic& graphic) {
    std::array<platform::Vector3, 4> corners;
    graphic.rectTransform()->GetWorldCorners(corners);
    platform::Canvas* canvas = graphic.canvas();
    // The right-hand matrix applies first: world to the canvas's own space, then from there to the
    // screen.
    platform::Matrix4x4 toScreen = canvas->rootToScreenMatrix() * canvas->transform()->worldToLocalMatrix();
    platform::Vector3 lo = toScreen.MultiplyPoint3x4(corners[0]);
    // Corners 0 and 2 are opposite ones and stand for the lowest and highest point, which holds
    // only for a graphic that is not turned.
    platform::Vector3 hi = toScreen.MultiplyPoint3x4(corners[2]);
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
  }

  testing_support::FramePump pump;
  testing_support::TempDir dir;
  std::filesystem::path savedRoot = platform::Resources::Root();
  std::unique_ptr<platform::SdlBackend> backend;
  std::string backendError;
};

TEST_F(SdlPainterTest, APictureTurnedByAQuarterOrAHalfShowsTurned) {
  if (backend == nullptr) GTEST_SKIP() << "no offscreen display: " << backendError;
  // A picture red in its top half, blue in its bottom half.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
  // Blue covers the whole surface first, then red goes over rows 0 to 19. SDL counts rows from the
  // top, so red is the upper half.
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  SDL_Rect top{0, 0, 40, 20};
  SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  std::filesystem::create_directories(dir / "assets" / "Images");
  IMG_SavePNG(s, (dir / "assets" / "Images" / "halves.png").string().c_str());
  SDL_FreeSurface(s);
  // The sprite's path is relative to this root. The fixture's destructor puts the old root back
  // for later tests.
  platform::Resources::SetRoot(dir / "assets");
  auto sprite = std::make_shared<platform::Sprite>("halves", "Images/halves.png", Rect(0, 0, 40, 40));

  platform::ui::EnsureEventSystem();
  platform::Canvas* canvas = platform::ui::CreateCanvas("Canvas");
  struct Case {
    float degrees;
    Vector2 centre;
    Vector2 redSide;  // where the picture's top half went
  };
  // Positive degrees turn counter-clockwise, so at 90 the top half ends up on the left. The
  // centres lie 250 apart, which keeps pictures 120 wide from overlapping.
  const Case cases[] = {{0.0f, {200, 360}, {0, 1}},
                        {-90.0f, {450, 360}, {1, 0}},
                        {90.0f, {700, 360}, {-1, 0}},
                        {180.0f, {950, 360}, {0, -1}}};
  for (const Case& c : cases) {
    platform::Image* image = platform::ui::CreateImage("Turned", canvas->transform(), {120, 120}, Color::white);
    image->sprite = sprite;
    image->rectTransform()->SetPosition({c.centre.x, c.centre.y, 0});
    image->rectTransform()->SetLocalEulerAngles({0, 0, c.degrees});
  }
  Picture frame = Shot();
  for (const Case& c : cases) {
    // Each half is 60 deep once drawn, so 30 from the centre is the middle of a half, well away
    // from the edge between colours. For -90 degrees at (450, 360), red is looked for at (480,
    // 360) and blue at (420, 360).
    const Vector2 red = c.centre + c.redSide * 30.0f;
    const Vector2 blue = c.centre - c.redSide * 30.0f;
    EXPECT_TRUE(Picture::Near(frame.At(static_cast<int>(red.x), static_cast<int>(red.y)), Color::red))
        << c.degrees << " degrees: the top half";
    EXPECT_TRUE(Picture::Near(frame.At(static_cast<int>(blue.x), static_cast<int>(blue.y)), Color::blue))
        << c.degrees << " degrees: the bottom half";
  }
}

TEST_F(SdlPainterTest, TheFirstScenesLoadingBarShowsItsFillFromItsFirstFrames) {
  if (backend == nullptr) GTEST_SKIP() << "no offscreen display: " << backendError;
  RegisterContentScenes();
  platform::SceneManager::LoadSceneAsync("Loader");
  pump.Step(5);
  platform::Image* frameImage = nullptr;
  for (auto* image : platform::Object::FindObjectsOfType<platform::Image>())
    if (image->gameObject()->name() == "Progress Background") frameImage = image;
  // This has to be a fatal check, since the pointer is dereferenced on the next line.
  ASSERT_NE(frameImage, nullptr);
  const Rect bar = OnScreen(*frameImage);
  const Color fill(0.85f, 0.68f, 0.3f, 1.0f);
  const int y = static_cast<int>(bar.center().y);
  // How far from the left end of the bar the fill's colour runs.
  auto filled = [&](const Picture& picture) {
    int x = static_cast<int>(bar.xMin()) + 1;
    while (x < bar.xMax() && !Picture::Near(picture.At(x, y), fill, 0.05f)) ++x;  // past the frame's border
    int end = x;
    while (end < bar.xMax() && Picture::Near(picture.At(end, y), fill, 0.05f)) ++end;
    // The share of the bar's width: a run of 40 pixels in a bar 400 wide gives 0.1. If the colour
    // is not found, both scans stop at the right end and the result is 0.
    return static_cast<float>(end - x) / bar.width;
  };
  const float early = filled(Shot());
  EXPECT_GT(early, 0.0f) << "the bar shows fill by its sixth frame";
  // Twelve steps and the frame of the next shot bring the second measurement to frame 19, against
  // frame 6 for the first.
  pump.Step(12);
  const float later = filled(Shot());
  EXPECT_GT(later, early + 0.1f) << "and it grows while the first wait runs";
  EXPECT_LT(later, 0.5f) << "the wait fills no more than the first half";
}

}  // namespace
