// The SDL backend on the offscreen driver: events converted at the boundary, and pictures of frames
// sampled at known places.

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "content/Startup.h"
#include "platform/backend/SdlBackend.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "tests/support/FramePump.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

using platform::Color;
using platform::Rect;
using platform::Vector2;
using testing_support::Picture;

namespace {

// Runs a backend with a picture of 720 by 1280 pixels. Positions in the tests count from the lower
// left corner with y upwards, for placing images and for reading the picture alike, so the same
// numbers serve for both.
class SdlFrameTest : public ::testing::Test {
 protected:
  SdlFrameTest() {
    platform::Input::Reset();
    platform::BackendOptions options{720, 1280, "test", true};
    std::string error;
    backend = platform::SdlBackend::Create(options, error);
    EXPECT_NE(backend, nullptr) << error;
  }
  ~SdlFrameTest() override {
    // Dropped by hand so that the backend is gone before the input state is reset and the asset
    // root changes back. Left to the member destructors, it would go after both.
    backend.reset();
    platform::Input::Reset();
    platform::Resources::SetRoot(savedRoot);
  }

  // Takes the event by value, so the caller can change its own and push it again. SDL copies it
  // into its queue, and it takes effect in the next pumped frame.
  void Push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
  }
  // The request has to come before the step, since it is the stepped frame that gets saved. Each
  // call therefore moves the clock on by one frame and overwrites the same file. A picture that
  // fails to load is recorded as a failure, and the test goes on with an empty one.
  Picture Shot() {
    backend->RequestScreenshot((dir / "frame.png").string());
    pump.Step();
    Picture picture;
    EXPECT_TRUE(picture.Load(dir / "frame.png"));
    return picture;
  }
  platform::Canvas* Canvas() {
    platform::ui::EnsureEventSystem();
    return platform::ui::CreateCanvas("Canvas");
  }
  platform::Image* ImageAt(platform::Transform* parent, const char* name, Vector2 centre, Vector2 size, Color color) {
    platform::Image* image = platform::ui::CreateImage(name, parent, size, color);
    // Sets the world position, which on this canvas equals screen pixels, so the centre is
    // absolute even when the parent is another image.
    image->rectTransform()->SetPosition({centre.x, centre.y, 0});
    return image;
  }
  // A solid square PNG with a border band of another colour, under the test's asset folder.
  std::shared_ptr<platform::Sprite> BorderedSprite(int size, int border, SDL_Color edge, SDL_Color middle) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, edge.r, edge.g, edge.b, 255));
    // For size 30 and border 10 this leaves a middle of 10 by 10 pixels, starting at (10, 10).
    SDL_Rect inner{border, border, size - 2 * border, size - 2 * border};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, middle.r, middle.g, middle.b, 255));
    // The folder has to exist first, as saving the PNG does not create it.
    std::filesystem::create_directories(dir / "assets" / "Images");
    IMG_SavePNG(s, (dir / "assets" / "Images" / "frame.png").string().c_str());
    SDL_FreeSurface(s);
    // Moves the process-wide root into the test's folder; the destructor puts the old one back.
    platform::Resources::SetRoot(dir / "assets");
    auto sprite = std::make_shared<platform::Sprite>("frame", "Images/frame.png",
                                                     Rect(0, 0, static_cast<float>(size), static_cast<float>(size)));
    // The same width as the painted band, so slicing cuts exactly where the colour changes.
    sprite->SetBorder({static_cast<float>(border), static_cast<float>(border), static_cast<float>(border),
                       static_cast<float>(border)});
    return sprite;
  }

  testing_support::FramePump pump;
  testing_support::TempDir dir;
  // Read while the members are built, before a test can change the root.
  std::filesystem::path savedRoot = platform::Resources::Root();
  std::unique_ptr<platform::SdlBackend> backend;
  // The colour the tests expect wherever nothing has been drawn.
  const Color kBackground{24.0f / 255.0f, 28.0f / 255.0f, 36.0f / 255.0f, 1.0f};
};

}  // namespace

TEST_F(SdlFrameTest, EventsAreConvertedOnceAtTheBoundary) {
  // y flips at both edges.
  for (auto [sdlY, screenY] : {std::pair{0, 1279.0f}, std::pair{1279, 0.0f}}) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = sdlY;
    Push(motion);
    pump.Step();
    EXPECT_EQ(platform::Input::mousePosition().y, screenY);
  }
  // On a high-dpi window, window coordinates become drawable pixels.
  backend->SetWindowScaleForTesting({2.0f, 2.0f});
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 50;
  Push(motion);
  pump.Step();
  EXPECT_EQ(platform::Input::mousePosition().x, 200.0f);
  // The scale is applied before the flip: 50 becomes 100, and 1279 - 100 gives 1179.
  EXPECT_EQ(platform::Input::mousePosition().y, 1279.0f - 100.0f);
  // Back to 1, so the events that follow are not scaled.
  backend->SetWindowScaleForTesting({1.0f, 1.0f});

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "Zö", sizeof(text.text.text));
  Push(text);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1.0f;
  Push(wheel);
  pump.Step();
  EXPECT_EQ(platform::Input::inputString(), "Zö");
  EXPECT_EQ(platform::Input::mouseScrollDelta().y, 1.0f);

  // A finger with mouse emulation off is a touch and nothing else; with it on, it presses button 0.
  for (bool emulate : {false, true}) {
    platform::Input::SetSimulateMouseWithTouches(emulate);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 5;
    // SDL gives finger positions as fractions of the window, so this is its middle.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    Push(finger);
    pump.Step();
    EXPECT_EQ(platform::Input::touchCount(), 1);
    EXPECT_EQ(platform::Input::GetMouseButtonDown(0), emulate);
    finger.type = SDL_FINGERUP;
    Push(finger);
    // Frames for the lifted finger to leave, so that the second pass counts one touch again and
    // sees a new press.
    pump.Step(2);
  }
}

TEST_F(SdlFrameTest, ButtonRectangleTintAndAlpha) {
  platform::Canvas* canvas = Canvas();
  // Centred on the canvas, 200 by 100 pixels cover x 260 to 460 and y 590 to 690. The samples
  // below lie five pixels inside the corner and five pixels outside the left and top edges.
  platform::Button* button = platform::ui::CreateButton("Red", canvas->transform(), {200, 100}, "", Color::red);
  button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
  platform::Image* black = ImageAt(canvas->transform(), "Black", {600, 200}, {100, 100}, Color::black);
  // As a child of the black image it is drawn over it. White at alpha 0.5 over black gives 0.5 in
  // each channel, and the group sits on the child, so the black below stays opaque.
  platform::Image* half = ImageAt(black->transform(), "Half", {600, 200}, {100, 100}, Color::white);
  half->gameObject()->AddComponent<platform::CanvasGroup>()->alpha = 0.5f;

  Picture frame = Shot();
  EXPECT_TRUE(Picture::Near(frame.At(360, 640), Color::red));
  EXPECT_TRUE(Picture::Near(frame.At(265, 595), Color::red));
  EXPECT_TRUE(Picture::Near(frame.At(255, 640), kBackground));
  EXPECT_TRUE(Picture::Near(frame.At(360, 695), kBackground));
  EXPECT_TRUE(Picture::Near(frame.At(600, 200), Color(0.5f, 0.5f, 0.5f, 1.0f), 0.02f));

  platform::InputEvents::MoveMouse({360, 640});
  platform::InputEvents::PressMouseButton(0);
  // Gives the press a frame to reach the button before Shot takes the picture in the next one.
  pump.Step();
  // The tint multiplies the button's own colour: red (1, 0, 0) times 0.5 gives (0.5, 0, 0).
  EXPECT_TRUE(Picture::Near(Shot().At(360, 640), Color(0.5f, 0.0f, 0.0f, 1.0f)));
  platform::InputEvents::ReleaseMouseButton(0);
}

TEST_F(SdlFrameTest, SlicedCornersKeepTheirSizeAndGreyHasEqualChannels) {
  platform::Canvas* canvas = Canvas();
  // Also moves the asset root, so the absent image further down is looked for in the same folder.
  auto sprite = BorderedSprite(30, 10, {255, 0, 0, 255}, {0, 0, 255, 255});
  // Covers x 210 to 510 and y 800 to 1000, so the sample at (215, 805) is five pixels into the
  // corner.
  platform::Image* sliced = ImageAt(canvas->transform(), "Sliced", {360, 900}, {300, 200}, Color::white);
  sliced->sprite = sprite;
  sliced->type = platform::Image::Type::Sliced;
  platform::Image* simple = ImageAt(canvas->transform(), "Simple", {360, 400}, {300, 200}, Color::white);
  simple->sprite = sprite;
  platform::Image* grey = ImageAt(canvas->transform(), "Grey", {100, 100}, {60, 60}, Color::white);
  grey->sprite = sprite;
  grey->material = std::make_shared<platform::Material>("UI/Grayscale");
  platform::Image* missing = ImageAt(canvas->transform(), "Missing", {620, 100}, {120, 120}, Color::white);
  missing->sprite = std::make_shared<platform::Sprite>("absent", "Images/absent.png", Rect());

  Picture frame = Shot();
  // Sliced: the 10-pixel band stays 10 pixels wide; 15 pixels in is the middle.
  EXPECT_TRUE(Picture::Near(frame.At(215, 805), Color::red));
  EXPECT_TRUE(Picture::Near(frame.At(225, 900), Color::blue));
  // Stretched whole, the band grows to 100 pixels.
  EXPECT_TRUE(Picture::Near(frame.At(225, 400), Color::red));
  // The middle of the sprite, which is pure blue without the material. Equal channels show that
  // the colour was taken out, and the lower bound rules out plain black, which would have equal
  // channels too.
  Color g = frame.At(100, 100);
  EXPECT_NEAR(g.r, g.g, 0.01f);
  EXPECT_NEAR(g.g, g.b, 0.01f);
  EXPECT_GT(g.r, 0.1f);
  // A missing image still shows: its placeholder.
  EXPECT_TRUE(Picture::Near(frame.At(570, 60), Color(0.85f, 0.2f, 0.75f, 1.0f)));
}

TEST_F(SdlFrameTest, LabelInkStaysInsideItsRectangle) {
  platform::Canvas* canvas = Canvas();
  platform::Text* label = platform::ui::CreateLabel("Label", canvas->transform(), {200, 60},
                                                    "A long line of words that must wrap and be cut off", 24);
  label->alignment = platform::TextAnchor::UpperLeft;
  Picture frame = Shot();
  // The label is centred on (360, 640), so its 200 by 60 pixels start at (260, 610).
  Rect inside(260, 610, 200, 60);
  EXPECT_GT(frame.InkIn(inside, kBackground), 50);
  // The strips directly below, above and to the right of the label must hold no ink. Text that
  // does not wrap would run into the right one, and lines that are not cut off would run into the
  // lower one.
  EXPECT_EQ(frame.InkIn(Rect(200, 540, 320, 70), kBackground), 0);
  EXPECT_EQ(frame.InkIn(Rect(200, 670, 320, 60), kBackground), 0);
  EXPECT_EQ(frame.InkIn(Rect(460, 600, 60, 80), kBackground), 0);
}

TEST_F(SdlFrameTest, CameraPassesLayersAndNearPlane) {
  // Builds a square in the xy plane that is 2 * half wide, from two triangles sharing a diagonal.
  auto quad = [](const char* name, int layer, platform::Vector3 at, Color color, float half, const char* sorting) {
    platform::GameObject* o = platform::GameObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(at);
    auto* r = o->AddComponent<platform::MeshRenderer>();
    r->mesh = std::make_shared<platform::Mesh>();
    r->mesh->SetVertices({{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}});
    r->mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    r->material = std::make_shared<platform::Material>("Unlit");
    r->material->SetColor(color);
    r->SetSortingLayerName(sorting);
    return r;
  };
  auto* lower = platform::GameObject::Create("Lower")->AddComponent<platform::Camera>();
  // Bit 21 splits the world: this camera draws the layers other than 21, and the upper one draws
  // 21 alone, so no quad is drawn twice.
  lower->cullingMask = ~(1 << 21);
  lower->backgroundColor = Color::black;
  auto* upper = platform::GameObject::Create("Upper")->AddComponent<platform::Camera>();
  // The greater depth puts this camera after the lower one, and since it clears nothing, the lower
  // picture stays under its own.
  upper->depth = 1.0f;
  upper->clearFlags = platform::Camera::ClearFlags::Nothing;
  upper->cullingMask = 1 << 21;

  // The lower camera's world: a red quad in front, a green one behind the camera, a higher-layer blue one
  // over the red one although nearer in the hierarchy's order and farther away.
  quad("Front", 0, {0, 0, 10}, Color::red, 2.0f, "Default");
  // Large enough to fill the picture if points behind the camera were projected, so green at any
  // sample would give it away.
  quad("Behind", 0, {0, 0, -10}, Color::green, 20.0f, "Default");
  // At distance 12 it lies behind the red quad at 10, so sorting by distance alone would hide it.
  // The sample point falls on both quads, which makes its colour tell which order was used.
  quad("Effect", 0, {-1.5f, 0, 12}, Color::blue, 1.0f, "Effects");
  // A fade over the lower camera's picture, on a camera canvas.
  platform::ui::EnsureEventSystem();
  platform::Canvas* fadeCanvas = platform::ui::CreateCanvas("Fade Canvas");
  fadeCanvas->renderMode = platform::RenderMode::ScreenSpaceCamera;
  fadeCanvas->worldCamera = lower;
  // Nearer than the red quad at 10, so the fade lies over it: red under black at alpha 0.5 becomes
  // (0.5, 0, 0).
  fadeCanvas->planeDistance = 5.0f;
  platform::Image* fade = platform::ui::CreateImage("Fade", fadeCanvas->transform(), {720, 1280}, Color(0, 0, 0, 0.5f));
  platform::ui::Stretch(fade->rectTransform());
  // The lifted quad, on the layer only the upper camera draws.
  quad("Lifted", 21, {1.5f, 3, 10}, Color::white, 0.5f, "Default");

  Picture frame = Shot();
  // Points are projected through the camera instead of being written as pixels. This one lies on
  // the red quad but clear of the blue one.
  platform::Vector3 front = lower->WorldToScreenPoint({0.5f, -1.0f, 10});
  platform::Vector3 effect = lower->WorldToScreenPoint({-1.5f, 0, 12});
  platform::Vector3 lifted = lower->WorldToScreenPoint({1.5f, 3, 10});
  EXPECT_TRUE(Picture::Near(frame.At(static_cast<int>(front.x), static_cast<int>(front.y)), Color(0.5f, 0, 0, 1), 0.02f));
  // The higher sorting layer is drawn over the red quad, and over the fade, which sorts as "Default".
  EXPECT_TRUE(Picture::Near(frame.At(static_cast<int>(effect.x), static_cast<int>(effect.y)), Color::blue));
  // Still full white: the upper camera draws after the fade, which belongs to the lower camera's
  // picture.
  EXPECT_TRUE(Picture::Near(frame.At(static_cast<int>(lifted.x), static_cast<int>(lifted.y)), Color::white));
  // Nothing of the quad behind the camera.
  EXPECT_TRUE(Picture::Near(frame.At(20, 20), Color::black));
  EXPECT_TRUE(Picture::Near(frame.At(700, 1260), Color::black));
}

TEST_F(SdlFrameTest, ACameraDrawsIntoATextureThatAnImageShowsTheRightWayUp) {
  auto band = [](const char* name, float y, Color color) {
    platform::GameObject* o = platform::GameObject::Create(name);
    o->SetLayer(22);
    o->transform()->SetPosition({0, y, 10});
    auto* r = o->AddComponent<platform::MeshRenderer>();
    r->mesh = std::make_shared<platform::Mesh>();
    r->mesh->SetVertices({{-4, -1, 0}, {-4, 1, 0}, {4, 1, 0}, {4, -1, 0}});
    r->mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    r->material = std::make_shared<platform::Material>("Unlit");
    r->material->SetColor(color);
    return r;
  };
  auto* screen = platform::GameObject::Create("Screen")->AddComponent<platform::Camera>();
  // Keeps layer 22 out of the main picture, so the bands can reach the screen only by way of the
  // texture.
  screen->cullingMask = ~(1 << 22);
  screen->backgroundColor = Color::black;
  auto* preview = platform::GameObject::Create("Preview")->AddComponent<platform::Camera>();
  preview->cullingMask = 1 << 22;
  preview->orthographic = true;
  // Half the visible height, so the square texture shows x and y from -2 to 2, at 25 pixels per
  // unit.
  preview->orthographicSize = 2.0f;
  preview->backgroundColor = Color::blue;
  preview->targetTexture = std::make_shared<platform::RenderTexture>(100, 100);
  // Red above, green below, and a white square in the upper right corner only.
  band("Top", 1.0f, Color::red);
  band("Bottom", -1.0f, Color::green);
  // The position given here is replaced in the next line. At z 9 the piece is nearer than the
  // bands at 10, and the scale turns 8 by 2 units into 1 by 0.5.
  platform::GameObject* corner = band("Corner", 1.5f, Color::white)->gameObject();
  corner->transform()->SetPosition({1.5f, 1.5f, 9});
  corner->transform()->SetLocalScale({0.125f, 0.25f, 1});

  platform::Canvas* canvas = Canvas();
  // Shows 4 units in 200 pixels, so one unit is 50 pixels around (360, 640). The corner at (1.5,
  // 1.5) lands on (435, 715).
  platform::Image* shown = ImageAt(canvas->transform(), "Shown", {360, 640}, {200, 200}, Color::white);
  shown->sprite = preview->targetTexture->CreateSprite("PreviewPicture");

  Picture frame = Shot();
  EXPECT_TRUE(Picture::Near(frame.At(300, 690), Color::red));
  EXPECT_TRUE(Picture::Near(frame.At(300, 590), Color::green));
  EXPECT_TRUE(Picture::Near(frame.At(435, 715), Color::white));
  // The mirrored place of the white corner. Red here rules out a picture flipped left to right, as
  // the red and green samples rule out one that is upside down.
  EXPECT_TRUE(Picture::Near(frame.At(285, 715), Color::red));
  // The world's camera never saw the bands; outside the image the screen stays black.
  EXPECT_TRUE(Picture::Near(frame.At(100, 640), Color::black));
}

TEST_F(SdlFrameTest, FirstSceneShowsTheTitleAndTheProgressFrame) {
  RegisterContentScenes();
  platform::SceneManager::LoadSceneAsync("Loader");
  // Three frames are what a load takes, so the scene is active before the picture is taken.
  pump.Step(3);
  Picture frame = Shot();
  auto* title = platform::Object::FindObjectOfType<platform::Text>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gameObject()->name(), "Title");
  std::array<platform::Vector3, 4> corners;
  title->rectTransform()->GetWorldCorners(corners);
  platform::Canvas* canvas = title->canvas();
  // Takes a world point into the canvas's local space first and from there to screen pixels; the
  // product applies its right-hand factor first.
  platform::Matrix4x4 toScreen = canvas->rootToScreenMatrix() * canvas->transform()->worldToLocalMatrix();
  platform::Vector3 lo = toScreen.MultiplyPoint3x4(corners[0]);
  platform::Vector3 hi = toScreen.MultiplyPoint3x4(corners[2]);
  // Corners 0 and 2 are opposite ones, lower left and upper right, so they are enough to span the
  // title's rectangle.
  EXPECT_GT(frame.InkIn(Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y), kBackground), 500);

  platform::GameObject* background = nullptr;
  for (auto* image : platform::Object::FindObjectsOfType<platform::Image>()) {
    if (image->gameObject()->name() == "Progress Background") background = image->gameObject();
  }
  ASSERT_NE(background, nullptr);
  // Uses the matrix from the title's canvas, which holds only while the background sits on that
  // same canvas.
  platform::Vector3 c = toScreen.MultiplyPoint3x4(background->transform()->position());
  EXPECT_TRUE(Picture::Near(frame.At(static_cast<int>(c.x), static_cast<int>(c.y)), Color(0.55f, 0.5f, 0.4f, 1.0f)));
}
