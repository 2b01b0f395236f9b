/*
 * Registers named builders for the city's army objects: box-shaped figures, the views that carry
 * them, the emblem plate, ground and shot arrows, and the kill popup. RegisterArmyTemplates is the
 * entry point; each builder makes its nodes, adds components and wires their fields by pointer.
 * Templates refer to one another by name string, so a name has to match its registration exactly.
 * Figures share one animator controller and one set of meshes, both made on first use, while nodes
 * and components are new for each object built.
 */
#include "content/Armies.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "city/combat/ArmyComponents.h"
#include "city/combat/ArmyPathRenderer.h"
#include "city/combat/HeroRenderer.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Values.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animation.h"
#include "platform/render/Canvas.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "presentation/layers/LayerManager.h"
#include "city/combat/CityCombatEntities.h"
#include "content/CityMeshes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiFactory.h"
#include "presentation/widgets/UI_Text.h"

namespace {

namespace ui = platform::ui;
using platform::Color;
using platform::GameObject;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

const Color kHeroBody(0.85f, 0.82f, 0.74f, 1.0f);
const Color kKnightBody(0.55f, 0.6f, 0.72f, 1.0f);
const Color kArcherBody(0.38f, 0.52f, 0.3f, 1.0f);
const Color kHelmet(0.25f, 0.22f, 0.2f, 1.0f);
const Color kEmblemBack(0.12f, 0.12f, 0.14f, 0.85f);
const Color kLabel(1.0f, 1.0f, 1.0f, 1.0f);
const Color kBannerBack(0.9f, 0.76f, 0.2f, 1.0f);
const Color kOrderBack(0.2f, 0.2f, 0.24f, 0.9f);
const Color kKillFeedBack(0.0f, 0.0f, 0.0f, 0.55f);

// Figures stand above the cells' overlays.
constexpr int kOrderFigures = 12;

// How a kill-feed popup leaves: it rises and fades, then ends itself.
class KillFeedRise : public platform::Component {
 public:
  static constexpr float kLifetime = 1.5f;
  static constexpr float kRise = 60.0f;  // canvas units over the lifetime

 protected:
  // Position and fade both follow from the age and are not accumulated, so uneven frame times
  // cause no drift. At age 0.75, t is 0.5: the popup stands 30 units above its start with alpha
  // 0.5. The clamp keeps a long last frame from overshooting the rise or giving a negative alpha.
  void Update() override {
    age_ += platform::Time::deltaTime();
    const float t = std::min(age_ / kLifetime, 1.0f);
    if (auto* rect = dynamic_cast<platform::RectTransform*>(transform())) {
      // The start is read on the first update, not on creation, so a position given to the popup
      // in between becomes the base of the rise. Reading it again each frame would add the offset
      // to itself.
      if (!started_) {
        start_ = rect->anchoredPosition();
        started_ = true;
      }
      rect->SetAnchoredPosition(start_ + Vector2(0.0f, kRise * t));
    }
    // Graphics are looked up anew each frame, so icons put under the popup after it was built fade
    // with the rest.
    for (platform::Graphic* graphic : gameObject()->GetComponentsInChildren<platform::Graphic>(true)) {
      graphic->color.a = 1.0f - t;
    }
    if (age_ >= kLifetime) platform::Object::Destroy(gameObject());
  }

 private:
  float age_ = 0.0f;
  bool started_ = false;
  Vector2 start_;
};

const Color kNose(0.85f, 0.3f, 0.2f, 1.0f);
const Color kSword(0.8f, 0.82f, 0.86f, 1.0f);
const Color kBow(0.5f, 0.32f, 0.16f, 1.0f);
const Color kShaft(0.55f, 0.4f, 0.25f, 1.0f);
const Color kArrowHead(0.3f, 0.3f, 0.32f, 1.0f);
const Color kFletching(0.9f, 0.9f, 0.85f, 1.0f);

using platform::AnimationClip;
using platform::AnimationCurve;
using platform::AnimatorController;
using HeroState = HeroRenderer::AnimationState;

std::shared_ptr<SO_Float> Tuning(const char* name) { return AssetTables::Load<SO_Float>(name); }

// A curve through (time, value) points with flat ends and straight-line slopes between.
AnimationCurve Through(std::initializer_list<std::pair<float, float>> points) {
  std::vector<platform::Keyframe> keys;
  for (const auto& [time, value] : points) keys.push_back({time, value, 0.0f, 0.0f});
  return AnimationCurve(std::move(keys));
}

// The middle curve climbs to the height at half the length and returns to 0, so the last pose
// equals the first and the loop shows no jump. Idle runs 0, then 0.02 at 0.6 s, then 0 at 1.2 s.
std::shared_ptr<AnimationClip> Bob(const char* name, float length, float height) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  // The track names the node it moves, so AddFigure has to keep calling that child "Model".
  clip->tracks.push_back({"Model", Through({{0.0f, 0.0f}}), Through({{0.0f, 0.0f}, {length / 2, height}, {length, 0.0f}}),
                          Through({{0.0f, 0.0f}})});
  return clip;
}

// A lunge forward (melee) or a short pull back (a shot), with its event at the moment of impact or release.
std::shared_ptr<AnimationClip> Strike(const char* name, float reach, const char* event) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = 0.6f;
  clip->loop = false;
  clip->tracks.push_back({"Model", Through({{0.0f, 0.0f}}), Through({{0.0f, 0.0f}}),
                          Through({{0.0f, 0.0f}, {0.25f, reach}, {0.6f, 0.0f}})});
  // The event shares its time, 0.25 s, with the key of full reach above; move both together, or
  // the hit comes apart from the pose.
  clip->events.push_back({0.25f, event});
  return clip;
}

// The figures' state machine: a looping clip per "state", and the blow or the shot on "attack".
std::shared_ptr<const AnimatorController> HeroController() {
  // Built on the first call and then handed to every figure. It is const because a change made for
  // one figure would reach them all.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto made = std::make_shared<AnimatorController>();
    // One idle clip serves three states, so a figure in an attack state keeps its idle bob between
    // blows.
    auto idle = Bob("Idle", 1.2f, 0.02f);
    made->states = {{"state", static_cast<int>(HeroState::Idle), idle},
                    {"state", static_cast<int>(HeroState::Move), Bob("Move", 0.5f, 0.06f)},
                    {"state", static_cast<int>(HeroState::MeleeAttack), idle},
                    {"state", static_cast<int>(HeroState::RangedAttack), idle}};
    // Both entries answer to the same "attack" trigger, and the value of "state" picks between
    // them: MeleeAttack lunges 0.18 forward, RangedAttack draws back 0.06.
    made->triggered = {{"attack", Strike("Blow", 0.18f, "OnAnimationMeleeHit"), "state", static_cast<int>(HeroState::MeleeAttack)},
                       {"attack", Strike("Shot", -0.06f, "OnAnimationFireArrow"), "state", static_cast<int>(HeroState::RangedAttack)}};
    return made;
  }();
  return controller;
}

// The shapes of a figure's parts. Nothing writes to a figure's mesh once it is made, so every figure draws
// the same few: an army's tree holds no vertex lists of its own to build and free.
struct FigureShapes {
  std::shared_ptr<platform::Mesh> body = content_meshes::Box(0.18f, 0.34f, 0.18f);
  std::shared_ptr<platform::Mesh> helmet = content_meshes::Pyramid(0.16f, 0.15f, 0.16f);
  std::shared_ptr<platform::Mesh> nose = content_meshes::Box(0.05f, 0.05f, 0.08f);
  std::shared_ptr<platform::Mesh> blade = content_meshes::Box(0.03f, 0.28f, 0.03f);
  std::shared_ptr<platform::Mesh> limb = content_meshes::Box(0.03f, 0.34f, 0.05f);
};
// The static sits inside the function so the meshes are made on first use, not during program
// start-up.
const FigureShapes& Shapes() {
  static const FigureShapes shapes;
  return shapes;
}

// One figure at a local spot of the visual: a body, a helmet and a nose facing +z, a sword (and for
// archers a bow) shown by state, a collider for picking, and the animator that bobs and lunges its model.
HeroRenderer* AddFigure(Transform* parent, int index, Vector3 spot, Color body, bool archer) {
  // The outer node holds the spot, the collider and the scripts; the Model child beneath it is
  // what the clips move. Bobbing and lunging thus leave the figure's spot and its picking box
  // where they are.
  GameObject* object = GameObject::Create("Hero " + std::to_string(index));
  object->SetLayer(LayerManager::LayerUnits);
  Transform* root = object->transform();
  root->SetParent(parent, false);
  root->SetLocalPosition(spot);
  Transform* model = GameObject::Create("Model")->transform();
  model->SetParent(root, false);
  content_meshes::AddMesh(model, "Body", Shapes().body, body, kOrderFigures);
  Transform* head = GameObject::Create("Head")->transform();
  head->SetParent(model, false);
  // 0.34 is the body's height, so the helmet rests on top of it. Likewise the nose's z of 0.09 is
  // half the body's depth of 0.18, which puts it on the front face.
  head->SetLocalPosition(Vector3(0.0f, 0.34f, 0.0f));
  content_meshes::AddMesh(head, "Helmet", Shapes().helmet, kHelmet, kOrderFigures);
  Transform* nose = GameObject::Create("Nose")->transform();
  nose->SetParent(model, false);
  nose->SetLocalPosition(Vector3(0.0f, 0.24f, 0.09f));
  content_meshes::AddMesh(nose, "Nose", Shapes().nose, kNose, kOrderFigures);

  auto* hero = object->AddComponent<HeroRenderer>();
  Transform* sword = GameObject::Create("Sword")->transform();
  sword->SetParent(model, false);
  sword->SetLocalPosition(Vector3(0.12f, 0.12f, 0.08f));
  content_meshes::AddMesh(sword, "Blade", Shapes().blade, kSword, kOrderFigures);
  auto* receiver = object->AddComponent<HeroAnimatorRenderer>();
  receiver->_meleeHitPosition = sword;
  if (archer) {
    Transform* bow = GameObject::Create("Bow")->transform();
    bow->SetParent(model, false);
    bow->SetLocalPosition(Vector3(-0.12f, 0.08f, 0.06f));
    content_meshes::AddMesh(bow, "Limb", Shapes().limb, kBow, kOrderFigures);
    // The launch point hangs from the outer node, not from the model, so the pull back of the shot
    // does not shift where the arrow starts.
    Transform* launch = GameObject::Create("ArrowStart")->transform();
    launch->SetParent(root, false);
    launch->SetLocalPosition(Vector3(0.0f, 0.3f, 0.15f));
    receiver->_arrowStartPosition = launch;
    // Between them the two lists name each of the four states once: the bow for Idle, Move and
    // RangedAttack, the sword for MeleeAttack alone. Keep it so, or an archer shows both weapons
    // or none.
    hero->_stateRenderers = {{bow->gameObject(), {HeroState::Idle, HeroState::Move, HeroState::RangedAttack}},
                             {sword->gameObject(), {HeroState::MeleeAttack}}};
    hero->_attackDelayTime = Tuning("Tuning/HeroAttackDelayRanged");
  } else {
    // With no bow to swap to, the sword is listed for all four states, RangedAttack included.
    hero->_stateRenderers = {{sword->gameObject(), {HeroState::Idle, HeroState::Move, HeroState::MeleeAttack,
                                                    HeroState::RangedAttack}}};
    hero->_attackDelayTime = Tuning("Tuning/HeroAttackDelayMelee");
  }
  auto* collider = object->AddComponent<platform::BoxCollider>();
  // The box reaches from 0 to 0.5 in height, just over the body's 0.34 plus the helmet's 0.15. At
  // 0.24 it is wider than the 0.18 body, which makes a figure easier to pick.
  collider->center = Vector3(0.0f, 0.25f, 0.0f);
  collider->size = Vector3(0.24f, 0.5f, 0.24f);
  auto* animator = object->AddComponent<platform::Animator>();
  animator->controller = HeroController();
  hero->_animator = animator;
  return hero;
}

// A visual of figures at local spots around the cell's centre.
void Figures(const std::string& name, Color body, bool archer, std::vector<Vector3> spots) {
  // The builder captures its arguments by value, so it stays valid after this function has
  // returned.
  platform::Template::Register(name, [name, body, archer, spots] {
    GameObject* root = GameObject::Create(name);
    auto* renderer = root->AddComponent<ArmyRenderer>();
    for (std::size_t i = 0; i < spots.size(); ++i) {
      renderer->_heroRenderers.emplace_back(AddFigure(root->transform(), static_cast<int>(i), spots[i], body, archer));
    }
    return root;
  });
}

// The flat arrow of one path step: it lies on the ground along its local z, 1 unit long (the distance of
// two cell centres), its fill growing from the tail.
void RegisterPathElement() {
  platform::Template::Register("ArmyPathElement", [] {
    GameObject* root = GameObject::Create("ArmyPathElement");
    auto* element = root->AddComponent<ArmyPathRendererElement>();
    // The board is 100 canvas units a side and scaled by 0.01, which makes it 1 world unit long.
    // The sizes below are therefore hundredths of a unit.
    platform::RectTransform* board = ui::CreateRect("Canvas", root->transform(), {100.0f, 100.0f});
    board->SetLocalPosition(Vector3(0.0f, 0.02f, 0.0f));
    board->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    // Lying flat: the canvas's up is the element's forward.
    board->SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    auto* canvas = board->gameObject()->AddComponent<platform::Canvas>();
    canvas->renderMode = platform::RenderMode::WorldSpace;
    // One below the figures, so an arrow on the ground is drawn beneath an army standing on it.
    canvas->sortingOrder = kOrderFigures - 1;
    platform::Image* outline = ui::CreateImage("Outline", board, {34.0f, 84.0f}, Color::black);
    outline->raycastTarget = false;
    platform::Image* fill = ui::CreateImage("Fill", board, {26.0f, 76.0f}, Color::white);
    fill->raycastTarget = false;
    // The pivot sits on the fill's bottom edge, and -38 is half its height of 76, so at full
    // length it is centred with 4 units of outline showing on each side. Scaling about this pivot
    // leaves the tail in place.
    fill->rectTransform()->SetPivot({0.5f, 0.0f});
    fill->rectTransform()->SetAnchoredPosition({0.0f, -38.0f});
    element->_fillImage = fill;
    element->_fillTransform = fill->rectTransform();
    element->_outlineImage = outline;
    element->_fillGradient.SetKeys({{Color(1.0f, 0.95f, 0.55f, 1.0f), 0.0f},
                                    {Color(1.0f, 0.6f, 0.1f, 1.0f), 0.5f},
                                    {Color(0.9f, 0.15f, 0.1f, 1.0f), 1.0f}},
                                   {{1.0f, 0.0f}, {1.0f, 1.0f}});
    // This comes after the image, its transform and the gradient are set, so a new element starts
    // empty with its parts in place.
    element->SetProgress(0.0f);
    return root;
  });
}

// The arrow a figure shoots: a thin shaft along z with four materials (shaft, head, fletching and its dark
// edge), spun about its length while it flies.
void RegisterArrow() {
  platform::Template::Register("Arrow", [] {
    GameObject* root = GameObject::Create("Arrow");
    auto* arrow = root->AddComponent<ArrowRenderer>();
    Transform* spin = GameObject::Create("Mesh")->transform();
    spin->SetParent(root->transform(), false);
    // Sorted one above the figures, so an arrow in flight is drawn over them. The shaft is 0.03
    // high from its base, so the shift of -0.015 puts its middle on the parent's origin.
    platform::MeshRenderer* mesh =
        content_meshes::AddMesh(spin, "Shaft", content_meshes::Box(0.03f, 0.03f, 0.4f), kShaft, kOrderFigures + 1);
    // The box stands on its base: lift it so the shaft runs through the arrow's centre.
    mesh->transform()->SetLocalPosition(Vector3(0.0f, -0.015f, 0.0f));
    arrow->_renderer = mesh->transform();
    std::vector<std::shared_ptr<platform::Material>> materials;
    // The order of this list is the order of the mesh's material slots. Halving the fletching
    // colour halves its alpha too, so 0.5 is added back: (0.9, 0.9, 0.85, 1) becomes (0.45, 0.45,
    // 0.425, 1), darker but still opaque.
    for (Color color : {kShaft, kArrowHead, kFletching, kFletching * 0.5f + Color(0.0f, 0.0f, 0.0f, 0.5f)}) {
      auto material = std::make_shared<platform::Material>();
      material->SetColor(color);
      materials.push_back(material);
    }
    mesh->SetSharedMaterials(materials);
    arrow->_flyTimePerMeter = Tuning("Tuning/ArrowFlyTimePerMeter");
    arrow->_maxRotateSpeed = Tuning("Tuning/ArrowMaxRotateSpeed");
    arrow->_killDelay = Tuning("Tuning/ArrowKillDelay");
    arrow->_killTime = Tuning("Tuning/ArrowKillTime");
    return root;
  });
}

// The view's node carries the renderer node and the emblem's anchor above the figure.
template <class View>
void ViewTemplate(const std::string& name) {
  platform::Template::Register(name, [name] {
    GameObject* root = GameObject::Create(name);
    GameObject* renderer = GameObject::Create("Renderer");
    renderer->transform()->SetParent(root->transform(), false);
    GameObject* banner = GameObject::Create("BannerPosition");
    banner->transform()->SetParent(root->transform(), false);
    // At 0.8 the anchor clears a figure, which is about 0.49 tall.
    banner->transform()->SetLocalPosition(Vector3(0.0f, 0.8f, 0.0f));
    // View is bound by its fields alone: a type used here needs _rendererTransform,
    // _bannerPosition and _armyBannerTemplate, or the instantiation does not compile.
    View* view = root->AddComponent<View>();
    view->_rendererTransform = renderer->transform();
    view->_bannerPosition = banner->transform();
    view->_armyBannerTemplate = platform::Template("ArmyEmblem");
    return root;
  });
}

// These measures are tied to constants in ArmyNameplates, which lays the row out again at run
// time: half height 17, icon 28, banner 30, order box top 49. Change them in both places, or
// plates are stacked by a shape they do not have.
void RegisterEmblem() {
  platform::Template::Register("ArmyEmblem", [] {
    platform::RectTransform* rect = ui::CreateRect("ArmyEmblem", nullptr, {150.0f, 34.0f});
    auto* emblem = rect->gameObject()->AddComponent<ArmyEmblem>();
    platform::Image* background = ui::CreateImage("Attitude", rect, {150.0f, 34.0f}, kEmblemBack);
    background->raycastTarget = false;
    // Stretched to the plate, so the background follows when ArmyNameplates sets a new width for a
    // longer name.
    ui::Stretch(background->rectTransform());
    platform::Image* icon = ui::CreateImage("Icon", rect, {28.0f, 28.0f}, kLabel);
    icon->raycastTarget = false;
    icon->rectTransform()->SetAnchoredPosition({-58.0f, 0.0f});
    // Other players name their armies: their names are shown as typed, never as markup.
    platform::Text* name = ui::CreateLabel("Name", rect, {110.0f, 30.0f}, "", 20);
    name->supportRichText = false;
    name->raycastTarget = false;
    name->color = kLabel;
    name->alignment = platform::TextAnchor::MiddleLeft;
    name->rectTransform()->SetAnchoredPosition({18.0f, 0.0f});

    platform::Image* bannerBack = ui::CreateImage("Banner", rect, {30.0f, 24.0f}, kBannerBack);
    bannerBack->raycastTarget = false;
    // The name spans -37 to 73 and the banner 73 to 103, past the plate's edge at 75 until
    // ArmyNameplates widens the plate for it.
    bannerBack->rectTransform()->SetAnchoredPosition({88.0f, 0.0f});
    auto* banner = bannerBack->gameObject()->AddComponent<BannerArmyCount>();
    platform::Text* count = ui::CreateLabel("Count", bannerBack->transform(), {30.0f, 24.0f}, "1", 18);
    count->raycastTarget = false;
    count->color = platform::Color::black;
    count->alignment = platform::TextAnchor::MiddleCenter;
    banner->_renderer = bannerBack->gameObject();
    banner->_textCount = count;

    platform::Image* order = ui::CreateImage("Order", rect, {30.0f, 30.0f}, kOrderBack);
    order->raycastTarget = false;
    // Centred at 34 and 30 high, the box spans 19 to 49, 2 units clear of the plate's top at 17.
    order->rectTransform()->SetAnchoredPosition({0.0f, 34.0f});
    platform::Image* orderIcon = ui::CreateImage("OrderIcon", order->transform(), {26.0f, 26.0f}, kLabel);
    orderIcon->raycastTarget = false;

    emblem->_banner = banner;
    emblem->_textArmyName = name;
    emblem->_attitudeBackground = background;
    emblem->_armyIcon = icon;
    // The active state of this box also counts in stacking: while it shows, ArmyNameplates takes
    // the plate to reach 49 units up, otherwise 17.
    emblem->_actionContainer = order->gameObject();
    emblem->_actionIcon = orderIcon;
    // The banner starts switched off, and the row then keeps no room for it. Switching it on
    // widens the plate by 34: the banner's 30 and a padding of 4.
    bannerBack->gameObject()->SetActive(false);
    return rect->gameObject();
  });
}

void RegisterKillFeed() {
  platform::Template::Register("KillFeedIcon", [] {
    // The outline is the root and lies behind the image; 30 against 24 leaves a rim of 3 units on
    // each side.
    platform::Image* outline = ui::CreateImage("KillFeedIcon", nullptr, {30.0f, 30.0f}, kLabel);
    outline->raycastTarget = false;
    platform::Image* image = ui::CreateImage("Image", outline->transform(), {24.0f, 24.0f}, kLabel);
    image->raycastTarget = false;
    auto* icon = outline->gameObject()->AddComponent<KillFeedIcon>();
    icon->_image = image;
    icon->_outline = outline;
    return outline->gameObject();
  });
  platform::Template::Register("UnitsKilled", [] {
    platform::Image* back = ui::CreateImage("UnitsKilled", nullptr, {120.0f, 44.0f}, kKillFeedBack);
    back->raycastTarget = false;
    auto* renderer = back->gameObject()->AddComponent<KillFeedRenderer>();
    platform::Text* amount = ui::CreateLabel("Amount", back->transform(), {60.0f, 40.0f}, "", 30);
    amount->raycastTarget = false;
    amount->alignment = platform::TextAnchor::MiddleCenter;
    // The amount spans -58 to 2 and the icon container 2 to 58, so they share the 120 wide backing
    // without overlapping.
    amount->rectTransform()->SetAnchoredPosition({-28.0f, 0.0f});
    auto* text = amount->gameObject()->AddComponent<UI_Text>();
    text->_components.emplace_back(amount);
    platform::RectTransform* icons = ui::CreateRect("Icons", back->transform(), {56.0f, 40.0f});
    icons->SetAnchoredPosition({30.0f, 0.0f});
    auto* layout = icons->gameObject()->AddComponent<platform::HorizontalLayoutGroup>();
    layout->spacing = 2.0f;
    renderer->_iconsContainer = icons;
    renderer->_iconTemplate = platform::Template("KillFeedIcon");
    renderer->_amountText = text;
    // This belongs on the root, since it moves its own node and in the end destroys that node with
    // all beneath it.
    back->gameObject()->AddComponent<KillFeedRise>();
    return back->gameObject();
  });
}

}  // namespace

// Call this before something is built from one of these names.
void RegisterArmyTemplates() {
  Figures("DemoHero", kHeroBody, false, {Vector3(0.0f, 0.0f, 0.0f)});
  // Figures face +z, so the knights form a wedge: one in front at 0.22, two at 0.05 and two behind
  // at -0.2. The spots stay within the half unit between a cell's centre and its edge.
  Figures("ArmyKnights", kKnightBody, false,
          {Vector3(0.0f, 0.0f, 0.22f), Vector3(-0.22f, 0.0f, 0.05f), Vector3(0.22f, 0.0f, 0.05f),
           Vector3(-0.13f, 0.0f, -0.2f), Vector3(0.13f, 0.0f, -0.2f)});
  Figures("ArmyArchers", kArcherBody, true,
          {Vector3(0.0f, 0.0f, 0.18f), Vector3(-0.18f, 0.0f, -0.12f), Vector3(0.18f, 0.0f, -0.12f)});
  ViewTemplate<CityCombatEntityArmy>("CombatEntityArmy");
  ViewTemplate<CityCombatEntityGroup>("CombatEntityGroup");
  platform::Template::Register("TemporaryCombatEntity", [] {
    GameObject* root = GameObject::Create("TemporaryCombatEntity");
    root->AddComponent<TemporaryCombatEntity>();
    return root;
  });
  RegisterEmblem();
  RegisterKillFeed();
  RegisterPathElement();
  RegisterArrow();
}
