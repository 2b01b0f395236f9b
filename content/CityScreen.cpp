#include "content/CityScreen.h"

#include "city/CityBinders.h"
#include "city/CityComponents.h"
#include "city/CityResourceWidgets.h"
#include "content/Layout.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Values.h"
#include "data/core/AppService.h"
#include "content/Social.h"
#include "foundation/core/DestroyInTime.h"
#include "platform/ui/Selectable.h"
#include "city/NavigationButtons.h"
#include "presentation/quality/QualityComponents.h"
#include "presentation/ui/AnimatedUIDestructor.h"
#include "city/ResourceWidgets.h"
#include "presentation/ui/ScreenComponents.h"
#include "presentation/ui/UIRepositioner.h"
#include "presentation/widgets/UI_Progress.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Canvas.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"

namespace {

// How long a collect effect stays over its building.
constexpr float kCollectEffectSeconds = 2.0f;

}  // namespace

void RegisterCollectResourceTemplate() {
  platform::Template::Register("CollectResourceRenderer", [] {
    platform::GameObject* root = platform::GameObject::Create("CollectResourceRenderer");
    auto* effect = root->AddComponent<CollectResourceRenderer>();
    // The effect goes by itself once the amount has been read.
    root->AddComponent<Engine::DestroyInTime>()->delay = kCollectEffectSeconds;

    platform::GameObject* burst = platform::GameObject::Create("Particles");
    burst->transform()->SetParent(root->transform(), false);
    effect->_particles = burst->AddComponent<platform::ParticleSystem>();
    burst->AddComponent<platform::ParticleSystemRenderer>();
    // The burst is decoration: the lowest quality shows the amount alone.
    burst->AddComponent<QualityFilterLossless>()->MinQuality = Quality::CommonMobile;

    // A small world-space label a little above the building: 1 world unit is 100 canvas units.
    platform::RectTransform* board = platform::ui::CreateRect("Label", root->transform(), {160.0f, 48.0f});
    board->SetLocalPosition(platform::Vector3(0.0f, 1.2f, 0.0f));
    board->SetLocalScale(platform::Vector3(0.01f, 0.01f, 0.01f));
    board->gameObject()->AddComponent<platform::Canvas>()->renderMode = platform::RenderMode::WorldSpace;
    platform::Image* icon = platform::ui::CreateImage("Icon", board, {40.0f, 40.0f});
    icon->rectTransform()->SetAnchoredPosition(platform::Vector2(-50.0f, 0.0f));
    effect->_icon = icon;
    platform::Text* amount = platform::ui::CreateLabel("Amount", board, {100.0f, 48.0f}, "", 32);
    amount->rectTransform()->SetAnchoredPosition(platform::Vector2(30.0f, 0.0f));
    effect->_textAmount = amount;
    return root;
  });
}

namespace {

namespace ui = platform::ui;
using content_layout::Label;
using content_layout::Place;
using platform::Color;
using platform::Vector2;

const Color kBar(0.2f, 0.17f, 0.13f, 0.92f);
const Color kSlot(0.1f, 0.08f, 0.06f, 1.0f);
const Color kFill(0.85f, 0.68f, 0.3f, 1.0f);
const Color kText(0.95f, 0.94f, 0.9f, 1.0f);
const Color kIncome(0.6f, 0.85f, 0.5f, 1.0f);
const Color kButton(0.45f, 0.3f, 0.26f, 1.0f);
const Vector2 kCounterSize{112.0f, 84.0f};
// The side menu is a row at the right edge, above the settings button and below the activity log; closed, only
// its tab shows.
constexpr float kSideMenuY = 110.0f;
constexpr float kSideMenuWidth = 290.0f;
constexpr float kSideMenuHeight = 64.0f;
const Color kOwnerColor(0.55f, 0.85f, 0.45f, 1.0f);
const Color kAllyColor(0.45f, 0.7f, 0.95f, 1.0f);
const Color kNeutralColor(0.8f, 0.8f, 0.75f, 1.0f);
const Color kEnemyColor(0.95f, 0.4f, 0.3f, 1.0f);

std::shared_ptr<SO_Color> AttitudeColor(const Color& color) {
  auto asset = std::make_shared<SO_Color>();
  asset->SetValue(color);
  return asset;
}

// The gain label a counter shows under itself on each change.
void RegisterGainLabelTemplate() {
  platform::Template::Register("CityResourceGain", [] {
    platform::Text* text = Label("CityResourceGain", nullptr, {112.0f, 30.0f}, "", 22, kIncome, {0.0f, 0.0f});
    text->gameObject()->AddComponent<UI_ResourceChanged>()->_text = text;
    // It fades out and goes by itself.
    auto* leave = text->gameObject()->AddComponent<AnimatedUIDestructor>();
    leave->_target = text->rectTransform();
    leave->_duration = 1.5f;
    leave->_transformationType = AnimatedUIDestructor::TransformationType::Fadeout;
    leave->_activateOnCreation = true;
    return text->gameObject();
  });
}

// One counter: the kind's icon, the amount over its storage bar, the income below.
void AddCounter(platform::Transform* bar, ResourceKind kind, Vector2 at) {
  platform::detail::BuildScope build;
  platform::Image* slot = ui::CreateImage("Resource " + Engine::EnumToString(kind), bar, kCounterSize, kSlot);
  Place(slot, at);
  auto* counter = slot->gameObject()->AddComponent<UICityResource>();
  counter->_type = kind;
  platform::Image* icon = ui::CreateImage("Icon", slot->transform(), {30.0f, 30.0f}, Color::white);
  Place(icon, {-36.0f, 20.0f});
  icon->raycastTarget = false;
  counter->_icon = icon;
  counter->_textCurrent = Label("Current", slot->transform(), {72.0f, 30.0f}, "", 22, kText, {16.0f, 20.0f});

  platform::Image* frame = ui::CreateImage("Storage", slot->transform(), {96.0f, 10.0f}, Color(0, 0, 0, 1));
  Place(frame, {0.0f, -6.0f});
  platform::Image* fill = ui::CreateImage("Fill", frame->transform(), {96.0f, 10.0f}, kFill);
  auto* progress = frame->gameObject()->AddComponent<UI_Progress>();
  progress->_fillType = UI_Progress::FillType::Size;
  progress->_fillFrame = frame->rectTransform();
  progress->_fillBar = fill->rectTransform();
  counter->_progress = progress;

  counter->_textIncome = Label("Income", slot->transform(), {100.0f, 24.0f}, "", 18, kIncome, {0.0f, -28.0f});
  counter->_templateChanged = platform::Template("CityResourceGain");
}

template <class T>
T* AddButton(platform::Transform* parent, const std::string& name, const std::string& label, Vector2 size,
             Vector2 at) {
  return content_layout::Button(name, parent, size, label, kButton, at)->gameObject()->AddComponent<T>();
}

}  // namespace

platform::GameObject* AddCityTopPanel(platform::Transform* canvas) {
  RegisterGainLabelTemplate();
  platform::Image* bar = ui::CreateImage("TopPanel", canvas, {720.0f, kCityHeaderHeight}, kBar);
  platform::RectTransform* rect = bar->rectTransform();
  // The header band across the top; the city list joins it in its right corner.
  rect->SetAnchorMin({0.0f, 1.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  rect->SetPivot({0.5f, 1.0f});
  rect->SetSizeDelta({0.0f, kCityHeaderHeight});
  rect->SetAnchoredPosition({0.0f, 0.0f});
  bar->gameObject()->AddComponent<TopPanel>();

  // The leader's portrait and the city's name and owner on the first row.
  {
    platform::detail::BuildScope build;
    platform::Image* portrait = ui::CreateImage("LeaderIcon", bar->transform(), {72.0f, 72.0f}, Color::white);
    // The unknown leader's picture until the city's leader arrives (a city without one keeps it).
    if (SO_Database* database = AppService::isInitialized() ? AppService::Database() : nullptr)
      portrait->sprite = database->GetHeroIcon(Wire::Text());
    Place(portrait, {-314.0f, 50.0f});
    portrait->gameObject()->AddComponent<Auto::AutoCityLeaderIcon>()->leaderIcon = portrait;
    portrait->gameObject()->AddComponent<ViewUtils::OpenLeader>();
    portrait->gameObject()->AddComponent<platform::Button>()->targetGraphic = portrait;
    platform::Text* name = Label("CityName", bar->transform(), {300.0f, 40.0f}, "", 30, kText, {-110.0f, 66.0f});
    name->gameObject()->AddComponent<AutoTextByCityName>()->_text = name;
    platform::Text* owner = Label("CityOwner", bar->transform(), {300.0f, 30.0f}, "", 22, kIncome, {-110.0f, 30.0f});
    owner->gameObject()->AddComponent<AutoCityOwnerName>()->_text = owner;
    // The owner's standing towards the player, in its colour, and a mark for a computer-run owner.
    platform::Text* attitude = Label("CityAttitude", bar->transform(), {90.0f, 30.0f}, "", 20, kText, {-215.0f, 30.0f});
    attitude->gameObject()->AddComponent<AutoTextByCityAttitudeName>()->_text = attitude;
    auto* colour = attitude->gameObject()->AddComponent<AutoTextColorByCityAttitude>();
    colour->_text = attitude;
    colour->colors = {{AttitudeKind::Owner, AttitudeColor(kOwnerColor)},
                      {AttitudeKind::Ally, AttitudeColor(kAllyColor)},
                      {AttitudeKind::Neutral, AttitudeColor(kNeutralColor)},
                      {AttitudeKind::Enemy, AttitudeColor(kEnemyColor)}};
    platform::Text* npc = Label("CityOwnerNpc", bar->transform(), {50.0f, 30.0f}, "NPC", 18, kEnemyColor, {-215.0f, 66.0f});
    npc->gameObject()->AddComponent<AutoToggleByCityOwnerIsNpc>();
    AddButton<OpenWorldmap>(bar->transform(), "ButtonWorldmap", "Map", {110.0f, 56.0f}, {170.0f, 50.0f});
    // The way home is offered only in a city that is not the player's own.
    auto* home =
        AddButton<OpenCurrentCity>(bar->transform(), "ButtonCurrentCity", "Home", {110.0f, 56.0f}, {290.0f, 50.0f});
    auto* away = home->gameObject()->AddComponent<AutoToggleByCityAttitude>();
    away->_compareType = AutoToggleByCityAttitude::CompareType::NonEquals;
    away->attitudes = std::vector<AttitudeKind>{AttitudeKind::Owner};
  }
  // The counters on the second row (positions from the bar's centre): the city's five kinds, then the player's gold.
  const ResourceKind kinds[] = {ResourceKind::FOOD,  ResourceKind::WOOD,   ResourceKind::IRON,
                                ResourceKind::STONE, ResourceKind::PEOPLE, ResourceKind::GOLD};
  for (int i = 0; i < 6; ++i) AddCounter(bar->transform(), kinds[i], {-295.0f + 118.0f * i, -45.0f});
  // The city's food income an hour, in the bar's right corner under the city list, level with the counters.
  {
    platform::detail::BuildScope build;
    platform::Text* income = Label("CityIncome", bar->transform(), {260.0f, 30.0f}, "", 20, kIncome, {0.0f, 0.0f});
    content_layout::Anchor(income, {1.0f, 1.0f}, {-10.0f, -130.0f});
    income->alignment = platform::TextAnchor::MiddleRight;
    income->raycastTarget = false;
    auto* label = income->gameObject()->AddComponent<UICityResourceIncome>();
    label->_type = ResourceKind::FOOD;
    label->_text = income;
    label->_format = std::make_shared<SO_String>();
    label->_format->SetValue("Food +{0} an hour");
  }
  // The local player's banner, statuses and mailbox.
  AddCitySocialWidgets(bar->transform());
  return bar->gameObject();
}

platform::GameObject* AddCitySideMenu(platform::Transform* canvas) {
  platform::detail::BuildScope build;  // the slider wakes with its fields set
  // The tab stays at the right edge; the menu slides out past it and back.
  platform::RectTransform* menu = ui::CreateRect("SideMenu", canvas, {kSideMenuWidth, kSideMenuHeight});
  content_layout::Anchor(menu, {1.0f, 0.0f}, {0.0f, kSideMenuY});
  platform::Image* back = ui::CreateImage("SideMenuPanel", menu, {kSideMenuWidth, kSideMenuHeight}, kBar);
  back->raycastTarget = false;
  AddButton<OpenProfile>(menu, "ButtonProfile", "Profile", {130.0f, 52.0f}, {-70.0f, 0.0f});
  AddButton<ButtonQuit>(menu, "ButtonQuit", "Quit", {130.0f, 52.0f}, {70.0f, 0.0f});

  // The tab rides on the menu's left side, so it stays in sight at the edge while the menu is closed.
  platform::Button* tab = ui::CreateButton("SideMenuTab", menu, {40.0f, kSideMenuHeight}, "<>", kButton);
  Place(tab, {-kSideMenuWidth / 2 - 20.0f, 0.0f});

  auto* slider = menu->gameObject()->AddComponent<UIRepositioner>();
  slider->repositionerId = "CitySideMenu";
  slider->_direction = UIRepositioner::Direction::Right;
  slider->_moveSpeed = 25.0f;
  slider->_isOpen = false;
  slider->_group = menu;
  slider->_openedPosition = platform::Vector3(0.0f, kSideMenuY, 0.0f);
  slider->_buttonResize = tab;
  return menu->gameObject();
}
