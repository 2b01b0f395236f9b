/*
 * Builds the selection GUI in code: three templates (a menu button, a default button and a puff)
 * and the scene objects around them. RegisterSelectionTemplates stores the templates under string
 * names, and AddSelectionSceneParts hands two of those names to the components that use them, so a
 * name has to change in both places. The button templates and the menu are put together while
 * inactive and switched on last, so their components wake with their fields filled. The marker and
 * the puff player are world objects outside the canvas.
 */
#include "content/SelectionMenu.h"

#include <string>

#include "content/CityMeshes.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "city/DefaultSelectionButtons.h"
#include "presentation/selection/SelectionButtons.h"
#include "presentation/selection/SelectionMarker.h"

namespace {

namespace ui = platform::ui;
using platform::Color;
using platform::Vector2;
using platform::Vector3;

const Color kButtonFace(0.24f, 0.2f, 0.16f, 1.0f);
const Color kButtonIcon(0.93f, 0.8f, 0.45f, 1.0f);
const Color kTitle(0.98f, 0.96f, 0.9f, 1.0f);
const Color kDefaultFace(0.2f, 0.45f, 0.25f, 1.0f);
const Color kMarker(1.0f, 0.92f, 0.45f, 1.0f);
const Color kPuff(0.92f, 0.9f, 0.86f, 1.0f);
// Over the cells and their fog, under the buildings.
constexpr int kOrderEffects = 5;

// Removes its object once its time is up: the puff is played and forgotten.
class RemoveAfter : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(RemoveAfter)
  float seconds = 0.6f;

 protected:
  // Counts its own seconds down by frame time: with frames of 0.25 s, 0.6 goes to 0.35, 0.1 and
  // then -0.15, and the third frame destroys the object. The whole game object goes, children
  // included, so this belongs on the root of what should vanish.
  void Update() override {
    seconds -= platform::Time::deltaTime();
    if (seconds <= 0.0f) platform::Object::Destroy(gameObject());
  }
};

// Makes an empty, centred label, to be filled in later by whoever holds the returned pointer. It
// takes no raycasts, so the text can't block clicks meant for what lies beneath it. The position
// is relative to the parent's anchor point and relies on CreateLabel giving the object a
// RectTransform.
platform::Text* Title(platform::Transform* parent, const std::string& name, Vector2 size, Vector2 at, int fontSize) {
  platform::Text* text = ui::CreateLabel(name, parent, size, "", fontSize);
  text->alignment = platform::TextAnchor::MiddleCenter;
  text->color = kTitle;
  text->raycastTarget = false;
  dynamic_cast<platform::RectTransform*>(text->transform())->SetAnchoredPosition(at);
  return text;
}

// A round button: a face that takes the clicks, an icon over it and the title under it. The object wakes
// once its button is wired, so the button's clicks reach it.
void RegisterSelectionButton() {
  platform::Template::Register("SelectionButton", [] {
    platform::RectTransform* root = ui::CreateRect("SelectionButton", nullptr, {96.0f, 96.0f});
    root->gameObject()->SetActive(false);
    // Visual carries the face and the icon, while the title hangs on the root beside it. Moving or
    // scaling Visual through _renderer therefore leaves the title where it is.
    platform::RectTransform* visual = ui::CreateRect("Visual", root, {96.0f, 96.0f});
    platform::Image* face = ui::CreateImage("Background", visual, {96.0f, 96.0f}, kButtonFace);
    platform::Image* icon = ui::CreateImage("Icon", visual, {60.0f, 60.0f}, kButtonIcon);
    // The icon lies over the middle of the face as its sibling, not its child; if it took
    // raycasts, clicks there would miss the Button on the face.
    icon->raycastTarget = false;
    // The title's top edge is at -66 + 17 = -49, just below the face, whose lower edge is at -48.
    // Keep this in step when either size changes.
    platform::Text* title = Title(root, "Title", {220.0f, 34.0f}, {0.0f, -66.0f}, 22);
    auto* button = face->gameObject()->AddComponent<platform::Button>();
    button->targetGraphic = face;
    auto* selection = root->gameObject()->AddComponent<SelectionButton>();
    selection->_button = button;
    selection->_renderer = visual;
    selection->_background = face;
    selection->_icon = icon;
    selection->_titleParent = title->gameObject();
    selection->_titleText = title;
    root->gameObject()->SetActive(true);
    return root->gameObject();
  });
}

// A smaller button without the Visual level: face, icon and title sit directly on the root. The
// template's key differs from the name of the object it builds, and lookups go by the key.
void RegisterDefaultButton() {
  platform::Template::Register("SelectionDefaultButton", [] {
    platform::RectTransform* root = ui::CreateRect("DefaultSelectionButton", nullptr, {84.0f, 84.0f});
    root->gameObject()->SetActive(false);
    platform::Image* face = ui::CreateImage("Background", root, {84.0f, 84.0f}, kDefaultFace);
    platform::Image* icon = ui::CreateImage("Icon", root, {52.0f, 52.0f}, kButtonIcon);
    icon->raycastTarget = false;
    // Here the top edge is at -58 + 15 = -43, one unit under the face's lower edge at -42.
    platform::Text* title = Title(root, "Title", {200.0f, 30.0f}, {0.0f, -58.0f}, 20);
    auto* button = face->gameObject()->AddComponent<platform::Button>();
    button->targetGraphic = face;
    auto* entry = root->gameObject()->AddComponent<DefaultSelectionButton>();
    entry->_button = button;
    entry->_icon = icon;
    entry->_textTitle = title;
    root->gameObject()->SetActive(true);
    return root->gameObject();
  });
}

// A flat light hexagon on the ground that is gone after a moment.
void RegisterPuff() {
  platform::Template::Register("SelectionPuff", [] {
    platform::GameObject* root = platform::GameObject::Create("SelectionPuff");
    content_meshes::AddMesh(root->transform(), "Puff", content_meshes::Hexagon(0.45f, 0.04f), kPuff, kOrderEffects);
    // On the root, so the mesh child is removed along with it. The default of 0.6 seconds applies.
    root->AddComponent<RemoveAfter>();
    return root;
  });
}

// Adds one packer under the menu. AddSelectionMenu calls this while the menu is inactive, so
// style, radius and angle are in place before the packer wakes. Both rings share centre and radius
// and differ only in name and style.
SelectionButtonsPacker* Ring(platform::Transform* menu, const char* name, SelectionButtonsPacker::RenderStyle style) {
  auto* ring = ui::CreateRect(name, menu, {10.0f, 10.0f})->gameObject()->AddComponent<SelectionButtonsPacker>();
  ring->_style = style;
  // The buttons stand on a circle of 150 canvas units around the menu's point.
  ring->_radius = 150.0f;
  ring->_angle = 40.0f;
  return ring;
}

}  // namespace

void RegisterSelectionTemplates() {
  RegisterSelectionButton();
  RegisterDefaultButton();
  RegisterPuff();
}

void AddSelectionSceneParts(platform::Transform* canvas) {
  // The default buttons lie under the menu.
  platform::RectTransform* bar = ui::CreateRect("DefaultSelectionButtons", canvas);
  // Stretched over the canvas and without a SafeAreaLayer, so a ScreenSafeArea on the same canvas
  // leaves this layer's anchors alone.
  ui::Stretch(bar);
  auto* defaults = bar->gameObject()->AddComponent<UIDefaultSelectionButtons>();
  // High enough over the building that the button stands above its progress bar and the time on it.
  defaults->_buttonOffset = {0.0f, 92.0f};
  defaults->_templateButton = platform::Template("SelectionDefaultButton");

  AddSelectionMenu(canvas);

  // The marker component sits on the outer object and drives the inner ring through _effect. The
  // zero scale hides only the ring and its mesh; the marker's own object stays active and
  // unscaled.
  platform::GameObject* markerObject = platform::GameObject::Create("SelectionMarker");
  platform::GameObject* ring = platform::GameObject::Create("MarkerRing");
  ring->transform()->SetParent(markerObject->transform(), false);
  ring->transform()->SetLocalScale(Vector3::zero);  // closed until opened somewhere
  content_meshes::AddMesh(ring->transform(), "Ring", content_meshes::Frame(1.1f, 1.1f, 0.1f, 0.04f), kMarker, kOrderEffects);
  auto* marker = markerObject->AddComponent<SelectionMarker>();
  marker->_effect = ring->transform();

  auto* puff = platform::GameObject::Create("SelectionPuffPlayer")->AddComponent<Selection_Puff>();
  puff->_template = platform::Template("SelectionPuff");
}

// Builds the menu under the given canvas and returns it for callers that need to reach it;
// AddSelectionSceneParts ignores the result.
SelectionButtons* AddSelectionMenu(platform::Transform* canvas) {
  platform::RectTransform* menuRect = ui::CreateRect("SelectionButtons", canvas, {10.0f, 10.0f});
  // Asleep until the last step, so the menu, both rings and the selector wake together. A field
  // assigned after the object is switched on would come too late for wake-up code that reads it.
  menuRect->gameObject()->SetActive(false);
  auto* menu = menuRect->gameObject()->AddComponent<SelectionButtons>();
  menu->_target = menuRect;
  menu->_buttonsUpper = Ring(menuRect, "Upper", SelectionButtonsPacker::RenderStyle::Up);
  menu->_buttonsLower = Ring(menuRect, "Lower", SelectionButtonsPacker::RenderStyle::Down);
  platform::Image* circle = ui::CreateImage("AutoSelector", menuRect, {120.0f, 120.0f}, kMarker);
  // The circle must not catch clicks. With a radius of 60 it also stays inside the ring, where a
  // 96-unit button reaches inwards to 150 - 48 = 102.
  circle->raycastTarget = false;
  auto* selector = circle->gameObject()->AddComponent<SelectionButtonAutoSelector>();
  selector->_circle = circle;
  selector->_selectionTime = 1.5f;
  menu->_autoSelector = selector;
  // The title's lower edge is at 250 - 22 = 228, clear of a button at the top of the ring, which
  // ends at 150 + 48 = 198. A larger radius needs a higher title.
  platform::Text* title = Title(menuRect, "Title", {420.0f, 44.0f}, {0.0f, 250.0f}, 30);
  menu->_titleParent = title->gameObject();
  menu->_titleText = title;
  menuRect->gameObject()->SetActive(true);
  return menu;
}
