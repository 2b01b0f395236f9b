/*
 * Builds the popups for market offers, diplomacy deals, mail, the banner editor, auctions and
 * profiles, the items their lists show, and the banner, status and mail widgets of the city bar.
 * The builders only create objects, give them keys and fill component fields; the components do
 * the work afterwards. Popups and items refer to each other by template name, so the strings used
 * in the builders must match those in the registration function. Lists take one item template, and
 * where items differ in kind that template is a provider which maps a key to a further template.
 */
#include "content/Social.h"

#include <string>
#include <vector>

#include "content/Layout.h"
#include "content/PopupParts.h"
#include "content/Popups.h"
#include "city/GuiPanelSelectArmyById.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "presentation/buttons/ServerJobButton.h"
#include "presentation/gui/GuiButtonSubmit.h"
#include "presentation/gui/GuiFieldActivate.h"
#include "presentation/gui/GuiFieldImage.h"
#include "presentation/gui/GuiFieldSlider.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/fields/TextFields.h"
#include "presentation/popups/GenericGuiPopup.h"
#include "presentation/ui/ScreenComponents.h"
#include "social/GuiDiplomacyResourceDeal.h"
#include "social/GuiFieldCoatOfArmsProvider.h"
#include "social/GuiFieldTemplateProviders.h"
#include "social/GuiPanelNewOffer.h"
#include "social/PlayerStatus.h"

namespace {

namespace ui = platform::ui;
using content_layout::Button;
using content_layout::Label;
using content_layout::Place;
using content_popups::LabelField;
using platform::Color;
using platform::Vector2;

const Color kPanel(0.2f, 0.17f, 0.13f, 1.0f);
const Color kTitle(0.93f, 0.86f, 0.66f, 1.0f);
const Color kBody(0.95f, 0.94f, 0.9f, 1.0f);
const Color kYes(0.3f, 0.56f, 0.34f, 1.0f);
const Color kClose(0.45f, 0.3f, 0.26f, 1.0f);
const Color kSlot(0.1f, 0.08f, 0.06f, 1.0f);
const Color kFill(0.85f, 0.68f, 0.3f, 1.0f);
// Besides the offer column this also colours the report mail card and the troop lot, so a change
// shows in all three places.
const Color kOffer(0.55f, 0.25f, 0.2f, 1.0f);
// Shared by the request column, the resource lot and the army strip of the profile.
const Color kRequest(0.25f, 0.45f, 0.3f, 1.0f);
const Color kBadge(0.75f, 0.2f, 0.18f, 1.0f);
const Color kRed(0.72f, 0.16f, 0.14f, 1.0f);
const Color kBlue(0.18f, 0.3f, 0.7f, 1.0f);
const content_popups::FrameLook kFrame{.panel = kPanel, .title = kTitle, .close = kClose};

// A full-screen popup's frame whose root panel (of kind P) is keyed by the type.
template <class P>
GenericGuiPopup* Frame(const std::string& type, const std::string& title, Vector2 size) {
  // Only the popup is handed back. A builder that needs the panel of kind P fetches it from the
  // popup's object, as BuildNewOffer does.
  return content_popups::PopupFrame<P, GenericGuiPopup>(type, title, size, true, kFrame).popup;
}

// The fixed 200 by 64 matches the close and cancel buttons beside it: with centres at x = -110 and
// 110 the two leave a gap of 20 between them.
void SubmitButton(platform::Transform* parent, const std::string& id, const std::string& text, Vector2 at) {
  content_popups::SubmitButton(parent, id, text, {200.0f, 64.0f}, kYes, at, true);
}

// A toggle made of a box that takes the click and a bar along its foot that shows the chosen
// state. With a group, switching one on switches the others of that group off; with a null group
// it stands alone.
platform::Toggle* Toggle(const std::string& name, platform::Transform* parent, Vector2 size, const std::string& text,
                         Vector2 at, platform::ToggleGroup* group) {
  platform::Image* box = ui::CreateImage(name, parent, size, kClose);
  Place(box, at);
  Label(name + " Label", box->transform(), size, text, 22, kBody, {0.0f, 0.0f});
  platform::Image* mark = ui::CreateImage(name + " Selected", box->transform(), {size.x, 6.0f}, kFill);
  // Puts the 6 high bar flush with the lower edge: for a box 52 high the centre is at -26 + 3 =
  // -23, so the bar covers -26 to -20.
  Place(mark, {0.0f, -size.y / 2 + 3.0f});
  mark->raycastTarget = false;
  auto* toggle = box->gameObject()->AddComponent<platform::Toggle>();
  toggle->targetGraphic = box;
  // The toggle shows and hides this graphic with its state, while targetGraphic is the box that
  // reacts to the pointer.
  toggle->graphic = mark;
  if (group != nullptr) toggle->SetGroup(group);
  return toggle;
}

// ---- The new offer ----

platform::GameObject* BuildOfferEntry() {
  // At 180 wide the strip fits the 200 wide offer column. Three strips of 44 with gaps of 4 take
  // 140 of the column's 170 height.
  platform::Image* strip = ui::CreateImage("OfferEntry", nullptr, {180.0f, 44.0f}, kSlot);
  auto* entry = strip->gameObject()->AddComponent<OfferResourceRenderer>();
  platform::Image* icon = ui::CreateImage("Icon", strip->transform(), {32.0f, 32.0f});
  Place(icon, {-68.0f, 0.0f});
  icon->raycastTarget = false;
  entry->_typeIcon = icon;
  // The amount spans -47 to 43, between the icon, which ends at -52, and the cancel button, which
  // starts at 50. Widening it means moving one of those.
  entry->_amountLabel = Label("Amount", strip->transform(), {90.0f, 40.0f}, "", 24, kBody, {-2.0f, 0.0f});
  entry->_cancelButton = Button("Cancel", strip->transform(), {36.0f, 36.0f}, "x", kClose, {68.0f, 0.0f});
  return strip->gameObject();
}

// A coloured frame that stacks whatever is put under it from the top down. The returned transform
// is what the offer panel receives as the parent for its entries.
platform::RectTransform* Column(const std::string& name, platform::Transform* parent, Vector2 at, Color color) {
  platform::Image* frame = ui::CreateImage(name, parent, {200.0f, 170.0f}, color);
  Place(frame, at);
  auto* layout = frame->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 4.0f;
  layout->childAlignment = platform::TextAnchor::UpperCenter;
  return frame->rectTransform();
}

platform::GameObject* BuildNewOffer() {
  GenericGuiPopup* popup = Frame<GuiPanelNewOffer>("POPUP_MARKET_NEW_OFFER", "Market", {640.0f, 700.0f});
  platform::Transform* panel = popup->transform();
  // Relies on Frame having put the panel component on the popup's own object; the widgets built
  // below are handed over through its fields.
  auto* offer = popup->GetComponent<GuiPanelNewOffer>();
  LabelField("description", panel, {560.0f, 40.0f}, 22, kBody, {0.0f, 250.0f});
  offer->_newOfferButton = Button("NewOfferButton", panel, {240.0f, 60.0f}, "New offer", kYes, {0.0f, 195.0f});

  // Everything for composing an offer hangs under this one container, so it can be shown or hidden
  // as a whole. Positions inside are relative to its centre at y = -85: the kinds row at 222 lands
  // at 137 in the panel, its upper edge at 165, exactly where the New offer button ends.
  platform::RectTransform* editor = ui::CreateRect("NewOfferEditor", panel, {600.0f, 560.0f});
  Place(editor, {0.0f, -85.0f});
  offer->_newOfferContainer = editor;
  auto* kinds = ui::CreateRect("Kinds", editor, {560.0f, 56.0f});
  Place(kinds, {0.0f, 222.0f});
  // The group makes the four kinds exclusive, so one resource at most is chosen at a time.
  auto* group = kinds->gameObject()->AddComponent<platform::ToggleGroup>();
  offer->_stoneButton = Toggle("Stone", kinds, {130.0f, 52.0f}, "Stone", {-210.0f, 0.0f}, group);
  offer->_woodButton = Toggle("Wood", kinds, {130.0f, 52.0f}, "Wood", {-70.0f, 0.0f}, group);
  offer->_ironButton = Toggle("Iron", kinds, {130.0f, 52.0f}, "Iron", {70.0f, 0.0f}, group);
  offer->_foodButton = Toggle("Food", kinds, {130.0f, 52.0f}, "Food", {210.0f, 0.0f}, group);

  platform::Image* icon = ui::CreateImage("SelectedResource", editor, {48.0f, 48.0f});
  Place(icon, {-250.0f, 150.0f});
  icon->raycastTarget = false;
  offer->_selectedResourceIcon = icon;
  Label("OfferSide", editor, {120.0f, 30.0f}, "Offer", 22, kTitle, {-160.0f, 180.0f});
  Label("AskSide", editor, {120.0f, 30.0f}, "Ask", 22, kTitle, {160.0f, 180.0f});
  platform::Slider* slider = ui::CreateSlider("AmountSlider", editor, {420.0f, 36.0f}, kSlot, kFill);
  Place(slider, {20.0f, 150.0f});
  // Starts the slider halfway without raising its change event, so no listener runs while the
  // panel's fields are still being filled.
  slider->SetValueWithoutNotify(0.5f);
  offer->_resourceSlider = slider;
  offer->_resourceSliderValue = Label("AmountCaption", editor, {420.0f, 36.0f}, "", 24, kBody, {20.0f, 110.0f});

  Label("OffersTitle", editor, {200.0f, 30.0f}, "You offer", 22, kTitle, {-130.0f, 75.0f});
  Label("RequestsTitle", editor, {200.0f, 30.0f}, "You ask for", 22, kTitle, {130.0f, 75.0f});
  offer->_myOfferResourceList = Column("MyOffer", editor, {-130.0f, -25.0f}, kOffer);
  offer->_myRequestResourceList = Column("MyRequest", editor, {130.0f, -25.0f}, kRequest);
  // The entries of both columns come from this one template, so a change to BuildOfferEntry
  // affects offers and requests alike.
  offer->_resourceTemplate = platform::Template("OfferResourceEntry");

  // The submit button belongs to the editor container, not to the panel, so it disappears with the
  // editor. At y = -215 inside it ends up at -300 in the panel.
  SubmitButton(editor, "buttonSubmit", "Post offer", {-110.0f, -215.0f});
  offer->_cancelButton = Button("CancelOffer", editor, {200.0f, 64.0f}, "Cancel", kClose, {110.0f, -215.0f});
  return popup->gameObject();
}

// ---- The diplomacy deal ----

platform::GameObject* BuildDiplomacyResource() {
  platform::Image* row = ui::CreateImage("DiplomacyResource", nullptr, {440.0f, 48.0f}, kSlot);
  auto* item = row->gameObject()->AddComponent<GuiDiplomacyResource>();
  LabelField("key", row->transform(), {220.0f, 44.0f}, 24, kBody, {-100.0f, 0.0f});
  // The amount shows the member's "current" when filled and the slider's value while edited.
  platform::RectTransform* member = ui::CreateRect("value", row->transform(), {120.0f, 44.0f});
  Place(member, {120.0f, 0.0f});
  // The nested panel carries the key of the member, so the label under it is keyed by the member's
  // own field and not by a field of the row.
  member->gameObject()->AddComponent<GuiPanel>()->entityId = "value";
  GuiFieldLabel* amount = LabelField("current", member, {120.0f, 44.0f}, 24, kFill, {0.0f, 0.0f});
  // The same text object serves the keyed field and the item component. Both write to it, so the
  // last writer decides what is shown.
  item->_amountLabel = amount->_label;
  platform::Image* mark = ui::CreateImage("Selected", row->transform(), {8.0f, 44.0f}, kFill);
  // The 8 wide mark covers -220 to -212, flush with the left edge of the 440 wide row.
  Place(mark, {-216.0f, 0.0f});
  mark->raycastTarget = false;
  // The whole row is the click target. No toggle group is set here, unlike for the policies; the
  // item gets the toggle through its field.
  auto* toggle = row->gameObject()->AddComponent<platform::Toggle>();
  toggle->targetGraphic = row;
  toggle->graphic = mark;
  item->_toggle = toggle;
  return row->gameObject();
}

platform::GameObject* BuildDiplomacyDeal() {
  GenericGuiPopup* popup = Frame<GuiPanel>("POPUP_DIPLOMACY_DEAL", "Diplomacy", {600.0f, 700.0f});
  platform::Transform* panel = popup->transform();
  LabelField("description", panel, {520.0f, 40.0f}, 24, kBody, {0.0f, 250.0f});

  // The deal has its own keyed area inside the popup. The policies, the resource rows and the
  // slider sit in it, while the description, Propose and Close stay on the outer panel.
  platform::RectTransform* area = ui::CreateRect("deal", panel, {560.0f, 440.0f});
  Place(area, {0.0f, 0.0f});
  auto* deal = area->gameObject()->AddComponent<GuiDiplomacyResourceDeal>();
  deal->entityId = "deal";
  auto* policies = ui::CreateRect("Policies", area, {440.0f, 56.0f});
  Place(policies, {0.0f, 190.0f});
  auto* group = policies->gameObject()->AddComponent<platform::ToggleGroup>();
  deal->_onceButton = Toggle("Once", policies, {200.0f, 52.0f}, "Once", {-110.0f, 0.0f}, group);
  deal->_dailyButton = Toggle("Daily", policies, {200.0f, 52.0f}, "Daily", {110.0f, 0.0f}, group);

  // Four rows of 48 with gaps of 4 take 204 of the 220 height. The upper edge at 150 stays clear
  // of the policy buttons, whose row ends at 162.
  platform::RectTransform* rows = ui::CreateRect("Resources", area, {440.0f, 220.0f});
  Place(rows, {0.0f, 40.0f});
  auto* layout = rows->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 4.0f;
  layout->childAlignment = platform::TextAnchor::UpperCenter;
  auto* list = rows->gameObject()->AddComponent<GuiList>();
  list->entityId = "resources";
  list->templateItemSource = platform::Template("DiplomacyResourceItem");
  deal->_resourceList = list;

  platform::Slider* control = ui::CreateSlider("AmountSlider", area, {420.0f, 36.0f}, kSlot, kFill);
  Place(control, {0.0f, -130.0f});
  // The keyed field sits on the slider's own object and is given the control and the caption. The
  // deal receives this field, not the bare slider.
  auto* slider = control->gameObject()->AddComponent<GuiFieldSlider>();
  slider->entityId = "slider";
  slider->_slider = control;
  slider->text = Label("AmountValue", area, {420.0f, 36.0f}, "", 24, kBody, {0.0f, -175.0f});
  deal->_slider = slider;

  SubmitButton(panel, "buttonSubmit", "Propose", {-110.0f, -290.0f});
  popup->CloseButton = Button("CloseButton", panel, {200.0f, 64.0f}, "Close", kClose, {110.0f, -290.0f});
  return popup->gameObject();
}

// ---- The mailbox ----

// A mail from another player: the sender and the text, both the player's own words, shown as typed.
platform::GameObject* BuildPlayerMail() {
  platform::Image* card = ui::CreateImage("MailPlayer", nullptr, {520.0f, 96.0f}, kSlot);
  GuiFieldLabel* sender = LabelField("sender", card->transform(), {500.0f, 36.0f}, 24, kTitle, {0.0f, 26.0f});
  GuiFieldLabel* text = LabelField("text", card->transform(), {500.0f, 50.0f}, 22, kBody, {0.0f, -18.0f});
  // With rich text off, a markup tag typed by a player appears as plain letters and cannot change
  // the size or colour of the card's text. Both fields need it, as both hold player input.
  sender->_label->supportRichText = false;
  text->_label->supportRichText = false;
  return card->gameObject();
}

// A report of the game: its translated title and its text.
platform::GameObject* BuildReportMail() {
  platform::Image* card = ui::CreateImage("MailReport", nullptr, {520.0f, 96.0f}, kOffer);
  // Only the title is marked for translation; the text field keeps its default and is not passed
  // through that step by this builder.
  LabelField("title", card->transform(), {500.0f, 36.0f}, 24, kTitle, {0.0f, 26.0f})->_localize = true;
  LabelField("text", card->transform(), {500.0f, 50.0f}, 22, kBody, {0.0f, -18.0f});
  return card->gameObject();
}

platform::GameObject* BuildMailItem() {
  // The empty holder has the same 520 by 96 size as both mail cards, so the list's layout comes
  // out the same whichever card is put in.
  platform::RectTransform* item = ui::CreateRect("MailItem", nullptr, {520.0f, 96.0f});
  auto* provider = item->gameObject()->AddComponent<GuiFieldMailTemplateProvider>();
  provider->entityId = "mail";
  // Keys and values are paired by position: PLAYER goes with MailPlayer and REPORT with
  // MailReport. A new kind of mail needs an entry at the same place in both lists.
  provider->_keys = {"PLAYER", "REPORT"};
  provider->_values = {platform::Template("MailPlayer"), platform::Template("MailReport")};
  return item->gameObject();
}

platform::GameObject* BuildMailbox() {
  GenericGuiPopup* popup = Frame<GuiPanel>("POPUP_MAILBOX", "Mailbox", {600.0f, 700.0f});
  platform::Transform* panel = popup->transform();
  // Four cards of 96 with gaps of 8 take 408 of the 460 height.
  platform::RectTransform* rows = ui::CreateRect("Mails", panel, {520.0f, 460.0f});
  Place(rows, {0.0f, 20.0f});
  auto* layout = rows->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 8.0f;
  layout->childAlignment = platform::TextAnchor::UpperCenter;
  auto* list = rows->gameObject()->AddComponent<GuiList>();
  list->entityId = "mails";
  list->templateItemSource = platform::Template("MailItem");
  popup->CloseButton = Button("CloseButton", panel, {200.0f, 64.0f}, "Close", kClose, {0.0f, -290.0f});
  return popup->gameObject();
}

// ---- The banner ----

// A banner of one background colour: the foreground over it and four small slots along its foot.
platform::GameObject* BuildBanner(const std::string& name, Color color) {
  platform::Image* cloth = ui::CreateImage(name, nullptr, {60.0f, 72.0f}, color);
  // None of the banner's images takes the pointer, so it can lie under or over something clickable
  // without swallowing the click.
  cloth->raycastTarget = false;
  cloth->gameObject()->AddComponent<GuiFieldCoatOfArms>();
  // Each slot uses its key twice, as the object's name and as the field's entityId. The key
  // therefore has to be the one the banner's data uses.
  auto slot = [&](const std::string& key, Vector2 size, Vector2 at) {
    platform::Image* image = ui::CreateImage(key, cloth->transform(), size);
    Place(image, at);
    image->raycastTarget = false;
    auto* element = image->gameObject()->AddComponent<GuiFieldCoatOfArmsElement>();
    element->entityId = key;
    element->_type = GuiFieldImage::Type::CoatOfArms;
    element->_image = image;
  };
  slot("foreground", {40.0f, 40.0f}, {0.0f, 10.0f});
  // Gives the keys slot1 to slot4 at x = -21, -7, 7 and 21. At 12 wide they leave gaps of 2 and
  // span -27 to 27 on the 60 wide cloth.
  for (int i = 0; i < 4; ++i) slot("slot" + std::to_string(i + 1), {12.0f, 12.0f}, {-21.0f + 14.0f * i, -26.0f});
  return cloth->gameObject();
}

// ---- The banner editor ----

// A banner the player edits: large, its four slots taking clicks, a marker around the selected one. The
// foreground follows the colour chosen in the palette and takes no click.
platform::GameObject* BuildEditableBanner(const std::string& name, Color color) {
  platform::Image* cloth = ui::CreateImage(name, nullptr, {150.0f, 180.0f}, color);
  cloth->raycastTarget = false;
  auto* banner = cloth->gameObject()->AddComponent<GuiFieldCoatOfArmsEditable>();
  // The editable banner also gets its cloth as a field, which the plain banner does not.
  banner->bgSprite = cloth;
  // Images made later are drawn over earlier ones, so the order is marker, socket, symbol, hit
  // area. For selectable slots the key must begin with the four letters of "slot", because the
  // object name is cut after them: slot3 becomes EditorSlot3. The entityId keeps the full key.
  auto slot = [&](const std::string& key, Vector2 size, Vector2 at, bool selectable) {
    platform::Image* marker = nullptr;
    if (selectable) {
      // The marker is 8 larger than the slot both ways, so a 30 wide slot gets a 38 wide marker
      // that shows as a rim of 4 around the socket.
      marker = ui::CreateImage(key + " Selected", cloth->transform(), {size.x + 8.0f, size.y + 8.0f}, kFill);
      Place(marker, at);
      marker->raycastTarget = false;
    }
    if (selectable) {
      // The socket shows where an empty slot is.
      platform::Image* socket = ui::CreateImage(key + " Socket", cloth->transform(), size, kSlot);
      Place(socket, at);
      socket->raycastTarget = false;
    }
    // The editor's own names: the banner of the top panel has slots of the same keys.
    platform::Image* image = ui::CreateImage(selectable ? "EditorSlot" + key.substr(4) : key, cloth->transform(), size);
    Place(image, at);
    // The symbol itself takes no pointer. For a slot the child hit area does, and the click passes
    // up to the element on this object.
    image->raycastTarget = false;
    if (selectable) {
      // An empty slot's image is switched off; its clear hit area still takes the click for the slot.
      platform::Image* hit = ui::CreateImage("HitArea", image->transform(), size, Color(0.0f, 0.0f, 0.0f, 0.0f));
      hit->raycastTarget = true;
    }
    auto* element = image->gameObject()->AddComponent<GuiFieldCoatOfArmsElement>();
    element->entityId = key;
    element->_type = GuiFieldImage::Type::CoatOfArms;
    element->_image = image;
    // Only selectable slots have a marker, so the foreground never enters the banner's slot list.
    // The slots are added in the order slot1 to slot4, which makes slot1 index 0.
    if (marker != nullptr) {
      element->_selection = marker->gameObject();
      banner->slots.emplace_back(element);
    }
  };
  slot("foreground", {100.0f, 100.0f}, {0.0f, 25.0f}, false);
  // The slots stand at x = -54, -18, 18 and 54. A marker reaches 19 from its centre and the
  // neighbouring slot begins 21 away, so the rim does not touch the next slot.
  for (int i = 0; i < 4; ++i)
    slot("slot" + std::to_string(i + 1), {30.0f, 30.0f}, {-54.0f + 36.0f * i, -62.0f}, true);
  return cloth->gameObject();
}

// A palette item: its sprite on a dark square; a click hands it to the banner.
template <class Selector>
void PaletteItem(platform::Transform* parent, const std::string& key, Vector2 at, GuiFieldCoatOfArmsProvider* banner) {
  // Symbols and colours share this layout and differ only in the Selector type, which must have an
  // entityId and a _target that accepts the provider.
  platform::Image* square = ui::CreateImage(key, parent, {64.0f, 64.0f}, kSlot);
  Place(square, at);
  auto* selector = square->gameObject()->AddComponent<Selector>();
  selector->entityId = key;
  // The target is the provider and not a banner, because the banner itself comes from one of two
  // templates and does not exist yet when the palette is built.
  selector->_target = banner;
  platform::Image* picture = ui::CreateImage("Picture", square->transform(), {52.0f, 52.0f});
  // Lets the click through to the square, where the selector sits.
  picture->raycastTarget = false;
  auto* shown = picture->gameObject()->AddComponent<GuiFieldImage>();
  shown->_type = GuiFieldImage::Type::CoatOfArms;
  shown->_image = picture;
}

platform::GameObject* BuildBannerEditor() {
  GenericGuiPopup* popup = Frame<GuiPanel>("POPUP_BANNER_EDITOR", "Your banner", {600.0f, 700.0f});
  platform::Transform* panel = popup->transform();
  platform::RectTransform* holder = ui::CreateRect("banner", panel, {150.0f, 180.0f});
  Place(holder, {0.0f, 130.0f});
  // Has to be created before the palette items, which are all given this pointer.
  auto* banner = holder->gameObject()->AddComponent<GuiFieldCoatOfArmsProvider>();
  banner->entityId = "banner";
  // The same two keys as in the city bar, but mapped to the editable templates. A new banner
  // colour needs a key and a template in both places.
  banner->_keys = {"banner_red", "banner_blue"};
  banner->_values = {platform::Template("BannerRedEditable"), platform::Template("BannerBlueEditable")};

  Label("SymbolsTitle", panel, {500.0f, 30.0f}, "Symbols: pick a slot, then a symbol", 22, kTitle, {0.0f, 0.0f});
  // Makes symbol1 to symbol3 at x = -80, 0 and 80; squares of 64 leave gaps of 16. The colours
  // below use the same step of 80, starting at -40 so that two are centred.
  for (int i = 0; i < 3; ++i)
    PaletteItem<GuiFieldCoatOfArmsElementSelector>(panel, "symbol" + std::to_string(i + 1),
                                                   {-80.0f + 80.0f * i, -60.0f}, banner);
  Label("ColoursTitle", panel, {500.0f, 30.0f}, "Colours", 22, kTitle, {0.0f, -120.0f});
  for (int i = 0; i < 2; ++i)
    PaletteItem<GuiFieldCoatOfArmsForegroundSelector>(panel, "colour" + std::to_string(i + 1),
                                                      {-40.0f + 80.0f * i, -175.0f}, banner);
  // This popup submits under buttonSave, whereas the market and diplomacy popups use buttonSubmit.
  SubmitButton(panel, "buttonSave", "Save", {-110.0f, -290.0f});
  popup->CloseButton = Button("CloseButton", panel, {200.0f, 64.0f}, "Close", kClose, {110.0f, -290.0f});
  return popup->gameObject();
}

// ---- The auction ----

// A lot of resources: the kind's icon, the amount and the price.
platform::GameObject* BuildAuctionResourceLot() {
  platform::Image* card = ui::CreateImage("AuctionResourceLot", nullptr, {520.0f, 64.0f}, kRequest);
  platform::Image* icon = ui::CreateImage("resource", card->transform(), {44.0f, 44.0f});
  Place(icon, {-220.0f, 0.0f});
  icon->raycastTarget = false;
  auto* kind = icon->gameObject()->AddComponent<GuiFieldImage>();
  kind->entityId = "resource";
  // The type selects the resource icons as the source of the picture, where the banner parts use
  // the coat of arms type.
  kind->_type = GuiFieldImage::Type::ResourceIcon;
  kind->_image = icon;
  LabelField<GuiFieldLabelInt>("amount", card->transform(), {180.0f, 44.0f}, 26, kBody, {-80.0f, 0.0f});
  // The number takes the place of {0}, so a price of 250 reads "250 gold". The troop lot has its
  // own copy of this format, which should be kept the same.
  LabelField<GuiFieldLabelInt>("price", card->transform(), {200.0f, 44.0f}, 24, kFill, {140.0f, 0.0f})->_format =
      "{0} gold";
  return card->gameObject();
}

// A lot of troops: the kind's title and the number, and the price.
platform::GameObject* BuildAuctionTroopLot() {
  platform::Image* card = ui::CreateImage("AuctionTroopLot", nullptr, {520.0f, 64.0f}, kOffer);
  LabelField("unit", card->transform(), {200.0f, 44.0f}, 26, kTitle, {-150.0f, 0.0f});
  LabelField<GuiFieldLabelInt>("amount", card->transform(), {100.0f, 44.0f}, 26, kBody, {-10.0f, 0.0f});
  LabelField<GuiFieldLabelInt>("price", card->transform(), {200.0f, 44.0f}, 24, kFill, {140.0f, 0.0f})->_format =
      "{0} gold";
  return card->gameObject();
}

platform::GameObject* BuildAuctionLot() {
  // As with the mail, an empty holder of the cards' size. It is what the list creates for a lot,
  // and the provider on it picks the resource or the troop card.
  platform::RectTransform* item = ui::CreateRect("AuctionLot", nullptr, {520.0f, 64.0f});
  auto* provider = item->gameObject()->AddComponent<GuiFieldAuctionItemTemplateProvider>();
  provider->entityId = "lot";
  // Paired by position with the templates on the next line.
  provider->_keys = {"RESOURCE", "TROOP"};
  provider->_values = {platform::Template("AuctionResourceLot"), platform::Template("AuctionTroopLot")};
  return item->gameObject();
}

platform::GameObject* BuildAuction() {
  GenericGuiPopup* popup = Frame<GuiPanel>("POPUP_AUCTION", "Auction", {600.0f, 700.0f});
  platform::Transform* panel = popup->transform();
  LabelField("description", panel, {520.0f, 40.0f}, 22, kBody, {0.0f, 250.0f});
  // Five lots of 64 with gaps of 8 take 352 of the 420 height.
  platform::RectTransform* rows = ui::CreateRect("Lots", panel, {520.0f, 420.0f});
  Place(rows, {0.0f, 0.0f});
  auto* layout = rows->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 8.0f;
  layout->childAlignment = platform::TextAnchor::UpperCenter;
  auto* list = rows->gameObject()->AddComponent<GuiList>();
  list->entityId = "lots";
  list->templateItemSource = platform::Template("AuctionLot");
  popup->CloseButton = Button("CloseButton", panel, {200.0f, 64.0f}, "Close", kClose, {0.0f, -290.0f});
  return popup->gameObject();
}

// ---- The commander's profile ----

// A city of the profile: its name.
platform::GameObject* BuildProfileCity() {
  platform::Image* strip = ui::CreateImage("ProfileCity", nullptr, {440.0f, 48.0f}, kSlot);
  strip->gameObject()->AddComponent<GuiPanel>();
  // The name is shown letter by letter, without reading markup in it.
  LabelField("name", strip->transform(), {420.0f, 44.0f}, 24, kBody, {0.0f, 0.0f})->_label->supportRichText = false;
  return strip->gameObject();
}

// An army of the profile: its name; the army marked selected is selected when the profile closes.
platform::GameObject* BuildProfileArmy() {
  platform::Image* strip = ui::CreateImage("ProfileArmy", nullptr, {440.0f, 48.0f}, kRequest);
  // Takes the place of the plain GuiPanel that a city strip has; apart from the mark, the two
  // strips are built alike.
  strip->gameObject()->AddComponent<GuiPanelSelectArmyById>();
  LabelField("name", strip->transform(), {340.0f, 44.0f}, 24, kBody, {-40.0f, 0.0f})->_label->supportRichText = false;
  platform::RectTransform* mark = ui::CreateRect("isSelected", strip->transform(), {90.0f, 44.0f});
  Place(mark, {170.0f, 0.0f});
  // The visibility field sits on the mark's own object, so the caption under it appears and
  // disappears with the flag.
  mark->gameObject()->AddComponent<GuiFieldVisible>()->entityId = "isSelected";
  Label("Chosen", mark, {90.0f, 44.0f}, "chosen", 20, kFill, {0.0f, 0.0f});
  return strip->gameObject();
}

// The key names the object and is also the list's entityId, while item is the template name. Both
// lists of the profile get the same place and size, so only one of them may be active at a time.
// Five strips of 48 with gaps of 6 take 264 of the 300 height.
platform::RectTransform* ProfileList(platform::Transform* parent, const std::string& key, const std::string& item) {
  platform::RectTransform* rows = ui::CreateRect(key, parent, {460.0f, 300.0f});
  Place(rows, {0.0f, -20.0f});
  auto* layout = rows->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 6.0f;
  layout->childAlignment = platform::TextAnchor::UpperCenter;
  auto* list = rows->gameObject()->AddComponent<GuiList>();
  list->entityId = key;
  list->templateItemSource = platform::Template(item);
  return rows;
}

platform::GameObject* BuildProfile() {
  GenericGuiPopup* popup = Frame<GuiPanel>("POPUP_PROFILE", "Commander", {600.0f, 700.0f});
  platform::Transform* panel = popup->transform();
  LabelField("name", panel, {520.0f, 44.0f}, 30, kTitle, {0.0f, 240.0f})->_label->supportRichText = false;
  platform::RectTransform* cities = ProfileList(panel, "cities", "ProfileCity");
  platform::RectTransform* armies = ProfileList(panel, "armies", "ProfileArmy");
  // Must happen before the popup is shown, or the armies would be drawn over the cities in the
  // same spot.
  armies->gameObject()->SetActive(false);
  // One button flips the two lists: the cities first, the armies after a click.
  platform::Button* flip = Button("ButtonCitiesArmies", panel, {240.0f, 56.0f}, "Cities / Armies", kClose,
                                  {0.0f, 180.0f});
  auto* switcher = flip->gameObject()->AddComponent<CityArmiesListSwitcher>();
  // The switcher gets the whole list objects, so flipping them hides the rows together with their
  // layout.
  switcher->citiesContainer = cities->gameObject();
  switcher->armiesContainer = armies->gameObject();
  popup->CloseButton = Button("CloseButton", panel, {200.0f, 64.0f}, "Close", kClose, {0.0f, -290.0f});
  return popup->gameObject();
}

// ---- The player's statuses ----

platform::GameObject* BuildPlayerStatus() {
  platform::Image* icon = ui::CreateImage("PlayerStatus", nullptr, {44.0f, 44.0f}, kBody);
  auto* status = icon->gameObject()->AddComponent<PlayerStatus>();
  status->_icon = icon;
  platform::Image* badge = ui::CreateImage("Badge", icon->transform(), {24.0f, 24.0f}, kBadge);
  // The 24 wide badge covers 4 to 28 both ways while the icon ends at 22, so it sticks out by 6 at
  // the upper right corner.
  Place(badge, {16.0f, 16.0f});
  badge->raycastTarget = false;
  // The container is the badge itself with the number as its child, so hiding it removes both at
  // once.
  status->_amountContainer = badge->gameObject();
  status->_amount = Label("Amount", badge->transform(), {24.0f, 24.0f}, "", 16, kBody, {0.0f, 0.0f});
  icon->gameObject()->AddComponent<platform::Button>()->targetGraphic = icon;
  // The click component shares the object with the platform button added just before, and the
  // status keeps a pointer to it.
  status->_button = icon->gameObject()->AddComponent<PlayerStatusButton>();
  return icon->gameObject();
}

}  // namespace

// The names are the link between the builders: each string given to platform::Template in the code
// above is registered here, so renaming one means changing both sides. Functions are passed, not
// built objects, and a popup may stand before the items it refers to.
void RegisterSocialTemplates() {
  platform::Template::Register("PopupNewOffer", BuildNewOffer);
  platform::Template::Register("OfferResourceEntry", BuildOfferEntry);
  platform::Template::Register("PopupDiplomacyDeal", BuildDiplomacyDeal);
  platform::Template::Register("DiplomacyResourceItem", BuildDiplomacyResource);
  platform::Template::Register("PopupMailbox", BuildMailbox);
  platform::Template::Register("MailItem", BuildMailItem);
  platform::Template::Register("MailPlayer", BuildPlayerMail);
  platform::Template::Register("MailReport", BuildReportMail);
  // A lambda supplies the name and the colour, as a template builder takes no arguments. One
  // function thus serves both colours.
  platform::Template::Register("BannerRed", [] { return BuildBanner("BannerRed", kRed); });
  platform::Template::Register("BannerBlue", [] { return BuildBanner("BannerBlue", kBlue); });
  platform::Template::Register("PlayerStatusItem", BuildPlayerStatus);
  platform::Template::Register("PopupBannerEditor", BuildBannerEditor);
  platform::Template::Register("BannerRedEditable", [] { return BuildEditableBanner("BannerRedEditable", kRed); });
  platform::Template::Register("BannerBlueEditable", [] { return BuildEditableBanner("BannerBlueEditable", kBlue); });
  platform::Template::Register("PopupAuction", BuildAuction);
  platform::Template::Register("AuctionLot", BuildAuctionLot);
  platform::Template::Register("AuctionResourceLot", BuildAuctionResourceLot);
  platform::Template::Register("AuctionTroopLot", BuildAuctionTroopLot);
  platform::Template::Register("PopupProfile", BuildProfile);
  platform::Template::Register("ProfileCity", BuildProfileCity);
  platform::Template::Register("ProfileArmy", BuildProfileArmy);
}

// Adds the player's banner, the status row and the mail button to the given bar. It uses the
// banner and status templates by name, so it depends on RegisterSocialTemplates.
void AddCitySocialWidgets(platform::Transform* bar) {
  // Has to stay a named local: it lives until the function returns and so covers everything built
  // here.
  platform::detail::BuildScope build;
  // The banner: the follower on the holder, the field (which hides itself without a banner) below it.
  platform::RectTransform* holder = ui::CreateRect("PlayerBanner", bar, {60.0f, 72.0f});
  Place(holder, {75.0f, 50.0f});
  platform::RectTransform* field = ui::CreateRect("Banner", holder, {60.0f, 72.0f});
  // Were the provider on the holder, hiding it would also switch off the follower and the edit
  // area, which both depend on the holder being active.
  auto* provider = field->gameObject()->AddComponent<GuiFieldCoatOfArmsProvider>();
  provider->entityId = "icon";
  provider->_keys = {"banner_red", "banner_blue"};
  provider->_values = {platform::Template("BannerRed"), platform::Template("BannerBlue")};
  holder->gameObject()->AddComponent<AutoLocalPlayerBanner>()->_target = provider;
  // A click on the banner asks the city's job for the banner editor; without that job it takes no click.
  platform::Image* edit = ui::CreateImage("BannerEdit", holder, {60.0f, 72.0f}, Color(0.0f, 0.0f, 0.0f, 0.0f));
  // The clear image lies over the banner because it is created after it. It supplies the surface
  // for the click, as the banner's own images take none.
  edit->gameObject()->AddComponent<platform::Button>()->targetGraphic = edit;
  edit->gameObject()->AddComponent<ServerJobButton>()->_jobId = "BANNER_EDIT";

  // The statuses and, below them, the mailbox, inside the bar at its left edge under the waiting icon's corner:
  // the city under the bar stays free for its own markers.
  platform::RectTransform* strip = ui::CreateRect("PlayerStatusList", bar, {200.0f, 48.0f});
  // Hangs from the bar's upper left corner. The 200 width holds four status icons of 44 with gaps
  // of 6, which take 194.
  content_layout::Anchor(strip, {0.0f, 1.0f}, {20.0f, -94.0f});
  auto* row = strip->gameObject()->AddComponent<platform::HorizontalLayoutGroup>();
  row->spacing = 6.0f;
  row->childAlignment = platform::TextAnchor::MiddleLeft;
  auto* statuses = strip->gameObject()->AddComponent<PlayerStatusList>();
  statuses->_list = strip;
  statuses->_template = platform::Template("PlayerStatusItem");
  // The zero position does not last: the Anchor call that follows sets the real one, 54 below the
  // status row, which clears that row's height of 48.
  platform::Button* mailbox = Button("ButtonMailbox", bar, {100.0f, 44.0f}, "Mail", kClose, {0.0f, 0.0f});
  content_layout::Anchor(mailbox, {0.0f, 1.0f}, {20.0f, -148.0f});
  mailbox->gameObject()->AddComponent<ButtonOpenMailbox>();
}
