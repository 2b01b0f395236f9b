// The frame's draw list as the headless backend keeps it: sorting layers, canvas order and hits, camera
// passes, rich text.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SortingLayer.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/platform/DrawListCompare.h"
#include "tests/platform/UiFixture.h"

using platform::Canvas;
using platform::SortingLayer;
using platform::Vector2;

namespace {

// Fixture for tests that look at one frame at a time. Frame steps the pump and hands out a
// reference to the backend's list, not a copy, so commands found in it should be read before the
// next step. HitNames asks the event system directly, so a hit order can be checked without a new
// frame.
class DrawListTest : public ui_test::UiFixture {
 protected:
  // A camera that sees the square from (-2, -2) to (2, 2), whatever lies before or behind it.
  platform::Camera* SquareOrthographicCamera() {
    auto* camera = platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
    camera->orthographic = true;
    // The size is half the view's height, and with an aspect of 1 half its width too, which gives
    // -2 to 2 both ways. The negative near plane lets objects at the camera's own depth, z = 0, be
    // seen.
    camera->orthographicSize = 2.0f;
    camera->SetAspect(1.0f);
    camera->nearClipPlane = -10.0f;
    return camera;
  }
  const platform::DrawList& Frame() {
    pump.Step();
    return backend.drawList();
  }
  std::vector<std::string> HitNames(Vector2 at) {
    std::vector<std::string> names;
    for (const auto& hit : events->RaycastAll(at)) names.push_back(hit.gameObject->name());
    return names;
  }
  Canvas* Nested(const char* name, platform::Transform* parent, const char* layer, bool raycaster) {
    platform::RectTransform* rect = platform::ui::CreateRect(name, parent, {720, 1280});
    auto* nested = rect->gameObject()->AddComponent<Canvas>();
    // Nested canvases get their own layer through this switch. The raycaster is optional because
    // it decides whether the canvas also ranks by that layer for hits: without one it ranks with
    // its parent.
    nested->overrideSorting = true;
    nested->SetSortingLayerName(layer);
    if (raycaster) rect->gameObject()->AddComponent<platform::GraphicRaycaster>();
    return nested;
  }
};

}  // namespace

TEST(SortingLayerTest, NamesAndIdsBothWays) {
  struct Case {
    const char* name;
    int id;
    int value;
  };
  for (const Case& c : {Case{"Background", -1230433511, 0}, Case{"Terrain", -2098390949, 1}, Case{"", 1138865507, 2},
                        Case{"Default", 0, 3}, Case{"Effects", -1542475009, 4}, Case{"", -337632517, 5},
                        Case{"Faded", 354551465, 6}, Case{"Highlighted", -949675705, 7}}) {
    EXPECT_EQ(SortingLayer::IDToName(c.id), c.name);
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(c.id), c.value);
    // Two layers, values 2 and 5, share the empty name but not their ids. A name can lead back to
    // one id at most, so the way from name to id is checked for the named layers alone.
    if (*c.name != '\0') {
      EXPECT_EQ(SortingLayer::NameToID(c.name), c.id);
    }
  }
  testing_support::FramePump pump;
  auto* renderer = platform::GameObject::Create("R")->AddComponent<platform::MeshRenderer>();
  renderer->SetSortingLayerName("Effects");
  EXPECT_EQ(renderer->sortingLayerName(), "Effects");
  renderer->SetSortingLayerName("NoSuchLayer");
  // A name that is in no layer does not leave the old one in place: the renderer goes from Effects
  // back to Default, whose id is 0.
  EXPECT_EQ(renderer->sortingLayerName(), "Default");
  EXPECT_EQ(renderer->sortingLayerID(), 0);
}

TEST_F(DrawListTest, HighlightedCanvasOverFadedIsDrawnOnTopAndHitFirstWhileItHasARaycaster) {
  Canvas* faded = Nested("Faded", canvas->transform(), "Faded", true);
  Canvas* highlighted = Nested("Highlighted", canvas->transform(), "Highlighted", true);
  // Highlighted comes first in the hierarchy: only its layer lifts it.
  highlighted->transform()->SetAsFirstSibling();
  // The three images share a centre and measure 200, 400 and 600 pixels, so the point (360, 640)
  // lies in all of them and only the sorting decides the order.
  ImageAt("Lifted", {360, 640}, {200, 200}, highlighted->transform());
  ImageAt("Darkened", {360, 640}, {400, 400}, faded->transform());
  ImageAt("Base", {360, 640}, {600, 600});

  const platform::DrawList& list = Frame();
  EXPECT_LT(list.IndexOf("Base"), list.IndexOf("Darkened"));
  EXPECT_LT(list.IndexOf("Darkened"), list.IndexOf("Lifted"));
  EXPECT_EQ(HitNames({360, 640}), (std::vector<std::string>{"Lifted", "Darkened", "Base"}));

  // Without its raycaster the lifted canvas ranks with its parent for hits: hierarchy order within it.
  platform::Object::DestroyImmediate(highlighted->GetComponent<platform::GraphicRaycaster>());
  // Darkened stays first by its Faded layer. Lifted and Base now both rank by the root canvas, and
  // the Highlighted canvas is its first child, so Lifted lies under Base.
  EXPECT_EQ(HitNames({360, 640}), (std::vector<std::string>{"Darkened", "Base", "Lifted"}));
  const platform::DrawList& after = Frame();
  // Drawing still goes by the layer: losing the raycaster changes the hits and not the picture.
  EXPECT_LT(after.IndexOf("Darkened"), after.IndexOf("Lifted"));

  // A sorting change shows from the next frame's list.
  highlighted->SetSortingLayerName("Background");
  const platform::DrawList& moved = Frame();
  // Background has the value 0 and Default the value 3, so the once highlighted image now falls
  // below Base.
  EXPECT_LT(moved.IndexOf("Lifted"), moved.IndexOf("Base"));
  (void)faded;
}

TEST_F(DrawListTest, ScreenCanvasIsPlacedByTheScreenNotByItsTransform) {
  ImageAt("Centre", {360, 640}, {100, 100});
  canvas->transform()->SetLocalPosition({10000, 10000, 10000});  // as a UI root sent out of the way
  const platform::DrawList& list = Frame();
  const platform::DrawCommand* centre = list.Find("Centre");
  ASSERT_NE(centre, nullptr);
  // The corner is the centre less half the size, 360 - 50 = 310 and 640 - 50 = 590. Had the
  // canvas's position counted, it would lie thousands of pixels away.
  EXPECT_NEAR(centre->vertices[0].position.x, 310.0f, 1e-3f);
  EXPECT_NEAR(centre->vertices[0].position.y, 590.0f, 1e-3f);
  EXPECT_EQ(HitNames({360, 640}), std::vector<std::string>{"Centre"});
}

TEST_F(DrawListTest, RichTextSwitchDecidesWhetherMarkupIsShown) {
  platform::Text* plain = platform::ui::CreateLabel("Plain", canvas->transform(), {600, 100},
                                                    "<color=#FF0000FF>red</color> <size=40>big</size>", 20);
  plain->supportRichText = false;
  platform::Text* rich = platform::ui::CreateLabel("Rich", canvas->transform(), {600, 100}, plain->text, 20);
  rich->color = platform::Color::white;

  const platform::DrawList& list = Frame();
  EXPECT_EQ(list.Find("Plain")->text, "<color=#FF0000FF>red</color> <size=40>big</size>");
  const platform::DrawCommand* shown = list.Find("Rich");
  EXPECT_EQ(shown->text, "red big");
  // The blank between the two tagged words shows in the text but makes no run of its own. The
  // second run has no colour tag and takes the label's white, while its size of 40 comes from the
  // tag and not from the label's 20.
  ASSERT_EQ(shown->runs.size(), 2u);
  EXPECT_EQ(shown->runs[0].color, platform::Color::red);
  EXPECT_EQ(shown->runs[1].color, platform::Color::white);
  EXPECT_EQ(shown->runs[1].pixelSize, 40);
  // Unclosed or malformed tags stay as typed.
  rich->text = "<color=#GG0000>x</b>";
  // GG is not a hex number and the closing b matches no opening tag, so neither is taken as markup
  // and the text comes through whole.
  EXPECT_EQ(Frame().Find("Rich")->text, "<color=#GG0000>x</b>");
}

TEST_F(DrawListTest, CamerasDrawByDepthWithTheirLayersAndClears) {
  auto quad = [](const char* name, int layer, float z) {
    platform::GameObject* o = platform::GameObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition({0, 0, z});
    auto* r = o->AddComponent<platform::MeshRenderer>();
    r->mesh = std::make_shared<platform::Mesh>();
    r->mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    r->mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return r;
  };
  auto camera = [](const char* name, float depth, platform::Camera::ClearFlags clear, int mask) {
    auto* c = platform::GameObject::Create(name)->AddComponent<platform::Camera>();
    c->depth = depth;
    c->clearFlags = clear;
    c->cullingMask = mask;
    return c;
  };
  // The upper camera is made first but must draw second, so the order has to come from depth and
  // not from creation. Its mask has bit 21 alone, while the lower camera's ~0 has every bit set.
  camera("Upper", 1.0f, platform::Camera::ClearFlags::Nothing, 1 << 21);
  camera("Lower", 0.0f, platform::Camera::ClearFlags::SolidColor, ~0);
  quad("Far", 0, 20.0f);
  quad("Near", 0, 5.0f);
  quad("Lifted", 21, 10.0f);
  // This quad lies behind both cameras, which stand at z = 0 and look along +z, so it must leave
  // no command.
  quad("Behind", 0, -5.0f);

  const platform::DrawList& list = Frame();
  ASSERT_EQ(list.cameraCount, 2);
  std::vector<std::string> order;
  for (const auto& cmd : list.commands) {
    // The fixture's own canvas is left out of the order. "Lower@0" is the lower camera's clear,
    // listed under the camera's name; the upper one clears nothing and so has no entry. The quads
    // follow by distance: 20, 10, 5.
    if (cmd.source != "Canvas") order.push_back(cmd.source + "@" + std::to_string(cmd.camera));
  }
  // The lower camera sees every layer (the lifted quad too), back to front; the upper one only layer 21.
  EXPECT_EQ(order, (std::vector<std::string>{"Lower@0", "Far@0", "Lifted@0", "Near@0", "Lifted@1"}));
}

TEST_F(DrawListTest, ATextureCameraDrawsFirstIntoItsTargetInItsOwnPixels) {
  auto quad = [](const char* name, int layer) {
    platform::GameObject* o = platform::GameObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition({0, 0, 10});
    auto* r = o->AddComponent<platform::MeshRenderer>();
    r->mesh = std::make_shared<platform::Mesh>();
    r->mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    r->mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return r;
  };
  auto* screen = platform::GameObject::Create("Screen")->AddComponent<platform::Camera>();
  // The two masks are complements on bit 22: this camera sees everything but that layer and the
  // preview sees nothing else, so World and Subject each appear in one pass.
  screen->cullingMask = ~(1 << 22);
  auto* preview = platform::GameObject::Create("Preview")->AddComponent<platform::Camera>();
  preview->depth = 5.0f;  // above the screen's camera, yet drawn before it
  preview->cullingMask = 1 << 22;
  preview->targetTexture = std::make_shared<platform::RenderTexture>(64, 32);
  quad("World", 0);
  quad("Subject", 22);
  platform::Image* shown = ImageAt("Shown", {360, 640}, {128, 64});
  shown->sprite = preview->targetTexture->CreateSprite("PreviewPicture");

  const platform::DrawList& list = Frame();
  ASSERT_EQ(list.targets.size(), 1u);
  EXPECT_EQ(list.targets[0].path, preview->targetTexture->path());
  EXPECT_EQ(list.targets[0].width, 64);
  EXPECT_EQ(list.targets[0].height, 32);
  std::vector<std::string> order;
  for (const auto& cmd : list.commands) order.push_back(cmd.source + (cmd.target.empty() ? "" : ">target"));
  // The first and third entries are the cameras' clears. The overlay image comes last, when the
  // texture it shows has already been drawn.
  EXPECT_EQ(order, (std::vector<std::string>{"Preview>target", "Subject>target", "Screen", "World", "Shown"}));
  // The target camera's rect and projection are over the texture: the subject fills the same share of it.
  EXPECT_EQ(preview->pixelRect(), platform::Rect(0, 0, 64, 32));
  const platform::DrawCommand* subject = list.Find("Subject");
  ASSERT_NE(subject, nullptr);
  // The quad is centred in the view, so in texture pixels it lies around (32, 16). Projected over
  // the screen instead, it would lie around (360, 640) and break these bounds.
  for (const auto& v : subject->vertices) {
    EXPECT_GE(v.position.x, 0.0f);
    EXPECT_LE(v.position.x, 64.0f);
    EXPECT_GE(v.position.y, 0.0f);
    EXPECT_LE(v.position.y, 32.0f);
  }
  // The image samples the texture by its name.
  EXPECT_EQ(list.Find("Shown")->texture, preview->targetTexture->path());
}

namespace {

// Counts the visibility calls its object's renderer makes.
class VisibilityProbe : public platform::Component {
 public:
  // Running totals that are never reset: a test compares them with all the calls since the probe
  // was added, which shows a call made twice as well as one left out.
  int becameVisible = 0;
  int becameInvisible = 0;

 protected:
  void OnBecameVisible() override { ++becameVisible; }
  void OnBecameInvisible() override { ++becameInvisible; }
};

// A quad of side 1 around the given point, so it reaches 0.5 to each side; the tests below rely on
// that to place quads just in or out of view. Each quad owns its mesh, and editing one leaves the
// others alone.
platform::MeshRenderer* UnitQuad(const char* name, platform::Vector3 at) {
  platform::GameObject* o = platform::GameObject::Create(name);
  o->transform()->SetPosition(at);
  auto* r = o->AddComponent<platform::MeshRenderer>();
  r->mesh = std::make_shared<platform::Mesh>();
  r->mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
  r->mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return r;
}

}  // namespace

TEST_F(DrawListTest, RenderersHearWhenTheyComeIntoAndLeaveEveryCamerasView) {
  platform::Camera* camera = SquareOrthographicCamera();
  platform::MeshRenderer* inside = UnitQuad("Inside", {0, 0, 0});
  platform::MeshRenderer* edge = UnitQuad("Edge", {2.4f, 0, 0});  // reaches 0.1 into the view
  // It spans 2.5 to 3.5 and the view ends at x = 2, so this one starts wholly outside.
  platform::MeshRenderer* outside = UnitQuad("Outside", {3.0f, 0, 0});
  auto* a = inside->gameObject()->AddComponent<VisibilityProbe>();
  auto* b = edge->gameObject()->AddComponent<VisibilityProbe>();
  auto* c = outside->gameObject()->AddComponent<VisibilityProbe>();

  Frame();
  Frame();
  EXPECT_EQ(a->becameVisible, 1) << "once, on the first frame seen";
  EXPECT_EQ(b->becameVisible, 1);
  EXPECT_EQ(c->becameVisible, 0);
  EXPECT_TRUE(inside->isVisible());

  // The view is now 8 to 12 and holds none of the quads. The jump passes over the quad at 3, which
  // must not count as seen because no frame was built on the way.
  camera->transform()->SetPosition({10, 0, 0});
  Frame();
  EXPECT_EQ(a->becameInvisible, 1);
  EXPECT_EQ(c->becameVisible, 0) << "passed over between frames, never seen";
  // The view is now 1 to 5. It takes in the quad at 3 but not the one at 0, which is why the first
  // probe's count is still 1 at the end.
  camera->transform()->SetPosition({3, 0, 0});
  Frame();
  EXPECT_EQ(c->becameVisible, 1);
  // The call comes from the disabling itself: no frame is stepped before the count is read.
  outside->SetEnabled(false);
  EXPECT_EQ(c->becameInvisible, 1) << "a disabled renderer leaves every view";
  EXPECT_EQ(a->becameVisible, 1);
}

// A steady frame tells no renderer anything, yet each frame sets right whatever changed a renderer's
// visibility since the last: another list telling it that it left every view, a renderer going as another
// comes, one disabled and enabled again between frames.
TEST_F(DrawListTest, AFrameTellsRenderersWhatChangedSinceTheLastWhoeverChangedIt) {
  platform::Camera* camera = SquareOrthographicCamera();
  platform::MeshRenderer* inside = UnitQuad("Inside", {0, 0, 0});
  platform::MeshRenderer* edge = UnitQuad("Edge", {1, 0, 0});
  auto* a = inside->gameObject()->AddComponent<VisibilityProbe>();
  auto* b = edge->gameObject()->AddComponent<VisibilityProbe>();
  // Both totals as a pair, {came into view, left}, so that one comparison also catches a call of
  // the wrong kind.
  auto heard = [](const VisibilityProbe* probe) { return std::vector<int>{probe->becameVisible, probe->becameInvisible}; };

  Frame();
  Frame();
  Frame();
  EXPECT_EQ(heard(a), (std::vector<int>{1, 0})) << "told once, then nothing while it stays in view";

  // Another list that sees through no camera tells the renderers they left; the next frame tells them again.
  camera->SetEnabled(false);
  // This list is separate from the backend's, so the backend's list has no part in what the
  // renderers are told here. Its next frame must go by the renderers' present state and not by
  // what it told them last.
  platform::DrawList other;
  other.BuildWithoutDrawing();
  EXPECT_EQ(heard(a), (std::vector<int>{1, 1}));
  EXPECT_FALSE(inside->isVisible());
  camera->SetEnabled(true);
  Frame();
  EXPECT_EQ(heard(a), (std::vector<int>{2, 1})) << "seen again after another list said it was not";
  EXPECT_TRUE(inside->isVisible());

  // One goes and another comes in the same frame, in view.
  edge->SetEnabled(false);
  // Seen in the first frame, sent off by the other list, seen again, and now disabled: two calls
  // of each kind.
  EXPECT_EQ(heard(b), (std::vector<int>{2, 2}));
  // The number of enabled renderers is the same as in the last frame, one gone and one come, so a
  // check that merely compared counts would pass over the newcomer.
  platform::MeshRenderer* late = UnitQuad("Late", {-1, 0, 0});
  auto* c = late->gameObject()->AddComponent<VisibilityProbe>();
  Frame();
  EXPECT_EQ(heard(c), (std::vector<int>{1, 0}));
  EXPECT_TRUE(late->isVisible());
  EXPECT_EQ(heard(a), (std::vector<int>{2, 1}));

  // Disabled and enabled again between frames: it left every view, and the next frame sees it again.
  inside->SetEnabled(false);
  inside->SetEnabled(true);
  // Disabling counts as leaving at once, but enabling again tells nothing by itself: the second
  // number rose to 2 and the first waits for the next frame.
  EXPECT_EQ(heard(a), (std::vector<int>{2, 2}));
  Frame();
  EXPECT_EQ(heard(a), (std::vector<int>{3, 2}));
  Frame();
  EXPECT_EQ(heard(a), (std::vector<int>{3, 2}));
  EXPECT_EQ(heard(c), (std::vector<int>{1, 0}));
}

TEST_F(DrawListTest, VertexColoursMultiplyTheMaterialsColour) {
  auto* camera = platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
  camera->orthographic = true;
  camera->nearClipPlane = -10.0f;
  platform::MeshRenderer* quad = UnitQuad("Tinted", {0, 0, 0});
  quad->material = std::make_shared<platform::Material>();
  // Channel by channel, red (1, 0, 0, 1) times this colour is (0.5, 0, 0, 1), and green (0, 1, 0,
  // 1) stays as it is.
  quad->material->SetColor(platform::Color(0.5f, 1.0f, 1.0f, 1.0f));
  quad->mesh->SetColors({platform::Color::red, platform::Color::red, platform::Color::green, platform::Color::green});
  const platform::DrawCommand* cmd = Frame().Find("Tinted");
  ASSERT_NE(cmd, nullptr);
  std::vector<platform::Color> colours;
  for (const auto& v : cmd->vertices) colours.push_back(v.color);
  const platform::Color red(0.5f, 0, 0, 1), green(0, 1, 0, 1);
  // There are six colours for a mesh of four vertices because the command has one vertex per
  // triangle corner here. Corners 0, 1, 2, 0, 2, 3 take the colours red, red, green, red, green,
  // green.
  EXPECT_EQ(colours, (std::vector<platform::Color>{red, red, green, red, green, green}));
  std::vector<platform::Color> fewer = quad->mesh->colors();
  fewer.pop_back();
  quad->mesh->SetColors(fewer);
  EXPECT_EQ(Frame().Find("Tinted"), nullptr) << "colours that do not match the vertices make the mesh invalid";
}

// A particle burst draws its texture on a few quads that spread and fade with its clock; a stopped system
// or a spent burst draws nothing.
TEST_F(DrawListTest, AParticleBurstFadesOutOverItsLifetime) {
  auto* camera = platform::GameObject::Create("Eye")->AddComponent<platform::Camera>();
  camera->clearFlags = platform::Camera::ClearFlags::Nothing;
  platform::GameObject* burst = platform::GameObject::Create("Burst");
  burst->transform()->SetPosition({0, 0, 10});
  auto* system = burst->AddComponent<platform::ParticleSystem>();
  auto* renderer = burst->AddComponent<platform::ParticleSystemRenderer>();
  renderer->material = std::make_shared<platform::Material>();
  renderer->material->SetMainTexture("Icons/food");

  struct Case {
    float time;
    bool shown;
    float alpha;
  };
  // Starts below zero so that the first burst passes even if its quads still lie on one spot with
  // a width of 0.
  float spreadBefore = -1.0f;
  // The alpha falls evenly to 0 at 1.5 s: 1 - 0.75 / 1.5 = 0.5 and 1 - 1.2 / 1.5 = 0.2. Simulate
  // sets the clock and does not add to it: 0.75 and 1.2 added up would be 1.95, past the end, yet
  // the third row is still shown.
  for (const Case& c : {Case{0.0f, true, 1.0f}, Case{0.75f, true, 0.5f}, Case{1.2f, true, 0.2f}, Case{1.5f, false, 0}}) {
    system->Simulate(c.time);
    const platform::DrawCommand* cmd = Frame().Find("Burst");
    ASSERT_EQ(cmd != nullptr, c.shown) << "at " << c.time;
    // Not drawn, as the row expects, so there is nothing to measure.
    if (cmd == nullptr) continue;
    EXPECT_EQ(cmd->texture, "Icons/food");
    EXPECT_EQ(cmd->indices.size(), 36u) << "six quads";
    EXPECT_NEAR(cmd->color.a, c.alpha, 1e-4f);
    float left = cmd->vertices[0].position.x, right = left;
    for (const auto& v : cmd->vertices) {
      left = std::min(left, v.position.x);
      right = std::max(right, v.position.x);
    }
    EXPECT_GT(right - left, spreadBefore) << "spreading at " << c.time;
    spreadBefore = right - left;
  }
  system->Stop();
  EXPECT_EQ(Frame().Find("Burst"), nullptr) << "stopped";
}

// A mesh under a canvas is drawn in the canvas's pass, flat through its mapping, between the graphics
// around it in the hierarchy, and not by the camera.
TEST_F(DrawListTest, AMeshUnderACanvasIsDrawnInItsPassInHierarchyOrder) {
  auto* camera = platform::GameObject::Create("Eye")->AddComponent<platform::Camera>();
  camera->clearFlags = platform::Camera::ClearFlags::Nothing;
  ImageAt("Before", {360, 640}, {300, 300});
  platform::RectTransform* holder = platform::ui::CreateRect("Holder", canvas->transform(), {100, 100});
  holder->SetPosition({200.0f, 300.0f, 0.0f});
  auto* renderer = holder->gameObject()->AddComponent<platform::MeshRenderer>();
  renderer->mesh = std::make_shared<platform::Mesh>();
  renderer->mesh->SetVertices({{-10, -10, 0}, {-10, 10, 0}, {10, 10, 0}, {10, -10, 0}});
  renderer->mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  ImageAt("After", {360, 640}, {100, 100});

  const platform::DrawList& list = Frame();
  // The camera has no mask that leaves the mesh out, so a second command would show here if its
  // pass took the mesh too.
  ASSERT_EQ(list.FindAll("Holder").size(), 1u) << "drawn once, by the canvas";
  const platform::DrawCommand* mesh = list.Find("Holder");
  EXPECT_EQ(mesh->camera, -1) << "with the overlay, after the cameras";
  EXPECT_LT(list.IndexOf("Before"), list.IndexOf("Holder"));
  EXPECT_LT(list.IndexOf("Holder"), list.IndexOf("After"));
  ASSERT_EQ(mesh->vertices.size(), 4u);
  // The mesh's own units count as canvas pixels: the holder stands at (200, 300) and the corners
  // at plus and minus 10, so vertex 0 lies at (190, 290) and vertex 2 at (210, 310).
  EXPECT_NEAR(mesh->vertices[0].position.x, 190.0f, 0.01f);
  EXPECT_NEAR(mesh->vertices[0].position.y, 290.0f, 0.01f);
  EXPECT_NEAR(mesh->vertices[2].position.x, 210.0f, 0.01f);
  EXPECT_NEAR(mesh->vertices[2].position.y, 310.0f, 0.01f);
  EXPECT_EQ(mesh->indices.size(), 6u);
}

// The canvas a graphic draws and is hit under is kept by its transforms: it follows a move under another
// canvas and a canvas added or destroyed on the way up, in the draw list and in the ray cast alike.
TEST_F(DrawListTest, AGraphicDrawsUnderTheCanvasItNowLiesUnder) {
  Canvas* other = platform::ui::CreateCanvas("Other");
  other->sortingOrder = 5;
  platform::RectTransform* panel = platform::ui::CreateRect("Panel", canvas->transform(), {720, 1280});
  platform::Image* image = ImageAt("Badge", {360, 640}, {100, 100}, panel);
  EXPECT_EQ(image->canvas(), canvas);
  EXPECT_EQ(Frame().Find("Badge")->sortingOrder, 0);

  panel->SetParent(other->transform(), false);
  // Asked before any frame is stepped: the graphic must know its new canvas from the move itself,
  // not from the next build.
  EXPECT_EQ(image->canvas(), other);
  EXPECT_EQ(Frame().Find("Badge")->sortingOrder, 5) << "drawn in the other canvas's group";

  auto* own = panel->gameObject()->AddComponent<Canvas>();
  // With the override the canvas sorts by its own 9. Drawing and hits part ways from here: the
  // command carries 9, while the ray cast reports the parent's 5.
  own->overrideSorting = true;
  own->sortingOrder = 9;
  EXPECT_EQ(image->canvas(), own);
  EXPECT_EQ(Frame().Find("Badge")->sortingOrder, 9);
  EXPECT_EQ(events->RaycastAll({360, 640}).front().sortingOrder, 5)
      << "a nested canvas without a raycaster ranks with its parent";

  platform::Object::DestroyImmediate(own);
  // With the component gone, the nearest canvas on the way up is the other one again, although the
  // panel and its image never moved.
  EXPECT_EQ(image->canvas(), other);
  EXPECT_EQ(Frame().Find("Badge")->sortingOrder, 5);
  EXPECT_EQ(HitNames({360, 640}), std::vector<std::string>{"Badge"});
}

// A frame that is not drawn still does what drawing does to the scene: the renderers learn what the cameras
// see, exactly as a drawn frame tells them, and no camera or canvas command is made.
TEST_F(DrawListTest, AFrameBuiltWithoutDrawingTellsRenderersWhatTheCamerasSee) {
  platform::Camera* camera = SquareOrthographicCamera();
  platform::MeshRenderer* inside = UnitQuad("Inside", {0, 0, 0});
  platform::MeshRenderer* outside = UnitQuad("Outside", {3.0f, 0, 0});
  auto* a = inside->gameObject()->AddComponent<VisibilityProbe>();
  auto* b = outside->gameObject()->AddComponent<VisibilityProbe>();
  ImageAt("Badge", {360, 640}, {100, 100});

  platform::DrawList list;
  list.BuildWithoutDrawing();
  // The scene has a quad in view and an image on a canvas, and neither may leave a command.
  EXPECT_TRUE(list.commands.empty());
  EXPECT_EQ(a->becameVisible, 1);
  EXPECT_EQ(b->becameVisible, 0);
  camera->transform()->SetPosition({3, 0, 0});
  // The view moves from -2 to 2 over to 1 to 5, so the two quads trade roles in one build: the one
  // at 0 leaves and the one at 3 comes in.
  list.BuildWithoutDrawing();
  EXPECT_EQ(a->becameInvisible, 1);
  EXPECT_EQ(b->becameVisible, 1);
  // A drawn frame agrees and changes nothing more.
  const platform::DrawList& drawn = Frame();
  EXPECT_NE(drawn.Find("Outside"), nullptr);
  EXPECT_NE(drawn.Find("Badge"), nullptr);
  // The three calls are the first quad coming and going and the second one coming. A fourth would
  // mean that the drawn frame repeated what the undrawn ones had already told.
  EXPECT_EQ(a->becameVisible + a->becameInvisible + b->becameVisible + b->becameInvisible, 3);
}

namespace {


// A mesh's list edited through a copy set back, as the game edits them.
template <typename Edit>
void EditVertices(platform::Mesh& mesh, Edit edit) {
  // The edit works on a local copy, and the mesh learns of it when the setter takes the list, so
  // an edit that touches many elements is still one change.
  std::vector<platform::Vector3> v = mesh.vertices();
  edit(v);
  mesh.SetVertices(std::move(v));
}
template <typename Edit>
void EditTriangles(platform::Mesh& mesh, Edit edit) {
  // Nothing checks the edited list here: a step below uses this to put in an index past the last
  // vertex.
  std::vector<int> t = mesh.triangles();
  edit(t);
  mesh.SetTriangles(std::move(t));
}
template <typename Edit>
void EditUv(platform::Mesh& mesh, Edit edit) {
  std::vector<platform::Vector2> uv = mesh.uv();
  edit(uv);
  mesh.SetUV(std::move(uv));
}
template <typename Edit>
void EditColors(platform::Mesh& mesh, Edit edit) {
  std::vector<platform::Color> c = mesh.colors();
  edit(c);
  mesh.SetColors(std::move(c));
}

// A box of side 1 standing on its position: corners 0 to 3 are the bottom at y = 0 and 4 to 7 the
// top at y = 1. The ten triangles make the top and the four sides, and the underside has none. A
// null parent leaves the box at the top level, and mesh and material belong to this box alone.
platform::MeshRenderer* Box(const char* name, platform::Transform* parent, platform::Vector3 at) {
  platform::GameObject* o = platform::GameObject::Create(name);
  o->transform()->SetParent(parent, false);
  o->transform()->SetLocalPosition(at);
  auto* r = o->AddComponent<platform::MeshRenderer>();
  r->mesh = std::make_shared<platform::Mesh>();
  r->mesh->SetVertices({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f},
                       {-0.5f, 1, -0.5f}, {-0.5f, 1, 0.5f}, {0.5f, 1, 0.5f}, {0.5f, 1, -0.5f}});
  r->mesh->SetTriangles({4, 5, 6, 4, 6, 7, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2});
  r->material = std::make_shared<platform::Material>();
  return r;
}

}  // namespace

// The list the backend keeps from frame to frame hands on what nothing changed for and keeps its drawing
// order: after each change (and on the steady frame after it) it must hold exactly what a list built from
// nothing holds.
TEST_F(DrawListTest, AKeptListDrawsWhatAFreshListDrawsAfterEveryChange) {
  auto* camera = platform::GameObject::Create("Eye")->AddComponent<platform::Camera>();
  camera->transform()->SetPosition({0, 3, -2});
  camera->transform()->LookAt(platform::Vector3(0, 0, 10));
  platform::Transform* group = platform::GameObject::Create("Group")->transform();
  platform::Transform* left = platform::GameObject::Create("Left")->transform();
  left->SetParent(group, false);
  platform::Transform* right = platform::GameObject::Create("Right")->transform();
  right->SetPosition({3, 0, 0});
  platform::MeshRenderer* near = Box("NearBox", left, {0, 0, 6});
  platform::MeshRenderer* far = Box("FarBox", left, {0.5f, 0, 12});
  // Stands exactly where TwinB does, so distance cannot part them. Disabling and enabling this one
  // later moves it behind its twin.
  platform::MeshRenderer* same = Box("TwinA", right, {0, 0, 9});
  Box("TwinB", right, {0, 0, 9});  // the same distance: drawn in the order enabled
  auto* sprite = platform::GameObject::Create("Flag")->AddComponent<platform::SpriteRenderer>();
  sprite->transform()->SetPosition({-2, 1, 8});
  auto texture = std::make_shared<platform::RenderTexture>(64, 32);
  sprite->sprite = texture->CreateSprite("FlagPicture");
  platform::RectTransform* board = platform::ui::CreateRect("Board", nullptr, {100, 100});
  auto* world = board->gameObject()->AddComponent<Canvas>();
  world->renderMode = platform::RenderMode::WorldSpace;
  board->SetPosition({1, 1, 10});
  board->SetLocalScale({0.01f, 0.01f, 0.01f});
  platform::Image* badge = platform::ui::CreateImage("Badge", board, {50, 50});
  platform::Image* label = ImageAt("Label", {100, 100}, {80, 40});
  // This pointer, like crest and particles below, is filled in by a step, and later steps use it
  // without a check.
  platform::MeshRenderer* added = nullptr;
  // A crowd of boxes tying on every key: drawn in the order enabled whatever moves among them.
  platform::Transform* crowdRoot = platform::GameObject::Create("Crowd")->transform();
  std::vector<platform::MeshRenderer*> crowd;
  for (const char* name : {"Crowd0", "Crowd1", "Crowd2", "Crowd3", "Crowd4", "Crowd5", "Crowd6", "Crowd7"}) {
    crowd.push_back(Box(name, crowdRoot, {0, -1, 9}));
  }
  // Watches a mesh without keeping it alive, so a step can tell when the last owner has let it go.
  std::weak_ptr<platform::Mesh> freed;
  platform::Image* crest = nullptr;
  platform::ParticleSystem* particles = nullptr;

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The rows are one continuing story: each starts from the scene the row before left. Moving or
  // dropping a row can leave a later one with a null or destroyed object, or turn its change into
  // no change at all.
  const std::vector<Step> steps = {
      {"nothing", [] {}},
      {"a parent moves", [&] { left->SetPosition({0.5f, 0, 1}); }},
      {"a grandparent turns", [&] { group->SetLocalRotation(platform::Quaternion::Euler(0, 5, 0)); }},
      {"a box is put where it already is", [&] { far->transform()->SetLocalPosition(far->transform()->localPosition()); }},
      {"the far box comes nearer than the near one", [&] { far->transform()->SetLocalPosition({0, 0, 4}); }},
      {"a box crosses the near plane", [&] { near->transform()->SetLocalPosition({0, 0, -1.2f}); }},
      {"a box goes under another parent", [&] { near->transform()->SetParent(right, false); }},
      {"a box's object goes inactive", [&] { same->gameObject()->SetActive(false); }},
      {"and comes back, enabled after its twin", [&] { same->gameObject()->SetActive(true); }},
      {"a sorting order rises", [&] { far->sortingOrder = 3; }},
      {"a sorting layer changes", [&] { far->SetSortingLayerName("Background"); }},
      {"a mesh changes in place", [&] { EditVertices(*far->mesh, [](auto& v) { v[6].y = 2.0f; }); }},
      {"a mesh becomes invalid", [&] { EditTriangles(*far->mesh, [](auto& t) { t.push_back(42); }); }},
      {"and valid again", [&] { EditTriangles(*far->mesh, [](auto& t) { t.pop_back(); }); }},
      {"bounds are recalculated, then the vertices move away from them",
       [&] {
         // The order matters: the bounds are taken first and the vertices then shift by 0.25, so
         // bounds and vertices disagree until the next recalculation. The kept list and the fresh
         // one must judge the view by the same stale bounds.
         far->mesh->RecalculateBounds();
         EditVertices(*far->mesh, [](auto& vertices) {
           for (auto& v : vertices) v.x += 0.25f;
         });
       }},
      {"and the box moves alone, seen by bounds its vertices left", [&] {
         far->transform()->SetLocalPosition({0.25f, 0, 11});
       }},
      {"a box moves as its mesh changes in place", [&] {
         far->transform()->SetLocalPosition({0.25f, 0, 4});
         EditVertices(*far->mesh, [](auto& v) { v[5].z = 0.75f; });
       }},
      {"a mesh's vertices grow in place", [&] {
         // The vertex goes in first. It is the ninth, so index 8 is in range by the time the new
         // triangle names it.
         EditVertices(*far->mesh, [](auto& v) { v.push_back({0, 1.5f, 0}); });
         EditTriangles(*far->mesh, [](auto& t) { t.insert(t.end(), {4, 5, 8}); });
       }},
      {"a mesh's colours are set", [&] {
         // Sized from the mesh as it is now, nine vertices, not from the eight a box starts with.
         far->mesh->SetColors(std::vector<platform::Color>(far->mesh->vertices().size(), platform::Color(0, 1, 0, 1)));
       }},
      {"and its uvs", [&] {
         far->mesh->SetUV(std::vector<platform::Vector2>(far->mesh->vertices().size(), platform::Vector2(0.5f, 0.25f)));
       }},
      {"a mesh's colours no longer match its vertices", [&] {
         EditColors(*far->mesh, [](auto& c) { c.pop_back(); });
       }},
      {"and its uvs neither, the colours matching again", [&] {
         // The colours are made whole in the same step, so the mismatch now lies in the uvs alone.
         EditColors(*far->mesh, [](auto& c) { c.push_back(platform::Color(0, 0, 1, 1)); });
         EditUv(*far->mesh, [](auto& uv) { uv.pop_back(); });
       }},
      {"a mesh is set to what it holds, and its bounds recalculated again", [&] {
         // Setting an empty list takes away the uvs that no longer matched. The vertices are then
         // set to an equal copy: a change by call but not by content.
         far->mesh->SetUV({});
         far->mesh->SetVertices(std::vector<platform::Vector3>(far->mesh->vertices()));
         far->mesh->RecalculateBounds();
       }},
      {"a mesh is cleared", [&] { far->mesh->Clear(); }},
      {"and filled again from a copy of another", [&] { *far->mesh = *same->mesh; }},
      {"two boxes swap meshes", [&] { std::swap(far->mesh, same->mesh); }},
      {"and swap them back", [&] { std::swap(far->mesh, same->mesh); }},
      {"a material's colour changes", [&] { far->material->SetColor(platform::Color(1, 0, 0, 0.5f)); }},
      {"a material's texture, offset and shader change", [&] {
         far->material->SetMainTexture("FarTexture");
         far->material->SetMainTextureOffset({0.25f, 0});
         far->material->SetShader("UI/Grayscale");
       }},
      {"a box turns wholly transparent", [&] { same->material->SetAlpha(0.0f); }},
      {"and shows again", [&] { same->material->SetAlpha(1.0f); }},
      {"a renderer takes another mesh", [&] {
         auto mesh = std::make_shared<platform::Mesh>(*same->mesh);
         EditVertices(*mesh, [](auto& v) { v[0].x = -1.0f; });
         same->mesh = mesh;
       }},
      {"a renderer lets its mesh go for good", [&] {
         freed = same->mesh;
         // The copy has equal content at another address, so the picture stays the same while the
         // old mesh loses its owner here. What still holds it can only be a list that drew it.
         same->mesh = std::make_shared<platform::Mesh>(*same->mesh);
       }},
      {"and, once the lists let the old one go, takes a new mesh of other content, likely at its address", [&] {
         // Lists may hold on to a mesh for some frames after its last use. The loop stops at the
         // first frame that finds it freed, and 250 frames is the limit before the step fails.
         for (int i = 0; i < 250 && !freed.expired(); ++i) pump.Step();
         // A failed ASSERT leaves this function only: the frames after the step are still built
         // and compared.
         ASSERT_TRUE(freed.expired()) << "a list holds a mesh no renderer draws";
         same->mesh = std::make_shared<platform::Mesh>();
         // The new content differs in the number of vertices as well. If the allocator gives the
         // freed address again, a list that knew its meshes by address alone would go on drawing
         // the old shape.
         same->mesh->SetVertices({{-1, 0, -1}, {-1, 2, 1}, {1, 2, 1}, {1, 0, -1}});
         same->mesh->SetTriangles({0, 1, 2, 0, 2, 3});
       }},
      {"a material's colour is set to what it was", [&] { far->material->SetColor(far->material->color()); }},
      {"a renderer takes a copy of its material", [&] {
         // An equal material at another address: the list must follow the new one from here, since
         // the next step changes the copy and not the original.
         far->material = std::make_shared<platform::Material>(*far->material);
       }},
      {"and the copy changes while the box moves", [&] {
         far->material->SetColor(platform::Color(0, 1, 1, 1));
         far->transform()->SetLocalPosition({0.25f, 0, 10});
       }},
      {"a material's colour is set through its property", [&] {
         far->material->SetColor(platform::Material::kColorProperty, platform::Color(0, 0, 1, 0.75f));
       }},
      {"a material takes another's values", [&] { *far->material = *same->material; }},
      {"a material turns grey", [&] { same->material->SetShader("Sprites/Grayscale"); }},
      {"the camera stops clearing, the commands after its clear moving up", [&] {
         camera->clearFlags = platform::Camera::ClearFlags::Nothing;
       }},
      {"and clears again", [&] { camera->clearFlags = platform::Camera::ClearFlags::SolidColor; }},
      {"a renderer takes another material", [&] { near->material = std::make_shared<platform::Material>(); }},
      {"a renderer is disabled", [&] { near->SetEnabled(false); }},
      {"a renderer is destroyed and another made", [&] {
         // The pointer to the destroyed box is dead from here on, so later rows must not use it;
         // the new box takes over as the one they change.
         platform::Object::DestroyImmediate(near->gameObject());
         added = Box("Added", right, {0, 0, 7});
       }},
      {"one of a crowd rises in order", [&] { crowd[3]->sortingOrder = 1; }},
      {"and falls back among its equals", [&] { crowd[3]->sortingOrder = 0; }},
      {"two of a crowd change layers the other way round", [&] {
         // One box goes to a lower layer and one to a higher, in the same frame, so commands on
         // both sides of the crowd shift at once.
         crowd[6]->SetSortingLayerName("Background");
         crowd[1]->SetSortingLayerName("Effects");
       }},
      {"and come back to the crowd's", [&] {
         crowd[6]->SetSortingLayerName("Default");
         crowd[1]->SetSortingLayerName("Default");
       }},
      {"one of a crowd leaves the view", [&] { crowd[2]->transform()->SetLocalPosition({60, -1, 9}); }},
      {"and comes back into it", [&] { crowd[2]->transform()->SetLocalPosition({0, -1, 9}); }},
      {"the whole crowd moves out of the view with its parent", [&] { crowdRoot->SetPosition({40, 0, 0}); }},
      {"and back into it", [&] { crowdRoot->SetPosition({0, 0, 0}); }},
      {"one of a crowd is disabled and enabled again, keeping its slot", [&] {
         // No frame lies between the two calls. The slot freed last is given first, so the box
         // gets the same slot back, yet it is now the last one enabled and draws after its equals.
         crowd[3]->SetEnabled(false);
         crowd[3]->SetEnabled(true);
       }},
      {"two standing boxes trade places, the ones between standing", [&] {
         // The position is copied before the first box moves; read afterwards, it would be the
         // place just given and both boxes would end up together.
         const platform::Vector3 at = crowd[0]->transform()->position();
         crowd[0]->transform()->SetPosition(same->transform()->position());
         same->transform()->SetPosition(at);
       }},
      {"a standing box comes nearer than those it stood behind", [&] {
         crowd[6]->transform()->SetLocalPosition({0, -1, 5});
       }},
      {"the camera draws into a texture", [&] {
         // The texture's 64 by 64 pixels change the scale and the shape of the view, so every
         // vertex has to be worked out anew.
         camera->targetTexture = std::make_shared<platform::RenderTexture>(64, 64);
       }},
      {"and onto the screen again", [&] { camera->targetTexture = nullptr; }},
      {"the camera draws into a texture of the screen's size, its view the same", [&] {
         // The pixel sizes agree, so the projected positions do not change and only the target in
         // the commands does. A list that looked for a changed view alone would miss it.
         camera->targetTexture =
             std::make_shared<platform::RenderTexture>(platform::Screen::width(), platform::Screen::height());
       }},
      {"and onto the screen again, its view still the same", [&] { camera->targetTexture = nullptr; }},
      {"a renderer leaves mid-list and a new one takes its slot", [&] {
         // The slot is freed just before the newcomer is made, so the newcomer takes it over with
         // a different mesh, material and place in the order enabled.
         crowd[4]->SetEnabled(false);
         crowd.push_back(Box("Newcomer", crowdRoot, {0, -1, 9}));
       }},
      {"the one that left comes back after the newcomer", [&] { crowd[4]->SetEnabled(true); }},
      {"a renderer is destroyed mid-list and its heir takes the slot in the same frame", [&] {
         platform::Object::DestroyImmediate(crowd[5]->gameObject());
         // The entry is overwritten at once, so the crowd never keeps a pointer to the destroyed
         // box past this step.
         crowd[5] = Box("Heir", crowdRoot, {0, -1, 9});
       }},
      {"two renderers leave and come back in the other order", [&] {
         // Box 7 frees its slot last and comes back first, so each gets its own slot again. What
         // changes is the order enabled: box 7 now draws before box 0.
         crowd[0]->SetEnabled(false);
         crowd[7]->SetEnabled(false);
         crowd[7]->SetEnabled(true);
         crowd[0]->SetEnabled(true);
       }},
      {"a sprite flips and tints", [&] {
         sprite->flipX = true;
         sprite->color = platform::Color(0, 1, 0, 1);
       }},
      {"a sprite changes", [&] { sprite->sprite = texture->CreateSprite("OtherPicture"); }},
      {"the first drawn box goes, every command after it moving up", [&] {
         // An earlier row put this box into the Background layer and nothing else is left there,
         // so it draws before the rest. Like the other destroyed box, it must not be used in later
         // rows.
         platform::Object::DestroyImmediate(far->gameObject());
       }},
      {"a world canvas moves", [&] { board->SetPosition({-1, 1, 5}); }},
      {"a world canvas sorts over the meshes", [&] { world->sortingOrder = 5; }},
      {"an overlay image changes colour", [&] { label->color = platform::Color(0, 0, 1, 1); }},
      {"an image goes to the other canvas", [&] { badge->transform()->SetParent(canvas->transform(), false); }},
      {"the camera turns", [&] { camera->transform()->LookAt(platform::Vector3(2, 0, 10)); }},
      {"a renderer's object is renamed", [&] { added->gameObject()->SetName("Renamed"); }},
      {"and renamed through its renderer, back and forth", [&] {
         // The name ends as it began, with two changes in between and no frame: a list that noted
         // only that something was renamed must still arrive at the right source.
         added->SetName("Added");
         added->SetName("Renamed");
       }},
      {"and renamed to the name of another", [&] { added->gameObject()->SetName("TwinB"); }},
      // The canvases' commands are built in the same list as the renderers': each row below moves, makes
      // or drops a canvas's commands among theirs.
      {"a world canvas takes images again, drawn in the camera's pass", [&] {
         world->worldCamera = camera;
         crest = platform::ui::CreateImage("Crest", board, {40, 40});
         platform::ui::CreateImage("Pennant", board, {30, 60}, platform::Color(1, 0, 0, 1));
       }},
      {"the world canvas sorts before every renderer", [&] { world->sortingOrder = -1; }},
      {"one of its images goes and another comes", [&] {
         // The board shows two images before and after this step, so the number of commands stays
         // the same while their content changes.
         crest->gameObject()->SetActive(false);
         platform::ui::CreateImage("Banner", board, {20, 20}, platform::Color(0, 1, 0, 1));
       }},
      {"and the one that went comes back, the others standing", [&] { crest->gameObject()->SetActive(true); }},
      {"its images change order", [&] { crest->transform()->SetAsLastSibling(); }},
      {"a box sorts before the world canvas as the canvas sorts after every renderer", [&] {
         // Both orders change before the same frame: the canvas goes from -1 to 2, behind the
         // renderers, and the box to -2, ahead of them.
         added->sortingOrder = -2;
         world->sortingOrder = 2;
       }},
      {"and they trade places back", [&] {
         added->sortingOrder = 0;
         world->sortingOrder = -1;
       }},
      {"a new wholly transparent box sorts first, drawing nothing where the canvas's first command lay", [&] {
         // Sorted by its -4 this box comes first, but with an alpha of 0 it makes no command. A
         // place in the order and a command in the list are therefore not the same thing.
         platform::MeshRenderer* stray = Box("Stray", right, {0, 0, 6});
         stray->sortingOrder = -4;
         stray->material->SetAlpha(0.0f);
       }},
      {"a new box is drawn first, where the canvas's commands lay", [&] {
         // Order -3 falls between the transparent box at -4 and the canvas at -1, so its command
         // pushes all of the canvas's commands back.
         Box("Leader", right, {0, 0, 6})->sortingOrder = -3;
       }},
      {"a second world canvas comes among the renderers", [&] {
         platform::RectTransform* sign = platform::ui::CreateRect("Sign", nullptr, {100, 100});
         auto* signCanvas = sign->gameObject()->AddComponent<Canvas>();
         signCanvas->renderMode = platform::RenderMode::WorldSpace;
         signCanvas->worldCamera = camera;
         // Its distance puts this canvas among the boxes, so the commands of its two images have
         // to stand together between those of renderers.
         sign->SetPosition({0, 0, 9});
         sign->SetLocalScale({0.01f, 0.01f, 0.01f});
         platform::ui::CreateImage("SignFace", sign, {60, 60});
         platform::ui::CreateImage("SignMark", sign, {20, 20}, platform::Color(0, 0, 1, 1));
       }},
      {"a particle burst plays between the renderers and the canvases", [&] {
         platform::GameObject* burst = platform::GameObject::Create("Burst");
         burst->transform()->SetPosition({0, 0, 8});
         particles = burst->AddComponent<platform::ParticleSystem>();
         auto* renderer = burst->AddComponent<platform::ParticleSystemRenderer>();
         renderer->material = std::make_shared<platform::Material>();
         particles->Simulate(0.25f);
       }},
      {"and stops", [&] { particles->Stop(); }},
      {"the camera draws its canvases into a texture", [&] {
         camera->targetTexture = std::make_shared<platform::RenderTexture>(64, 64);
       }},
      {"an image of a canvas in the texture camera changes colour", [&] {
         crest->color = platform::Color(1, 1, 0, 1);
       }},
      {"and the camera draws onto the screen again", [&] { camera->targetTexture = nullptr; }},
      {"the world canvas loses every image", [&] {
         // Switching a child off does not take it out of the parent's list, so the count and the
         // indices hold still during the loop.
         for (int i = 0; i < board->childCount(); ++i) board->GetChild(i)->gameObject()->SetActive(false);
       }},
  };
  for (const Step& step : steps) {
    // The change is made once and then two frames follow. The first must take it in, and the
    // second must hand the result on unharmed, which is where something kept wrongly would show.
    step.change();
    for (const char* frame : {" (first frame)", " (steady frame)"}) {
      pump.Step();
      platform::DrawList fresh;
      // Built after the step with no change in between, so both lists see the same scene. It is a
      // new object every time and has nothing kept from earlier frames.
      fresh.Build();
      draw_list_test::ExpectSameDrawLists(backend.drawList(), fresh, std::string(step.what) + frame);
    }
  }
}

// A renderer's slot in the draw list's storage is its own while it is enabled; the slot freed last is given
// first, so a renderer coming as another goes takes the place it leaves.
TEST_F(DrawListTest, EnabledRenderersHoldDistinctSlotsAndAFreedSlotIsGivenAgain) {
  platform::Transform* root = platform::GameObject::Create("Root")->transform();
  std::vector<platform::MeshRenderer*> boxes;
  for (const char* name : {"A", "B", "C"}) boxes.push_back(Box(name, root, {0, 0, 5}));
  auto slots = [&boxes] {
    std::vector<int> held;
    for (const platform::MeshRenderer* box : boxes) {
      // Disabled boxes are left out because they hold -1, which would fail the range check and is
      // no slot at all.
      if (box->enabled()) held.push_back(box->drawSlot());
    }
    return held;
  };
  for (int slot : slots()) {
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, platform::Renderer::SlotCount());
  }
  std::vector<int> held = slots();
  // Sorting brings equal slots side by side, the only place where adjacent_find looks for them.
  std::sort(held.begin(), held.end());
  EXPECT_EQ(std::adjacent_find(held.begin(), held.end()), held.end());

  const int freed = boxes[1]->drawSlot();
  boxes[1]->SetEnabled(false);
  EXPECT_EQ(boxes[1]->drawSlot(), -1);
  platform::MeshRenderer* heir = Box("D", root, {0, 0, 5});
  EXPECT_EQ(heir->drawSlot(), freed);
  boxes[1]->SetEnabled(true);
  EXPECT_GE(boxes[1]->drawSlot(), 0);
  // The old slot belongs to the heir by now, so the returning box has to take another one.
  EXPECT_NE(boxes[1]->drawSlot(), heir->drawSlot());
  platform::Object::DestroyImmediate(heir->gameObject());
  // Destroying the heir made the same slot the one freed last, so the next box gets it for the
  // third time.
  EXPECT_EQ(Box("E", root, {0, 0, 5})->drawSlot(), freed);
}

// A list that defers projection leaves a mesh wholly in front without vertices until it is read, and
// then draws exactly what a list projecting at once drew for that frame: whatever the figure or its mesh
// did since, however often it is read, and in a copy taken before it was read.
TEST_F(DrawListTest, ADeferringListDrawsTheFrameItWasBuiltForWhenRead) {
  auto* camera = platform::GameObject::Create("Eye")->AddComponent<platform::Camera>();
  camera->transform()->SetPosition({0, 3, -2});
  camera->transform()->LookAt(platform::Vector3(0, 0, 10));
  platform::MeshRenderer* figure = Box("Figure", nullptr, {0, 0, 6});
  figure->mesh->SetColors(
      std::vector<platform::Color>(figure->mesh->vertices().size(), platform::Color(1, 0.5f, 0.25f, 1)));
  platform::MeshRenderer* crossing = Box("Crossing", nullptr, {0, 2.5f, -2.0f});  // through the near plane
  Box("Steady", nullptr, {2, 0, 9});
  auto moveAndEdit = [&](float z) {
    figure->transform()->SetLocalPosition({0.5f, 0, z});
    // The lift adds up over the calls, so the mesh changes even when the same z is passed twice
    // and the box itself stands still. Corner 6 belongs to the top.
    EditVertices(*figure->mesh, [](std::vector<platform::Vector3>& v) { v[6].y += 0.5f; });
    crossing->transform()->SetLocalPosition({0, 2.5f, -2.0f - z * 0.01f});
  };

  platform::DrawList deferring;
  deferring.SetDeferredProjection(true);
  deferring.Build();
  // Built from the same scene before anything moves, this list projects at once and records what
  // the deferring one must still draw later.
  platform::DrawList first;
  first.Build();
  const platform::DrawCommand* pending = deferring.Find("Figure");
  ASSERT_NE(pending, nullptr);
  // Empty vertices with a command present are what pending looks like. Anyone who reads the
  // commands of a deferring list has to call Resolve first.
  EXPECT_TRUE(pending->vertices.empty()) << "a mesh wholly in front waits to be read";
  EXPECT_FALSE(deferring.Find("Crossing")->vertices.empty()) << "a clipped mesh is projected at once";

  const platform::DrawList copy = deferring;  // taken before the list is read
  // Figure and mesh change between the build and the read. Projecting from the live objects at the
  // read would draw the new shape, so what the frame needs must have been set aside.
  moveAndEdit(7);
  deferring.Resolve();
  draw_list_test::ExpectSameDrawLists(deferring, first, "read after the figure moved and its mesh changed");
  // Resolve is not called on the copy, which is const: the comparison reads its commands as they
  // are, so they must already have their vertices.
  draw_list_test::ExpectSameDrawLists(copy, first, "a copy taken before the list was read");
  deferring.Resolve();
  draw_list_test::ExpectSameDrawLists(deferring, first, "read twice");

  // Kept over frames, unread between builds: the figure moves and changes again before each read.
  for (float z : {8.0f, 8.0f, 9.0f}) {
    // The first build of the loop finds the figure at z = 7, and the second and the third both
    // find it at 8. Between those two the mesh was edited, so the place is the same and the shape
    // is not.
    deferring.Build();
    platform::DrawList fresh;
    fresh.Build();
    const platform::DrawList held = deferring;
    moveAndEdit(z + 0.5f);
    deferring.Resolve();
    draw_list_test::ExpectSameDrawLists(deferring, fresh, "kept, read after another change");
    draw_list_test::ExpectSameDrawLists(held, fresh, "held across a change");
    // Puts the figure where the next build will see it. The detour to z + 0.5 above was there to
    // disturb the read.
    moveAndEdit(z);
  }

  // The backend's list is read through drawList(): projected on the ask, the same on every ask.
  pump.Step();
  platform::DrawList fresh;
  fresh.Build();
  draw_list_test::ExpectSameDrawLists(backend.drawList(), fresh, "the backend's list");
  draw_list_test::ExpectSameDrawLists(backend.drawList(), fresh, "the backend's list, asked again");
}

// A deferring list built again and again without being read keeps a moving figure pending; read at any
// point, it draws what a fresh list draws for the frame built last, whichever builds went unread before and
// whether the figure stood or moved in them.
TEST_F(DrawListTest, AFigureLeftPendingOverUnreadBuildsDrawsWhereItLastStood) {
  auto* camera = platform::GameObject::Create("Eye")->AddComponent<platform::Camera>();
  camera->transform()->SetPosition({0, 3, -2});
  camera->transform()->LookAt(platform::Vector3(0, 0, 10));
  platform::Transform* army = platform::GameObject::Create("Army")->transform();
  platform::MeshRenderer* figure = Box("Figure", army, {0, 0, 6});
  figure->mesh->SetColors(
      std::vector<platform::Color>(figure->mesh->vertices().size(), platform::Color(1, 0.5f, 0.25f, 1)));
  Box("Steady", nullptr, {2, 0, 9});

  // Inside this test the name Frame means this row type and hides the fixture's method, so the
  // lists are built and read by hand.
  struct Frame {
    const char* what;
    bool moves;  // the figure's parent moves before the build
    bool read;   // the list is read (and compared) after it
  };
  // The rows mix moving, standing, read and unread builds, and the order counts: a row's result
  // depends on what the builds before it left pending.
  const std::vector<Frame> frames = {
      {"first build, read", false, true},
      {"moved, unread", true, false},
      {"moved again, unread", true, false},
      {"moved a third time, read", true, true},
      {"standing, unread", false, false},
      {"moved after a read and an unread standing build", true, true},
      {"standing, read", false, true},
      {"moved, read", true, true},
      {"standing, unread again", false, false},
      {"standing twice unread, then moved", true, true},
  };
  platform::DrawList deferring;
  deferring.SetDeferredProjection(true);
  float z = 0.0f;
  for (const Frame& frame : frames) {
    if (frame.moves) {
      z += 0.5f;
      // The parent is moved and the figure's own local position stays, so the change reaches the
      // figure through the hierarchy. The first move puts the parent at x = 0.125, z = 0.5.
      army->SetPosition({0.25f * z, 0.0f, z});
    }
    deferring.Build();
    // Resolve is skipped as well as the comparison, which is what leaves the figure pending for
    // the next build.
    if (!frame.read) continue;
    platform::DrawList fresh;
    // Nothing moves between the two builds, so both lists stand for the same frame even if earlier
    // ones went unread.
    fresh.Build();
    deferring.Resolve();
    draw_list_test::ExpectSameDrawLists(deferring, fresh, frame.what);
  }
}

// A kept list sorts each camera's pass as a plain stable sort of its items in the order gathered would:
// sorting layer, order in layer, farther first. Many figures drift a little every frame, so most keys change
// while the order mostly holds; some come to tie exactly, trade places, change layer or order, and a world
// canvas ties with them. Two cameras look from opposite ends, so their passes order the same items the
// other way round.
TEST_F(DrawListTest, EachPassDrawsItsItemsInKeyOrderAsTheyDriftTieAndTradePlaces) {
  auto* front = platform::GameObject::Create("Front")->AddComponent<platform::Camera>();
  front->transform()->SetPosition({0, 0.5f, -10});
  auto* back = platform::GameObject::Create("Back")->AddComponent<platform::Camera>();
  back->transform()->SetPosition({0, 0.5f, 30});
  back->transform()->LookAt(platform::Vector3(0, 0.5f, 0));
  // The higher depth makes this the second camera, the one whose commands carry index 1 in the
  // checks below.
  back->depth = 1;
  back->clearFlags = platform::Camera::ClearFlags::Nothing;

  // Depths are multiples of 1/64 in [0, 20), so every distance is worked out exactly and ties are true ties.
  constexpr int kBoxes = 40;
  std::vector<platform::MeshRenderer*> boxes;
  // The depth of each box, kept beside its transform. The expected order is worked out from these
  // numbers, so a change must be written both here and to the box.
  std::vector<float> depth;
  // A fixed seed: every run plays the same 60 frames, so a failure can be repeated. One more call
  // to next anywhere shifts all the choices after it.
  std::uint32_t seed = 12345u;
  auto next = [&seed](std::uint32_t below) {
    // The product overflows and wraps, which is well defined for an unsigned type and is what the
    // generator needs.
    seed = seed * 1664525u + 1013904223u;
    // The lowest bits of such a generator repeat in short cycles, so the lower 8 are dropped
    // before the remainder is taken. The bound must not be 0.
    return (seed >> 8) % below;
  };
  const char* const layers[] = {"Default", "Background", "Effects"};
  for (int i = 0; i < kBoxes; ++i) {
    depth.push_back(static_cast<float>(next(20 * 64)) / 64.0f);
    boxes.push_back(Box(("Box" + std::to_string(i)).c_str(), nullptr, {0, 0, depth.back()}));
  }
  platform::RectTransform* board = platform::ui::CreateRect("Board", nullptr, {100, 100});
  auto* world = board->gameObject()->AddComponent<Canvas>();
  world->renderMode = platform::RenderMode::WorldSpace;
  // The canvas belongs to the front camera's pass, and that is why the expected order adds its
  // image for that side alone.
  world->worldCamera = front;
  board->SetLocalScale({0.01f, 0.01f, 0.01f});
  platform::ui::CreateImage("Mark", board, {50, 50});
  float boardDepth = depth[7];  // ties with a box: the box, gathered first, draws first

  auto expected = [&](bool fromFront) {
    struct Item {
      int layer;
      int order;
      float distance;
      std::string name;
    };
    std::vector<Item> items;
    for (int i = 0; i < kBoxes; ++i) {
      const platform::MeshRenderer* box = boxes[static_cast<std::size_t>(i)];
      const float z = depth[static_cast<std::size_t>(i)];
      // The layer goes in by its value, since the ids do not follow the order: Effects has the
      // lowest id of the three layers used here but the highest value. A box at z = 5 is 15 away
      // from the front camera and 25 from the back one.
      items.push_back({SortingLayer::GetLayerValueFromID(box->sortingLayerID()), box->sortingOrder,
                       fromFront ? z + 10.0f : 30.0f - z, box->gameObject()->name()});
    }
    if (fromFront) {
      // Added after all the boxes: the stable sort keeps this order for equal keys, so a tie puts
      // the canvas's image behind the box.
      items.push_back({SortingLayer::GetLayerValueFromID(world->sortingLayerID()), world->sortingOrder,
                       boardDepth + 10.0f, "Mark"});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      return a.distance > b.distance;
    });
    std::vector<std::string> names;
    for (const Item& item : items) names.push_back(item.name);
    return names;
  };
  auto drawn = [](const platform::DrawList& list, int camera) {
    std::vector<std::string> names;
    for (const platform::DrawCommand& cmd : list.commands) {
      // Clears and commands of other kinds are left out, so the names line up one to one with the
      // sorted items.
      if (cmd.camera == camera && cmd.kind == platform::DrawCommand::Kind::Geometry) names.push_back(cmd.source);
    }
    return names;
  };

  for (int frame = 0; frame < 60; ++frame) {
    if (frame > 0) {
      for (int i = 0; i < kBoxes; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // 18 of the 24 outcomes fall to the default, so about three boxes in four drift in a frame
        // while a few jump, tie or change their keys.
        switch (next(24)) {
          case 0:  // comes to tie with another
            // The depth is copied exactly, so the tie is a true one. The draw may pick the box
            // itself, and then it simply stands.
            depth[at] = depth[next(kBoxes)];
            break;
          case 1:  // jumps elsewhere
            depth[at] = static_cast<float>(next(20 * 64)) / 64.0f;
            break;
          case 2:
            // Gives -1, 0 or 1. The cast comes before the subtraction, because an unsigned 0 less
            // 1 would wrap to a huge number.
            boxes[at]->sortingOrder = static_cast<int>(next(3)) - 1;
            break;
          case 3:
            boxes[at]->SetSortingLayerName(layers[next(3)]);
            break;
          case 4:
          case 5:  // stands
            break;
          default: {  // drifts by a step or two, as a figure bobs
            const float step = static_cast<float>(static_cast<int>(next(5)) - 2) / 64.0f;
            // The step is -2 to 2 sixty-fourths, 0 included. The upper end of 19.984375 is the
            // largest depth the first draw can give, 1279 / 64, so drifting never leaves the
            // range.
            depth[at] = std::clamp(depth[at] + step, 0.0f, 20.0f - 1.0f / 64.0f);
          }
        }
        boxes[at]->transform()->SetLocalPosition({0, 0, depth[at]});
      }
      // Drawn after all the boxes have moved, so the board takes a depth that a box has in this
      // very frame and ties with it.
      if (next(4) == 0) boardDepth = depth[next(kBoxes)];
      if (next(8) == 0) world->sortingOrder = static_cast<int>(next(3)) - 1;
    }
    board->SetPosition({0, 0, boardDepth});
    pump.Step();
    const platform::DrawList& list = backend.drawList();
    const std::string step = "frame " + std::to_string(frame);
    // The expected order is worked out from the keys alone and so checks the sorting itself; the
    // comparison with a fresh list below could not show an error that both lists share.
    EXPECT_EQ(drawn(list, 0), expected(true)) << step;
    EXPECT_EQ(drawn(list, 1), expected(false)) << step;
    platform::DrawList fresh;
    fresh.Build();
    draw_list_test::ExpectSameDrawLists(list, fresh, step);
  }
}
