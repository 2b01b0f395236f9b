#include "content/Armies.h"

#include <algorithm>
#include <string>

#include "army/ArmyComponents.h"
#include "army/CityCombatEntities.h"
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
  void Update() override {
    age_ += platform::Time::deltaTime();
    const float t = std::min(age_ / kLifetime, 1.0f);
    if (auto* rect = dynamic_cast<platform::RectTransform*>(transform())) {
      if (!started_) {
        start_ = rect->anchoredPosition();
        started_ = true;
      }
      rect->SetAnchoredPosition(start_ + Vector2(0.0f, kRise * t));
    }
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

// One figure: a body and a helmet, facing +z.
void Figure(const std::string& name, Color body) {
  platform::Template::Register(name, [name, body] {
    GameObject* root = GameObject::Create(name);
    content_meshes::AddMesh(root->transform(), "Body", content_meshes::Box(0.22f, 0.4f, 0.22f), body, kOrderFigures);
    Transform* head = GameObject::Create("Head")->transform();
    head->SetParent(root->transform(), false);
    head->SetLocalPosition(Vector3(0.0f, 0.4f, 0.0f));
    content_meshes::AddMesh(head, "Helmet", content_meshes::Pyramid(0.2f, 0.18f, 0.2f), kHelmet, kOrderFigures);
    root->AddComponent<ArmyRenderer>();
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
    banner->transform()->SetLocalPosition(Vector3(0.0f, 0.8f, 0.0f));
    View* view = root->AddComponent<View>();
    view->_rendererTransform = renderer->transform();
    view->_bannerPosition = banner->transform();
    view->_armyBannerTemplate = platform::Template("ArmyEmblem");
    return root;
  });
}

void RegisterEmblem() {
  platform::Template::Register("ArmyEmblem", [] {
    platform::RectTransform* rect = ui::CreateRect("ArmyEmblem", nullptr, {150.0f, 34.0f});
    auto* emblem = rect->gameObject()->AddComponent<ArmyEmblem>();
    platform::Image* background = ui::CreateImage("Attitude", rect, {150.0f, 34.0f}, kEmblemBack);
    background->raycastTarget = false;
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
    order->rectTransform()->SetAnchoredPosition({0.0f, 34.0f});
    platform::Image* orderIcon = ui::CreateImage("OrderIcon", order->transform(), {26.0f, 26.0f}, kLabel);
    orderIcon->raycastTarget = false;

    emblem->_banner = banner;
    emblem->_textArmyName = name;
    emblem->_attitudeBackground = background;
    emblem->_armyIcon = icon;
    emblem->_actionContainer = order->gameObject();
    emblem->_actionIcon = orderIcon;
    bannerBack->gameObject()->SetActive(false);
    return rect->gameObject();
  });
}

void RegisterKillFeed() {
  platform::Template::Register("KillFeedIcon", [] {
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
    back->gameObject()->AddComponent<KillFeedRise>();
    return back->gameObject();
  });
}

}  // namespace

void RegisterArmyTemplates() {
  Figure("DemoHero", kHeroBody);
  Figure("ArmyKnights", kKnightBody);
  Figure("ArmyArchers", kArcherBody);
  ViewTemplate<CityCombatEntityArmy>("CombatEntityArmy");
  ViewTemplate<CityCombatEntityGroup>("CombatEntityGroup");
  platform::Template::Register("TemporaryCombatEntity", [] {
    GameObject* root = GameObject::Create("TemporaryCombatEntity");
    root->AddComponent<TemporaryCombatEntity>();
    return root;
  });
  RegisterEmblem();
  RegisterKillFeed();
}
