/*
 * Builds the popup templates in code, along with the scene objects that popups, notices and the
 * waiting icon need. A builder starts from the shared frame, adds labels, lists and buttons, and
 * connects them either through a form key (entityId) or through a pointer stored in the popup
 * component. RegisterPopupTemplates ties the builders to template names, and lists refer to their
 * row templates by those same names. AddPopupSceneParts is called once per scene canvas and sets
 * up the parent under which popups are placed. ContentTextField is the bridge that writes a string
 * from the form into a label.
 */
#include "content/Popups.h"
#include "platform/Text.h"

#include <string>

#include "city/BuildingPopups.h"
#include "city/combat/UIArmyFormation.h"
#include "content/ArmyFormation.h"
#include "content/ArmyPopups.h"
#include "content/BuildingPreview.h"
#include "content/ConstructionEntries.h"
#include "content/Layout.h"
#include "content/PopupParts.h"
#include "data/assets/SO_Values.h"
#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ui/PopupBackdrop.h"
#include "presentation/gui/GuiBase.h"
#include "presentation/gui/GuiButtonSubmit.h"
#include "presentation/gui/GuiFieldActivate.h"
#include "presentation/gui/GuiFieldImage.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/GuiPanel.h"
#include "presentation/gui/GuiPanelRequirements.h"
#include "presentation/gui/GuiSettings.h"
#include "presentation/popups/GenericGuiPopup.h"
#include "presentation/ui/UI_Notifications.h"
#include "presentation/ui/WaitForResponseUI.h"
#include "presentation/buttons/ButtonListener.h"
#include "presentation/gui/fields/TextFields.h"
#include "presentation/widgets/UI_Group.h"
#include "presentation/widgets/UITabs.h"
#include "presentation/widgets/UI_Progress.h"
#include "worldmap/CampaignPopupFields.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "city/PopupMultiSelection.h"

namespace {

namespace ui = platform::ui;
using content_layout::kUiLayer;
using content_layout::Label;
using content_layout::Place;
using platform::Color;
using platform::Vector2;

// Positions inside a popup count from the panel's centre, so x runs from -280 to 280 and y from
// -210 to 210. With the default look the title's centre is at 210 - 45 = 165 and the cross is at
// (240, 170).
const Vector2 kPanelSize{560.0f, 420.0f};
const Color kPanel(0.2f, 0.17f, 0.13f, 1.0f);
const Color kTitle(0.93f, 0.86f, 0.66f, 1.0f);
const Color kBody(0.95f, 0.94f, 0.9f, 1.0f);
const Color kYes(0.3f, 0.56f, 0.34f, 1.0f);
const Color kClose(0.45f, 0.3f, 0.26f, 1.0f);
const Color kNotice(0.36f, 0.22f, 0.12f, 0.9f);
const Color kWaiting(0.85f, 0.68f, 0.3f, 1.0f);
const content_popups::FrameLook kFrame{.panel = kPanel, .title = kTitle, .close = kClose};

// The frame every template shares: a panel of the kind's popup whose GuiPanel is keyed by the type. Answers
// the popup.
template <class Kind>
Kind* Frame(const std::string& type, const std::string& title, bool fullscreen) {
  return content_popups::PopupFrame<GuiPanel, Kind>(type, title, kPanelSize, fullscreen, kFrame).popup;
}

// The label of that name directly under the parent.
platform::Text* FindLabel(platform::Transform* parent, const std::string& name) {
  // Looks at direct children only and stops at the first one with that name. The result is null
  // when no child matches, and also when the match has no Text component.
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->GetChild(i)->gameObject()->name() == name) return parent->GetChild(i)->gameObject()->GetComponent<platform::Text>();
  return nullptr;
}

// A bar of hit points with the bonus of the next level beside it and the value as text.
UI_Stats* HitPointsBar(platform::Transform* parent, Vector2 at) {
  // The addition, the bar and the value share one 340 x 30 area and are created in that order, the
  // value last so that it can be read over the bars. All start at full width; UI_Stats receives
  // the frame as well as both bars.
  platform::Image* frame = ui::CreateImage("HitPoints", parent, {340.0f, 30.0f}, Color(0.1f, 0.08f, 0.06f, 1.0f));
  Place(frame, at);
  frame->raycastTarget = false;
  auto* stats = frame->gameObject()->AddComponent<UI_Stats>();
  stats->_fillFrame = frame->rectTransform();
  platform::Image* addition = ui::CreateImage("Addition", frame->transform(), {340.0f, 30.0f}, Color(0.55f, 0.8f, 0.45f, 1.0f));
  addition->raycastTarget = false;
  stats->_fillBarAddition = addition->rectTransform();
  platform::Image* bar = ui::CreateImage("Bar", frame->transform(), {340.0f, 30.0f}, Color(0.75f, 0.2f, 0.18f, 1.0f));
  bar->raycastTarget = false;
  stats->_fillBar = bar->rectTransform();
  stats->_text = Label("Value", frame->transform(), {340.0f, 30.0f}, "", 22, kBody, {0.0f, 0.0f});
  return stats;
}

// A text field under the title, filled from the form's key.
void TextField(platform::Transform* parent, const std::string& key, Vector2 at) {
  // The key serves twice: as the object's name and as the form key whose string ContentTextField
  // writes into this label.
  platform::Text* text = Label(key, parent, {480.0f, 150.0f}, "", 28, kBody, at);
  auto* field = text->gameObject()->AddComponent<ContentTextField>();
  field->entityId = key;
  field->label = text;
}

// A button that reports its click to the server as the button id; with submitData the form's values too.
platform::Button* SubmitButton(platform::Transform* parent, const std::string& id, const std::string& label,
                               Vector2 at, bool submitData = false) {
  return content_popups::SubmitButton(parent, id, label, {220.0f, 70.0f}, kYes, at, submitData);
}

// Creates the button only. The caller has to store it in the popup's CloseButton, since no click
// handler is attached here.
platform::Button* CloseButton(platform::Transform* parent, Vector2 at) {
  return content_layout::Button("CloseButton", parent, {220.0f, 70.0f}, "Close", kClose, at);
}

// The message popup: a translated title, the translated message in a scroll view, and a yes button that the
// tutorials find as "POPUP_MESSAGE.BUTTON_YES".
platform::GameObject* BuildMessage() {
  auto* popup = Frame<GuiPopupMessage>("POPUP_MESSAGE", "Message", false);
  platform::Transform* panel = popup->transform();
  // The frame's fixed "Message" is only the starting text: this field replaces it with the form's
  // "title", translated because _localize is set.
  if (platform::Text* titleText = FindLabel(panel, "Title")) {
    auto* title = titleText->gameObject()->AddComponent<GuiFieldLabel>();
    title->entityId = "title";
    title->_localize = true;
    title->_label = titleText;
  }

  // The mask is on the outer rectangle and the scroll view moves the inner one, so text pushed
  // outside the 480 x 170 window is cut off. The window spans -45 to 125 in height, clear of the
  // buttons, whose top edge is at -105.
  platform::RectTransform* view = ui::CreateRect("MessageScroll", panel, {480.0f, 170.0f});
  Place(view, {0.0f, 40.0f});
  view->gameObject()->AddComponent<platform::RectMask2D>();
  platform::RectTransform* content = ui::CreateRect("Content", view, {480.0f, 170.0f});
  platform::Text* text = Label("text", content, {480.0f, 170.0f}, "", 28, kBody, {0.0f, 0.0f});
  auto* scroll = view->gameObject()->AddComponent<BetterScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  auto* message = text->gameObject()->AddComponent<GuiFieldTranslatableData>();
  message->entityId = "text";
  message->_text = text;

  platform::Button* yes = SubmitButton(panel, "buttonYes", "Yes", {-125.0f, -140.0f});
  // Tutorials look the button up by this key and not by its object name, so the key must stay the
  // same even if the button id changes.
  auto* reference = yes->gameObject()->AddComponent<GuiReference>();
  reference->key = "POPUP_MESSAGE.BUTTON_YES";
  reference->uiButton = yes;
  popup->CloseButton = CloseButton(panel, {125.0f, -140.0f});
  return popup->gameObject();
}

// A building dialog: its description and the button that confirms the building's job.
template <class Kind>
platform::GameObject* BuildBuildingDialog(const std::string& type, const std::string& title, const std::string& confirm) {
  // The confirm argument is the id reported to the server on a click; the visible text stays
  // "Build" whatever the id. Kind must be a popup class with a CloseButton field.
  auto* popup = Frame<Kind>(type, title, true);
  platform::Transform* panel = popup->transform();
  TextField(panel, "description", {0.0f, 40.0f});
  SubmitButton(panel, confirm, "Build", {-125.0f, -140.0f});
  popup->CloseButton = CloseButton(panel, {125.0f, -140.0f});
  return popup->gameObject();
}

// One cost row of the upgrade popup: the resource's icon, the amount (in the missing colour when the city
// lacks it) and the met or failed mark.
platform::GameObject* BuildUpgradeCost() {
  // Created without a parent, so the interface layer is set by hand here. Across the 340-unit
  // strip the icon spans -165 to -135, the amount -120 to 120 and the mark 138 to 162, so the
  // three do not touch.
  platform::Image* strip = ui::CreateImage("CostRow", nullptr, {340.0f, 36.0f}, kNotice);
  strip->gameObject()->SetLayer(kUiLayer);
  strip->raycastTarget = false;
  auto* row = strip->gameObject()->AddComponent<GuiPanelResourceRequirement>();
  row->entityId = "cost";
  platform::Image* icon = ui::CreateImage("Icon", strip->transform(), {30.0f, 30.0f}, Color::white);
  Place(icon, {-150.0f, 0.0f});
  icon->raycastTarget = false;
  platform::Text* amount = Label("Amount", strip->transform(), {240.0f, 34.0f}, "", 26, kBody, {0.0f, 0.0f});
  platform::Image* state = ui::CreateImage("State", strip->transform(), {24.0f, 24.0f}, Color::white);
  Place(state, {150.0f, 0.0f});
  state->raycastTarget = false;
  // The row component reaches its parts only through these pointers; the children have no form
  // keys of their own.
  row->_icon = icon;
  row->_textResource = amount;
  row->_stateIcon = state;
  return strip->gameObject();
}

// The upgrade popup: the building's picture, its description, the cost rows and a build button that stays
// grey and locked until the form says "canUpgrade".
platform::GameObject* BuildBuildingUpgrade() {
  // The picture takes the left side, from -260 to -120, and the text, costs and hit points share a
  // column centred at 80. Title, level and hit points are handed to the popup class, while the
  // picture, description and costs are fields bound to form keys.
  auto* popup = Frame<GuiPopupBuildingUpgrade>("POPUP_BUILDING_UPGRADE", "Upgrade", true);
  platform::Transform* panel = popup->transform();
  popup->_textTitle = FindLabel(panel, "Title");
  popup->_textLevel = Label("Level", panel, {340.0f, 34.0f}, "", 24, kTitle, {80.0f, 140.0f});
  popup->_statsHitpoints = HitPointsBar(panel, {80.0f, -70.0f});

  platform::Image* picture = ui::CreateImage("Picture", panel, {140.0f, 140.0f}, Color::white);
  Place(picture, {-190.0f, 50.0f});
  picture->raycastTarget = false;
  auto* image = picture->gameObject()->AddComponent<GuiFieldImage>();
  // This key names the form value and _type tells the field to treat that value as a building.
  image->entityId = "buildingType";
  image->_type = GuiFieldImage::Type::Building;
  image->_image = picture;

  platform::Text* description = Label("description", panel, {340.0f, 50.0f}, "", 24, kBody, {80.0f, 115.0f});
  auto* text = description->gameObject()->AddComponent<ContentTextField>();
  text->entityId = "description";
  text->label = description;

  platform::RectTransform* costs = ui::CreateRect("Costs", panel, {340.0f, 130.0f});
  Place(costs, {80.0f, 20.0f});
  // Three cost rows fit: 3 x 36 plus two gaps of 4 make 116 of the 130 units.
  auto* layout = costs->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 4.0f;
  auto* list = costs->gameObject()->AddComponent<GuiList>();
  list->entityId = "costs";
  // The name has to match the one given to BuildUpgradeCost in RegisterPopupTemplates.
  list->templateItemSource = platform::Template("PopupBuildingUpgradeCost");

  // The grey field sits on a holder so that it greys the whole button, and the lock names the button.
  platform::RectTransform* holder = ui::CreateRect("BuildHolder", panel, {220.0f, 70.0f});
  Place(holder, {-125.0f, -140.0f});
  auto* grey = holder->gameObject()->AddComponent<GuiFieldActivateGrayscale>();
  grey->entityId = "canUpgrade";
  grey->_type = GuiFieldActivateGrayscale::SetType::Recursive;
  // Inverted because the form's value means permission: the button is grey when "canUpgrade" is
  // false and coloured when it is true.
  grey->_invert = true;
  SubmitButton(holder, "buttonUpgrade", "Build", {0.0f, 0.0f});
  // Child 0 is the button only because nothing else is under the holder yet, so this must run
  // before BuildLock is added. The search also relies on the button factory naming its text after
  // the button, with " Label" appended.
  popup->_buttonText = FindLabel(holder->GetChild(0), "buttonUpgrade Label");
  // A rectangle of no size: it draws nothing and only carries the lock component, which acts on
  // the button through the pointer set below.
  platform::RectTransform* lockRect = ui::CreateRect("BuildLock", holder, {0.0f, 0.0f});
  auto* lock = lockRect->gameObject()->AddComponent<GuiFieldSetActive>();
  lock->entityId = "canUpgrade";
  // The holder now has both the button and the lock as children, so the button is picked by name.
  // The button id doubles as its object name; changing the id means changing it here and in the
  // label search above.
  for (int i = 0; i < holder->childCount(); ++i) {
    platform::GameObject* child = holder->GetChild(i)->gameObject();
    if (child->name() == "buttonUpgrade") lock->button = child->GetComponent<platform::Button>();
  }

  popup->CloseButton = CloseButton(panel, {125.0f, -140.0f});
  return popup->gameObject();
}

// The information on one building: its title, level, description and hit points.
platform::GameObject* BuildBuildingInfo() {
  // The labels here have no form keys. The popup class gets pointers to them and fills them
  // itself, unlike the upgrade popup, whose description is a keyed field.
  auto* popup = Frame<GuiPopupBuildingInfo>("POPUP_BUILDING_INFO", "Building", true);
  platform::Transform* panel = popup->transform();
  popup->_textTitle = FindLabel(panel, "Title");
  popup->_textLevel = Label("Level", panel, {480.0f, 40.0f}, "", 28, kTitle, {0.0f, 110.0f});
  popup->_textDescription = Label("Description", panel, {250.0f, 120.0f}, "", 24, kBody, {-125.0f, 20.0f});
  // What the preview rig's camera sees of the building.
  platform::Image* preview = ui::CreateImage("Preview", panel, {200.0f, 150.0f}, Color::white);
  Place(preview, {140.0f, 20.0f});
  preview->raycastTarget = false;
  // The component gets the image it sits on. The picture spans 40 to 240 and the description -250
  // to 0, so they stand side by side with 40 units between them.
  preview->gameObject()->AddComponent<BuildingPreviewImage>()->image = preview;
  popup->_statsHitpoints = HitPointsBar(panel, {0.0f, -70.0f});
  popup->CloseButton = CloseButton(panel, {0.0f, -140.0f});
  return popup->gameObject();
}

// One line of the campaign's unit list: the type and the summed amount.
platform::GameObject* BuildCampaignUnit() {
  // The row's panel holds two fields, "key" and "value", and the value uses the integer kind of
  // label. The columns meet at x = 40: the type spans -120 to 40 and the amount 40 to 120, which
  // fills the 240 units.
  platform::RectTransform* row = ui::CreateRect("CampaignUnit", nullptr, {240.0f, 30.0f});
  row->gameObject()->SetLayer(kUiLayer);
  row->gameObject()->AddComponent<GuiPanel>();
  content_popups::LabelField("key", row, {160.0f, 30.0f}, 22, kBody, {-40.0f, 0.0f});
  content_popups::LabelField<GuiFieldLabelInt>("value", row, {80.0f, 30.0f}, 22, kTitle, {80.0f, 0.0f});
  return row->gameObject();
}

// The campaign's set-up: the selected armies' units or heroes (by tab), the speed with its percent and price,
// the target city's button and the order button.
platform::GameObject* BuildCampaign() {
  auto* popup = Frame<GuiPopupCampaign>("POPUP_CAMPAIGN", "Campaign", true);
  platform::Transform* panel = popup->transform();

  platform::RectTransform* tabsRect = ui::CreateRect("Tabs", panel, {260.0f, 44.0f});
  Place(tabsRect, {-135.0f, 110.0f});
  auto* tabs = tabsRect->gameObject()->AddComponent<UITabs>();
  // The buttons get a parent of their own, which is what UITabs is given. They are added as Units,
  // then Heroes, so their child order is 0 and 1.
  platform::RectTransform* tabButtons = ui::CreateRect("TabButtons", tabsRect, {260.0f, 44.0f});
  tabs->_buttons = tabButtons;
  const char* names[] = {"Units", "Heroes"};
  // The tab centres are -65 and -65 + 130 = 65. At 125 units wide they leave a 5-unit gap and fit
  // the 260-unit strip.
  for (int i = 0; i < 2; ++i) {
    platform::Button* button =
        content_layout::Button(std::string("Tab") + names[i], tabButtons, {125.0f, 44.0f}, names[i], kClose,
                               {-65.0f + 130.0f * i, 0.0f});
    button->gameObject()->AddComponent<UITabsButton>();
    auto* mark = button->gameObject()->AddComponent<UITabsSelectedChangeColor>();
    mark->_graphic = button->targetGraphic;
    // The resting colour equals the colour the button was created with, so an unselected tab looks
    // unchanged. The selected colour is wrapped in an SO_Color because the component takes a
    // shared value object; each tab gets its own.
    mark->defaultColor = kClose;
    mark->_color = std::make_shared<SO_Color>();
    mark->_color->SetValue(kYes);
  }

  platform::RectTransform* units = ui::CreateRect("Units", panel, {240.0f, 180.0f});
  Place(units, {-135.0f, -10.0f});
  auto* layout = units->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 2.0f;
  auto* list = units->gameObject()->AddComponent<GuiListCampaignUnits>();
  list->entityId = "armies";
  list->templateItemSource = platform::Template("PopupCampaignUnit");
  // The list needs the tab controller to know whether units or heroes are wanted, so the tabs are
  // built first.
  list->_tabController = tabs;

  Label("SpeedTitle", panel, {240.0f, 30.0f}, "Speed", 24, kTitle, {135.0f, 110.0f});
  platform::Slider* control = ui::CreateSlider("Speed", panel, {220.0f, 30.0f}, Color(0.1f, 0.08f, 0.06f, 1.0f), kYes);
  Place(control, {135.0f, 70.0f});
  auto* speed = control->gameObject()->AddComponent<GuiFieldCampaignSpeedSlider>();
  speed->entityId = "speed";
  // The percent spans 25 to 135 and the price 135 to 245, so they share the line under the slider
  // without overlapping.
  speed->text = Label("SpeedPercent", panel, {110.0f, 30.0f}, "", 24, kBody, {80.0f, 30.0f});
  speed->priceText = Label("SpeedPrice", panel, {110.0f, 30.0f}, "", 24, kWaiting, {190.0f, 30.0f});
  platform::Text* modifier = Label("SpeedModifier", panel, {220.0f, 30.0f}, "", 20, kBody, {135.0f, -5.0f});
  auto* modifierField = modifier->gameObject()->AddComponent<CampaignSpeedModifierGuiFieldLabel>();
  // The same key as the slider: one form value feeds both the slider and this label.
  modifierField->entityId = "speed";
  modifierField->_label = modifier;

  // No submit component is added, so this button reports nothing to the server by itself; the
  // popup class receives it and handles the click.
  popup->buttonViewCity = content_layout::Button("ButtonViewCity", panel, {220.0f, 56.0f}, "View target",
                                                 kClose, {135.0f, -60.0f});
  // The march sends the panel's values (the speed among them), not a bare click.
  SubmitButton(panel, "buttonCampaignStart", "March", {-125.0f, -150.0f}, true);
  popup->CloseButton = CloseButton(panel, {125.0f, -150.0f});
  return popup->gameObject();
}

// Only the frame and the close button are made here; FillSelectUnitForSlotPopup supplies
// everything between them.
platform::GameObject* BuildSelectUnitForSlot() {
  auto* popup = Frame<PopupSelectUnitForSlot>("TASK_POPUP_SELECT_UNIT_FOR_SLOT", "Choose a unit", true);
  platform::Transform* panel = popup->transform();
  FillSelectUnitForSlotPopup(popup);
  popup->CloseButton = CloseButton(panel, {0.0f, -140.0f});
  return popup->gameObject();
}

// One city of the exit-city list: its name.
platform::GameObject* BuildCityItem() {
  // The label is the row's root and carries the panel keyed "city". The field keyed "name" sits on
  // a child object but writes into the root's text, so the child itself draws nothing.
  platform::Text* name = ui::CreateLabel("CityItem", nullptr, {440.0f, 40.0f}, "", 26);
  name->gameObject()->SetLayer(kUiLayer);
  name->color = kBody;
  auto* item = name->gameObject()->AddComponent<GuiPanel>();
  item->entityId = "city";
  auto* field = ui::CreateRect("Name", name->transform(), {440.0f, 40.0f})->gameObject()->AddComponent<ContentTextField>();
  field->entityId = "name";
  field->label = name;
  // Makes ContentTextField pass the city's name through PlayerText before showing it.
  field->playerText = true;
  return name->gameObject();
}

// The box is both the background and the toggle's target graphic. The caller sets the starting
// state and adds the listeners.
platform::Toggle* ListToggle(platform::Transform* parent, const std::string& name, const std::string& text, Vector2 at) {
  platform::Image* box = ui::CreateImage(name, parent, {200.0f, 50.0f}, kClose);
  Place(box, at);
  Label(name + " Label", box->transform(), {200.0f, 50.0f}, text, 24, kBody, {0.0f, 0.0f});
  auto* toggle = box->gameObject()->AddComponent<platform::Toggle>();
  toggle->targetGraphic = box;
  return toggle;
}

platform::GameObject* BuildExitCity() {
  auto* popup = Frame<GuiPopupExitCity>("POPUP_EXIT_CITY", "Leave for", true);
  platform::Transform* panel = popup->transform();
  platform::Toggle* own = ListToggle(panel, "OwnCities", "My cities", {-110.0f, 100.0f});
  platform::Toggle* ally = ListToggle(panel, "AllyCities", "Allies", {110.0f, 100.0f});
  // Set silently and before the listeners are added, so building the template does not call
  // OnOwnCitiesToggle.
  own->SetIsOnWithoutNotify(true);
  // The listeners keep a Ref instead of a raw pointer: if a toggle fires after the popup is gone,
  // get() answers null and nothing is called.
  platform::Ref<GuiPopupExitCity> self(popup);
  own->onValueChanged.AddListener([self](bool on) {
    if (GuiPopupExitCity* p = self.get()) p->OnOwnCitiesToggle(on);
  });
  ally->onValueChanged.AddListener([self](bool on) {
    if (GuiPopupExitCity* p = self.get()) p->OnAllyCitiesToggle(on);
  });
  platform::RectTransform* listRect = ui::CreateRect("Cities", panel, {440.0f, 180.0f});
  // The list spans -120 to 60, between the toggles (bottom at 75) and the close button (top at
  // -125). Four rows fit: 4 x 40 plus 3 gaps of 4 make 172 of the 180 units.
  Place(listRect, {0.0f, -30.0f});
  auto* layout = listRect->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 4.0f;
  auto* list = listRect->gameObject()->AddComponent<GuiList>();
  // Its own key, absent from the form: the popup fills it with the chosen array.
  list->entityId = "cityList";
  list->templateItemSource = platform::Template("PopupExitCityItem");
  popup->cityList = list;
  popup->CloseButton = CloseButton(panel, {0.0f, -160.0f});
  return popup->gameObject();
}

// One notice item: a dark strip with its text, hidden until used.
void NoticeItem(platform::Transform* list, int index, const std::shared_ptr<SO_Float>& delay,
                const std::shared_ptr<SO_Float>& fade) {
  platform::Image* strip = ui::CreateImage("Notice" + std::to_string(index), list, {620.0f, 56.0f}, kNotice);
  strip->raycastTarget = false;
  // The item gets this group to fade the strip and its text together. Raycasts are off, so a
  // notice does not take clicks meant for what lies below.
  auto* group = strip->gameObject()->AddComponent<platform::CanvasGroup>();
  group->blocksRaycasts = false;
  platform::Text* text = Label("Text", strip->transform(), {600.0f, 52.0f}, "", 24, kBody, {0.0f, 0.0f});
  auto* item = strip->gameObject()->AddComponent<UI_Template_Notification>();
  item->_textMessage = text;
  item->_canvasGroup = group;
  // The two tables are shared with the other notices, so a change to a value reaches all the items
  // that hold it.
  item->_fadeoutDelay = delay;
  item->_fadeoutTime = fade;
}

// Wraps a plain number in the SO_Float object that the notice items expect, created at run time
// instead of loaded from an asset.
std::shared_ptr<SO_Float> Seconds(float value) {
  auto table = platform::ScriptableObject::CreateInstance<SO_Float>();
  table->SetValue(value);
  return table;
}

// The army multi-selection: one toggle per army in a column, and a submit button.
Skarde::Popups::PopupMultiSelection* BuildMultiSelection() {
  auto* popup = Frame<Skarde::Popups::PopupMultiSelection>("POPUP_MULTI_SELECTION", "Armies", false);
  platform::RectTransform* options = ui::CreateRect("Options", popup->transform(), {460.0f, 250.0f});
  options->SetAnchoredPosition({0.0f, 0.0f});
  // Five options fit: 5 x 44 plus 4 gaps of 6 make 244 of the 250 units.
  options->gameObject()->AddComponent<platform::VerticalLayoutGroup>()->spacing = 6.0f;
  popup->parentPanel = options;
  popup->optionTemplate = platform::Template("PopupMultiSelectionOption");
  // This class has its own closeButton field, which is given the frame's cross; the popup has no
  // separate close button.
  popup->closeButton = popup->CloseCross.get();
  // A plain button without GuiButtonSubmit, because the answer depends on the chosen toggles; the
  // popup class is handed the button and acts on its click.
  popup->submitButton = content_layout::Button("SubmitButton", popup->transform(), {200.0f, 56.0f}, "OK",
                                               Color(0.3f, 0.55f, 0.3f, 1.0f), {0.0f, -160.0f});
  return popup;
}

// One option: a toggle with the army's name beside its box.
platform::GameObject* BuildMultiSelectionOption() {
  platform::Image* box = ui::CreateImage("Option", nullptr, {440.0f, 44.0f}, Color(0.3f, 0.26f, 0.2f, 1.0f));
  auto* toggle = box->gameObject()->AddComponent<platform::Toggle>();
  toggle->targetGraphic = box;
  // The name starts empty, to be filled for each army. It ignores raycasts, so a click on the text
  // still reaches the toggle's box.
  platform::Text* name = ui::CreateLabel("Name", box->transform(), {380.0f, 40.0f}, "", 26);
  name->raycastTarget = false;
  return box->gameObject();
}

}  // namespace

// Ignores a missing label, a null value and a value that is not a string; in these cases the label
// keeps its previous text. A string value without content clears it.
void ContentTextField::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  platform::Text* shown = label.get();
  if (shown == nullptr || !value || value->Type() != Engine::TovValueType::String) return;
  const std::string text = value->Str().value_or(std::string());
  shown->text = playerText ? platform::PlayerText(text) : text;
}

// These strings are the only link between a template and its users. For example, the upgrade
// popup's list asks for "PopupBuildingUpgradeCost", so a name changed here has to change there
// too.
void RegisterPopupTemplates() {
  platform::Template::Register("PopupMessage", BuildMessage);
  // Wrapped in a function because this popup is the general building dialog with the construction
  // entries added under its root.
  platform::Template::Register("PopupBuildingConstruction", [] {
    platform::GameObject* dialog = BuildBuildingDialog<GuiPopupBuildingConstruction>(
        "POPUP_BUILDING_CONSTRUCTION", "Construction", "buttonBuild");
    AddConstructionEntries(dialog->transform());
    return dialog;
  });
  platform::Template::Register("PopupBuildingUpgrade", BuildBuildingUpgrade);
  platform::Template::Register("PopupBuildingInfo", BuildBuildingInfo);
  platform::Template::Register("PopupBuildingUpgradeCost", BuildUpgradeCost);
  platform::Template::Register("PopupCampaign", BuildCampaign);
  platform::Template::Register("PopupCampaignUnit", BuildCampaignUnit);
  platform::Template::Register("PopupSelectUnitForSlot", BuildSelectUnitForSlot);
  platform::Template::Register("PopupExitCity", BuildExitCity);
  platform::Template::Register("PopupExitCityItem", BuildCityItem);
  RegisterArmyPopupTemplates();
  // BuildMultiSelection answers the popup component, while a template needs its game object, hence
  // the small wrapper.
  platform::Template::Register("PopupMultiSelection", [] { return BuildMultiSelection()->gameObject(); });
  platform::Template::Register("PopupMultiSelectionOption", BuildMultiSelectionOption);
  RegisterArmyFormationTemplates();
}

void AddPopupSceneParts(platform::Transform* canvas) {
  // The notices, stacked from the top of the screen.
  platform::RectTransform* notices = ui::CreateRect("Notices", canvas, {620.0f, 180.0f});
  // Anchors and pivot are at the top centre, so the stack hangs 20 units below the screen's top
  // edge at any canvas height. Its 180 units hold the three notices exactly: 3 x 56 plus 2 gaps of
  // 6.
  notices->SetAnchorMin({0.5f, 1.0f});
  notices->SetAnchorMax({0.5f, 1.0f});
  notices->SetPivot({0.5f, 1.0f});
  notices->SetAnchoredPosition({0.0f, -20.0f});
  auto* layout = notices->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 6.0f;
  const std::shared_ptr<SO_Float> delay = Seconds(2.0f);
  const std::shared_ptr<SO_Float> fade = Seconds(1.0f);
  for (int i = 0; i < 3; ++i) NoticeItem(notices, i, delay, fade);
  auto* list = notices->gameObject()->AddComponent<UI_Notifications>();
  list->_content = layout;

  // The waiting icon, in the top left corner, where no screen puts a control; it turns while shown.
  platform::RectTransform* spinner = ui::CreateRect("WaitForResponse", canvas, {64.0f, 64.0f});
  // Anchor also moves the pivot to the corner, so the pivot has to be set back to the centre after
  // this call and not before. The centre then lies 52 units from both edges; a 64-unit square
  // reaches about 45 units from its centre when turned, so it stays inside.
  content_layout::Anchor(spinner, {0.0f, 1.0f}, {52.0f, -52.0f});
  // It turns about its centre, so its corners stay in the screen.
  spinner->SetPivot({0.5f, 0.5f});
  platform::Image* icon = ui::CreateImage("WaitingIcon", spinner, {48.0f, 48.0f}, kWaiting);
  icon->raycastTarget = false;
  // The component sits on the parent and is given the child icon to show and hide, so hiding the
  // icon leaves the component's own object active.
  spinner->gameObject()->AddComponent<WaitForResponseUI>()->uiWaitingForResponseIcon = icon->gameObject();

  // The popups' parent, over everything else on the canvas.
  platform::RectTransform* popups = ui::CreateRect("Popups", canvas);
  ui::Stretch(popups);
  // Each popup is read whole: they stand inside the screen's safe area.
  popups->gameObject()->AddComponent<SafeAreaLayer>();
  // The dim layer is created as the first child, so popups added to this parent later come after
  // it and are not covered. Its size of 100 does not matter, as it is stretched to the parent
  // right away. It starts hidden and is handed to PopupBackdrop.
  platform::Image* dim = ui::CreateImage("PopupDim", popups, {100.0f, 100.0f}, Color(0.0f, 0.0f, 0.0f, 0.5f));
  ui::Stretch(dim->rectTransform());
  dim->raycastTarget = false;
  dim->gameObject()->SetActive(false);
  popups->gameObject()->AddComponent<PopupBackdrop>()->dim = dim;
  platform::GameObject* holder = platform::GameObject::Create("GuiBaseTemplates");
  auto* templates = holder->AddComponent<GuiBaseTemplates>();
  // The canvas argument must be the transform of the canvas object itself: the scaler is looked up
  // on that object only, and a child would give null here.
  templates->uiRootCanvas = canvas->gameObject()->GetComponent<platform::CanvasScaler>();
  templates->_popupsParent = popups;

  auto* settings = platform::GameObject::Create("GuiSettings")->AddComponent<GuiSettings>();
  // Without an AppService the settings object is still created, but its popupManager is left as it
  // was.
  if (AppService* hub = AppService::Singleton()) settings->popupManager = hub->_popupManager;
}
