/*
 * Builds in code the object trees of seven army and hero popups and of the five row templates
 * their lists use, then registers the builders by name. A popup builder calls Frame for the framed
 * root, fills its body with labels, lists, sliders and buttons, assigns the ones the panel's logic
 * needs to its public fields, sets the popup's CloseButton and returns the root object. Fields and
 * lists are given keys (entityId) instead of values, so what is built here is a form to be filled
 * later. Containers with view buttons are kept inactive until their fields are assigned. Beyond
 * the constants the builders share no state, so each call makes a new tree.
 */
#include "content/ArmyPopups.h"

#include <string>

#include "city/combat/ArmyModifyPanels.h"
#include "city/combat/HeroPanels.h"
#include "city/combat/UIArmyFormation.h"
#include "content/Layout.h"
#include "content/PopupParts.h"
#include "content/Popups.h"
#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "presentation/gui/GuiButtonSubmit.h"
#include "presentation/gui/GuiFieldActivate.h"
#include "presentation/gui/fields/TextFields.h"
#include "presentation/popups/GenericGuiPopup.h"
#include "city/ResourceWidgets.h"
#include "presentation/widgets/UITabs.h"

namespace {

namespace ui = platform::ui;
using content_layout::Button;
using content_layout::kUiLayer;
using content_layout::Label;
using content_layout::Line;
using content_layout::Place;
using content_popups::LabelField;
using platform::Color;
using platform::GameObject;
using platform::Transform;
using platform::Vector2;

// One palette serves every popup here, and several colours do more than one job: kClose also
// paints the tabs, the view switches and Back, kStrip also paints the filter's hint text, and kBar
// is the ground of both the sliders and the filter box. A change to one shows in all those places.
const Color kPanel(0.2f, 0.17f, 0.13f, 1.0f);
const Color kTitle(0.93f, 0.86f, 0.66f, 1.0f);
const Color kBody(0.95f, 0.94f, 0.9f, 1.0f);
const Color kButton(0.3f, 0.56f, 0.34f, 1.0f);
const Color kClose(0.45f, 0.3f, 0.26f, 1.0f);
const Color kStrip(0.36f, 0.22f, 0.12f, 0.9f);
const Color kHighlight(0.95f, 0.78f, 0.3f, 1.0f);
const Color kBar(0.12f, 0.1f, 0.08f, 1.0f);
const Color kBarAdded(0.55f, 0.8f, 0.45f, 1.0f);
// The title is narrower than on the other popups and stands, with the cross, a little higher.
const content_popups::FrameLook kFrame{.panel = kPanel,
                                       .title = kTitle,
                                       .close = kClose,
                                       .titleMargin = 120.0f,
                                       .titleDrop = 40.0f,
                                       .crossDrop = 36.0f};

// A button that submits the popup's values under its id.
platform::Button* SubmitButton(Transform* parent, const std::string& id, const std::string& text, Vector2 at) {
  // The size and colour are fixed here, so callers choose only the id, the caption and the place.
  // A plain button set beside or over a submit button has to allow for its width of 200 units.
  return content_popups::SubmitButton(parent, id, text, {200.0f, 60.0f}, kButton, at, true);
}

// The frame of a full-screen server popup whose root panel is of the given kind.
template <class Panel>
Panel* Frame(const std::string& type, const std::string& title, Vector2 size) {
  // Only the panel is handed back. The GenericGuiPopup made with it is fetched again through
  // PopupOf when the close button is assigned.
  return content_popups::PopupFrame<Panel, GenericGuiPopup>(type, title, size, true, kFrame).panel;
}

// Looks on the panel's own object, not on its parents or children, and the callers use the result
// at once. Pass it only a panel that came from Frame.
GenericGuiPopup* PopupOf(platform::Component* panel) { return panel->gameObject()->GetComponent<GenericGuiPopup>(); }

// ---- Army modify ----

// One unit kind of a unit list: its icon, its amount and the highlight behind it while selected.
GameObject* BuildUnitElement() {
  // Built without a parent, as a template's root, so its layer is set by hand on the next line.
  platform::Image* strip = ui::CreateImage("UnitElement", nullptr, {200.0f, 44.0f}, kStrip);
  strip->gameObject()->SetLayer(kUiLayer);
  platform::Image* highlight = ui::CreateImage("Selection", strip->transform(), {206.0f, 50.0f}, kHighlight);
  // The pictures laid over the strip take no pointer hits, so they do not come between the pointer
  // and the strip when a unit is picked.
  highlight->raycastTarget = false;
  // The face is made after the highlight, to lie over it, and is 10 units smaller each way (196 by
  // 40 against 206 by 50). What stays visible of the highlight is a rim 5 units wide around the
  // face, not a filled block.
  platform::Image* face = ui::CreateImage("Face", strip->transform(), {196.0f, 40.0f}, kStrip);
  face->raycastTarget = false;
  platform::Image* icon = ui::CreateImage("UnitIcon", strip->transform(), {36.0f, 36.0f}, Color::white);
  Place(icon, {-74.0f, 0.0f});
  icon->raycastTarget = false;
  platform::Text* amount = Label("Amount", strip->transform(), {120.0f, 40.0f}, "", 26, kBody, {30.0f, 0.0f});
  auto* element = strip->gameObject()->AddComponent<GuiPanelUnitForSelection>();
  element->_unitIcon = icon;
  element->_amountText = amount;
  element->_selection = highlight->gameObject();
  // A new row starts unselected. The element holds the highlight's object in _selection, so it can
  // be switched on later without a search.
  highlight->gameObject()->SetActive(false);
  return strip->gameObject();
}

// The key is used twice, as the object's name and as the list's entityId, so renaming it also
// changes which data the list is bound to. The title is placed 110 units above the list's centre
// and therefore moves with it.
GuiList* UnitList(Transform* parent, const std::string& key, const std::string& title, Vector2 at) {
  Label(key + " Title", parent, {220.0f, 34.0f}, title, 24, kTitle, {at.x, at.y + 110.0f});
  platform::RectTransform* rect = ui::CreateRect(key, parent, {210.0f, 190.0f});
  Place(rect, at);
  auto* layout = rect->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 6.0f;
  // With forced expansion a short list would be spread over the whole height. Without it the rows
  // keep together: three unit rows of 44 with gaps of 6 take 3 * 44 + 2 * 6 = 144 of the 190
  // units.
  layout->childForceExpandHeight = false;
  layout->childForceExpandWidth = false;
  auto* list = rect->gameObject()->AddComponent<GuiList>();
  list->entityId = key;
  // The row template is found by name, so this string must match the one given for
  // BuildUnitElement in RegisterArmyPopupTemplates.
  list->templateItemSource = platform::Template("PopupArmyModifyUnit");
  return list;
}

// One line of a plain list: a name and, when given, a number beside it.
GameObject* BuildLine() {
  platform::Image* strip = ui::CreateImage("Line", nullptr, {300.0f, 34.0f}, kStrip);
  strip->gameObject()->SetLayer(kUiLayer);
  strip->raycastTarget = false;
  // The GuiPanel on the strip groups the two keyed fields below it, so one list item can fill both
  // "name" and "amount".
  strip->gameObject()->AddComponent<GuiPanel>();
  // Rich text is off so that a name containing markup tags is shown letter for letter and cannot
  // restyle the line.
  LabelField("name", strip->transform(), {210.0f, 32.0f}, 22, kBody, {-40.0f, 0.0f})->_label->supportRichText = false;
  LabelField<GuiFieldLabelInt>("amount", strip->transform(), {80.0f, 32.0f}, 22, kTitle, {105.0f, 0.0f});
  return strip->gameObject();
}

// Like UnitList but without a title, and it answers the rect instead of the list, because the
// caller needs the object itself to show and hide it as a view.
platform::RectTransform* LineList(Transform* parent, const std::string& key, Vector2 at) {
  platform::RectTransform* rect = ui::CreateRect(key, parent, {300.0f, 180.0f});
  Place(rect, at);
  auto* layout = rect->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 4.0f;
  layout->childForceExpandHeight = false;
  layout->childForceExpandWidth = false;
  auto* list = rect->gameObject()->AddComponent<GuiList>();
  list->entityId = key;
  list->templateItemSource = platform::Template("PopupArmyModifyLine");
  return rect;
}

// The army modify popup: three pages (choose, divide, confirm) under tab buttons, the source and destination
// unit lists on the divide page, the amount slider below them, and the page buttons.
GameObject* BuildArmyModify() {
  auto* panel = Frame<ArmyModifyPanel>("POPUP_ARMY_MODIFY", "Divide the army", {760.0f, 560.0f});
  Transform* body = panel->transform();

  // The tabs' own rect holds only the buttons. The pages get a separate rect under the body, so
  // they can have their own size and place while one UITabs drives both.
  platform::RectTransform* tabsRect = ui::CreateRect("Tabs", body, {600.0f, 50.0f});
  Place(tabsRect, {0.0f, 180.0f});
  auto* tabs = tabsRect->gameObject()->AddComponent<UITabs>();
  platform::RectTransform* buttons = ui::CreateRect("TabButtons", tabsRect, {600.0f, 50.0f});
  const char* pageNames[] = {"Choose", "Divide", "Confirm"};
  for (int i = 0; i < 3; ++i) {
    // The three buttons are centred on x = -200, 0 and 200. At 180 wide they leave gaps of 20 and
    // reach from -290 to 290, inside the 600 of their parent.
    platform::Button* tab = Button(std::string("Tab") + std::to_string(i), buttons, {180.0f, 44.0f},
                                   pageNames[i], kClose, {-200.0f + 200.0f * static_cast<float>(i), 0.0f});
    tab->gameObject()->AddComponent<UITabsButton>();
  }
  // UITabs is given just the two parent rects, so nothing here but the order of the children ties
  // a button to its page. The pages below are therefore made in the order of pageNames: choose,
  // divide, confirm. A new page needs its button at the same position.
  platform::RectTransform* contents = ui::CreateRect("Pages", body, {700.0f, 300.0f});
  Place(contents, {0.0f, 10.0f});
  tabs->_buttons = buttons;
  tabs->_contents = contents;
  panel->_tabs = tabs;

  platform::RectTransform* choose = ui::CreateRect("PageChoose", contents, {700.0f, 300.0f});
  LabelField("description", choose, {640.0f, 70.0f}, 26, kBody, {0.0f, 110.0f});
  // What the army holds, its heroes or its troops, one view at a time. Built inactive: the container
  // hooks its two buttons when it wakes, after they are wired below.
  platform::RectTransform* armyRect = ui::CreateRect("army", choose, {640.0f, 200.0f});
  Place(armyRect, {0.0f, -40.0f});
  armyRect->gameObject()->SetActive(false);
  auto* army = armyRect->gameObject()->AddComponent<UI_Template_ModifyArmy>();
  army->entityId = "army";
  army->_buttonToA = Button("ShowHeroes", armyRect, {150.0f, 44.0f}, "Heroes", kClose, {-240.0f, 60.0f});
  army->_buttonToB = Button("ShowTroops", armyRect, {150.0f, 44.0f}, "Troops", kClose, {-240.0f, 0.0f});
  // Both lists are put at the same spot on purpose, since they are the two views that the Heroes
  // and Troops buttons switch between. They share one line template too.
  army->_heroesView = LineList(armyRect, "heroes", {80.0f, 0.0f})->gameObject();
  army->_unitsView = LineList(armyRect, "troops", {80.0f, 0.0f})->gameObject();
  // Must stay after the four assignments above: the container wakes here and hooks the buttons it
  // finds in its fields at that moment.
  armyRect->gameObject()->SetActive(true);
  platform::RectTransform* divide = ui::CreateRect("PageDivide", contents, {700.0f, 300.0f});
  GuiList* source = UnitList(divide, "sourceUnits", "In the army", {-170.0f, -10.0f});
  GuiList* destination = UnitList(divide, "destUnits", "Taken", {170.0f, -10.0f});
  // The indexers go on the same objects as their lists, and the panel is given the indexers, not
  // the lists. Whatever the panel does with the two sides of the division goes through them.
  auto* sourceIndexer = source->gameObject()->AddComponent<GuiListIndexerArmy>();
  auto* destIndexer = destination->gameObject()->AddComponent<GuiListIndexerArmy>();
  panel->_sourceUnitsIndexer = sourceIndexer;
  panel->_destUnitsIndexer = destIndexer;
  platform::RectTransform* confirm = ui::CreateRect("PageConfirm", contents, {700.0f, 300.0f});
  Label("ConfirmText", confirm, {640.0f, 40.0f}, "Send the taken units to:", 26, kBody, {0.0f, 130.0f});
  // The city they leave for, filtered by the typed name; and the food they carry.
  platform::Image* filterBox = ui::CreateImage("CityFilter", confirm, {300.0f, 40.0f}, kBar);
  Place(filterBox, {-150.0f, 85.0f});
  platform::Text* typed = Line("CityFilter Text", filterBox->transform(), {284.0f, 36.0f}, 22, kBody);
  // The typed text is shown as it is, so a filter that happens to contain a tag does not change
  // its own look.
  typed->supportRichText = false;
  platform::Text* hint = Line("CityFilter Placeholder", filterBox->transform(), {284.0f, 36.0f}, 22, kStrip);
  hint->text = "Filter by name";
  // The input field sits on the box itself and uses the two texts inside it: one for what is
  // typed, the other as the hint for an empty field. Both texts have the same size, so the typed
  // words begin where the hint stood.
  auto* filter = filterBox->gameObject()->AddComponent<platform::InputField>();
  filter->textComponent = typed;
  filter->placeholder = hint;
  filter->characterLimit = 40;
  platform::RectTransform* citiesRect = ui::CreateRect("exitCities", confirm, {300.0f, 120.0f});
  Place(citiesRect, {-150.0f, 0.0f});
  citiesRect->gameObject()->SetActive(false);  // wakes with its filter set
  auto* citiesLayout = citiesRect->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  citiesLayout->spacing = 4.0f;
  citiesLayout->childForceExpandHeight = false;
  auto* cities = citiesRect->gameObject()->AddComponent<GuiListExitCityFilter>();
  cities->entityId = "exitCities";
  cities->templateItemSource = platform::Template("PopupArmyModifyLine");
  // The list gets the input field itself, not a copy of its text, so it can follow the typing.
  // This has to be set before the list is activated below.
  cities->filter = filter;
  citiesRect->gameObject()->SetActive(true);

  Label("SuppliesTitle", confirm, {300.0f, 34.0f}, "Food carried", 24, kTitle, {180.0f, 85.0f});
  platform::Slider* suppliesSlider = ui::CreateSlider("SuppliesSlider", confirm, {280.0f, 32.0f}, kBar, kBarAdded);
  Place(suppliesSlider, {180.0f, 35.0f});
  // Food is moved in whole units, so the slider may not stop between two of them.
  suppliesSlider->SetWholeNumbers(true);
  auto* supplies = suppliesSlider->gameObject()->AddComponent<GuiArmySlider>();
  supplies->entityId = "supplies";
  supplies->_slider = suppliesSlider;
  // The two amounts stand at x = 110 and 250, 70 units to either side of the slider's centre at
  // 180. Their texts are empty until the slider component writes them.
  supplies->textTaken = Label("SuppliesTaken", confirm, {140.0f, 32.0f}, "", 24, kBarAdded, {110.0f, -5.0f});
  supplies->textLeft = Label("SuppliesLeft", confirm, {140.0f, 32.0f}, "", 24, kBody, {250.0f, -5.0f});

  // The units slider belongs to the body, not to the divide page, so changing the page does not
  // hide it by itself. The panel holds it in _unitsSlider and has to show or hide it.
  platform::Slider* slider = ui::CreateSlider("UnitsSlider", body, {420.0f, 36.0f}, kBar, kBarAdded);
  Place(slider, {40.0f, -165.0f});
  slider->SetWholeNumbers(true);
  panel->_unitsSlider = slider;
  // The icon is a child of the slider and so moves and disappears with it. Its x of -245 is
  // counted from the slider: the slider's left end is at -210 and the icon reaches to -225, which
  // leaves 15 units between them.
  platform::Image* sliderIcon = ui::CreateImage("SliderIcon", slider->transform(), {40.0f, 40.0f}, Color::white);
  // The troop of no kind until a unit is picked; picking one shows its own icon.
  if (SO_Database* database = AppService::Database()) sliderIcon->sprite = database->GetTroopIcon(Wire::Text());
  Place(sliderIcon, {-245.0f, 0.0f});
  sliderIcon->raycastTarget = false;
  panel->_sliderIcon = sliderIcon;

  // The four buttons share two places: Back and Cancel on the left, Next and Finish on the right.
  // Only one of each pair can sensibly be visible at a time, which is why the panel is given all
  // four. If one is moved, its partner should move as well.
  panel->_prevTabButton = Button("PrevPage", body, {160.0f, 56.0f}, "Back", kClose, {-280.0f, -235.0f});
  panel->_nextTabButton = Button("NextPage", body, {160.0f, 56.0f}, "Next", kButton, {280.0f, -235.0f});
  panel->_finishButton = SubmitButton(body, "buttonFinish", "Finish", {280.0f, -235.0f});
  platform::Button* cancel =
      Button("CancelSelection", body, {160.0f, 56.0f}, "Cancel", kClose, {-280.0f, -235.0f});
  panel->_cancelSelectionButton = cancel;
  // Cancel has two roles: the panel knows it as the button that drops the selection, and the popup
  // as its close button. The other popups here have a button of their own for closing.
  PopupOf(panel)->CloseButton = cancel;
  return panel->gameObject();
}

// The formation row under the key "row": "Row" and its numeral, hidden while the unit stands in none.
void UnitRowField(Transform* parent, Vector2 at) {
  // The caption and the numeral fill the field's 110 units exactly: the caption covers -55 to 5
  // and the numeral 5 to 55. Widening one means moving the other.
  platform::RectTransform* rect = ui::CreateRect("row", parent, {110.0f, 40.0f});
  Place(rect, at);
  auto* field = rect->gameObject()->AddComponent<GuiFieldUnitRow>();
  field->entityId = "row";
  Label("RowCaption", rect, {60.0f, 40.0f}, "Row", 20, kBody, {-25.0f, 0.0f});
  field->row = Label("RowNumeral", rect, {50.0f, 40.0f}, "", 24, kHighlight, {30.0f, 0.0f});
}

// ---- Hero details ----

// One skill: its name, its knowledge and the raise button, shown when the hero's points allow it.
GameObject* BuildHeroSkill() {
  platform::Image* strip = ui::CreateImage("Skill", nullptr, {520.0f, 44.0f}, kStrip);
  strip->gameObject()->SetLayer(kUiLayer);
  strip->raycastTarget = false;
  strip->gameObject()->AddComponent<GuiPanel>();
  LabelField("name", strip->transform(), {260.0f, 40.0f}, 24, kBody, {-110.0f, 0.0f});
  LabelField<GuiFieldLabelInt>("knowledge", strip->transform(), {80.0f, 40.0f}, 24, kTitle, {80.0f, 0.0f});
  platform::Button* raise =
      Button("RaiseSkill", strip->transform(), {60.0f, 36.0f}, "+", kButton, {210.0f, 0.0f});
  // The visibility field is put on the button's own object, so a skill that cannot be raised loses
  // just the button while its name and knowledge stay.
  auto* shown = raise->gameObject()->AddComponent<GuiFieldVisible>();
  shown->entityId = "showRaiseSkillButton";
  return strip->gameObject();
}

// The nesting of the panels follows the nesting of the keys: the points label lies in "stats",
// which lies in "hero". Moving a keyed field under another parent therefore changes where its
// value is looked for, even if it looks the same on the screen.
GameObject* BuildHeroDetails() {
  auto* panel = Frame<GuiPanelHeroDetails>("POPUP_HERO_DETAILS", "Hero", {640.0f, 480.0f});
  Transform* body = panel->transform();
  platform::RectTransform* hero = ui::CreateRect("hero", body, {560.0f, 80.0f});
  Place(hero, {0.0f, 140.0f});
  hero->gameObject()->AddComponent<GuiPanel>()->entityId = "hero";
  LabelField("name", hero, {360.0f, 40.0f}, 28, kTitle, {-80.0f, 0.0f});
  platform::RectTransform* stats = ui::CreateRect("stats", hero, {200.0f, 40.0f});
  Place(stats, {190.0f, 0.0f});
  stats->gameObject()->AddComponent<GuiPanel>()->entityId = "stats";
  // The number is put in place of {0}, so 3 points read "Points: 3".
  LabelField<GuiFieldLabelInt>("points", stats, {200.0f, 40.0f}, 26, kBody, {0.0f, 0.0f})->_format =
      "Points: {0}";

  platform::RectTransform* list = ui::CreateRect("skills", body, {520.0f, 200.0f});
  Place(list, {0.0f, -10.0f});
  auto* layout = list->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 4.0f;
  layout->childForceExpandHeight = false;
  auto* skills = list->gameObject()->AddComponent<GuiListHeroSkills>();
  skills->entityId = "skills";
  // Skills the hero has no knowledge of are left out, which keeps the list short in its 200 units
  // of height.
  skills->hideZeroSkills = true;
  skills->templateItemSource = platform::Template("PopupHeroSkill");
  panel->skillsList = skills;

  // The hero's weapon: a white sword, coloured by its strength.
  platform::Image* weapon = ui::CreateImage("weapon", body, {60.0f, 60.0f}, Color::white);
  // Without a database the popup is still built; the weapon image then simply has no sprite.
  if (SO_Database* database = AppService::Database())
    weapon->sprite = database->GetSpriteCanvasSpace(std::string("icon_weapon"));
  Place(weapon, {-250.0f, -165.0f});
  weapon->raycastTarget = false;
  auto* colour = weapon->gameObject()->AddComponent<GuiFieldEquipmentColor>();
  colour->entityId = "weapon";
  // Thresholds and colours are paired by position: 0 with grey, 10 with blue, 20 with violet. Add
  // or remove a step in both lists together. The darker grey below is a separate colour for when
  // no step applies.
  colour->_thresholds = {0.0f, 10.0f, 20.0f};
  colour->_colors = {Color(0.6f, 0.6f, 0.6f, 1.0f), Color(0.3f, 0.6f, 0.9f, 1.0f), Color(0.8f, 0.5f, 0.9f, 1.0f)};
  colour->_defaultColor = Color(0.3f, 0.3f, 0.3f, 1.0f);
  // The troop kind the hero leads, from its configuration, and the formation row it stands in.
  platform::RectTransform* unitRect = ui::CreateRect("unit", body, {420.0f, 60.0f});
  Place(unitRect, {70.0f, -130.0f});
  unitRect->gameObject()->AddComponent<GuiFieldSelectedUnit>()->entityId = "unit";
  platform::RectTransform* config = ui::CreateRect("config", unitRect, {420.0f, 60.0f});
  config->gameObject()->AddComponent<GuiPanel>()->entityId = "config";
  platform::RectTransform* typeRect = ui::CreateRect("type", config, {200.0f, 40.0f});
  Place(typeRect, {-110.0f, 0.0f});
  // This troop panel is given only a title. The hire popup uses the same component with an icon as
  // well.
  auto* byKey = typeRect->gameObject()->AddComponent<GuiPanelTroopByKey>();
  byKey->entityId = "type";
  byKey->_troopTitle = Label("LedTroop", typeRect, {200.0f, 40.0f}, "", 26, kTitle, {0.0f, 0.0f});
  LabelField<GuiFieldLabelInt>("baseAttack", config, {120.0f, 40.0f}, 22, kBody, {50.0f, 0.0f})->_format =
      "Attack {0}";
  // The row field hangs on "unit" itself, beside "config" and not inside it, because the row
  // belongs to this hero's unit while the attack and the type belong to the troop kind's
  // configuration.
  UnitRowField(unitRect, {170.0f, 0.0f});
  platform::Button* close = Button("CloseButton", body, {200.0f, 60.0f}, "Close", kClose, {0.0f, -190.0f});
  PopupOf(panel)->CloseButton = close;
  return panel->gameObject();
}

// ---- Army options ----

// One unit line of the army: its title, its count and the formation row it stands in.
GameObject* BuildArmyOptionsUnit() {
  // The three columns fit the strip, which reaches from -240 to 240: the title covers -220 to 0,
  // the amount 0 to 90 and the row field 115 to 225. A wider title would run into the amount.
  platform::Image* strip = ui::CreateImage("ArmyUnit", nullptr, {480.0f, 44.0f}, kStrip);
  strip->gameObject()->SetLayer(kUiLayer);
  strip->raycastTarget = false;
  strip->gameObject()->AddComponent<GuiPanel>();
  LabelField("title", strip->transform(), {220.0f, 40.0f}, 24, kBody, {-110.0f, 0.0f});
  LabelField<GuiFieldLabelInt>("amount", strip->transform(), {90.0f, 40.0f}, 24, kTitle, {45.0f, 0.0f});
  UnitRowField(strip->transform(), {170.0f, 0.0f});
  return strip->gameObject();
}

// This popup only shows data. It has no submit button, so a plain GuiPanel is enough as its root
// and Close is the only button added to the body.
GameObject* BuildArmyOptions() {
  auto* panel = Frame<GuiPanel>("POPUP_ARMY_OPTIONS", "Army", {600.0f, 440.0f});
  Transform* body = panel->transform();
  // An army's name is shown literally, for the same reason as the names in BuildLine.
  LabelField("name", body, {480.0f, 44.0f}, 30, kTitle, {0.0f, 120.0f})->_label->supportRichText = false;
  platform::RectTransform* list = ui::CreateRect("units", body, {480.0f, 180.0f});
  Place(list, {0.0f, 0.0f});
  auto* layout = list->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 4.0f;
  layout->childForceExpandHeight = false;
  auto* units = list->gameObject()->AddComponent<GuiList>();
  units->entityId = "units";
  units->templateItemSource = platform::Template("PopupArmyOptionsUnit");
  platform::Button* close = Button("CloseButton", body, {200.0f, 60.0f}, "Close", kClose, {0.0f, -170.0f});
  PopupOf(panel)->CloseButton = close;
  return panel->gameObject();
}

// ---- Stat upgrade ----

// One resource of the upgrade's price: its icon and the amount for the packs taken.
GameObject* BuildPriceRow() {
  platform::Image* strip = ui::CreateImage("PriceRow", nullptr, {240.0f, 40.0f}, kStrip);
  strip->gameObject()->SetLayer(kUiLayer);
  strip->raycastTarget = false;
  // The label component sits on the row's root, so the list can hand it one resource directly; the
  // icon and the amount are only its outputs.
  auto* label = strip->gameObject()->AddComponent<GuiFieldMultiplicationLabel>();
  platform::Image* icon = ui::CreateImage("Icon", strip->transform(), {32.0f, 32.0f}, Color::white);
  Place(icon, {-95.0f, 0.0f});
  icon->raycastTarget = false;
  label->typeImage = icon;
  label->amountLabel = Label("Amount", strip->transform(), {160.0f, 38.0f}, "", 26, kBody, {20.0f, 0.0f});
  // An affordable price has the colour of ordinary body text, so only the red of a resource that
  // is short stands out.
  label->enoughColor = kBody;
  label->notEnoughColor = Color(0.9f, 0.25f, 0.2f, 1.0f);
  return strip->gameObject();
}

// The slider, the bars and the two counters belong to the "upgrade" component, and the price below
// them reads from it. Raise is the only button here that submits.
GameObject* BuildStatUpgrade() {
  auto* panel = Frame<GuiPanel>("POPUP_STAT_UPGRADE", "Raise a stat", {640.0f, 480.0f});
  Transform* body = panel->transform();
  LabelField("stat", body, {520.0f, 40.0f}, 28, kTitle, {0.0f, 150.0f});

  platform::RectTransform* upgradeRect = ui::CreateRect("upgrade", body, {600.0f, 300.0f});
  Place(upgradeRect, {0.0f, -10.0f});
  auto* upgrade = upgradeRect->gameObject()->AddComponent<GuiFieldStatUpgradeLogic>();
  upgrade->entityId = "upgrade";

  platform::Image* bar = ui::CreateImage("Bar", upgradeRect, {420.0f, 30.0f}, kBar);
  Place(bar, {0.0f, 110.0f});
  bar->raycastTarget = false;
  platform::Image* added = ui::CreateImage("AddedPoints", bar->transform(), {420.0f, 30.0f}, kBarAdded);
  added->raycastTarget = false;
  // The added part is stretched over the whole bar, so its size follows the bar's and the logic
  // can show progress by filling the image instead of resizing it.
  ui::Stretch(added->rectTransform());
  upgrade->additionalProgress = added;
  platform::Slider* receive = ui::CreateSlider("PointsReceived", upgradeRect, {420.0f, 20.0f}, kBar, kTitle);
  Place(receive, {0.0f, 80.0f});
  receive->SetWholeNumbers(true);
  // This slider is a display only. The player moves the one below it, and the logic sets this one
  // to match.
  receive->SetInteractable(false);
  upgrade->pointsReceiveSlider = receive;
  platform::Slider* change = ui::CreateSlider("PointsSlider", upgradeRect, {420.0f, 36.0f}, kBar, kBarAdded);
  Place(change, {0.0f, 40.0f});
  change->SetWholeNumbers(true);
  upgrade->pointsChangeSlider = change;
  upgrade->pointsAddingText = Label("Adding", upgradeRect, {200.0f, 36.0f}, "", 28, kTitle, {-120.0f, 0.0f});
  upgrade->pointsRemainingText = Label("Remaining", upgradeRect, {260.0f, 36.0f}, "", 24, kBody, {120.0f, 0.0f});

  platform::RectTransform* priceRect = ui::CreateRect("price", upgradeRect, {560.0f, 100.0f});
  Place(priceRect, {0.0f, -70.0f});
  auto* price = priceRect->gameObject()->AddComponent<GuiFieldStatUpgradePriceLogic>();
  price->entityId = "price";
  // The price needs to know how many packs are chosen, and this link to the upgrade component is
  // where it gets that. Without it the rows could not follow the slider.
  price->mainLogic = upgrade;
  platform::RectTransform* rows = ui::CreateRect("resources", priceRect, {500.0f, 44.0f});
  auto* layout = rows->gameObject()->AddComponent<platform::HorizontalLayoutGroup>();
  // Two rows of 240 with a gap of 8 take 488 of the 500 units, so a price of two resources fits on
  // the line.
  layout->spacing = 8.0f;
  layout->childForceExpandWidth = false;
  auto* list = rows->gameObject()->AddComponent<GuiList>();
  list->entityId = "resources";
  list->templateItemSource = platform::Template("PopupStatUpgradePrice");

  SubmitButton(body, "buttonRaise", "Raise", {-130.0f, -190.0f});
  platform::Button* close = Button("CloseButton", body, {200.0f, 60.0f}, "Close", kClose, {130.0f, -190.0f});
  PopupOf(panel)->CloseButton = close;
  return panel->gameObject();
}

// ---- Hire troop ----

GameObject* BuildHireTroop() {
  auto* panel = Frame<GuiPanel>("POPUP_HIRE_TROOP", "Hire troops", {700.0f, 520.0f});
  Transform* body = panel->transform();
  platform::RectTransform* hireRect = ui::CreateRect("troop", body, {660.0f, 400.0f});
  Place(hireRect, {0.0f, -10.0f});
  // Built inactive: the hire panel hooks its buttons when it wakes, after they are wired below.
  hireRect->gameObject()->SetActive(false);
  // The component is added while its object is inactive, so it does not wake before the views and
  // buttons further down have been assigned.
  auto* hire = hireRect->gameObject()->AddComponent<UI_Template_HireTroop>();
  hire->entityId = "troop";

  // The troop kind's title from its configuration.
  platform::RectTransform* unitRect = ui::CreateRect("unitConfig", hireRect, {400.0f, 44.0f});
  Place(unitRect, {0.0f, 160.0f});
  // The key "unitConfig" is used twice in this popup, here and in the detailed view. Both panels
  // read the same configuration, so the title stays visible while the details are switched on and
  // off.
  unitRect->gameObject()->AddComponent<GuiPanel>()->entityId = "unitConfig";
  platform::RectTransform* typeRect = ui::CreateRect("type", unitRect, {400.0f, 44.0f});
  auto* byKey = typeRect->gameObject()->AddComponent<GuiPanelTroopByKey>();
  byKey->entityId = "type";
  byKey->_troopTitle = Label("TroopTitle", typeRect, {300.0f, 44.0f}, "", 30, kTitle, {30.0f, 0.0f});
  platform::Image* troopIcon = ui::CreateImage("TroopIcon", typeRect, {40.0f, 40.0f}, Color::white);
  Place(troopIcon, {-150.0f, 0.0f});
  troopIcon->raycastTarget = false;
  byKey->_troopIcon = troopIcon;

  // The overall and the detailed view have the same size and place, because they replace each
  // other. Whatever must show in both views belongs directly under hireRect, as the title does.
  platform::RectTransform* overall = ui::CreateRect("OverallView", hireRect, {620.0f, 230.0f});
  Place(overall, {0.0f, 10.0f});
  platform::RectTransform* costs = ui::CreateRect("Costs", overall, {360.0f, 130.0f});
  Place(costs, {0.0f, 40.0f});
  auto* costLayout = costs->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  costLayout->spacing = 4.0f;
  costLayout->childForceExpandHeight = false;
  auto* resources = costs->gameObject()->AddComponent<UI_ResourceList>();
  // The list adds its rows to its own rect, so the vertical layout added above arranges them.
  resources->_content = costs;
  resources->_template = platform::Template("PopupBuildingUpgradeCost");
  hire->_resourceRequirements = resources;
  // The note about a missing building is part of the overall view and is hidden with the costs
  // when the details are shown.
  platform::RectTransform* missing = ui::CreateRect("MissingBuilding", overall, {560.0f, 40.0f});
  Place(missing, {0.0f, -60.0f});
  LabelField("missingBuildingType", missing, {360.0f, 40.0f}, 24, Color(0.9f, 0.25f, 0.2f, 1.0f),
             {-90.0f, 0.0f});
  LabelField<GuiFieldLabelInt>("missingBuildingLevel", missing, {160.0f, 40.0f}, 24,
                               Color(0.9f, 0.25f, 0.2f, 1.0f), {190.0f, 0.0f})
      ->_format = "level {0}";
  hire->_overallView = overall->gameObject();

  platform::RectTransform* detailed = ui::CreateRect("DetailedView", hireRect, {620.0f, 230.0f});
  Place(detailed, {0.0f, 10.0f});
  platform::RectTransform* config = ui::CreateRect("unitConfig", detailed, {620.0f, 230.0f});
  config->gameObject()->AddComponent<GuiPanel>()->entityId = "unitConfig";
  LabelField<GuiFieldLabelInt>("baseAttack", config, {300.0f, 40.0f}, 26, kBody, {0.0f, 60.0f})->_format =
      "Attack {0}";
  LabelField<GuiFieldLabelInt>("hitpoints", config, {300.0f, 40.0f}, 26, kBody, {0.0f, 15.0f})->_format =
      "Hit points {0}";
  hire->_detailedView = detailed->gameObject();

  // The default and the pre-train view also share one place, below the other pair. The two pairs
  // are separate, so either of the upper views can stand with either of the lower ones.
  platform::RectTransform* standard = ui::CreateRect("DefaultView", hireRect, {620.0f, 60.0f});
  Place(standard, {0.0f, -150.0f});
  hire->_defaultView = standard->gameObject();
  // Hire is a child of the default view, so it goes away while the pre-train view is shown.
  SubmitButton(standard, "buttonHire", "Hire", {150.0f, 0.0f});
  platform::RectTransform* preTrain = ui::CreateRect("PreTrainView", hireRect, {620.0f, 60.0f});
  Place(preTrain, {0.0f, -150.0f});
  Label("PreTrainText", preTrain, {400.0f, 50.0f}, "Train them ahead of the queue", 24, kBody, {100.0f, 0.0f});
  hire->_preTrainView = preTrain->gameObject();

  // The view buttons stand directly under hireRect and not in a view, so they stay in reach
  // whichever view is shown. A and B switch the upper pair, C and AB the lower one.
  hire->_buttonToA = Button("ShowOverall", hireRect, {140.0f, 44.0f}, "Costs", kClose, {-240.0f, 110.0f});
  hire->_buttonToB = Button("ShowDetails", hireRect, {140.0f, 44.0f}, "Details", kClose, {-240.0f, 60.0f});
  hire->_buttonToC =
      Button("ShowPreTrain", hireRect, {140.0f, 44.0f}, "Pre-train", kClose, {-240.0f, -100.0f});
  hire->_buttonToAB =
      Button("ShowDefault", hireRect, {140.0f, 44.0f}, "Hire now", kClose, {-240.0f, -150.0f});
  // Keep this last: every view and button has to be in its field before the panel wakes.
  hireRect->gameObject()->SetActive(true);

  platform::Button* close = Button("CloseButton", body, {200.0f, 60.0f}, "Close", kClose, {0.0f, -225.0f});
  PopupOf(panel)->CloseButton = close;
  return panel->gameObject();
}

// ---- Hire and revive hero ----

GameObject* BuildHireHero() {
  auto* panel = Frame<GuiPanel>("POPUP_HIRE_HERO", "Hire a hero", {640.0f, 440.0f});
  Transform* body = panel->transform();
  platform::RectTransform* heroRect = ui::CreateRect("hero", body, {600.0f, 300.0f});
  // Inactive until both views and both buttons are assigned, for the same reason as in
  // BuildHireTroop.
  heroRect->gameObject()->SetActive(false);
  auto* hero = heroRect->gameObject()->AddComponent<UI_Template_HireHero>();
  hero->entityId = "hero";
  platform::RectTransform* overall = ui::CreateRect("OverallView", heroRect, {600.0f, 200.0f});
  LabelField("name", overall, {400.0f, 44.0f}, 30, kTitle, {60.0f, 60.0f});
  hero->_overallView = overall->gameObject();
  platform::RectTransform* detailed = ui::CreateRect("DetailedView", heroRect, {600.0f, 200.0f});
  LabelField("description", detailed, {400.0f, 160.0f}, 24, kBody, {60.0f, 0.0f});
  hero->_detailedView = detailed->gameObject();
  hero->_buttonToA = Button("ShowOverall", heroRect, {140.0f, 44.0f}, "Hero", kClose, {-220.0f, 60.0f});
  hero->_buttonToB = Button("ShowDetails", heroRect, {140.0f, 44.0f}, "Story", kClose, {-220.0f, 10.0f});
  heroRect->gameObject()->SetActive(true);
  // Hire is on the body, outside the switched views, so a hero can be hired from the story view
  // too.
  SubmitButton(body, "buttonHire", "Hire", {-130.0f, -170.0f});
  platform::Button* close = Button("CloseButton", body, {200.0f, 60.0f}, "Close", kClose, {130.0f, -170.0f});
  PopupOf(panel)->CloseButton = close;
  return panel->gameObject();
}

// There are no views to switch here, so the template component is the root panel itself and the
// keyed labels lie straight on the body. Nothing has to be wired before it wakes, so the inactive
// step is not needed.
GameObject* BuildReviveHero() {
  auto* panel = Frame<UI_Template_ReviveHero>("POPUP_REVIVE_HERO", "Revive a hero", {600.0f, 400.0f});
  Transform* body = panel->transform();
  LabelField("name", body, {480.0f, 44.0f}, 30, kTitle, {0.0f, 80.0f});
  LabelField("description", body, {480.0f, 120.0f}, 24, kBody, {0.0f, 0.0f});
  SubmitButton(body, "buttonRevive", "Revive", {-130.0f, -150.0f});
  platform::Button* close = Button("CloseButton", body, {200.0f, 60.0f}, "Close", kClose, {130.0f, -150.0f});
  PopupOf(panel)->CloseButton = close;
  return panel->gameObject();
}

}  // namespace

// These names are the link between the builders and their users. The five row names (Unit, Line,
// OptionsUnit, HeroSkill and StatUpgradePrice) are also written in the list set-ups above, so a
// rename has to be made in both places. The builders are passed as functions, not as finished
// objects, which is why they take no arguments and return the root object.
void RegisterArmyPopupTemplates() {
  platform::Template::Register("PopupArmyModify", BuildArmyModify);
  platform::Template::Register("PopupArmyModifyUnit", BuildUnitElement);
  platform::Template::Register("PopupArmyModifyLine", BuildLine);
  platform::Template::Register("PopupArmyOptions", BuildArmyOptions);
  platform::Template::Register("PopupArmyOptionsUnit", BuildArmyOptionsUnit);
  platform::Template::Register("PopupHeroDetails", BuildHeroDetails);
  platform::Template::Register("PopupHeroSkill", BuildHeroSkill);
  platform::Template::Register("PopupStatUpgrade", BuildStatUpgrade);
  platform::Template::Register("PopupStatUpgradePrice", BuildPriceRow);
  platform::Template::Register("PopupHireTroop", BuildHireTroop);
  platform::Template::Register("PopupHireHero", BuildHireHero);
  platform::Template::Register("PopupReviveHero", BuildReviveHero);
}
