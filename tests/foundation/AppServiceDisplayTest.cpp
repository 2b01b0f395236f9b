// The hub's stateless helpers: display texts, screen and canvas conversions on a fixed camera and canvas,
// tactical distances, object-tree walks, and whether the UI is under a screen point.

#include <gtest/gtest.h>

#include <cmath>

#include "data/assets/SO_Database.h"
#include "data/models/MapPosition.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Material.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tutorials/FocusManager.h"
#include "tests/support/FocusTargets.h"

using platform::Color;
using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

namespace {

// Checks the hub's static helpers against worked values, mostly through tables of inputs and
// expected results. The text and grid tests call AppService directly, without creating a hub. The
// screen tests share a fixture that builds a headless display, a tagged main camera and a canvas,
// and clears the singleton slots before and after the test. The object tests build small trees by
// hand, and the grayscale test also registers a hub, since the material it expects belongs to the
// hub's database. Vectors that come out of camera maths are compared here within 0.001 per axis,
// with a label naming the case that failed.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* label) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << label;
}

}  // namespace

TEST(AppServiceTexts, ColorStringWrapsTruncatesAndShowsNull) {
  EXPECT_EQ(AppService::ColorString(std::nullopt, Color::red), "<color=#FF0000FF>NULL</color>");
  // Channels are written as RGBA in hex and rounded: 0.5 * 255 = 127.5 becomes 80 (128). An alpha
  // of 0 is still written out.
  EXPECT_EQ(AppService::ColorString("ok", Color(0.0f, 0.5f, 1.0f, 0.0f)), "<color=#0080FF00>ok</color>");

  const std::string suffix = " *** MESSAGE TRUNCATED ***</color>";
  // The limit itself counts as too long: at exactly 16000 characters no letter is lost, yet the
  // suffix is added. At 15999 the text passes unchanged.
  std::string exact(16000, 'a');
  EXPECT_EQ(AppService::ColorString(exact, Color::white), "<color=#FFFFFFFF>" + exact + suffix);
  std::string shorter(15999, 'a');
  EXPECT_EQ(AppService::ColorString(shorter, Color::white), "<color=#FFFFFFFF>" + shorter + "</color>");
  // Characters, not bytes: 16000 two-byte letters are cut after 16000 letters.
  std::string wide;
  for (int i = 0; i < 16001; ++i) wide += "\xC3\xA9";  // é
  EXPECT_EQ(AppService::ColorString(wide, Color::white),
            "<color=#FFFFFFFF>" + wide.substr(0, 32000) + suffix);
  // These 15999 letters take 31998 bytes, so a limit counted in bytes would wrongly cut them.
  std::string wideShort;
  for (int i = 0; i < 15999; ++i) wideShort += "\xC3\xA9";
  EXPECT_EQ(AppService::ColorString(wideShort, Color::white), "<color=#FFFFFFFF>" + wideShort + "</color>");
}

// The given alpha replaces the colour's own 1.0 rather than multiplying it, and the colour
// channels pass through.
TEST(AppServiceTexts, ColourWithAlpha) {
  Color c = AppService::Color(Color(0.2f, 0.4f, 0.6f, 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(c.r, 0.2f);
  EXPECT_FLOAT_EQ(c.b, 0.6f);
  EXPECT_FLOAT_EQ(c.a, 0.25f);
}

TEST(AppServiceTexts, CurrencyAndReadableNumbers) {
  // Reals are rounded to one decimal before grouping, so 999.96 becomes 1000.0 and gains a
  // separator. A zero decimal is dropped, which also turns 0.04 into a plain 0.
  EXPECT_EQ(AppService::GetCurrencyString(999.96), "1,000");
  EXPECT_EQ(AppService::GetCurrencyString(12.34), "12.3");
  EXPECT_EQ(AppService::GetCurrencyString(0.04), "0");
  EXPECT_EQ(AppService::GetCurrencyString(int32_t{1234567}), "1,234,567");
  EXPECT_EQ(AppService::GetCurrencyString(int64_t{-1500}), "-1,500");
  // The largest unsigned value would print as -1 if it went through a signed 64-bit integer, and
  // would lose its last digits as a double.
  EXPECT_EQ(AppService::GetCurrencyString(UINT64_MAX), "18,446,744,073,709,551,615");
  // Readable numbers differ from currency at zero, which reads as a word for both integer and real
  // arguments.
  EXPECT_EQ(AppService::GetReadableNumber(int32_t{0}), "None");
  EXPECT_EQ(AppService::GetReadableNumber(0.0), "None");
  EXPECT_EQ(AppService::GetReadableNumber(int64_t{1500}), "1,500");
  EXPECT_EQ(AppService::GetReadableNumber(uint64_t{7}), "7");
}

// Units that come to zero are left out, even in the middle: 3 days and 59 seconds skips hours and
// minutes. 90060 seconds splits into 86400 + 3600 + 60, giving 1d 1h 1m. Zero and negative
// durations give an empty text.
TEST(AppServiceTexts, ReadableTime) {
  struct Case {
    int64_t seconds;
    const char* text;
  } cases[] = {
      {0, ""},
      {-5, ""},
      {59, "59s"},
      {60, "1m"},
      {3661, "1h 1m 1s"},
      {90000, "1d 1h"},
      {86400, "1d"},
      {86400 * 3 + 59, "3d 59s"},
      {3600 * 25 + 60, "1d 1h 1m"},
  };
  for (const auto& c : cases) EXPECT_EQ(AppService::GetReadableTime(c.seconds), c.text) << c.seconds;
}

// Names of up to five characters stay as they are. A longer single word keeps its first five; two
// words give three and two letters, so Iron Wolves becomes Iro + Wo. From three words on, whole
// words are joined, at most five of them. Lengths count characters, not bytes, so an accented
// letter is never split.
TEST(AppServiceTexts, ShortEntityNames) {
  struct Case {
    const char* name;
    const char* shortName;
  } cases[] = {
      {"Army", "Army"},
      {"Hosts", "Hosts"},  // five characters: unchanged
      {"Northguard", "North"},
      {"Iron Wolves", "IroWo"},
      {"A Bcdefg", "ABc"},  // a word shorter than its share is taken whole
      {"Red Iron Wolves", "RedIronWolves"},
      {"One Two Three Four Five Six Seven", "OneTwoThreeFourFive"},
      {"Ab  Cd", "AbCd"},                // two spaces: three words, one of them empty
      {"\xC3\x89mile", "\xC3\x89mile"},  // five characters in six bytes
      {"\xC3\x89tienne", "\xC3\x89tien"},
  };
  for (const auto& c : cases) EXPECT_EQ(AppService::GetShortEntityName(c.name), c.shortName) << c.name;
}

TEST(AppServiceTexts, SelectionButtonTitleIsTheActionTranslation) {
  EXPECT_EQ(AppService::GetSelectionButtonTitle(std::nullopt), std::nullopt);
  // Before any table arrives a key answers itself.
  EXPECT_EQ(AppService::GetSelectionButtonTitle("BUILDING_INFO"), "action.BUILDING_INFO");
  // Leaves the service locator empty for whichever test runs next.
  The::ResetForTesting();
}

// On this grid a step may change both coordinates in opposite directions. Offsets of opposite sign
// therefore cost the larger of the two, as (2, -2) gives 2, while offsets of the same sign add up:
// (1, 1) to (-2, -3) is 3 + 4 = 7. The last case spans more than 32 bits can hold, and the result
// stops at INT32_MAX.
TEST(AppServiceGrid, TacticalDistance) {
  struct Case {
    int32_t x, y, x1, y1, distance;
  } cases[] = {
      {0, 0, 2, 2, 4}, {0, 0, 2, -2, 2},  {0, 0, 0, 3, 3},  {0, 0, -3, 0, 3},
      {5, 5, 5, 5, 0}, {1, 1, -2, -3, 7}, {0, 0, -1, 4, 4}, {INT32_MIN, 0, INT32_MAX, 0, INT32_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AppService::GetTacticalDistance(c.x, c.y, c.x1, c.y1), c.distance)
        << c.x << "," << c.y << " -> " << c.x1 << "," << c.y1;
  }
  EXPECT_EQ(AppService::GetTacticalDistance(MapPosition(0, 0), MapPosition(2, -2)), 2);
}

// The offset is (size - 1) / 2 on each axis, with the map's y going to world z: a 4 x 1 footprint
// moves 1.5 along x. Sizes below 1 give no offset. The server-side form is the same offset
// negated. Halves are exact in binary, so the comparison needs no tolerance.
TEST(AppServiceGrid, PlacementOffsets) {
  struct Case {
    int32_t x, y;
    Vector3 offset, serverSide;
  } cases[] = {
      {1, 3, {0, 0, 1}, {0, 0, -1}},
      {2, 2, {0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f}},
      {4, 1, {1.5f, 0, 0}, {-1.5f, 0, 0}},
      {0, -2, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    MapPosition size(c.x, c.y);
    EXPECT_TRUE(Vector3::ExactlyEqual(AppService::GetEnvironmentPlacementOffset(size), c.offset))
        << c.x << "x" << c.y;
    EXPECT_TRUE(
        Vector3::ExactlyEqual(AppService::GetEnvironmentPlacementOffsetServerSide(size), c.serverSide))
        << c.x << "x" << c.y;
  }
  // The optional second argument becomes the height as given, without being negated: x is -(3 - 1)
  // / 2 = -1 and y stays 2.
  Vector3 raised = AppService::GetEnvironmentPlacementOffsetServerSide(MapPosition(3, 1), 2.0f);
  EXPECT_TRUE(Vector3::ExactlyEqual(raised, Vector3(-1.0f, 2.0f, 0.0f)));
}

namespace {

// A 1600 x 900 screen with a main camera and an overlay canvas laid over it.
class AppServiceScreen : public ::testing::Test {
 protected:
  AppServiceScreen() {
    Engine::ResetSingletonSlots();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // The main camera is found by this tag; the ground test removes it to get the case without a
    // camera.
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<platform::Camera>();
    // The object must be created with a RectTransform, or the cast below would yield null.
    GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas");
    canvas = canvasObject->AddComponent<platform::Canvas>();
    canvas->PlaceOnScreen();
    canvasRect = dynamic_cast<RectTransform*>(canvasObject->transform());
  }
  // The body runs before the members are destroyed, so the slots are cleared while the backend and
  // the pump still exist.
  ~AppServiceScreen() override { Engine::ResetSingletonSlots(); }

  // A UI element under the canvas: its pivot at the screen pixel, of the size given.
  RectTransform* Element(const char* name, Vector2 pixel, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* object = GameObject::Create<RectTransform>(name);
    auto* rt = dynamic_cast<RectTransform*>(object->transform());
    rt->SetParent(canvasRect, false);
    // Both anchors sit at the canvas's lower-left corner, so the anchored position is counted in
    // pixels from there and the size delta is the full size.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pixel);
    return rt;
  }

  // Declared ahead of the backend, so it is built first and destroyed last.
  testing_support::FramePump pump;
  platform::HeadlessBackend backend{platform::BackendOptions{1600, 900}};
  platform::Camera* camera = nullptr;
  platform::Canvas* canvas = nullptr;
  RectTransform* canvasRect = nullptr;
};

}  // namespace

TEST_F(AppServiceScreen, WorldToCanvasPositionFollowsTheViewport) {
  camera->orthographic = true;
  camera->orthographicSize = 5.0f;
  camera->transform()->SetPosition({0, 0, -10});
  // The orthographic size is half the visible height, so half the width is 5 * 16 / 9, about 8.89.
  // The point (halfWidth, 5) then lies in the view's top right corner, which is (800, 450) from
  // the canvas centre. Halfway to the opposite corner is viewport 0.25, or (0.25 - 0.5) * 1600 =
  // -400; depth has no effect in this projection.
  float halfWidth = 5.0f * 1600.0f / 900.0f;
  struct Case {
    Vector3 world;
    Vector2 canvas;
  } cases[] = {
      {{0, 0, 0}, {0, 0}},
      {{halfWidth, 5, 0}, {800, 450}},
      {{-halfWidth / 2, -2.5f, 3}, {-400, -225}},
  };
  for (const auto& c : cases) {
    Vector2 p = AppService::WorldToCanvasPosition(*canvasRect, *camera, c.world);
    EXPECT_NEAR(p.x, c.canvas.x, 1e-2f);
    EXPECT_NEAR(p.y, c.canvas.y, 1e-2f);
  }
  // A pivot in the corner moves the origin there.
  canvasRect->SetPivot({0, 0});
  Vector2 corner = AppService::WorldToCanvasPosition(*canvasRect, *camera, {0, 0, 0});
  EXPECT_NEAR(corner.x, 800.0f, 1e-2f);
  EXPECT_NEAR(corner.y, 450.0f, 1e-2f);
}

TEST_F(AppServiceScreen, WorldPositionIsWhereTheMainCameraRayMeetsTheGround) {
  // Ten units up and ten back, pitched 45 degrees down, the central ray reaches the ground exactly
  // at the origin. Without an argument the helper uses the screen centre.
  camera->transform()->SetPosition({0, 10, -10});
  camera->transform()->SetEulerAngles({45, 0, 0});
  ExpectNear(AppService::GetWorldPosition(), {0, 0, 0}, "screen centre");
  Vector3 below = AppService::GetWorldPosition({800, 0, 0});
  EXPECT_NEAR(below.y, 0.0f, 1e-4f);
  EXPECT_LT(below.z, 0.0f) << "the bottom of the screen looks nearer";

  // Level with the ground, the ray never meets it, and the helper falls back to the ray's origin.
  camera->transform()->SetEulerAngles({0, 0, 0});
  platform::Ray ray = camera->ScreenPointToRay({800, 450, 0});
  ExpectNear(AppService::GetWorldPosition(), ray.origin, "a ray parallel to the ground");

  testing_support::LogCapture log;
  camera->gameObject()->SetTag("Untagged");
  ExpectNear(AppService::GetWorldPosition(), {0, 0, 0}, "no main camera");
  EXPECT_TRUE(log.Contains("AppService.GetWorldPosition: no main camera"));
}

TEST_F(AppServiceScreen, RectTransformToScreenSpaceHasItsOriginTopLeft) {
  // Screen pixels count up from the bottom while the result counts down from the top: a top edge
  // at 800 gives y = 900 - 800 = 100.
  RectTransform* topLeftPivot = Element("A", {100, 800}, {200, 100}, {0, 1});
  platform::Rect a = AppService::RectTransformToScreenSpace(*topLeftPivot);
  EXPECT_FLOAT_EQ(a.x, 100.0f);
  EXPECT_FLOAT_EQ(a.y, 100.0f);
  EXPECT_FLOAT_EQ(a.width, 200.0f);
  EXPECT_FLOAT_EQ(a.height, 100.0f);

  // Scale enlarges the rectangle around its central pivot. 100 x 50 becomes 200 x 100, so the left
  // edge is 800 - 100 = 700 and the top is 900 - (450 + 50) = 400.
  RectTransform* scaled = Element("B", {800, 450}, {100, 50});
  scaled->SetLocalScale({2, 2, 1});
  platform::Rect b = AppService::RectTransformToScreenSpace(*scaled);
  EXPECT_FLOAT_EQ(b.x, 700.0f);
  EXPECT_FLOAT_EQ(b.y, 400.0f);
  EXPECT_FLOAT_EQ(b.width, 200.0f);
  EXPECT_FLOAT_EQ(b.height, 100.0f);
}

TEST_F(AppServiceScreen, OverUIUnlessTheOnlyHitIsTheTutorialFade) {
  EXPECT_FALSE(AppService::IsOverUI({800, 450})) << "no event system";
  GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();

  // The fade covers the whole screen, so a point over the button hits both graphics. The button
  // spans 60 to 140 by 80 to 120 and leaves the screen centre to the fade alone.
  auto* fade = Element("Fade", {800, 450}, {1600, 900})->gameObject()->AddComponent<platform::Image>();
  auto* button = Element("Button", {100, 100}, {80, 40})->gameObject()->AddComponent<platform::Image>();
  auto* focus = GameObject::Create("Focus")->AddComponent<Tutorials::FocusManager>();
  focus->uiFade = fade;

  EXPECT_TRUE(AppService::IsOverUI({800, 450})) << "the fade with no focus target is UI";
  // The returned target is kept because the release below needs it.
  auto target = testing_support::FocusOn(focus, button->gameObject());
  EXPECT_FALSE(AppService::IsOverUI({800, 450})) << "one hit, on the fade, while a target is shown";
  EXPECT_TRUE(AppService::IsOverUI({100, 100})) << "two hits: the button and the fade";
  focus->UnFocus(target);
  EXPECT_TRUE(AppService::IsOverUI({800, 450})) << "released: the fade alone is UI";
  // With raycasts off the fade is no longer hit at all, so nothing lies under the point.
  fade->raycastTarget = false;
  EXPECT_FALSE(AppService::IsOverUI({800, 450}));
}

TEST(AppServiceObjects, ComponentsRecursiveWalksDepthFirst) {
  testing_support::FramePump pump;
  // root
  //   a (marked)      a1 (marked)
  //   b (inactive)    b1 (marked)
  //   c (marked, twice)
  GameObject* root = GameObject::Create("root");
  auto child = [](GameObject* parent, const char* name) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    return o;
  };
  GameObject* a = child(root, "a");
  GameObject* a1 = child(a, "a1");
  GameObject* b = child(root, "b");
  GameObject* b1 = child(b, "b1");
  GameObject* c = child(root, "c");
  // The node b gets no text, so the results show that the walk passes through objects without a
  // match.
  for (GameObject* o : {a, a1, b1, c}) o->AddComponent<platform::Text>();
  c->AddComponent<platform::Text>();
  b->SetActive(false);

  auto names = [](const std::vector<platform::Text*>& found) {
    std::vector<std::string> out;
    for (auto* t : found) out.push_back(t->name());
    return out;
  };
  // An inactive object hides its whole subtree: b1 is active itself but is skipped because of b.
  // An object holding two matches, like c, is listed once.
  EXPECT_EQ(names(AppService::GetComponentsRecursive<platform::Text>(root, false)),
            (std::vector<std::string>{"a", "a1", "c"}));
  EXPECT_EQ(names(AppService::GetComponentsRecursive<platform::Text>(root, true)),
            (std::vector<std::string>{"a", "a1", "b1", "c"}));
  EXPECT_TRUE(AppService::GetComponentsRecursive<platform::Text>(nullptr, true).empty());

  // The layer reaches inactive objects as well, and a null root is accepted and ignored.
  AppService::SetObjectLayerRecursively(root, 5);
  for (GameObject* o : {root, a, a1, b, b1, c}) EXPECT_EQ(o->layer(), 5) << o->name();
  AppService::SetObjectLayerRecursively(nullptr, 5);
}

TEST(AppServiceObjects, GrayscaleSkipsTextsAndComesBackToTheDefault) {
  testing_support::FramePump pump;
  Engine::ResetSingletonSlots();
  auto database = platform::ScriptableObject::CreateInstance<SO_Database>();
  database->_materials = platform::ScriptableObject::CreateInstance<SO_Materials>();
  database->_materials->_spritesGrayscale = std::make_shared<platform::Material>("Sprites/Grayscale");
  // The factory holds its own shared reference to the database and assigns it before the hub's
  // creation hook runs.
  platform::Template::Register("Hub", [database] {
    GameObject* o = GameObject::Create("Hub");
    o->AddComponent<AppService>()->_database = database;
    return o;
  });
  platform::Object::Instantiate(platform::Template("Hub"));

  GameObject* panel = GameObject::Create("Panel");
  auto* background = panel->AddComponent<platform::Image>();
  GameObject* label = GameObject::Create("Label");
  label->transform()->SetParent(panel->transform(), false);
  auto* text = label->AddComponent<platform::Text>();
  // The icon hangs below the label on purpose: texts keep their material, but the walk must still
  // go on to their children.
  GameObject* icon = GameObject::Create("Icon");
  icon->transform()->SetParent(label->transform(), false);
  icon->SetActive(false);
  auto* iconImage = icon->AddComponent<platform::Image>();

  AppService::SetUIGrayscale(panel, true);
  EXPECT_EQ(background->material, database->_materials->_spritesGrayscale);
  EXPECT_EQ(iconImage->material, database->_materials->_spritesGrayscale) << "inactive objects too";
  EXPECT_EQ(text->material, nullptr);

  // Switching back clears the material to null, the default, rather than restoring a remembered
  // one.
  AppService::SetUIGrayscale(panel, false);
  EXPECT_EQ(background->material, nullptr);
  EXPECT_EQ(iconImage->material, nullptr);
  AppService::SetUIGrayscale(nullptr, true);
  Engine::ResetSingletonSlots();
}

TEST(AppServiceObjects, DebugMaterialIsANewUnlitColour) {
  // Two requests for the same colour give separate materials, so changing one cannot alter the
  // other.
  auto a = AppService::GetMaterial(Color::green);
  auto b = AppService::GetMaterial(Color::green);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->shader(), "Unlit/Color");
  EXPECT_EQ(a->color(), Color::green);
}
