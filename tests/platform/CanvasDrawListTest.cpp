// The canvas pass of a draw list kept from frame to frame: a graphic nothing changed for hands on its last
// command, so every kind of change to what a canvas draws must reach it. After each change (and on the
// steady frame after it) the kept list must hold exactly what a list built from nothing holds.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/DrawListCompare.h"
#include "tests/platform/UiFixture.h"

namespace {

using platform::Canvas;
using platform::Color;
using platform::DrawCommand;
using platform::Image;
using platform::Text;
using platform::Vector2;


// Holds the kept list against a fresh one after scripted changes to a scene. The kept list is the
// backend's, rebuilt as the pump steps, while the fresh one is built on the spot from the same
// scene and so has no earlier frame to draw on.
class CanvasDrawListTest : public ui_test::UiFixture {
 protected:
  // One scripted change. The text names it in a failure message, and the function runs once, just
  // before the first of the two frames compared. Most of these functions capture the test's locals
  // by reference, so a step can use an object that an earlier step made.
  struct Step {
    const char* what;
    std::function<void()> change;
  };

  // Runs one frame and gives the list the backend then holds. It is a reference to the backend's
  // own list, so read it or copy from it before the next frame is stepped.
  const platform::DrawList& Frame() {
    pump.Step();
    return backend.drawList();
  }
  // Each change in turn: the kept list of its frame, and of the steady frame after it, is what a list built
  // afresh gives.
  void ExpectEachStepDrawnAsAFreshList(const std::vector<Step>& steps) {
    // Steps add up: nothing is reset between them, so each starts from the scene the earlier ones
    // left. Moving or removing a step can change what the later ones test, or leave them with a
    // null or destroyed object.
    for (const Step& step : steps) {
      step.change();
      // The first frame shows whether the change reached the kept list. The second, with no change
      // before it, shows whether the commands handed on from the first are right as well.
      for (const char* when : {" (first frame)", " (steady frame)"}) {
        pump.Step();
        // Made anew for each frame and built after the pump has stepped, so both lists describe
        // the same state of the scene and this one has nothing kept from before.
        platform::DrawList fresh;
        fresh.Build();
        draw_list_test::ExpectSameDrawLists(backend.drawList(), fresh, std::string(step.what) + when);
      }
    }
  }
};

}  // namespace

TEST_F(CanvasDrawListTest, AKeptListDrawsWhatAFreshListDrawsAfterEveryChangeToACanvas) {
  auto* camera = platform::GameObject::Create("Eye")->AddComponent<platform::Camera>();
  camera->transform()->SetPosition({0, 0, -10});
  auto texture = std::make_shared<platform::RenderTexture>(64, 64);
  auto frame = std::make_shared<platform::Sprite>("Frame", "ui/frame.png", platform::Rect(0, 0, 64, 64));
  // This sprite stays changeable through its pointer and is shared, first by the sliced image and
  // later by the plain one as its override. Steps below edit it in place, which leaves the
  // pointers held by the images as they were.
  frame->SetBorder({8, 8, 8, 8});
  std::shared_ptr<const platform::Sprite> other = texture->CreateSprite("Other");

  // An overlay canvas with a masked panel of images and labels under a canvas group.
  platform::RectTransform* panel = platform::ui::CreateRect("Panel", canvas->transform(), {400, 300});
  auto* group = panel->gameObject()->AddComponent<platform::CanvasGroup>();
  auto* mask = panel->gameObject()->AddComponent<platform::RectMask2D>();
  Image* plain = ImageAt("Plain", {300, 600}, {80, 40}, panel);
  Image* sliced = ImageAt("Sliced", {360, 640}, {120, 60}, panel);
  sliced->sprite = frame;
  sliced->type = Image::Type::Sliced;
  Image* filled = ImageAt("Filled", {420, 680}, {60, 60}, panel);
  filled->sprite = other;
  filled->type = Image::Type::Filled;
  filled->fillMethod = Image::FillMethod::Radial360;
  filled->SetFillAmount(0.4f);
  Text* label = platform::ui::CreateLabel("Label", panel, {200, 40}, "Hello <b>there</b>", 20);
  Text* tail = platform::ui::CreateLabel("Tail", canvas->transform(), {100, 30}, "Last", 18);
  // A nested canvas that sorts on its own, and one that draws inside its parent.
  platform::RectTransform* popup = platform::ui::CreateRect("Popup", canvas->transform(), {200, 200});
  auto* nested = popup->gameObject()->AddComponent<Canvas>();
  // Sorting on its own takes this canvas out of its parent's order, whereas the Inner canvas below
  // leaves the setting alone and is drawn as part of its parent. The steps later switch this one
  // between the two behaviours.
  nested->overrideSorting = true;
  nested->sortingOrder = 2;
  Image* popupImage = platform::ui::CreateImage("PopupImage", popup, {50, 50});
  platform::RectTransform* inner = platform::ui::CreateRect("Inner", panel, {100, 100});
  inner->gameObject()->AddComponent<Canvas>();
  Image* innerImage = platform::ui::CreateImage("InnerImage", inner, {30, 30});
  // A world canvas seen by the camera.
  platform::RectTransform* board = platform::ui::CreateRect("Board", nullptr, {100, 100});
  auto* world = board->gameObject()->AddComponent<Canvas>();
  world->renderMode = platform::RenderMode::WorldSpace;
  world->worldCamera = camera;
  board->SetPosition({1, 1, 5});
  // World canvases are measured in world units, so the scale brings the 100 by 100 rectangle down
  // to 1 by 1. At z = 5 it lies 15 units in front of the camera, which stands at z = -10.
  board->SetLocalScale({0.01f, 0.01f, 0.01f});
  Image* badge = platform::ui::CreateImage("Badge", board, {50, 50});
  Text* caption = platform::ui::CreateLabel("Caption", board, {100, 20}, "Board", 12);
  // Null until the step that destroys the Inner canvas's image puts a new one here. The later step
  // that colours it reads the variable through its reference capture, so it must stay after that
  // one.
  Image* added = nullptr;
  auto material = std::make_shared<platform::Material>();

  // The order matters. The material is set before it is edited in place, the twelve rows are made
  // before one of them is removed, and objects are destroyed only when no later step uses them.
  const std::vector<Step> steps = {
      {"nothing", [] {}},
      {"an image's colour", [&] { plain->color = Color(1, 0, 0, 1); }},
      {"a transition's tint", [&] { plain->CrossFadeColor(Color(0.5f, 0.5f, 0.5f, 1)); }},
      {"an image's sprite", [&] { plain->sprite = other; }},
      {"an override sprite", [&] { plain->overrideSprite = frame; }},
      {"a shared sprite's borders, in place", [&] { frame->SetBorder({16, 4, 16, 4}); }},
      {"a sprite's name, in place", [&] { frame->SetName("Frame2"); }},
      {"a shared sprite takes another's content, in place", [&] {
         *frame = platform::Sprite("Swapped", "ui/swapped.png", platform::Rect(0, 0, 32, 48));
         // The assignment replaced the sprite's whole content, borders included, so they are set
         // again for the sliced image. The images still hold the same pointer, and comparing
         // pointers alone would miss the change.
         frame->SetBorder({6, 6, 6, 6});
       }},
      {"an image's type", [&] { plain->type = Image::Type::Sliced; }},
      {"a sliced image's centre", [&] { sliced->fillCenter = false; }},
      {"an image keeps its aspect", [&] {
         // The override sprite is now 32 by 48 and the rectangle 80 by 40, so the proportions
         // differ clearly. Fitted to the height of 40, the picture would be about 26.7 wide, and a
         // command kept from the stretched image would not match.
         plain->type = Image::Type::Simple;
         plain->preserveAspect = true;
       }},
      {"a fill amount", [&] { filled->SetFillAmount(0.75f); }},
      {"a fill's method, origin and turn", [&] {
         // Three settings change in one frame, with the amount still at 0.75 from the step before,
         // so the shape of the fill must be worked out from all of them together.
         filled->fillMethod = Image::FillMethod::Vertical;
         filled->fillOrigin = 1;
         filled->fillClockwise = false;
       }},
      {"a material is set", [&] { plain->material = material; }},
      {"the material's colour, texture, offset and shader, in place", [&] {
         // The image has held this same material since the step before. Only the material's
         // content changes, so the image's own fields give no sign that its command is out of
         // date.
         material->SetColor(Color(1, 1, 0, 0.5f));
         material->SetMainTexture("ui/pattern.png");
         material->SetMainTextureOffset({0.25f, 0});
         material->SetShader("UI/Grayscale");
       }},
      {"a label's text", [&] { label->text = "Goodbye"; }},
      {"a label's text set to an equal one", [&] { label->text = std::string(label->text.c_str()); }},
      {"changes undone within the frame", [&] {
         // Each pair ends on the value the frame began with: red from the second step, "Goodbye"
         // from the label steps, "Swapped" from the sprite's new content. Whether or not the pass
         // notices the writes in between, the result must be the same as before.
         plain->color = Color(0, 0, 1, 1);
         plain->color = Color(1, 0, 0, 1);
         label->text = "Hello";
         label->text = "Goodbye";
         frame->SetName("Other");
         frame->SetName("Swapped");
         popupImage->gameObject()->SetName("Other");
         popupImage->gameObject()->SetName("PopupImage");
       }},
      {"a label's font size and style", [&] {
         label->fontSize = 26;
         label->fontStyle = platform::FontStyle::Bold;
       }},
      {"a label's rich text, alignment and spacing", [&] {
         // The markup goes in together with the switch that turns rich text off, so the text and
         // the way it is read change in the same frame.
         label->text = "<i>a</i> b";
         label->supportRichText = false;
         label->alignment = platform::TextAnchor::MiddleCenter;
         label->lineSpacing = 1.5f;
       }},
      {"a label's overflow", [&] { label->verticalOverflow = Text::VerticalWrapMode::Overflow; }},
      {"a rectangle's size", [&] { sliced->rectTransform()->SetSizeDelta({150, 40}); }},
      {"a parent's size stretches its children", [&] {
         // The label first takes its size from the panel, then the panel shrinks from 400 by 300
         // to 300 by 200. The second change writes nothing to the label, yet its drawn text area
         // must follow.
         platform::ui::Stretch(label->rectTransform());
         panel->SetSizeDelta({300, 200});
       }},
      {"anchors and pivot", [&] {
         // The upper anchor drops to half the parent's height and the pivot goes to the top left
         // corner, so both the size and the origin that the text is laid out from change.
         label->rectTransform()->SetAnchorMax({1, 0.5f});
         label->rectTransform()->SetPivot({0, 1});
       }},
      {"an element moves", [&] { filled->rectTransform()->SetAnchoredPosition({-20, 15}); }},
      {"a parent turns and scales", [&] {
         // Nothing on the children is written here. Their place on the screen changes only through
         // the panel's matrix, so a check limited to each graphic's own fields would hand on stale
         // corners.
         panel->SetLocalEulerAngles({0, 0, 10});
         panel->SetLocalScale({1.2f, 1.2f, 1});
       }},
      {"a canvas group's alpha", [&] { group->alpha = 0.5f; }},
      {"a canvas group hides its subtree", [&] { group->alpha = 0.0f; }},
      {"and shows it again", [&] { group->alpha = 0.8f; }},
      {"the mask is moved", [&] { panel->SetAnchoredPosition({40, -30}); }},
      {"the mask is disabled", [&] { mask->SetEnabled(false); }},
      {"and enabled", [&] { mask->SetEnabled(true); }},
      {"an object goes inactive", [&] { sliced->gameObject()->SetActive(false); }},
      {"and comes back", [&] { sliced->gameObject()->SetActive(true); }},
      {"a parent goes inactive", [&] { panel->gameObject()->SetActive(false); }},
      {"and comes back", [&] { panel->gameObject()->SetActive(true); }},
      {"a graphic is disabled", [&] { filled->SetEnabled(false); }},
      {"and enabled", [&] { filled->SetEnabled(true); }},
      {"siblings change order", [&] { label->transform()->SetAsFirstSibling(); }},
      {"a graphic goes under another parent", [&] { plain->transform()->SetParent(popup, false); }},
      {"a nested canvas stops sorting on its own", [&] { nested->overrideSorting = false; }},
      {"and sorts on its own again, higher", [&] {
         nested->overrideSorting = true;
         nested->sortingOrder = -1;
       }},
      {"a nested canvas's sorting layer", [&] { nested->SetSortingLayerName("Background"); }},
      {"a canvas inside its parent is disabled", [&] { inner->gameObject()->GetComponent<Canvas>()->SetEnabled(false); }},
      {"and enabled", [&] { inner->gameObject()->GetComponent<Canvas>()->SetEnabled(true); }},
      {"the root canvas's scale", [&] {
         // The scale comes from the scaler beside the canvas. No graphic and no canvas field is
         // written by the step itself, but the commands of the canvas must still pick up the new
         // scale.
         canvas->gameObject()->GetComponent<platform::CanvasScaler>()->referenceResolution = {1080, 1920};
       }},
      {"the canvas's reference pixels per unit", [&] {
         canvas->gameObject()->GetComponent<platform::CanvasScaler>()->referencePixelsPerUnit = 50.0f;
       }},
      {"an object is renamed", [&] { popupImage->gameObject()->SetName("Renamed"); }},
      {"a graphic is destroyed and another made", [&] {
         // The new image has the size and parent of the one destroyed, and the allocator may even
         // give it the same address. Neither a pointer nor a size is enough to tell that this is
         // another graphic. The old pointer is not used again after this step.
         platform::Object::DestroyImmediate(innerImage->gameObject());
         added = platform::ui::CreateImage("Added", inner, {30, 30});
       }},
      {"many graphics come at once", [&] {
         for (int i = 0; i < 12; ++i) platform::ui::CreateImage("Row" + std::to_string(i), panel, {10, 10});
       }},
      {"one in the middle goes and another comes last", [&] {
         // One goes and one comes, so the number of rows stays at twelve while the ones after Row5
         // move up a place. A check that only counted graphics would pair the later rows with the
         // wrong commands.
         platform::Object::DestroyImmediate(panel->Find("Row5")->gameObject());
         platform::ui::CreateImage("Row12", panel, {10, 10});
       }},
      {"the first graphic of a group goes", [&] {
         // The first child is the label, moved to the front by the step on sibling order. It is
         // destroyed here, so no later step may touch it.
         platform::Object::DestroyImmediate(panel->GetChild(0)->gameObject());
       }},
      {"the new graphic's colour", [&] { added->color = Color(0, 1, 0, 1); }},
      {"a world canvas moves", [&] { board->SetPosition({-1, 0.5f, 6}); }},
      {"a world canvas's image", [&] { badge->color = Color(0, 0, 1, 1); }},
      {"the camera moves", [&] { camera->transform()->SetPosition({0.5f, 0, -9}); }},
      {"the camera's field of view", [&] { camera->fieldOfView = 40.0f; }},
      {"the camera goes orthographic", [&] { camera->orthographic = true; }},
      {"the camera draws into a texture", [&] { camera->targetTexture = texture; }},
      {"a world canvas's label", [&] { caption->text = "Moved"; }},
      {"the last label is removed", [&] { platform::Object::DestroyImmediate(tail->gameObject()); }},
  };
  ExpectEachStepDrawnAsAFreshList(steps);
}

// The walk works each rectangle out from its parent's: a graphic deep in stretched, inset and offset parents
// (one of them a plain transform, under which a rectangle anchors to nothing) is drawn over its own corners,
// in the first frame, a steady one, and after a rectangle far above it changes.
TEST_F(CanvasDrawListTest, AGraphicDeepInStretchedParentsIsDrawnOverItsOwnCorners) {
  platform::RectTransform* outer = platform::ui::CreateRect("Outer", canvas->transform(), {400, 300});
  outer->SetAnchoredPosition({-30, 20});
  platform::RectTransform* middle = platform::ui::CreateRect("Middle", outer, {0, 0});
  platform::ui::Stretch(middle, 10.0f);
  // A pivot away from the centre separates the rectangle's origin from its middle. Children are
  // placed against the rectangle's edges, so a walk that took one point for the other would put
  // them in the wrong place.
  middle->SetPivot({0.2f, 0.7f});
  platform::Transform* plain = platform::GameObject::Create("Plain")->transform();
  plain->SetParent(middle, false);
  plain->SetLocalPosition({5, -5, 0});
  Image* underPlain = platform::ui::CreateImage("UnderPlain", plain, {40, 20});
  // With a parent that has no rectangle, spreading the anchors adds nothing to the size: it stays
  // at the 40 by 20 given above. Taking Middle's size in its place would make the image far too
  // large.
  underPlain->rectTransform()->SetAnchorMax({1, 1});
  platform::RectTransform* inner = platform::ui::CreateRect("Inner", middle, {0, 0});
  inner->SetAnchorMin({0.25f, 0.1f});
  // The anchors span half of Middle in each direction. The size delta then makes Inner half
  // Middle's width less 8, and half its height plus 6, so the anchors and the delta both count
  // towards the result.
  inner->SetAnchorMax({0.75f, 0.6f});
  inner->SetSizeDelta({-8, 6});
  Image* deep = platform::ui::CreateImage("Deep", inner, {0, 0});
  platform::ui::Stretch(deep->rectTransform(), 3.0f);

  // The first two entries change nothing, so the list is checked once when new and once when
  // handed on. The last two alter rectangles above both images without writing to the images
  // themselves.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"first frame", [] {}},
      {"steady frame", [] {}},
      {"the outer rectangle grows", [&] { outer->SetSizeDelta({500, 260}); }},
      {"the middle one's anchors move", [&] { middle->SetAnchorMin({0.1f, 0.0f}); }},
  };
  for (const auto& [what, change] : steps) {
    change();
    const platform::DrawList& list = Frame();
    for (Image* image : {underPlain, deep}) {
      // Commands are looked up by the name of the object they came from, so the two images need
      // names that nothing else in the scene uses.
      const DrawCommand* cmd = list.Find(image->gameObject()->name());
      // These two checks stop the test, since the lines below read through the pointer and index
      // four vertices.
      ASSERT_NE(cmd, nullptr) << what;
      ASSERT_EQ(cmd->vertices.size(), 4u) << what;
      std::array<platform::Vector3, 4> corners;
      // The transform works the corners out by itself, which gives the pass something independent
      // to be held against. Vertices are matched by index, so the order of the corners counts as
      // well as their places.
      image->rectTransform()->GetWorldCorners(corners);
      for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(cmd->vertices[i].position.x, corners[i].x, 1e-3f) << what << ", " << image->gameObject()->name();
        EXPECT_NEAR(cmd->vertices[i].position.y, corners[i].y, 1e-3f) << what << ", " << image->gameObject()->name();
      }
    }
  }
}

// A copy of a list starts its own keeping, and a list assigned to forgets what it kept (its commands are
// now another list's): built into again, each draws what a fresh list draws, even where the scene is back
// to what the list kept, and the list they came from goes on from its own last frame.
TEST_F(CanvasDrawListTest, CopiedAndAssignedListsDrawWhatAFreshListDraws) {
  Image* image = ImageAt("Image", {360, 640}, {80, 40});
  Text* label = platform::ui::CreateLabel("Label", canvas->transform(), {200, 40}, "One", 20);
  platform::DrawList assigned;
  // Built twice, so this list has a kept frame of the first scene, with "One" and the original
  // colour, before it is assigned to.
  assigned.Build();
  assigned.Build();
  platform::DrawList original;
  original.Build();
  // Copied while the scene still shows "One". The original and the copy are then each built after
  // the change, so each goes on from the same frame by itself.
  platform::DrawList copy = original;
  image->color = Color(1, 0, 0, 1);
  label->text = "Two";
  original.Build();
  copy.Build();
  // The commands here now say red and "Two", while what this list had kept itself was the first
  // scene.
  assigned = original;
  // The scene goes back to what the assigned list saw in its own builds. If it still trusted that
  // memory, it would find nothing changed and hand on the red "Two" commands it was just given.
  image->color = Color::white;
  label->text = "One";
  platform::DrawList fresh;
  fresh.Build();
  // The loop goes through pointers because a copied list starts its own keeping, and building a
  // copy would not test the list named. The fresh list serves all three, as the scene no longer
  // changes.
  for (auto [list, name] : {std::pair{&assigned, "the list assigned to"}, std::pair{&copy, "the copy"},
                            std::pair{&original, "the original"}}) {
    list->Build();
    draw_list_test::ExpectSameDrawLists(*list, fresh, name);
  }
}

// Overlays that tie on sorting layer and order draw in hierarchy order: roots by their place among the
// roots, a nested canvas after the canvas it lies in and before that canvas's later siblings.
TEST_F(CanvasDrawListTest, OverlaysThatTieDrawInHierarchyOrderAcrossRootsAndWithinOne) {
  Canvas* second = platform::ui::CreateCanvas("Second");
  // This image is made before the one in the first canvas, so an order taken from creation would
  // differ from the hierarchy order expected below.
  platform::ui::CreateImage("SecondImage", second->transform(), {10, 10});
  platform::ui::CreateImage("CanvasImage", canvas->transform(), {10, 10});
  // Makes a nested canvas that sorts on its own but keeps its default order, so that it ties with
  // the roots and only the hierarchy can decide. Its image is named after it, as in "EarlyImage",
  // which is what the expected orders list.
  auto nestedIn = [](Canvas* parent, const char* name) {
    platform::RectTransform* rect = platform::ui::CreateRect(name, parent->transform(), {50, 50});
    rect->gameObject()->AddComponent<Canvas>()->overrideSorting = true;
    platform::ui::CreateImage(std::string(name) + "Image", rect, {10, 10});
    return rect;
  };
  platform::RectTransform* early = nestedIn(canvas, "Early");
  nestedIn(canvas, "Late");
  nestedIn(second, "InSecond");
  // Steps a frame at each call and copies the names out, so the result does not depend on the
  // backend's list after that. The commands stand in drawing order, first drawn first.
  auto drawn = [this] {
    std::vector<std::string> names;
    for (const DrawCommand& c : Frame().commands) names.push_back(c.source);
    return names;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> order;
  };
  // The cases build on one another: the second root stays first from the second case on, and so on
  // down the table. Each expected order is that of the whole scene.
  const std::vector<Case> cases = {
      {"as made", [] {},
       {"CanvasImage", "EarlyImage", "LateImage", "SecondImage", "InSecondImage"}},
      {"the second root moves first among the roots", [&] { second->transform()->SetAsFirstSibling(); },
       {"SecondImage", "InSecondImage", "CanvasImage", "EarlyImage", "LateImage"}},
      {"a nested canvas moves after its sibling", [&] { early->SetAsLastSibling(); },
       {"SecondImage", "InSecondImage", "CanvasImage", "LateImage", "EarlyImage"}},
      {"a nested canvas moves back first but orders above the roots", [&] {
         // Place and order now pull apart. Early is the first sibling again, but an order of 1 is
         // above the others, so it is still drawn last. The next case gives it -1, which puts it
         // before even the root moved to the front.
         early->SetAsFirstSibling();
         early->gameObject()->GetComponent<Canvas>()->sortingOrder = 1;
       },
       {"SecondImage", "InSecondImage", "CanvasImage", "LateImage", "EarlyImage"}},
      {"and below them", [&] { early->gameObject()->GetComponent<Canvas>()->sortingOrder = -1; },
       {"EarlyImage", "SecondImage", "InSecondImage", "CanvasImage", "LateImage"}},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(drawn(), c.order) << c.what;
  }
}

// The pass goes over what the last walk of a group's tree found while that tree keeps its shape, so every
// change of the shape must bring a walk again: activity anywhere up the tree (and of objects under an
// inactive parent), objects coming into a group, leaving it or changing places, components added, destroyed,
// enabled or disabled, and canvases, masks and groups that come, go or change what they do. After each,
// on the frame of the change and a steady one after it, the kept list holds what a fresh list holds.
TEST_F(CanvasDrawListTest, AStandingTreeIsWalkedAgainAfterEveryChangeOfItsShape) {
  using platform::GameObject;
  using platform::RectTransform;
  namespace ui = platform::ui;
  // Deep rows of images and a label, an empty object and a plain transform between rectangles.
  RectTransform* holder = ui::CreateRect("Holder", canvas->transform(), {600, 800});
  // Holder, Frame and Row form a chain above the images, so the steps can change activity one, two
  // or three levels up from a graphic.
  RectTransform* frame = ui::CreateRect("Frame", holder, {500, 700});
  RectTransform* row = ui::CreateRect("Row", frame, {400, 100});
  Image* a = ImageAt("A", {200, 600}, {60, 60}, row);
  Image* b = ImageAt("B", {300, 600}, {60, 60}, row);
  Text* c = ui::CreateLabel("C", row, {200, 40}, "Row", 18);
  RectTransform* empty = ui::CreateRect("Empty", frame, {40, 40});
  platform::Transform* plain = GameObject::Create("Plain")->transform();
  plain->SetParent(frame, false);
  Image* underPlain = ui::CreateImage("UnderPlain", plain, {30, 30});
  // A nested group, a masked and a faded part.
  RectTransform* nestedRect = ui::CreateRect("Nested", holder, {200, 200});
  auto* nested = nestedRect->gameObject()->AddComponent<Canvas>();
  nested->overrideSorting = true;
  nested->sortingOrder = 1;
  ui::CreateImage("NestedImage", nestedRect, {50, 50});
  RectTransform* deeper = ui::CreateRect("Deeper", nestedRect, {100, 100});
  ui::CreateImage("DeeperImage", deeper, {20, 20});
  RectTransform* masked = ui::CreateRect("Masked", canvas->transform(), {100, 100});
  masked->gameObject()->AddComponent<platform::RectMask2D>();
  // At 200 wide the image cannot fit in the mask of 100, so some of it is cut wherever it lies,
  // and the masked part has an effect to compare.
  ImageAt("MaskedImage", {380, 660}, {200, 60}, masked);
  RectTransform* faded = ui::CreateRect("Faded", canvas->transform(), {100, 100});
  faded->gameObject()->AddComponent<platform::CanvasGroup>()->alpha = 0.5f;
  ui::CreateImage("FadedImage", faded, {40, 40});
  RectTransform* meshHolder = ui::CreateRect("MeshHolder", canvas->transform(), {100, 100});
  // Outside every canvas, another root group, and a root group under a plain object.
  RectTransform* stray = ui::CreateRect("Stray", nullptr, {100, 100});
  // With no canvas above it, this image belongs to no group. It joins one when its parent is moved
  // under Frame, bringing in a graphic that existed all along and was not newly made.
  ui::CreateImage("StrayImage", stray, {20, 20});
  Canvas* second = ui::CreateCanvas("Second");
  second->sortingOrder = 2;
  ui::CreateImage("SecondImage", second->transform(), {70, 30});
  platform::Transform* wrapper = GameObject::Create("Wrapper")->transform();
  Canvas* inset = ui::CreateCanvas("Inset");
  // The wrapper has no canvas, so Inset is still the root of its group. Switching the wrapper off
  // changes that group from above its own root, where a watch on the group's objects alone would
  // not see it.
  inset->transform()->SetParent(wrapper, false);
  ui::CreateImage("InsetImage", inset->transform(), {10, 90});

  // These are filled in by the steps that make the objects and read by later ones through
  // reference captures. They are null until then, so a step that uses one must come after the step
  // that sets it.
  Image* late = nullptr;
  RectTransform* spare = nullptr;
  RectTransform* made = nullptr;
  platform::MeshRenderer* mesh = nullptr;
  platform::CanvasGroup* group = nullptr;
  platform::RectMask2D* mask = nullptr;
  Canvas* inner = nullptr;
  // A child switched off under an inactive parent changes nothing on the screen at that moment,
  // but it must stay out when the parent returns. That is why the steps on Row and A are
  // interleaved and not run in pairs.
  const std::vector<Step> steps = {
      {"nothing", [] {}},
      {"a grandparent goes inactive", [&] { holder->gameObject()->SetActive(false); }},
      {"and comes back", [&] { holder->gameObject()->SetActive(true); }},
      {"a parent goes inactive", [&] { row->gameObject()->SetActive(false); }},
      {"its child goes inactive meanwhile", [&] { a->gameObject()->SetActive(false); }},
      {"the parent comes back without that child", [&] { row->gameObject()->SetActive(true); }},
      {"and the child comes back", [&] { a->gameObject()->SetActive(true); }},
      {"a graphic is made inactive", [&] {
         // Made and switched off before any frame runs, so the pass first meets this image as an
         // inactive object. Its later activation must bring it in although it has never been
         // drawn.
         late = ui::CreateImage("Late", row, {15, 15});
         late->gameObject()->SetActive(false);
       }},
      {"and is activated", [&] { late->gameObject()->SetActive(true); }},
      {"a parent goes inactive and a graphic is made elsewhere", [&] {
         // One change takes graphics out and the other brings one in during the same frame, so the
         // two must not cancel out in the pass's view of the tree.
         row->gameObject()->SetActive(false);
         ui::CreateImage("Elsewhere", frame, {15, 15});
       }},
      {"the parent comes back", [&] { row->gameObject()->SetActive(true); }},
      {"a group's root goes inactive with its plain parent", [&] { wrapper->gameObject()->SetActive(false); }},
      {"and comes back", [&] { wrapper->gameObject()->SetActive(true); }},
      {"an inner object of a nested group goes inactive", [&] { deeper->gameObject()->SetActive(false); }},
      {"and comes back", [&] { deeper->gameObject()->SetActive(true); }},
      {"an object comes into the group from outside every canvas", [&] { stray->SetParent(frame, false); }},
      {"and leaves it for the top level", [&] { stray->SetParent(nullptr, false); }},
      {"an object moves to another group", [&] { faded->SetParent(second->transform(), false); }},
      {"and back, first among its siblings", [&] {
         faded->SetParent(canvas->transform(), false);
         faded->SetAsFirstSibling();
       }},
      {"a deep sibling moves first", [&] { b->transform()->SetAsFirstSibling(); }},
      {"a sibling moves to the middle", [&] { c->transform()->SetSiblingIndex(1); }},
      {"an object under a plain transform moves under a rectangle", [&] {
         underPlain->transform()->SetParent(row, false);
       }},
      {"a graphic is added to an object without one", [&] { empty->gameObject()->AddComponent<Image>(); }},
      {"an empty object is made", [&] { spare = ui::CreateRect("Spare", frame, {80, 80}); }},
      {"a graphic is made under it", [&] { ui::CreateImage("SpareImage", spare, {20, 20}); }},
      {"a graphic is destroyed, its object kept", [&] { platform::Object::DestroyImmediate(a); }},
      {"a graphic is disabled and enabled within the frame", [&] {
         // The image ends the frame enabled, as it began, so its command must come out unchanged
         // even though the component was switched twice.
         b->SetEnabled(false);
         b->SetEnabled(true);
       }},
      {"a canvas group is added over graphics", [&] {
         // The group sits on Frame, above graphics that already have commands. Their own colours
         // are untouched, but the alpha of 0.5 must reach them from the new component.
         group = frame->gameObject()->AddComponent<platform::CanvasGroup>();
         group->alpha = 0.5f;
       }},
      {"the group is disabled", [&] { group->SetEnabled(false); }},
      {"enabled, hiding all", [&] {
         // With alpha at 0 the next step adds an image under the group, and the one after destroys
         // the group. The added image must then appear along with the ones that were hidden.
         group->SetEnabled(true);
         group->alpha = 0.0f;
       }},
      {"a graphic is added under the hidden group", [&] { ui::CreateImage("Hidden", row, {10, 10}); }},
      {"the group is destroyed", [&] { platform::Object::DestroyImmediate(group); }},
      {"a mask is added", [&] { mask = row->gameObject()->AddComponent<platform::RectMask2D>(); }},
      {"the mask is disabled", [&] { mask->SetEnabled(false); }},
      {"and enabled", [&] { mask->SetEnabled(true); }},
      {"the mask is destroyed", [&] { platform::Object::DestroyImmediate(mask); }},
      {"a canvas that sorts on its own is added inside the group", [&] {
         // Order 3 puts Row above the nested canvas at 1 and the second root at 2. Its graphics
         // leave the surrounding group for one of their own, and return when the steps below undo
         // the sorting, disable the canvas and destroy it.
         inner = row->gameObject()->AddComponent<Canvas>();
         inner->overrideSorting = true;
         inner->sortingOrder = 3;
       }},
      {"it stops sorting on its own", [&] { inner->overrideSorting = false; }},
      {"it is disabled", [&] { inner->SetEnabled(false); }},
      {"it is destroyed", [&] { platform::Object::DestroyImmediate(inner); }},
      {"a nested group stops sorting on its own", [&] { nested->overrideSorting = false; }},
      {"and sorts on its own again", [&] { nested->overrideSorting = true; }},
      {"a mesh renderer is added under the canvas", [&] {
         // A mesh renderer takes a different kind of content from the images and labels, so adding
         // one under a canvas must change the walk too.
         mesh = meshHolder->gameObject()->AddComponent<platform::MeshRenderer>();
         mesh->mesh = std::make_shared<platform::Mesh>();
         mesh->mesh->SetVertices({{-10, -10, 0}, {-10, 10, 0}, {10, 10, 0}, {10, -10, 0}});
         // The two triangles share the diagonal from vertex 0 to vertex 2 and together fill a
         // square of 20 by 20.
         mesh->mesh->SetTriangles({0, 1, 2, 0, 2, 3});
       }},
      {"it is disabled", [&] { mesh->SetEnabled(false); }},
      {"and enabled", [&] { mesh->SetEnabled(true); }},
      {"a tree of graphics is made at once", [&] {
         // A parent and three children arrive in one frame. The step after this destroys Frame
         // with everything under it, so from there on Row, B, C and the other objects below Frame
         // must not be used.
         made = ui::CreateRect("Made", canvas->transform(), {100, 100});
         for (int i = 0; i < 3; ++i) ui::CreateImage("Made" + std::to_string(i), made, {10, 10});
       }},
      {"a tree of graphics is destroyed", [&] { platform::Object::DestroyImmediate(frame->gameObject()); }},
      {"a nested group is destroyed", [&] { platform::Object::DestroyImmediate(nestedRect->gameObject()); }},
  };
  ExpectEachStepDrawnAsAFreshList(steps);
}

// The changes a steady graphic's compact compare must still see: a text or a name changed in place at the
// same length, a colour's alpha alone, a sprite swapped for an equal one, a rectangle moved but not resized
// (by itself or by a parent, which changes its matrix alone), a matrix worked out anew to the same bits, and
// what the whole sorting group shares. Among a row of many children, some inactive and some with nothing to
// draw, the walk finds the same graphics as a fresh list.
TEST_F(CanvasDrawListTest, AKeptListDrawsWhatAFreshListDrawsAfterChangesThatKeepAGraphicsSize) {
  // The test keeps its own hold on this sprite, so the equal one made by a later step is sure to
  // be a different object at a different address.
  auto sprite = std::make_shared<platform::Sprite>("Frame", "ui/frame.png", platform::Rect(0, 0, 64, 64));
  platform::RectTransform* panel = platform::ui::CreateRect("Panel", canvas->transform(), {400, 300});
  Image* image = ImageAt("Image", {300, 600}, {80, 40}, panel);
  image->sprite = sprite;
  // Index 5 is the last character, so writing '2' there turns "Army 1" into "Army 2" with the
  // length still at six.
  Text* label = platform::ui::CreateLabel("Label", panel, {200, 40}, "Army 1", 20);
  Text* longLabel =
      platform::ui::CreateLabel("LongLabel", panel, {300, 40}, "A label longer than any kept in place", 16);
  platform::RectTransform* row = platform::ui::CreateRect("Row", canvas->transform(), {600, 40});
  std::vector<platform::GameObject*> children;
  // Every fourth child from index 3 has no image, and every third from index 1 is inactive; 7 and
  // 19 are both. That leaves ten of the twenty to be drawn: 0, 2, 5, 6, 8, 9, 12, 14, 17 and 18.
  for (int i = 0; i < 20; ++i) {
    const std::string name = "Cell" + std::to_string(i);
    platform::GameObject* child = i % 4 == 3 ? platform::ui::CreateRect(name, row, {10, 10})->gameObject()
                                             : platform::ui::CreateImage(name, row, {10, 10})->gameObject();
    child->transform()->SetLocalPosition({static_cast<float>(i * 12), 0, 0});
    if (i % 3 == 1) child->SetActive(false);
    children.push_back(child);
  }

  const std::vector<Step> steps = {
      {"nothing", [] {}},
      {"a short text changed in place at the same length", [&] { label->text[5] = '2'; }},
      {"a long text changed in place at the same length", [&] { longLabel->text[2] = 'L'; }},
      {"a colour's alpha alone", [&] { image->color.a = 0.5f; }},
      {"a label's alpha alone", [&] { label->color.a = 0.25f; }},
      {"a sprite swapped for an equal one", [&] {
         // All the values match the old sprite's and only the pointer differs. The drawn result
         // must stay the same whichever of the two the compare goes by.
         image->sprite = std::make_shared<platform::Sprite>("Frame", "ui/frame.png", platform::Rect(0, 0, 64, 64));
       }},
      {"a rectangle moved, not resized", [&] { image->rectTransform()->SetAnchoredPosition({12, -7}); }},
      {"a label moved, not resized", [&] { label->rectTransform()->SetAnchoredPosition({-40, 30}); }},
      {"a parent moved, its children not resized", [&] { panel->SetLocalPosition({25, 10, 0}); }},
      {"a matrix worked out anew to the same bits", [&] {
         // The position kept here is the one the step before gave the panel, so the panel ends the
         // frame exactly where it began.
         const platform::Vector3 at = panel->localPosition();
         // Reading the image's world position while the panel is at zero makes its place be worked
         // out from there. Without that read, the two moves could pass with nothing worked out in
         // between.
         panel->SetLocalPosition({0, 0, 0});
         (void)image->transform()->position();
         panel->SetLocalPosition(at);
       }},
      {"an object renamed at the same length", [&] { image->gameObject()->SetName("Imagf"); }},
      {"the root canvas's sorting order", [&] { canvas->sortingOrder = 3; }},
      {"the root canvas's sorting layer", [&] { canvas->SetSortingLayerName("Background"); }},
      {"a child in the middle of the row goes inactive", [&] { children[8]->SetActive(false); }},
      {"an inactive one comes back", [&] { children[1]->SetActive(true); }},
      {"the row's last child goes", [&] { platform::Object::DestroyImmediate(children.back()); }},
  };
  // Of the last steps, index 8 takes out a drawn image and index 1 brings in an inactive one.
  // Index 19 is neither active nor an image, so its removal changes the row without changing what
  // is drawn.
  ExpectEachStepDrawnAsAFreshList(steps);
}
