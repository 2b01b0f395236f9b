/*
 * Builds the activity log's object tree in code and wires its components. Row factories are
 * registered by name first. The panel then gets a sliding repositioner with a handle, a strip of
 * tabs, and a column of container blocks that refer to those row templates by the same names.
 * Small helpers make the repeated pieces (icons, time texts, progress bars, row backgrounds), so
 * the row kinds differ mainly in the fields they fill. The log component is added last, once the
 * tabs and blocks exist beneath the panel, and receives the parents of both. Behaviour such as
 * filling rows or switching tabs belongs to the attached components.
 */
#include "content/ActivityLog.h"

#include <string>
#include <vector>

#include "content/Layout.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Values.h"
#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ui/ScreenComponents.h"
#include "presentation/ui/UIRepositioner.h"
#include "presentation/widgets/UI_Progress.h"
#include "social/ActivityContainers.h"
#include "social/ActivityLogElements.h"
#include "social/UIActivityLog.h"

namespace {

namespace ui = platform::ui;
using content_layout::FixedHeight;
using content_layout::Line;
using content_layout::Place;
using platform::Color;
using platform::RectTransform;
using platform::Text;
using platform::Vector2;

// The alpha of 0.86 lets a little of what lies behind the panel show through; the other colours
// here are opaque.
const Color kPanel(0.12f, 0.1f, 0.08f, 0.86f);
const Color kTab(0.32f, 0.25f, 0.2f, 1.0f);
const Color kTabOn(0.62f, 0.46f, 0.22f, 1.0f);
const Color kBadge(0.75f, 0.18f, 0.12f, 1.0f);
const Color kRow(0.22f, 0.18f, 0.14f, 1.0f);
const Color kRowSelected(0.45f, 0.36f, 0.16f, 1.0f);
const Color kHeader(0.85f, 0.68f, 0.3f, 1.0f);
const Color kText(0.95f, 0.94f, 0.9f, 1.0f);
const Color kTime(0.8f, 0.85f, 0.95f, 1.0f);
const Color kBarFrame(0.1f, 0.1f, 0.1f, 1.0f);
const Color kBar(0.35f, 0.7f, 0.35f, 1.0f);
const Color kTarget(0.55f, 0.2f, 0.15f, 1.0f);
const Color kHandle(0.45f, 0.3f, 0.26f, 1.0f);

constexpr float kWidth = 270.0f;
constexpr float kHeight = 280.0f;
// Eight units narrower than the panel on each side: (270 - 254) / 2.
constexpr float kRowWidth = 254.0f;
constexpr float kRowHeight = 46.0f;
constexpr float kTabsHeight = 46.0f;
// 280 - 46 - 12 = 222. The 12 spare units are split between a gap of 4 above the tabs and 8 below
// the content.
constexpr float kContentHeight = kHeight - kTabsHeight - 12.0f;

// Makes a square image placed relative to its parent. It ignores raycasts, so the pointer hits the
// background behind it and not the icon.
platform::Image* Icon(const char* name, platform::Transform* parent, float side, Vector2 at) {
  platform::Image* image = ui::CreateImage(name, parent, {side, side});
  image->raycastTarget = false;
  Place(image, at);
  return image;
}

// Gives null when there is no database, so a row template can still be built without one. The name
// is looked up each time a factory runs, so nothing is cached here.
SO_Database::SpritePtr CanvasSprite(const char* name) {
  SO_Database* database = AppService::Database();
  return database != nullptr ? database->GetSpriteCanvasSpace(name) : nullptr;
}

// The time text on its own object, so a row can hide it.
Text* TimeText(platform::Transform* parent, Vector2 at, platform::GameObject** holder) {
  // The box carries the position and the text sits at its centre, so moving or hiding the box
  // takes the text with it. The box's object goes out through holder, which is written
  // unconditionally and so must not be null.
  RectTransform* box = ui::CreateRect("TimeLeft", parent, {86.0f, 20.0f});
  box->SetAnchoredPosition(at);
  *holder = box->gameObject();
  return Line("TextTimeLeft", box, {86.0f, 20.0f}, 15, kTime, {0.0f, 0.0f}, platform::TextAnchor::MiddleRight);
}

// Adds the thin progress strip along the bottom of a row. Its centre is at -46 / 2 + 5 = -18, five
// units above the row's lower edge, and its width of 242 leaves 6 units free on each side. The
// fill is a child of the frame and starts at the same size; UI_Progress gets both rectangles and
// works in its Size mode.
UI_Progress* Bar(platform::Transform* parent) {
  platform::Image* frame = ui::CreateImage("Progress", parent, {kRowWidth - 12.0f, 5.0f}, kBarFrame);
  frame->raycastTarget = false;
  Place(frame, {0.0f, -kRowHeight / 2 + 5.0f});
  platform::Image* fill = ui::CreateImage("Fill", frame->rectTransform(), {kRowWidth - 12.0f, 5.0f}, kBar);
  fill->raycastTarget = false;
  auto* progress = frame->gameObject()->AddComponent<UI_Progress>();
  progress->_fillType = UI_Progress::FillType::Size;
  progress->_fillFrame = frame->rectTransform();
  progress->_fillBar = fill->rectTransform();
  return progress;
}

// A row's background: it takes the clicks and shows the highlight.
template <class Row>
Row* RowRoot(const char* name, platform::Image** background = nullptr) {
  // The root has no parent because it is the top of a template. Row can be any component type with
  // a selection member that accepts the highlight, which is why this is a template and not a base
  // class call.
  platform::Image* look = ui::CreateImage(name, nullptr, {kRowWidth, kRowHeight}, kRow);
  // Gives the row a set height for the layout group in Block, which controls its children's
  // heights.
  FixedHeight(look, kRowHeight);
  auto* highlight = look->gameObject()->AddComponent<UIChangeColor>();
  highlight->_graphic = look;
  // UIChangeColor takes its colour from a shared value object, not a plain Color, so each root
  // gets a new one holding kRowSelected.
  auto color = std::make_shared<SO_Color>();
  color->SetValue(kRowSelected);
  highlight->_color = color;
  Row* row = look->gameObject()->AddComponent<Row>();
  row->selection = highlight;
  // Optional output: a row that recolours its own background, as the campaign row does, asks for
  // the image here; the others leave the pointer null.
  if (background != nullptr) *background = look;
  return row;
}

// Registers the rows for construction, both kinds of terraforming and craft orders. The names must
// match the strings that AddActivityLog passes to platform::Template. Positions are offsets from
// the row's centre, so x runs from -127 to 127 and y from -23 to 23.
void RegisterBuildingRows() {
  platform::Template::Register("ActivityRowBuilding", [] {
    auto* row = RowRoot<UIActivityLogElementBuilding>("ActivityRowBuilding");
    platform::Transform* t = row->transform();
    // The centre is at -127 + 22 = -105, so an icon 34 wide spans -122 to -88 and keeps 5 units
    // from the row's left edge.
    row->_iconTarget = Icon("IconTarget", t, 34.0f, {-kRowWidth / 2 + 22.0f, 2.0f});
    row->_textTarget = Line("TextTarget", t, {120.0f, 22.0f}, 16, kText, {-40.0f, 9.0f});
    row->_textAction = Line("TextAction", t, {70.0f, 18.0f}, 13, kHeader, {-65.0f, -6.0f});
    row->_iconAction = Icon("IconAction", t, 16.0f, {-18.0f, -6.0f});
    platform::GameObject* holder = nullptr;
    row->_textTimeLeft = TimeText(t, {75.0f, -8.0f}, &holder);
    row->_timeLeft = holder;
    row->_progress = Bar(t);
    // The row holds all three action sprites from the start, so it can swap the one shown without
    // a database lookup of its own.
    row->_iconUpgrade = CanvasSprite("icon_upgrade");
    row->_iconDowngrade = CanvasSprite("icon_downgrade");
    row->_iconDemolish = CanvasSprite("icon_demolish");
    return row->gameObject();
  });
  // The city's and the world map's terraforming rows look alike.
  auto terraforming = [](const char* name, auto* row) {
    // The row type is deduced, so one body serves both classes as long as each has the same four
    // field names. Renaming a field in one class breaks the build here.
    platform::Transform* t = row->transform();
    row->_iconAction = Icon("IconAction", t, 34.0f, {-kRowWidth / 2 + 22.0f, 2.0f});
    row->_textAction = Line("TextAction", t, {180.0f, 22.0f}, 15, kText, {20.0f, 9.0f});
    platform::GameObject* holder = nullptr;
    row->_textTimeLeft = TimeText(t, {75.0f, -8.0f}, &holder);
    row->_timeLeft = holder;
    row->_progress = Bar(t);
    return row->gameObject();
  };
  // The helper is captured by copy because it is a local of this function; a reference would
  // dangle if the factory ran after the function returned.
  platform::Template::Register("ActivityRowTerraforming", [terraforming] {
    return terraforming("ActivityRowTerraforming",
                        RowRoot<UIActivityLogElementTerraforming>("ActivityRowTerraforming"));
  });
  platform::Template::Register("ActivityRowWorldTerraforming", [terraforming] {
    return terraforming("ActivityRowWorldTerraforming",
                        RowRoot<UIActivityLogElementWorldTerraforming>("ActivityRowWorldTerraforming"));
  });
  platform::Template::Register("ActivityRowCraftOrder", [] {
    auto* row = RowRoot<UIActivityLogElementBuildingCraftOrder>("ActivityRowCraftOrder");
    platform::Transform* t = row->transform();
    row->_imageCraftIcon = Icon("ImageCraftIcon", t, 34.0f, {-kRowWidth / 2 + 22.0f, 2.0f});
    row->_textCraftName = Line("TextCraftName", t, {130.0f, 22.0f}, 16, kText, {-35.0f, 9.0f});
    row->_textCraftAmount = Line("TextCraftAmount", t, {60.0f, 18.0f}, 14, kHeader, {-70.0f, -6.0f});
    // Needed because TimeText writes through the pointer; this row does not keep the holder.
    platform::GameObject* holder = nullptr;
    row->_textTimeLeft = TimeText(t, {75.0f, -8.0f}, &holder);
    row->_progress = Bar(t);
    return row->gameObject();
  });
}

// Registers the row for a single army and the plainer one for a group, which has just a name. Both
// names are used by the own and the enemy army blocks.
void RegisterArmyRows() {
  platform::Template::Register("ActivityRowArmy", [] {
    auto* row = RowRoot<UIActivityLogElementCombatArmy>("ActivityRowArmy");
    platform::Transform* t = row->transform();
    row->_imageArmyIcon = Icon("ImageArmyIcon", t, 34.0f, {-kRowWidth / 2 + 22.0f, 2.0f});
    Text* name = Line("TextArmyName", t, {130.0f, 22.0f}, 16, kText, {-35.0f, 9.0f});
    name->supportRichText = false;  // a player's own text
    row->_textArmyName = name;
    row->_iconArmyState = Icon("IconArmyState", t, 18.0f, {-90.0f, -10.0f});
    platform::GameObject* holder = nullptr;
    row->_textTimeLeft = TimeText(t, {75.0f, -8.0f}, &holder);
    row->_timeLeft = holder;
    platform::Image* target = ui::CreateImage("TargetContainer", t, {120.0f, 20.0f}, kTarget);
    target->raycastTarget = false;
    Place(target, {50.0f, -10.0f});
    // The target's icon and name are children of this object, so hiding it hides both at once.
    row->_targetContainer = target->gameObject();
    row->_imageTargetIcon = Icon("ImageTargetIcon", target->rectTransform(), 16.0f, {-50.0f, 0.0f});
    Text* targetName = Line("TextTargetName", target->rectTransform(), {96.0f, 18.0f}, 13, kText, {8.0f, 0.0f});
    // Markup tags in the name are shown as typed and not applied.
    targetName->supportRichText = false;
    row->_textTargetName = targetName;
    row->_progress = Bar(t);
    return row->gameObject();
  });
  platform::Template::Register("ActivityRowGroup", [] {
    auto* row = RowRoot<UIActivityLogElementCombatGroup>("ActivityRowGroup");
    Text* name = Line("TextArmyName", row->transform(), {kRowWidth - 20.0f, 24.0f}, 16, kText, {0.0f, 0.0f});
    name->supportRichText = false;  // a player's own text
    row->_textArmyName = name;
    return row->gameObject();
  });
}

void RegisterCampaignRow() {
  platform::Template::Register("ActivityRowCampaign", [] {
    platform::Image* background = nullptr;
    auto* row = RowRoot<ActivityCampaignRendererCombat>("ActivityRowCampaign", &background);
    platform::Transform* t = row->transform();
    // The same image that RowRoot created and the highlight recolours, so the selection colour and
    // the attitude colour act on one graphic.
    row->_background = background;
    row->_iconAction = Icon("IconAction", t, 26.0f, {-kRowWidth / 2 + 18.0f, 4.0f});
    Text* source = Line("TextSource", t, {90.0f, 20.0f}, 14, kText, {-48.0f, 10.0f});
    source->supportRichText = false;
    row->_textSource = source;
    // A plain coloured bar in the gap between the two names: the source text ends at x = -3, the
    // bar spans -1 to 17 and the target text starts at 21.
    platform::Image* direction = ui::CreateImage("IconDirection", t, {18.0f, 10.0f}, kHeader);
    direction->raycastTarget = false;
    Place(direction, {8.0f, 10.0f});
    row->_iconDirection = direction;
    Text* target = Line("TextTarget", t, {90.0f, 20.0f}, 14, kText, {66.0f, 10.0f});
    target->supportRichText = false;
    row->_textTarget = target;
    row->_textTimeLeft = Line("TextTimeLeft", t, {140.0f, 18.0f}, 14, kTime, {30.0f, -9.0f});
    row->_progress = Bar(t);
    row->_attackIcon = CanvasSprite("icon_army_attack");
    row->_defenceIcon = CanvasSprite("icon_army_defence");
    // The two lists line up by position: Owner with the normal row colour, Ally with a bluish one,
    // Enemy with a reddish one. Add or reorder entries in both together.
    row->_backgroundAttitudes = {AttitudeKind::Owner, AttitudeKind::Ally, AttitudeKind::Enemy};
    row->_backgroundColors = {kRow, Color(0.16f, 0.24f, 0.3f, 1.0f), Color(0.34f, 0.14f, 0.12f, 1.0f)};
    return row->gameObject();
  });
  platform::Template::Register("ActivityRowEvent", [] {
    return ui::CreateImage("ActivityRowEvent", nullptr, {kRowWidth, kRowHeight}, kRow)->gameObject();
  });
}

// A container block: its header (title and count) over the parent of its rows. Its height is fixed, so
// the column stacks the shown ones.
template <class Container>
Container* Block(const char* name, platform::Transform* content, const std::string& title, float height) {
  // Fully transparent: the image gives the block its rectangle while the panel's colour shows
  // through.
  platform::Image* look = ui::CreateImage(name, content, {kRowWidth, height}, Color(0.0f, 0.0f, 0.0f, 0.0f));
  FixedHeight(look, height);
  // Container must offer amountLabel and container members; the caller sets the row templates and
  // filters on the returned block.
  Container* block = look->gameObject()->AddComponent<Container>();
  Line("Title", look->rectTransform(), {200.0f, 22.0f}, 16, kHeader, {-20.0f, height / 2 - 11.0f})->text = title;
  block->amountLabel =
      Line("Amount", look->rectTransform(), {40.0f, 22.0f}, 16, kHeader, {105.0f, height / 2 - 11.0f},
           platform::TextAnchor::MiddleRight);
  // The header takes the top 24 units, and the shift of -12 keeps the viewport's lower edge on the
  // block's. A block 108 high leaves 84, room for one whole row of 46 and part of a second; one
  // 222 high leaves 198, room for four rows (4 * 46 + 3 * 3 = 193).
  RectTransform* viewport = ui::CreateRect("Viewport", look->rectTransform(), {kRowWidth, height - 24.0f});
  viewport->SetAnchoredPosition({0.0f, -12.0f});
  // Clips rows that reach past the viewport, which would otherwise be drawn over the block below.
  viewport->gameObject()->AddComponent<platform::RectMask2D>();
  RectTransform* rows = ui::CreateRect("Rows", viewport, {kRowWidth, height - 24.0f});
  auto* layout = rows->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->childAlignment = platform::TextAnchor::UpperCenter;
  layout->spacing = 3.0f;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  // The group sets each row's height from its layout values; with expansion off, a few rows stay
  // at their own height at the top and do not stretch to fill the space.
  layout->childControlHeight = true;
  // The parent for the rows is the inner rectangle with the layout group, not the viewport or the
  // block itself.
  block->container = rows;
  return block;
}

// Builds one tab: background, selected strip, label and count badge, then the button component
// that ties them to the activity types it stands for. x is the tab's centre within the strip.
void Tab(platform::Transform* parent, const char* name, const char* label, ActivityTypeList types, float x) {
  platform::Image* look = ui::CreateImage(name, parent, {50.0f, 38.0f}, kTab);
  Place(look, {x, 0.0f});
  // The selected look only: the toggle sits on a child that takes no clicks, so the tab's own click
  // receiver gets them.
  platform::Image* on = ui::CreateImage("Selected", look->rectTransform(), {50.0f, 4.0f}, kTabOn);
  on->raycastTarget = false;
  Place(on, {0.0f, -17.0f});
  auto* toggle = on->gameObject()->AddComponent<platform::Toggle>();
  toggle->graphic = on;
  Line("Label", look->rectTransform(), {50.0f, 38.0f}, 14, kText, {0.0f, 0.0f}, platform::TextAnchor::MiddleCenter)
      ->text = label;
  platform::Image* badge = ui::CreateImage("Count", look->rectTransform(), {22.0f, 18.0f}, kBadge);
  badge->raycastTarget = false;
  // Sits over the top right corner: it spans 7 to 29 across and 5 to 23 up, so it overhangs the 50
  // by 38 tab by 4 units on both sides of that corner.
  Place(badge, {18.0f, 14.0f});
  auto* tab = look->gameObject()->AddComponent<UIActivityLogTabButton>();
  tab->_toggle = toggle;
  // The badge object, not just its text, so that the background and the number can be hidden
  // together.
  tab->_count = badge->gameObject();
  tab->_textCount = Line("TextCount", badge->rectTransform(), {22.0f, 18.0f}, 12, kText, {0.0f, 0.0f},
                         platform::TextAnchor::MiddleCenter);
  tab->_activityTypes = std::move(types);
}

}  // namespace

void RegisterActivityLogTemplates() {
  RegisterBuildingRows();
  RegisterArmyRows();
  RegisterCampaignRow();
}

// The canvas must not be null: it is dereferenced at the end to look for chat panels.
UIActivityLog* AddActivityLog(platform::Transform* canvas, Vector2 at, bool open) {
  RegisterActivityLogTemplates();
  // Lives until the function returns, so the whole panel is created and its fields are filled
  // within one build scope.
  platform::detail::BuildScope build;

  // Anchored to the middle of the right edge, so closed it lies past the edge on any screen width.
  platform::Image* group = ui::CreateImage("ActivityLog", canvas, {kWidth, kHeight}, kPanel);
  RectTransform* panel = group->rectTransform();
  panel->SetAnchorMin({1.0f, 0.5f});
  panel->SetAnchorMax({1.0f, 0.5f});
  // The position counts from the anchors set just above. With at.x = -135, half the panel's width,
  // the open panel's right side meets the canvas edge. It is placed there even when open is false;
  // the closed start is passed on through _isOpen alone.
  Place(group, at);
  auto* slider = group->gameObject()->AddComponent<UIRepositioner>();
  slider->repositionerId = "ActivityLog";
  slider->_group = panel;
  slider->_direction = UIRepositioner::Direction::Right;
  slider->_isOpen = open;
  slider->_openedPosition = platform::Vector3(at.x, at.y, 0.0f);
  slider->_moveSpeed = 40.0f;
  // The handle on the panel's left edge stays in sight when the panel is closed past the right edge; a
  // click on it opens or closes the panel.
  platform::Button* handle = ui::CreateButton("ActivityLogHandle", panel, {28.0f, 80.0f}, "", kHandle);
  // A child of the panel, so it slides along. Its centre is at x = -135 - 14 = -149, which puts
  // its right side exactly on the panel's left edge.
  Place(handle, {-kWidth / 2 - 14.0f, kHeight / 2 - 60.0f});
  // Named, so the closed log's handle at the edge reads as what it opens.
  content_layout::Label("ActivityLogHandleLabel", handle->transform(), {28.0f, 80.0f}, "L\nO\nG", 16, kText,
                        {0.0f, 0.0f})
      ->raycastTarget = false;
  slider->_buttonResize = handle;

  RectTransform* buttons = ui::CreateRect("ActivityTabs", panel, {kWidth - 12.0f, kTabsHeight});
  // The strip's centre is at 140 - 23 - 4 = 113, so it spans 136 down to 90.
  buttons->SetAnchoredPosition({0.0f, kHeight / 2 - kTabsHeight / 2 - 4.0f});
  // Tabs are 50 wide and 52 apart, so five of them span -129 to 129, exactly the strip's 258
  // units. A sixth would need narrower tabs or a wider panel.
  Tab(buttons, "TabArmies", "ARM", {ActivityType::Armies}, -104.0f);
  Tab(buttons, "TabConstruction", "BLD", {ActivityType::Construction}, -52.0f);
  Tab(buttons, "TabCrafting", "CRF", {ActivityType::Crafting}, 0.0f);
  Tab(buttons, "TabCampaigns", "CMP", {ActivityType::CombatCampaigns}, 52.0f);
  Tab(buttons, "TabTerraforming", "TRF", {ActivityType::Terraforming}, 104.0f);

  RectTransform* content = ui::CreateRect("ActivityContent", panel, {kRowWidth, kContentHeight});
  // The centre at -21 puts the top at -21 + 111 = 90, right against the lower edge of the tab
  // strip.
  content->SetAnchoredPosition({0.0f, -kTabsHeight / 2 + 2.0f});
  auto* column = content->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  column->childAlignment = platform::TextAnchor::UpperCenter;
  column->spacing = 6.0f;
  column->childForceExpandWidth = false;
  column->childForceExpandHeight = false;
  column->childControlHeight = true;

  // (222 - 6) / 2 = 108, so two half blocks and the spacing of 6 fill the column exactly. A block
  // of full height fits only when shown alone: with a half block beside it the column would need
  // 222 + 6 + 108 = 336.
  const float half = (kContentHeight - 6.0f) / 2;
  auto* own = Block<ActivityContainerArmies>("ActivityArmiesOwn", content, "Your armies", half);
  own->attitude = AttitudeKind::Owner;
  own->activityArmyTemplate = platform::Template("ActivityRowArmy");
  own->activityGroupTemplate = platform::Template("ActivityRowGroup");
  // Same class and row templates as the block above; the attitude is what sets the two apart.
  auto* enemy = Block<ActivityContainerArmies>("ActivityArmiesEnemy", content, "Enemy armies", half);
  enemy->attitude = AttitudeKind::Enemy;
  enemy->activityArmyTemplate = platform::Template("ActivityRowArmy");
  enemy->activityGroupTemplate = platform::Template("ActivityRowGroup");

  // Two row templates feed this one block, so buildings and city terraforming share its rows area
  // and its count label.
  auto* buildings = Block<ActivityContainerBuildings>("ActivityConstruction", content, "Construction", kContentHeight);
  buildings->activityBuildingTemplate = platform::Template("ActivityRowBuilding");
  buildings->activityTerraformingTemplate = platform::Template("ActivityRowTerraforming");

  auto* crafting = Block<ActivityContainerCraftOrders>("ActivityCrafting", content, "Crafting", kContentHeight);
  crafting->activityCraftOrderTemplate = platform::Template("ActivityRowCraftOrder");

  auto* ownCampaigns = Block<CampaignsContainer>("ActivityCampaignsOwn", content, "Your campaigns", half);
  ownCampaigns->attitude = AttitudeKind::Owner;
  ownCampaigns->types = {CampaignType::ATTACK, CampaignType::FIGHTING_HELP};
  ownCampaigns->activityCampaignTemplate = platform::Template("ActivityRowCampaign");
  auto* enemyCampaigns = Block<CampaignsContainer>("ActivityCampaignsEnemy", content, "Incoming", half);
  enemyCampaigns->attitude = AttitudeKind::Enemy;
  // Lists attacks alone, while the player's own block also takes FIGHTING_HELP.
  enemyCampaigns->types = {CampaignType::ATTACK};
  enemyCampaigns->activityCampaignTemplate = platform::Template("ActivityRowCampaign");

  auto* world = Block<WorldTerraformingContainer>("ActivityWorldTerraforming", content, "Terraforming", kContentHeight);
  world->terraformingTemplate = platform::Template("ActivityRowWorldTerraforming");

  auto* events = Block<EventsContainer>("ActivityEvents", content, "Events", half);
  events->eventTemplate = platform::Template("ActivityRowEvent");

  auto* log = group->gameObject()->AddComponent<UIActivityLog>();
  // The log is handed the two parents, not the separate tabs and blocks, so a new block belongs
  // under content and a new tab under buttons.
  log->_content = content;
  log->_buttonsContainer = buttons;

  // A chat panel on the same canvas widens only up to the log.
  for (auto* chat : canvas->gameObject()->GetComponentsInChildren<UIResizableRepositioner>(true))
    chat->activityLog = panel;
  // The search above passes true and so includes inactive chat panels, but it finds just those
  // already under the canvas. A chat panel created after this call has to be given its activityLog
  // separately.
  return log;
}
