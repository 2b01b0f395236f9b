// The UI ray cast: which raycast targets lie under a screen point, in which order, through which canvases.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/resources/ScriptableObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "tests/support/FramePump.h"

using platform::Canvas;
using platform::EventSystem;
using platform::GameObject;
using platform::Image;
using platform::RectTransform;
using platform::Vector2;

namespace {

// Members are built in declaration order before the constructor body runs, so the pump and the
// headless backend already exist when the event system's object is created. They go down in
// reverse, the backend before the pump. The tests rely on the 1600 x 900 screen when they give
// pixels.
class UiRaycastTest : public ::testing::Test {
 protected:
  UiRaycastTest() { events = GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

  // Canvases made with the default order tie at 0. Tests that care which canvas lies on top pass
  // different orders, or rely on the order of creation.
  Canvas* MakeCanvas(const char* name, int sortingOrder = 0) {
    GameObject* object = GameObject::Create<RectTransform>(name);
    auto* canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->PlaceOnScreen();
    return canvas;
  }

  // An image whose centre sits at the screen pixel, under the parent (a canvas or another element).
  Image* MakeImage(const char* name, platform::Component* parent, Vector2 pixel, Vector2 size) {
    // The position is set after the parent, so the pixel means the same place at any depth: Button
    // under Panel is given the same {400, 300} as Panel itself and the two share a centre. Set
    // before, it would be subject to whatever the parenting does to it.
    GameObject* object = GameObject::Create<RectTransform>(name);
    auto* rt = dynamic_cast<RectTransform*>(object->transform());
    rt->SetParent(parent->transform(), false);
    rt->SetPosition({pixel.x, pixel.y, 0});
    rt->SetSizeDelta(size);
    return object->AddComponent<Image>();
  }

  // The names keep the order of RaycastAll, topmost first, so one comparison checks both which
  // graphics are hit and how they rank. A point over nothing gives an empty list.
  std::vector<std::string> HitNames(Vector2 point) const {
    std::vector<std::string> names;
    for (const auto& hit : events->RaycastAll(point)) names.push_back(hit.gameObject->name());
    return names;
  }

  testing_support::FramePump pump;
  platform::HeadlessBackend backend{platform::BackendOptions{1600, 900}};
  EventSystem* events = nullptr;
};

}  // namespace

// Panel covers x 200 to 600 and y 150 to 450, and the three small images all contain (400, 300).
// Popup wins through its canvas's order 10. In the low canvas Later is a later sibling of Panel,
// so it lies over Panel and everything in it, and Button lies over its own parent. (250, 200) is
// inside Panel alone.
TEST_F(UiRaycastTest, HitsComeTopmostFirst) {
  Canvas* low = MakeCanvas("Low", 0);
  Canvas* high = MakeCanvas("High", 10);
  Image* panel = MakeImage("Panel", low, {400, 300}, {400, 300});
  MakeImage("Button", panel, {400, 300}, {100, 50});
  MakeImage("Later", low, {420, 300}, {100, 50});
  MakeImage("Popup", high, {400, 300}, {50, 50});

  EXPECT_EQ(HitNames({400, 300}), (std::vector<std::string>{"Popup", "Later", "Button", "Panel"}));
  EXPECT_EQ(HitNames({250, 200}), std::vector<std::string>{"Panel"});
  EXPECT_TRUE(HitNames({10, 10}).empty());
  EXPECT_EQ(EventSystem::current(), events);
}

// All the images overlap at (100, 100), so position excludes none of them and each absence has its
// own cause: a cleared flag, a disabled component, an inactive object or a group that lets casts
// through.
TEST_F(UiRaycastTest, OnlyLivingRaycastTargetsOutsideBlockingGroupsAreHit) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* notTarget = MakeImage("NotTarget", canvas, {100, 100}, {50, 50});
  notTarget->raycastTarget = false;
  Image* disabled = MakeImage("Disabled", canvas, {100, 100}, {50, 50});
  disabled->SetEnabled(false);
  Image* hidden = MakeImage("Hidden", canvas, {100, 100}, {50, 50});
  hidden->gameObject()->SetActive(false);
  Image* grouped = MakeImage("Grouped", canvas, {100, 100}, {50, 50});
  // The group acts on its whole subtree: with blocksRaycasts false both Grouped and Inner drop
  // out. Ignoring sits in the same subtree, but its own group cuts it off from the one above, so
  // it stays a target.
  auto* group = grouped->gameObject()->AddComponent<platform::CanvasGroup>();
  group->blocksRaycasts = false;
  Image* inner = MakeImage("Inner", grouped, {100, 100}, {20, 20});
  Image* ignoring = MakeImage("Ignoring", grouped, {100, 100}, {10, 10});
  ignoring->gameObject()->AddComponent<platform::CanvasGroup>()->ignoreParentGroups = true;
  MakeImage("Plain", canvas, {100, 100}, {50, 50});

  EXPECT_EQ(HitNames({100, 100}), (std::vector<std::string>{"Plain", "Ignoring"}));
  // Turning the group back on returns Grouped and Inner without touching them. Ignoring still
  // precedes Inner as the later sibling, and Grouped comes last as the parent of both.
  group->blocksRaycasts = true;
  EXPECT_EQ(HitNames({100, 100}), (std::vector<std::string>{"Plain", "Ignoring", "Inner", "Grouped"}));

  // Inner is destroyed between two casts, so the next cast runs with one of its former targets
  // gone. Plain, Grouped and Ignoring are still enabled at that point, and only the canvas keeps
  // them from being hit.
  platform::Object::DestroyImmediate(inner->gameObject());
  canvas->SetEnabled(false);
  EXPECT_TRUE(HitNames({100, 100}).empty()) << "a disabled canvas hides its graphics from the pointer";
}

// The cast keeps its list of targets between casts: each change of what takes casts, made between two
// casts, shows in the second, in the first one after it as in a later one.
TEST_F(UiRaycastTest, TheKeptTargetsFollowEveryChangeOfWhatTakesCasts) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* a = MakeImage("A", canvas, {100, 100}, {50, 50});
  Image* b = MakeImage("B", canvas, {100, 100}, {50, 50});
  Image* c = MakeImage("C", canvas, {100, 100}, {50, 50});
  // The steps capture this by reference, so it may be null while the table is built. The step that
  // makes the graphic must run before the one that sets its flag.
  Image* late = nullptr;
  using Names = std::vector<std::string>;
  // The expected hits are the whole list after the change, topmost first, not just the difference
  // from the step before.
  struct Step {
    const char* change;
    std::function<void()> apply;
    Names hits;
  };
  // The steps are one sequence: each starts from the state the previous one left, so they can't be
  // reordered or run alone. No step after the one that destroys B may use b. Enabling A again
  // moves it to the end of the registry, yet it is still expected last, because the rank follows
  // the hierarchy and not the registration.
  const std::vector<Step> steps = {
      {"nothing", [] {}, {"C", "B", "A"}},
      {"a flag cleared", [&] { b->raycastTarget = false; }, {"C", "A"}},
      {"the same flag cleared again", [&] { b->raycastTarget = false; }, {"C", "A"}},
      {"a flag set again", [&] { b->raycastTarget = true; }, {"C", "B", "A"}},
      {"a flag copied from a cleared one", [&] {
         // Assigning one flag to another goes through the type's copy assignment, not the
         // assignment from a bool, so this path has to make the change known to the kept list as
         // well.
         const platform::RaycastTargetFlag cleared = false;
         a->raycastTarget = cleared;
       }, {"C", "B"}},
      {"a flag copied from a set one", [&] { a->raycastTarget = c->raycastTarget; }, {"C", "B", "A"}},
      {"a graphic disabled", [&] { a->SetEnabled(false); }, {"C", "B"}},
      {"a graphic enabled again (now last in the registry)", [&] { a->SetEnabled(true); }, {"C", "B", "A"}},
      {"an object deactivated", [&] { c->gameObject()->SetActive(false); }, {"B", "A"}},
      {"an object activated", [&] { c->gameObject()->SetActive(true); }, {"C", "B", "A"}},
      {"a graphic destroyed", [&] { platform::Object::DestroyImmediate(b->gameObject()); }, {"C", "A"}},
      {"a graphic made, its flag cleared at once", [&] {
         // No cast runs between the creation and the clearing, so Late must not slip in as a new
         // graphic with its default flag.
         late = MakeImage("Late", canvas, {100, 100}, {50, 50});
         late->raycastTarget = false;
       }, {"C", "A"}},
      {"its flag set a cast later", [&] { late->raycastTarget = true; }, {"Late", "C", "A"}},
      {"a flag cleared and set back between casts", [&] {
         // The two writes cancel out before the next cast, so the list must neither lose C nor
         // hold it twice.
         c->raycastTarget = false;
         c->raycastTarget = true;
       }, {"Late", "C", "A"}},
  };
  for (const Step& step : steps) {
    step.apply();
    EXPECT_EQ(HitNames({100, 100}), step.hits) << "after " << step.change;
    EXPECT_EQ(HitNames({100, 100}), step.hits) << "a cast again after " << step.change;
  }
}

// A zero scale has no inverse, so a screen point can't be mapped back into the rect. The points
// tried are the graphic's own centre and two far from it, since a bad mapping could claim a point
// anywhere.
TEST_F(UiRaycastTest, AGraphicScaledToNothingCoversNoPoint) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* growing = MakeImage("Growing", canvas, {400, 300}, {96, 96});
  growing->transform()->SetLocalScale(platform::Vector3::zero);
  for (Vector2 point : {Vector2(400, 300), Vector2(10, 10), Vector2(1500, 800)}) {
    EXPECT_TRUE(HitNames(point).empty()) << point.x << ", " << point.y;
  }
  // At a tenth of its size the 96 pixel image is 9.6 wide, from 395.2 to 404.8. x = 430 lies
  // outside that, though the unscaled rect would reach 448.
  growing->transform()->SetLocalScale(platform::Vector3(0.1f, 0.1f, 1.0f));
  EXPECT_EQ(HitNames({400, 300}), (std::vector<std::string>{"Growing"}));
  EXPECT_TRUE(HitNames({430, 300}).empty());
}

// The scale is 900 / 9 = 100 pixels per world unit. Camera and canvas share x = 100, so the canvas
// centre lands on the screen centre (800, 450) and its 2 x 1 units cover x 700 to 900 and y 400 to
// 500. (899, 499) is just inside the corner and x = 905 just outside.
TEST_F(UiRaycastTest, CameraCanvasesAreProjectedThroughTheirCamera) {
  GameObject* cameraObject = GameObject::Create("UiCamera");
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 4.5f;  // 9 world units over 900 pixels
  camera->transform()->SetPosition({100, 0, -10});

  GameObject* world = GameObject::Create<RectTransform>("WorldCanvas");
  auto* canvas = world->AddComponent<Canvas>();
  canvas->renderMode = platform::RenderMode::WorldSpace;
  canvas->worldCamera = camera;
  auto* rt = dynamic_cast<RectTransform*>(world->transform());
  rt->SetPosition({100, 0, 0});
  rt->SetSizeDelta({2, 1});  // 200 x 100 pixels around the screen centre
  // The image sits on the canvas object itself, so a hit carries the name of the canvas.
  world->AddComponent<Image>();

  EXPECT_EQ(HitNames({800, 450}), std::vector<std::string>{"WorldCanvas"});
  EXPECT_EQ(HitNames({899, 499}), std::vector<std::string>{"WorldCanvas"});
  EXPECT_TRUE(HitNames({905, 450}).empty());
  camera->transform()->SetPosition({100, 0, 10});  // now the canvas is behind the camera
  // From z = 10 the half turn about y points the camera back at the canvas, which is then seen
  // from behind and still hit. With the rotation at zero it looks along +z, away from the canvas,
  // and the same pixel must hit nothing.
  camera->transform()->SetEulerAngles({0, 180, 0});
  EXPECT_EQ(HitNames({800, 450}), std::vector<std::string>{"WorldCanvas"}) << "seen from the back";
  camera->transform()->SetEulerAngles({0, 0, 0});
  EXPECT_TRUE(HitNames({800, 450}).empty()) << "behind the camera";
}

namespace {

// Empty types are enough here: the lookup is by type, so two unrelated assets and one component
// can show that it keeps them apart.
class Table : public platform::ScriptableObject {};
class OtherTable : public platform::ScriptableObject {};
class Holder : public platform::Component {};

}  // namespace

// The two tables leave by different routes: the first is destroyed while its handle a still
// exists, the second goes when its handle c is reset. The OtherTable made between them must
// neither show up among the tables nor vanish with them.
TEST(ScriptableObjectTest, LoadedAssetsAreFoundByTypeUntilDestroyedOrReleased) {
  testing_support::FramePump pump;
  auto a = platform::ScriptableObject::CreateInstance<Table>();
  auto b = platform::ScriptableObject::CreateInstance<OtherTable>();
  auto c = platform::ScriptableObject::CreateInstance<Table>();
  EXPECT_EQ(platform::FindObjectsOfTypeAll<Table>(), (std::vector<Table*>{a.get(), c.get()}));

  platform::Object::DestroyImmediate(a.get());
  c.reset();
  EXPECT_TRUE(platform::FindObjectsOfTypeAll<Table>().empty());
  EXPECT_EQ(platform::FindObjectsOfTypeAll<OtherTable>().size(), 1u);

  GameObject* hidden = GameObject::Create("Hidden");
  auto* holder = hidden->AddComponent<Holder>();
  hidden->SetActive(false);
  EXPECT_EQ(platform::FindObjectsOfTypeAll<Holder>(), std::vector<Holder*>{holder}) << "inactive objects too";
}

namespace {

// Names the object a press reached.
class PressProbe : public platform::Component, public platform::IPointerDownHandler {
 public:
  // Must be set before a press arrives, as the handler writes through it unchecked. The string
  // belongs to the test and is shared by all the probes.
  std::string* pressed = nullptr;
  void OnPointerDown(platform::PointerEventData&) override { *pressed = gameObject()->name(); }
};

}  // namespace

// The dispatch ranks only for the topmost hit; it must pick what RaycastAll puts first, ties included:
// canvases of one order (the later root is over), siblings and children under one canvas, a nested
// canvas that sorts by its parent.
TEST_F(UiRaycastTest, APressGoesToTheHitRankedFirst) {
  // Input is static state shared by the tests of this process, so it is cleared before the presses
  // and again after them.
  platform::Input::Reset();
  Canvas* first = MakeCanvas("First", 3);
  Canvas* second = MakeCanvas("Second", 3);
  Canvas* under = MakeCanvas("Under", -1);
  Image* panel = MakeImage("Panel", first, {400, 300}, {400, 300});
  MakeImage("Child", panel, {300, 300}, {100, 100});
  MakeImage("Sibling", first, {300, 300}, {100, 100});
  MakeImage("OnSecond", second, {500, 300}, {100, 100});
  MakeImage("Bottom", under, {700, 300}, {100, 100});
  GameObject* nestedObject = GameObject::Create<RectTransform>("Nested");
  nestedObject->transform()->SetParent(first->transform(), false);
  nestedObject->AddComponent<Canvas>();
  MakeImage("InNested", nestedObject->GetComponent<Canvas>(), {450, 200}, {60, 60});
  std::string pressed;
  const std::vector<platform::Graphic*> graphics = platform::Graphic::ActiveGraphics();
  // Each graphic gets its own probe, so whichever one the press lands on can report its own name.
  for (platform::Graphic* graphic : graphics) graphic->gameObject()->AddComponent<PressProbe>()->pressed = &pressed;
  for (Vector2 point : {Vector2(300, 300), Vector2(500, 300), Vector2(450, 200), Vector2(700, 300), Vector2(250, 180)}) {
    const std::vector<std::string> hits = HitNames(point);
    // An empty list has no front to compare with, so the test stops here rather than read one.
    ASSERT_FALSE(hits.empty()) << point.x << "," << point.y;
    // Without the clearing, a press that reached nothing would leave the name from the previous
    // point and could pass by chance.
    pressed.clear();
    platform::InputEvents::MoveMouse(point);
    platform::InputEvents::PressMouseButton(0);
    // The queued move and press are handled in one frame and the release in the next, so every
    // point begins with the button up and gets a fresh press.
    pump.Step();
    platform::InputEvents::ReleaseMouseButton(0);
    pump.Step();
    EXPECT_EQ(pressed, hits.front()) << "at " << point.x << "," << point.y << " of " << hits.size() << " hits";
  }
  platform::Input::Reset();
}
