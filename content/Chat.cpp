/*
 * Builds the chat panel and the templates it fills itself from, all in code. AddChatPanel
 * registers the templates first, then creates the sliding panel, its mover, the tabs, the message
 * list, the input line and the combat column, and hands the pieces to the components that run
 * them. The returned ChatContainer reaches the rest through its fields for the tabs, the messages
 * and the combat panel. Templates refer to one another by name: the combat report uses the chat
 * troop tile, and the commander block uses the combat troop tile, so a renamed template must be
 * changed in both places.
 */
#include "content/Chat.h"

#include "content/Layout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ui/UIRepositioner.h"
#include "social/ChatContainer.h"
#include "presentation/ui/ChatResizeButton.h"
#include "social/ChatViews.h"
#include "social/CombatPanel.h"

namespace {

namespace ui = platform::ui;
using content_layout::FixedHeight;
using content_layout::Line;
using content_layout::Place;
using platform::Color;
using platform::RectTransform;
using platform::Text;
using platform::Vector2;

// Opaque: what lies under the open chat never shows through its lines.
const Color kPanel(0.12f, 0.1f, 0.08f, 1.0f);
const Color kTab(0.32f, 0.25f, 0.2f, 1.0f);
const Color kMarker(0.85f, 0.68f, 0.3f, 1.0f);
const Color kField(0.95f, 0.93f, 0.88f, 1.0f);
const Color kFieldText(0.12f, 0.1f, 0.08f, 1.0f);
const Color kText(0.95f, 0.94f, 0.9f, 1.0f);
const Color kReport(0.95f, 0.8f, 0.55f, 1.0f);
const Color kSend(0.3f, 0.5f, 0.3f, 1.0f);
const Color kHandle(0.45f, 0.3f, 0.26f, 1.0f);
const Color kBlock(0.2f, 0.16f, 0.12f, 1.0f);

// Positions below are measured from the parent's centre, so the panel's edges lie at 310 to either
// side and 180 above and below. Changing a size here moves the parts derived from it, but fixed
// offsets such as those in the commander block stay put.
constexpr float kWidth = 620.0f;
constexpr float kHeight = 360.0f;
constexpr float kStatsWidth = 220.0f;
constexpr float kLineHeight = 26.0f;

// Makes a strip that lays its children out from left to right. With both force-expand flags off, a
// few children stay packed together instead of sharing out the spare room.
RectTransform* Row(const char* name, platform::Transform* parent, Vector2 size, Vector2 at) {
  RectTransform* row = ui::CreateRect(name, parent, size);
  row->SetAnchoredPosition(at);
  auto* layout = row->gameObject()->AddComponent<platform::HorizontalLayoutGroup>();
  layout->spacing = 4.0f;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  return row;
}

// A line view that is its label: the list gives it the height its wrapped text needs.
template <class View>
void RegisterLineTemplate(const char* name, Color color) {
  // The lambda captures the pointer and not the characters, so name must outlive the registration;
  // the callers pass string literals.
  platform::Template::Register(name, [name, color] {
    Text* text = Line(name, nullptr, {kWidth - kStatsWidth - 20.0f, kLineHeight}, 18, color);
    text->alignment = platform::TextAnchor::UpperLeft;
    // View can be any component with a _textMessage field that takes the label; it sits on the
    // label's own object, so the line has no wrapper around it.
    text->gameObject()->AddComponent<View>()->_textMessage = text;
    return text->gameObject();
  });
}

void RegisterTroopTiles() {
  platform::Template::Register("ChatTroopTile", [] {
    RectTransform* rect = ui::CreateRect("ChatTroopTile", nullptr, {56.0f, 44.0f});
    auto* tile = rect->gameObject()->AddComponent<TroopsPreview>();
    tile->uiImage = ui::CreateImage("Icon", rect, {24.0f, 24.0f});
    Place(tile->uiImage.get(), {-14.0f, 8.0f});
    tile->uiTextUnitsCount = Line("Units", rect, {30.0f, 20.0f}, 14, kText);
    Place(tile->uiTextUnitsCount.get(), {16.0f, 8.0f});
    tile->uiTextKilledUnitsCount = Line("Killed", rect, {30.0f, 20.0f}, 14, kText);
    Place(tile->uiTextKilledUnitsCount.get(), {16.0f, 8.0f});
    tile->uiTextDamageCount = Line("Damage", rect, {56.0f, 18.0f}, 12, kReport);
    Place(tile->uiTextDamageCount.get(), {0.0f, -14.0f});
    platform::Image* mark = ui::CreateImage("KilledAll", rect, {10.0f, 10.0f}, Color(0.8f, 0.1f, 0.1f, 1.0f));
    Place(mark, {-22.0f, -16.0f});
    // The mark is built switched off, so a new tile does not show it until something activates it.
    mark->gameObject()->SetActive(false);
    tile->uiMarkKilledAll = mark->rectTransform();
    // FixedHeight returns the layout element it sets up, which lets the tile's width be declared
    // on the same element for the row that will hold it.
    FixedHeight(rect, 44.0f)->preferredWidth = 56.0f;
    return rect->gameObject();
  });

  platform::Template::Register("CombatTroopTile", [] {
    RectTransform* rect = ui::CreateRect("CombatTroopTile", nullptr, {48.0f, 24.0f});
    auto* tile = rect->gameObject()->AddComponent<CombatTroopsPreview>();
    tile->uiImage = ui::CreateImage("Icon", rect, {20.0f, 20.0f});
    Place(tile->uiImage.get(), {-12.0f, 0.0f});
    tile->uiTextKilledCount = Line("Killed", rect, {26.0f, 20.0f}, 14, kText);
    Place(tile->uiTextKilledCount.get(), {12.0f, 0.0f});
    tile->uiTextLostCount = Line("Lost", rect, {26.0f, 20.0f}, 14, kText);
    Place(tile->uiTextLostCount.get(), {12.0f, 0.0f});
    auto* element = rect->gameObject()->AddComponent<platform::LayoutElement>();
    element->preferredWidth = 48.0f;
    element->preferredHeight = 24.0f;
    return rect->gameObject();
  });
}

void RegisterCombatReportTemplate() {
  platform::Template::Register("ChatLineCombatReport", [] {
    // The same 380 units as the text lines, so reports and messages share one column. The header
    // and the two army halves below are placed from this width.
    const float width = kWidth - kStatsWidth - 20.0f;
    RectTransform* rect = ui::CreateRect("ChatLineCombatReport", nullptr, {width, 96.0f});
    auto* view = rect->gameObject()->AddComponent<UI_Chat_CombatReport>();
    // The header runs from the left edge at -190: the date is centred at -146 and covers -186 to
    // -106, and the attack text is centred at -56 and covers -101 to -11. The count is placed from
    // the right edge instead.
    view->uiTextDate = Line("Date", rect, {80.0f, 22.0f}, 16, kReport);
    Place(view->uiTextDate.get(), {-width / 2 + 44.0f, 36.0f});
    view->uiTextAttack = Line("Attack", rect, {90.0f, 22.0f}, 16, kReport);
    Place(view->uiTextAttack.get(), {-width / 2 + 134.0f, 36.0f});
    view->uiTextCount = Line("Count", rect, {50.0f, 22.0f}, 16, kReport);
    Place(view->uiTextCount.get(), {width / 2 - 28.0f, 36.0f});
    // Army names are players' texts: shown as typed.
    view->uiArmyNameAttacker = Line("Attacker", rect, {width / 2 - 8.0f, 20.0f}, 15, kText);
    view->uiArmyNameAttacker->supportRichText = false;
    Place(view->uiArmyNameAttacker.get(), {-width / 4, 14.0f});
    view->uiArmyNameDefender = Line("Defender", rect, {width / 2 - 8.0f, 20.0f}, 15, kText);
    view->uiArmyNameDefender->supportRichText = false;
    Place(view->uiArmyNameDefender.get(), {width / 4, 14.0f});
    // Each half is 182 wide and centred 95 from the middle, which leaves a gap of 8 between the
    // armies. Three tiles of 56 with spacing of 4 take 176, so three fit in a half.
    view->uiTroopsAttacker = Row("AttackerTroops", rect, {width / 2 - 8.0f, 44.0f}, {-width / 4, -24.0f});
    view->uiTroopsDefender = Row("DefenderTroops", rect, {width / 2 - 8.0f, 44.0f}, {width / 4, -24.0f});
    view->templateTroopsPreview = platform::Template("ChatTroopTile");
    FixedHeight(rect, 96.0f);
    return rect->gameObject();
  });
}

void RegisterCommanderBlockTemplate() {
  platform::Template::Register("CombatCommanderBlock", [] {
    platform::Image* back = ui::CreateImage("CombatCommanderBlock", nullptr, {kStatsWidth - 8.0f, 120.0f}, kBlock);
    RectTransform* rect = back->rectTransform();
    auto* block = rect->gameObject()->AddComponent<CombatPanelCommanderStats>();
    platform::Button* title = ui::CreateButton("Title", rect, {kStatsWidth - 16.0f, 24.0f}, "", kBlock);
    Place(title, {0.0f, 46.0f});
    block->uiButtonTitle = title;
    // The label is the one the button brought with it, found by searching its children. If there
    // is none, the styling is skipped and uiTitle is set to null.
    Text* name = title->gameObject()->GetComponentInChildren<Text>();
    if (name != nullptr) {
      // A player's name: shown as typed.
      name->supportRichText = false;
      name->fontSize = 16;
      name->color = kText;
    }
    block->uiTitle = name;
    block->uiTransformBody = rect;

    // Creates one coloured square and writes it straight into the block's own indicator, passed by
    // reference. The same colour goes to the image and to the indicator, so the two start out
    // equal.
    auto indicator = [rect](const char* id, Vector2 at, Color color, ColorIndicator& target) {
      platform::Image* image = ui::CreateImage(id, rect, {10.0f, 10.0f}, color);
      Place(image, at);
      image->raycastTarget = false;
      target.uiImageIndicator = image;
      target.colorIndicator = color;
      target.tSpeed = 1.0f / 45.0f;
    };
    indicator("AttacksIndicator", {-96.0f, 20.0f}, Color(0.3f, 0.9f, 0.3f, 1.0f), block->indicatorAttacks);
    indicator("AttackedIndicator", {-96.0f, -28.0f}, Color(0.95f, 0.25f, 0.2f, 1.0f), block->indicatorAttacked);

    block->uiTextKilled = Line("KilledCaption", rect, {90.0f, 20.0f}, 14, kText);
    Place(block->uiTextKilled.get(), {-40.0f, 20.0f});
    block->uiTextKilledCount = Line("KilledCount", rect, {60.0f, 20.0f}, 14, kText);
    Place(block->uiTextKilledCount.get(), {60.0f, 20.0f});
    block->uiTextLost = Line("LostCaption", rect, {90.0f, 20.0f}, 14, kText);
    Place(block->uiTextLost.get(), {-40.0f, -28.0f});
    block->uiTextLostCount = Line("LostCount", rect, {60.0f, 20.0f}, 14, kText);
    Place(block->uiTextLostCount.get(), {60.0f, -28.0f});
    // The row is 204 wide, which four tiles of 48 with three gaps of 4 fill exactly.
    block->uiTroopsKilled = Row("KilledTroops", rect, {kStatsWidth - 16.0f, 24.0f}, {0.0f, -4.0f});
    block->uiTroopsLost = Row("LostTroops", rect, {kStatsWidth - 16.0f, 24.0f}, {0.0f, -50.0f});
    block->templateCombatTroopsPreview = platform::Template("CombatTroopTile");
    FixedHeight(rect, 120.0f);
    return rect->gameObject();
  });
}

void RegisterTabTemplate() {
  platform::Template::Register("ChatTabButton", [] {
    platform::Image* back = ui::CreateImage("ChatTabButton", nullptr, {130.0f, 34.0f}, kTab);
    auto* tab = back->gameObject()->AddComponent<UIDynamicTabsButtonForChat>();
    auto* button = back->gameObject()->AddComponent<platform::Button>();
    // The button and its background share one object, so the whole 130 by 34 area is the tab's
    // press target and the image is the graphic the button tints.
    button->targetGraphic = back;
    tab->uiButton = button;
    tab->uiText = Line("Title", back->transform(), {120.0f, 30.0f}, 17, kText);
    tab->uiText->alignment = platform::TextAnchor::MiddleCenter;
    // A strip along the tab's lower edge: centred at -15 and 4 high, it covers -17 to -13 of a tab
    // that ends at -17.
    platform::Image* marker = ui::CreateImage("Selected", back->transform(), {130.0f, 4.0f}, kMarker);
    Place(marker, {0.0f, -15.0f});
    marker->raycastTarget = false;
    tab->selectIamge = marker;
    // Declares the tab's size to the row that lays the tabs out. The row is 604 wide, so four tabs
    // with their gaps, 532 in all, fit side by side.
    auto* element = back->gameObject()->AddComponent<platform::LayoutElement>();
    element->preferredWidth = 130.0f;
    element->preferredHeight = 34.0f;
    return back->gameObject();
  });
}

}  // namespace

// AddChatPanel calls this on each run, so building a second panel registers the same names again.
// The names must match the ones passed to platform::Template in this file.
void RegisterChatTemplates() {
  RegisterTabTemplate();
  RegisterLineTemplate<UI_Chat_Element_Message>("ChatLineText", kText);
  RegisterLineTemplate<UI_Chat_BattleReport>("ChatLineBattleReport", kReport);
  RegisterLineTemplate<UI_Chat_DemolishBuildingReport>("ChatLineDemolishReport", kReport);
  RegisterTroopTiles();
  RegisterCombatReportTemplate();
  RegisterCommanderBlockTemplate();
}

// Takes the open position, measured from the middle of the canvas's left edge. The closed panel
// stands one panel width further left: with at.x of 310 its centre starts at -310 and its right
// edge meets the canvas edge.
ChatContainer* AddChatPanel(platform::Transform* canvas, Vector2 at) {
  RegisterChatTemplates();
  platform::detail::BuildScope build;

  // The sliding part: it starts closed, past the left edge, with the handle on its right edge in sight to
  // bring it out, so the city under it stays free until the player opens the chat. It is made where it
  // rests closed rather than sliding there: a tutorial that hides the screen's panels at once switches the
  // chat's mover off, which would leave it wherever its slide had got to.
  platform::Image* group = ui::CreateImage("ChatPanel", canvas, {kWidth, kHeight}, kPanel);
  content_layout::Anchor(group, {0.0f, 0.5f}, {at.x - kWidth, at.y});
  RectTransform* panel = group->rectTransform();

  // The handle is 28 wide and centred 14 beyond the panel's right edge, so it lies wholly outside
  // the panel and remains visible when the panel is closed. Its height covers 40 to 160, in the
  // upper half.
  platform::Image* handleLook = ui::CreateImage("ChatResizeHandle", panel, {28.0f, 120.0f}, kHandle);
  Place(handleLook, {kWidth / 2 + 14.0f, kHeight / 2 - 80.0f});
  // Named, so the closed chat's handle at the edge reads as what it opens.
  content_layout::Label("ChatHandleLabel", handleLook->transform(), {28.0f, 120.0f}, "C\nH\nA\nT", 16, kText, {0.0f, 0.0f})
      ->raycastTarget = false;
  auto* handle = handleLook->gameObject()->AddComponent<ChatResizeButton>();
  handle->targetGraphic = handleLook;

  // The mover has an object of its own beside the panel under the canvas, so it does not travel
  // with the panel it moves.
  auto* mover = platform::GameObject::Create("ChatRepositioner")->AddComponent<UIResizableRepositioner>();
  mover->transform()->SetParent(canvas, false);
  mover->repositionerId = "Chat";
  mover->_group = panel;
  mover->_direction = UIRepositioner::Direction::Left;
  // This and the opened position must agree with where the panel was built above: it stands at
  // at.x - kWidth, which is closed, and the opened position is the same point without that shift.
  mover->_isOpen = false;
  mover->_openedPosition = platform::Vector3(at.x, at.y, 0.0f);
  mover->_moveSpeed = 40.0f;
  mover->_buttonResize = handle;

  auto* window = group->gameObject()->AddComponent<ChatContainer>();

  // The tabs along the top.
  RectTransform* tabsRect = Row("ChatTabs", panel, {kWidth - 16.0f, 34.0f}, {0.0f, kHeight / 2 - 24.0f});
  auto* tabs = tabsRect->gameObject()->AddComponent<UIDynamicTabsForChat>();
  tabs->templateButton = platform::Template("ChatTabButton");
  window->uiTabs = tabs;

  // The lines, newest at the bottom; older ones leave the clipped view at the top.
  const float listWidth = kWidth - kStatsWidth - 12.0f;
  // The list is 250 high and centred at 4, so it covers -121 to 129. That fits between the input
  // line, whose top is at -130, and the tabs, whose bottom is at 139.
  const float listHeight = kHeight - 110.0f;
  RectTransform* viewport = ui::CreateRect("ChatViewport", panel, {listWidth, listHeight});
  // The centre comes to -108, so the 388 wide view runs from -302 to 86, exactly where the combat
  // panel begins.
  viewport->SetAnchoredPosition({-kWidth / 2 + 8.0f + listWidth / 2, 4.0f});
  viewport->gameObject()->AddComponent<platform::RectMask2D>();
  RectTransform* content = ui::CreateRect("ChatLines", viewport, {listWidth, listHeight});
  auto* lines = content->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  lines->childAlignment = platform::TextAnchor::LowerLeft;
  lines->spacing = 2.0f;
  lines->childForceExpandWidth = false;
  lines->childForceExpandHeight = false;
  // Lets the layout set each line's height, so a message that wraps grows past the 26 units its
  // label was built with.
  lines->childControlHeight = true;

  auto* messages = group->gameObject()->AddComponent<ChatMessageContainer>();
  messages->_scrollContent = content;
  // Maps each message kind to the line built for it. A new kind needs an entry here as well as a
  // registered template.
  messages->_chatMessageTemplates = {
      {ChatMessageKind::Text, platform::Template("ChatLineText")},
      {ChatMessageKind::BattleReport, platform::Template("ChatLineBattleReport")},
      {ChatMessageKind::CombatReport, platform::Template("ChatLineCombatReport")},
      {ChatMessageKind::BuildingDemolish, platform::Template("ChatLineDemolishReport")},
  };
  // The message container and the resize handle work with the same mover, so both act on one open
  // or closed state.
  messages->_repositioner = mover;
  window->uiChat = messages;

  // The input line and its button.
  platform::Image* box = ui::CreateImage("ChatInput", panel, {kWidth - 140.0f, 40.0f}, kField);
  // The box covers -302 to 178 and the send button 186 to 302, which leaves a gap of 8 between
  // them and equal margins at the sides.
  Place(box, {-kWidth / 2 + 8.0f + (kWidth - 140.0f) / 2, -kHeight / 2 + 30.0f});
  Text* typed = Line("ChatInput Text", box->transform(), {kWidth - 156.0f, 36.0f}, 18, kFieldText);
  // Markup that a player types stays visible as plain characters in the field.
  typed->supportRichText = false;
  Text* hint = Line("ChatInput Placeholder", box->transform(), {kWidth - 156.0f, 36.0f}, 18,
                    Color(0.45f, 0.42f, 0.38f, 1.0f));
  hint->fontStyle = platform::FontStyle::Italic;
  hint->text = "Write a message";
  auto* input = box->gameObject()->AddComponent<platform::InputField>();
  input->textComponent = typed;
  input->placeholder = hint;
  // The field accepts no more than 200 characters.
  input->characterLimit = 200;
  messages->_input = input;
  platform::Button* send = ui::CreateButton("ChatSend", panel, {116.0f, 40.0f}, "Send", kSend);
  Place(send, {kWidth / 2 - 66.0f, -kHeight / 2 + 30.0f});
  messages->_buttonSubmit = send;

  // The tactics panel on the right; the window shows it for a city's battle channel only.
  RectTransform* stats = ui::CreateRect("CombatPanel", panel, {kStatsWidth, listHeight});
  stats->SetAnchoredPosition({kWidth / 2 - kStatsWidth / 2 - 4.0f, 4.0f});
  // Stacks the commander blocks from top to bottom. Two blocks of 120 with a gap of 4 take 244 of
  // the 250 available.
  auto* column = stats->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  column->spacing = 4.0f;
  column->childForceExpandWidth = false;
  column->childForceExpandHeight = false;
  auto* combat = stats->gameObject()->AddComponent<CombatPanelContainer>();
  combat->templateCombarPanelCommanderStats = platform::Template("CombatCommanderBlock");
  window->uiCombatPanelContainer = combat;
  return window;
}
