// The frame's draw list as the headless backend keeps it: sorting layers, canvas order and hits, camera
// passes, rich text.

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/SortingLayer.h"
#include "tests/platform/UiFixture.h"

using platform::Canvas;
using platform::SortingLayer;
using platform::Vector2;

namespace {

class DrawListTest : public ui_test::UiFixture {
 protected:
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
    if (*c.name != '\0') {
      EXPECT_EQ(SortingLayer::NameToID(c.name), c.id);
    }
  }
  testing_support::FramePump pump;
  auto* renderer = platform::GameObject::Create("R")->AddComponent<platform::MeshRenderer>();
  renderer->SetSortingLayerName("Effects");
  EXPECT_EQ(renderer->sortingLayerName(), "Effects");
  renderer->SetSortingLayerName("NoSuchLayer");
  EXPECT_EQ(renderer->sortingLayerName(), "Default");
  EXPECT_EQ(renderer->sortingLayerID(), 0);
}

TEST_F(DrawListTest, HighlightedCanvasOverFadedIsDrawnOnTopAndHitFirstWhileItHasARaycaster) {
  Canvas* faded = Nested("Faded", canvas->transform(), "Faded", true);
  Canvas* highlighted = Nested("Highlighted", canvas->transform(), "Highlighted", true);
  // Highlighted comes first in the hierarchy: only its layer lifts it.
  highlighted->transform()->SetAsFirstSibling();
  ImageAt("Lifted", {360, 640}, {200, 200}, highlighted->transform());
  ImageAt("Darkened", {360, 640}, {400, 400}, faded->transform());
  ImageAt("Base", {360, 640}, {600, 600});

  const platform::DrawList& list = Frame();
  EXPECT_LT(list.IndexOf("Base"), list.IndexOf("Darkened"));
  EXPECT_LT(list.IndexOf("Darkened"), list.IndexOf("Lifted"));
  EXPECT_EQ(HitNames({360, 640}), (std::vector<std::string>{"Lifted", "Darkened", "Base"}));

  // Without its raycaster the lifted canvas ranks with its parent for hits: hierarchy order within it.
  platform::Object::DestroyImmediate(highlighted->GetComponent<platform::GraphicRaycaster>());
  EXPECT_EQ(HitNames({360, 640}), (std::vector<std::string>{"Darkened", "Base", "Lifted"}));
  const platform::DrawList& after = Frame();
  EXPECT_LT(after.IndexOf("Darkened"), after.IndexOf("Lifted"));

  // A sorting change shows from the next frame's list.
  highlighted->SetSortingLayerName("Background");
  const platform::DrawList& moved = Frame();
  EXPECT_LT(moved.IndexOf("Lifted"), moved.IndexOf("Base"));
  (void)faded;
}

TEST_F(DrawListTest, ScreenCanvasIsPlacedByTheScreenNotByItsTransform) {
  ImageAt("Centre", {360, 640}, {100, 100});
  canvas->transform()->SetLocalPosition({10000, 10000, 10000});  // as a UI root sent out of the way
  const platform::DrawList& list = Frame();
  const platform::DrawCommand* centre = list.Find("Centre");
  ASSERT_NE(centre, nullptr);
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
  ASSERT_EQ(shown->runs.size(), 2u);
  EXPECT_EQ(shown->runs[0].color, platform::Color::red);
  EXPECT_EQ(shown->runs[1].color, platform::Color::white);
  EXPECT_EQ(shown->runs[1].pixelSize, 40);
  // Unclosed or malformed tags stay as typed.
  rich->text = "<color=#GG0000>x</b>";
  EXPECT_EQ(Frame().Find("Rich")->text, "<color=#GG0000>x</b>");
}

TEST_F(DrawListTest, CamerasDrawByDepthWithTheirLayersAndClears) {
  auto quad = [](const char* name, int layer, float z) {
    platform::GameObject* o = platform::GameObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition({0, 0, z});
    auto* r = o->AddComponent<platform::MeshRenderer>();
    r->mesh = std::make_shared<platform::Mesh>();
    r->mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    r->mesh->triangles = {0, 1, 2, 0, 2, 3};
    return r;
  };
  auto camera = [](const char* name, float depth, platform::Camera::ClearFlags clear, int mask) {
    auto* c = platform::GameObject::Create(name)->AddComponent<platform::Camera>();
    c->depth = depth;
    c->clearFlags = clear;
    c->cullingMask = mask;
    return c;
  };
  camera("Upper", 1.0f, platform::Camera::ClearFlags::Nothing, 1 << 21);
  camera("Lower", 0.0f, platform::Camera::ClearFlags::SolidColor, ~0);
  quad("Far", 0, 20.0f);
  quad("Near", 0, 5.0f);
  quad("Lifted", 21, 10.0f);
  quad("Behind", 0, -5.0f);

  const platform::DrawList& list = Frame();
  ASSERT_EQ(list.cameraCount, 2);
  std::vector<std::string> order;
  for (const auto& cmd : list.commands) {
    if (cmd.source != "Canvas") order.push_back(cmd.source + "@" + std::to_string(cmd.camera));
  }
  // The lower camera sees every layer (the lifted quad too), back to front; the upper one only layer 21.
  EXPECT_EQ(order, (std::vector<std::string>{"Lower@0", "Far@0", "Lifted@0", "Near@0", "Lifted@1"}));
}

namespace {

// Counts the visibility calls its object's renderer makes.
class VisibilityProbe : public platform::Component {
 public:
  int becameVisible = 0;
  int becameInvisible = 0;

 protected:
  void OnBecameVisible() override { ++becameVisible; }
  void OnBecameInvisible() override { ++becameInvisible; }
};

platform::MeshRenderer* UnitQuad(const char* name, platform::Vector3 at) {
  platform::GameObject* o = platform::GameObject::Create(name);
  o->transform()->SetPosition(at);
  auto* r = o->AddComponent<platform::MeshRenderer>();
  r->mesh = std::make_shared<platform::Mesh>();
  r->mesh->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  r->mesh->triangles = {0, 1, 2, 0, 2, 3};
  return r;
}

}  // namespace

TEST_F(DrawListTest, RenderersHearWhenTheyComeIntoAndLeaveEveryCamerasView) {
  auto* camera = platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 2.0f;
  camera->SetAspect(1.0f);
  camera->nearClipPlane = -10.0f;
  platform::MeshRenderer* inside = UnitQuad("Inside", {0, 0, 0});
  platform::MeshRenderer* edge = UnitQuad("Edge", {2.4f, 0, 0});  // reaches 0.1 into the view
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

  camera->transform()->SetPosition({10, 0, 0});
  Frame();
  EXPECT_EQ(a->becameInvisible, 1);
  EXPECT_EQ(c->becameVisible, 0) << "passed over between frames, never seen";
  camera->transform()->SetPosition({3, 0, 0});
  Frame();
  EXPECT_EQ(c->becameVisible, 1);
  outside->SetEnabled(false);
  EXPECT_EQ(c->becameInvisible, 1) << "a disabled renderer leaves every view";
  EXPECT_EQ(a->becameVisible, 1);
}

TEST_F(DrawListTest, VertexColoursMultiplyTheMaterialsColour) {
  auto* camera = platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
  camera->orthographic = true;
  camera->nearClipPlane = -10.0f;
  platform::MeshRenderer* quad = UnitQuad("Tinted", {0, 0, 0});
  quad->material = std::make_shared<platform::Material>();
  quad->material->color = platform::Color(0.5f, 1.0f, 1.0f, 1.0f);
  quad->mesh->colors = {platform::Color::red, platform::Color::red, platform::Color::green, platform::Color::green};
  const platform::DrawCommand* cmd = Frame().Find("Tinted");
  ASSERT_NE(cmd, nullptr);
  std::vector<platform::Color> colours;
  for (const auto& v : cmd->vertices) colours.push_back(v.color);
  const platform::Color red(0.5f, 0, 0, 1), green(0, 1, 0, 1);
  EXPECT_EQ(colours, (std::vector<platform::Color>{red, red, green, red, green, green}));
  quad->mesh->colors.pop_back();
  EXPECT_EQ(Frame().Find("Tinted"), nullptr) << "colours that do not match the vertices make the mesh invalid";
}
