/*
 * Builds the debugging aids of the city screen and of single buildings: a frame rate readout, the
 * admin panel with its dump view, the harness and a label over a building. The city tools and the
 * building label first ask the debug settings and create nothing while those are off. The small
 * helpers Field, Drop and Btn each make one control and answer a Ref to it, which the builders
 * store in the fields of the devtools components. The code here does the layout and most of the
 * wiring, while those components hold the behaviour, so a control has to be in its field before
 * its component wakes.
 */
#include "content/DeveloperTools.h"

#include <string>
#include <vector>

#include "city/CityComponents.h"
#include "content/Layout.h"
#include "data/assets/SO_Debug.h"
#include "data/models/ResourceKind.h"
#include "devtools/AdminPanel.h"
#include "devtools/DebugDrawer.h"
#include "devtools/DebugTools.h"
#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "presentation/gui/GuiPanel.h"
#include "presentation/gui/fields/TextFields.h"

namespace {

namespace ui = platform::ui;
using content_layout::Place;
using platform::Color;
using platform::Ref;
using platform::Transform;
using platform::Vector2;

const Color kPanel(0.08f, 0.08f, 0.1f, 0.92f);
const Color kSection(0.16f, 0.16f, 0.2f, 1.0f);
const Color kField(0.95f, 0.95f, 0.92f, 1.0f);
const Color kFieldText(0.1f, 0.1f, 0.1f, 1.0f);
const Color kPlaceholder(0.45f, 0.45f, 0.45f, 1.0f);
const Color kButton(0.5f, 0.22f, 0.2f, 1.0f);
const Color kText(0.95f, 0.94f, 0.9f, 1.0f);
constexpr int kFont = 14;
constexpr float kPanelWidth = 440.0f;
// Every section has this height, and Section derives its place from it, so a change moves all the
// blocks of the admin panel at once.
constexpr float kSectionHeight = 92.0f;
constexpr float kRow = 26.0f;

// The debug settings are asked for only once AppService is initialized; before that, or without
// the settings, the tools count as off. The answer is read anew on each call, and what was already
// built is not removed when it changes.
bool DeveloperToolsOn() {
  SO_Debug* debug = AppService::isInitialized() ? AppService::Debug() : nullptr;
  return debug != nullptr && debug->developerTools();
}

// Makes a one-line input box: the image is the box, and the typed text and the hint are two labels
// laid over the same area inside it. With kRow at 26 the box is 24 high and the labels 22, and
// they are 8 narrower than the box, which leaves 4 units at each side.
Ref<platform::InputField> Field(Transform* parent, const std::string& name, const std::string& hint, float width,
                                Vector2 at) {
  platform::Image* box = ui::CreateImage(name, parent, {width, kRow - 2.0f}, kField);
  Place(box, at);
  platform::Text* text = ui::CreateLabel(name + " Text", box->transform(), {width - 8.0f, kRow - 4.0f}, "", kFont);
  text->color = kFieldText;
  text->alignment = platform::TextAnchor::MiddleLeft;
  platform::Text* placeholder = ui::CreateLabel(name + " Placeholder", box->transform(), {width - 8.0f, kRow - 4.0f},
                                                hint, kFont);
  placeholder->color = kPlaceholder;
  placeholder->alignment = platform::TextAnchor::MiddleLeft;
  auto* field = box->gameObject()->AddComponent<platform::InputField>();
  // The input field works through these two labels, so both are handed over before the caller gets
  // it.
  field->textComponent = text;
  field->placeholder = placeholder;
  return Ref<platform::InputField>(field);
}

// Makes the dropdown with its caption but no options; those come from the caller or from a
// component that uses the list.
Ref<platform::Dropdown> Drop(Transform* parent, const std::string& name, float width, Vector2 at) {
  platform::Image* box = ui::CreateImage(name, parent, {width, kRow - 2.0f}, kField);
  Place(box, at);
  auto* dropdown = box->gameObject()->AddComponent<platform::Dropdown>();
  platform::Text* caption = ui::CreateLabel(name + " Caption", box->transform(), {width - 8.0f, kRow - 4.0f}, "", kFont);
  caption->color = kFieldText;
  caption->alignment = platform::TextAnchor::MiddleCenter;
  // The caption covers nearly the whole box, so it must not take the click meant for the dropdown.
  caption->raycastTarget = false;
  dropdown->captionText = caption;
  return Ref<platform::Dropdown>(dropdown);
}

Ref<platform::Button> Btn(Transform* parent, const std::string& name, const std::string& label, float width,
                          Vector2 at) {
  platform::Button* button = ui::CreateButton(name, parent, {width, kRow - 2.0f}, label, kButton);
  Place(button, at);
  // The caption is found by its object's name, the button's name followed by " Label". If no such
  // child turns up, the button still works and its caption just keeps the size it was created
  // with.
  if (auto* text = button->transform()->Find(name + " Label"))
    if (auto* caption = text->gameObject()->GetComponent<platform::Text>()) caption->fontSize = kFont;
  return Ref<platform::Button>(button);
}

// A titled block of the panel, the i-th from the top; answers its transform (origin at its centre).
Transform* Section(Transform* panel, const std::string& name, const std::string& title, int index) {
  // The panel is 600 high with its origin at the centre, so its top is at 300, and 36 units are
  // kept for the title and the exit button.
  float top = 300.0f - 36.0f;
  platform::Image* block = ui::CreateImage(name, panel, {kPanelWidth - 16.0f, kSectionHeight - 4.0f}, kSection);
  // Blocks are placed by their centres, hence the added half: index 0 lands at 264 - 46 = 218 and
  // index 5 at 264 - 506 = -242. Six sections end at -288, 12 units above the panel's lower edge,
  // so a seventh needs a higher panel or lower sections.
  Place(block, {0.0f, top - kSectionHeight * (static_cast<float>(index) + 0.5f)});
  content_layout::Label(name + " Title", block->transform(), {kPanelWidth - 24.0f, 18.0f}, title, kFont, kText,
                        {0.0f, 33.0f})
      ->alignment = platform::TextAnchor::MiddleLeft;
  return block->transform();
}

// Row centres inside a section: the first under the title, the second below it.
constexpr float kRow1 = 8.0f;
// Controls are 24 high, so the first row spans -4 to 20 and the second -34 to -10. Both stay under
// the title, which begins at 24, and inside the block, which ends at -44.
constexpr float kRow2 = -22.0f;

// Makes the frame and then six sections. Each section carries its own element component on the
// block's object, and the controls made under that block are stored in the component's fields.
void BuildAdminPanel(Transform* canvas) {
  platform::Image* panelImage = ui::CreateImage("AdminPanel", canvas, {kPanelWidth, 600.0f}, kPanel);
  Place(panelImage, {-400.0f, -20.0f});
  platform::GameObject* panelObject = panelImage->gameObject();
  // Built asleep, so every element's controls are in place when it wakes.
  panelObject->SetActive(false);
  Transform* panel = panelImage->transform();
  auto* admin = panelObject->AddComponent<UI_Panel_Admin>();
  admin->_group = panelImage->rectTransform();
  content_layout::Label("AdminTitle", panel, {kPanelWidth - 100.0f, 24.0f}, "Admin", 18, kText, {-40.0f, 282.0f});
  // The centre is at 220 - 22 = 198, so the 28 wide button ends 8 units short of the panel's right
  // edge.
  admin->_buttonExit = Btn(panel, "AdminExit", "x", 28.0f, {kPanelWidth * 0.5f - 22.0f, 282.0f});

  {
    Transform* s = Section(panel, "AdminCity", "City", 0);
    auto* e = s->gameObject()->AddComponent<UI_Panel_Admin_Element_City_Actions>();
    // Positions are centres, so neighbouring widths count: this field spans -205 to -75 and the
    // next one, 80 wide at -30, starts at -70. The block itself reaches from -212 to 212.
    e->_inputCommanderLogin = Field(s, "CityLogin", "login", 130.0f, {-140.0f, kRow1});
    e->_coords = Field(s, "CityCoords", "x:y", 80.0f, {-30.0f, kRow1});
    e->_source = Field(s, "CitySource", "from x:y", 80.0f, {60.0f, kRow1});
    e->_destination = Field(s, "CityDestination", "to x:y", 80.0f, {150.0f, kRow1});
    e->_buttonSubmit = Btn(s, "CityAdd", "Add city", 130.0f, {-140.0f, kRow2});
    e->_takeover = Btn(s, "CityTakeover", "Takeover", 130.0f, {0.0f, kRow2});
    e->_maximize = Btn(s, "CityMaximize", "Maximize", 130.0f, {140.0f, kRow2});
  }
  {
    Transform* s = Section(panel, "AdminCommander", "Commander", 1);
    auto* e = s->gameObject()->AddComponent<UI_Panel_Admin_Element_Commander_Actions>();
    e->_login = Field(s, "CommanderLogin", "login", 130.0f, {-140.0f, kRow1});
    e->_amount = Field(s, "CommanderAmount", "amount", 130.0f, {0.0f, kRow1});
    e->_sudoLogin = Field(s, "CommanderSudoLogin", "sudo login", 130.0f, {140.0f, kRow1});
    // Four buttons 96 wide with centres 104 apart leave 8 units between them.
    e->_buttonSubmit = Btn(s, "CommanderGold", "Gold", 96.0f, {-157.0f, kRow2});
    e->_addDiamonds = Btn(s, "CommanderDiamonds", "Diamonds", 96.0f, {-53.0f, kRow2});
    e->_addLevelBuildings = Btn(s, "CommanderLevels", "Levels", 96.0f, {51.0f, kRow2});
    e->_sudo = Btn(s, "CommanderSudo", "Sudo", 96.0f, {155.0f, kRow2});
  }
  {
    Transform* s = Section(panel, "AdminResources", "Resources", 2);
    auto* e = s->gameObject()->AddComponent<UI_Panel_Admin_Element_Resources>();
    e->_dropdownResourceKind = Drop(s, "ResourcesKind", 200.0f, {-100.0f, kRow1});
    e->_buttonSubmit = Btn(s, "ResourcesGrant", "Grant", 96.0f, {110.0f, kRow1});
    e->_add10Button = Btn(s, "ResourcesAdd10", "+10", 64.0f, {-170.0f, kRow2});
    e->_add100Button = Btn(s, "ResourcesAdd100", "+100", 64.0f, {-102.0f, kRow2});
    e->_add1000Button = Btn(s, "ResourcesAdd1000", "+1000", 64.0f, {-34.0f, kRow2});
    e->_add10000Button = Btn(s, "ResourcesAdd100000", "+100000", 80.0f, {42.0f, kRow2});
    e->_clearButton = Btn(s, "ResourcesClear", "Clear", 80.0f, {128.0f, kRow2});
  }
  {
    Transform* s = Section(panel, "AdminSpawnArmy", "Spawn army", 3);
    auto* e = s->gameObject()->AddComponent<UI_Panel_Admin_Element_SpawnArmy>();
    e->_troopsType = Drop(s, "SpawnTroopsType", 110.0f, {-150.0f, kRow1});
    e->_agression = Drop(s, "SpawnAggression", 110.0f, {-32.0f, kRow1});
    // The two choices are fixed words and are added here; the troop list beside this one gets no
    // options in this function.
    if (platform::Dropdown* aggression = e->_agression.get()) aggression->AddOptions({"AGGRESSIVE", "DEFENSIVE"});
    e->_troopCount = Field(s, "SpawnCount", "count", 70.0f, {66.0f, kRow1});
    e->_inputCommanderLogin = Field(s, "SpawnLogin", "login", 100.0f, {158.0f, kRow1});
    e->_inputCityId = Field(s, "SpawnCityId", "city id", 80.0f, {-160.0f, kRow2});
    e->_inputPositionX = Field(s, "SpawnX", "x", 60.0f, {-85.0f, kRow2});
    e->_inputPositionY = Field(s, "SpawnY", "y", 60.0f, {-20.0f, kRow2});
    e->_buttonSubmit = Btn(s, "SpawnSubmit", "Spawn", 110.0f, {140.0f, kRow2});
  }
  {
    Transform* s = Section(panel, "AdminTestArmies", "Test armies", 4);
    auto* e = s->gameObject()->AddComponent<UI_Panel_Admin_Element_SpawnTestArmies>();
    e->_commanders = Field(s, "TestCommanders", "commanders", 200.0f, {-100.0f, kRow1});
    e->_buttonSubmit = Btn(s, "TestSpawn", "Spawn armies", 130.0f, {130.0f, kRow1});
    e->_buttonSpawnBuildings = Btn(s, "TestBuildings", "All buildings", 150.0f, {-90.0f, kRow2});
    e->_buttonAddCity = Btn(s, "TestAddCity", "New city", 150.0f, {90.0f, kRow2});
  }
  {
    Transform* s = Section(panel, "AdminSystem", "System", 5);
    auto* e = s->gameObject()->AddComponent<UI_Panel_Admin_Element_System_Actions>();
    e->_entityRef = Field(s, "SystemEntityRef", "entity / login", 120.0f, {-150.0f, kRow1});
    // The dump button is not stored in a field of the element, so it is kept in a local and gets
    // its listener by hand below.
    Ref<platform::Button> dump = Btn(s, "SystemDump", "Dump", 70.0f, {-50.0f, kRow1});
    e->_makeAlly = Btn(s, "SystemMakeAlly", "Make ally", 90.0f, {35.0f, kRow1});
    e->_combatTest = Btn(s, "SystemCombatTest", "Combat test", 110.0f, {142.0f, kRow1});
    e->_buttonSubmit = Btn(s, "SystemSaveSnapshot", "Save snapshot", 130.0f, {-140.0f, kRow2});
    e->_disableSnapshots = Btn(s, "SystemSnapshotsOff", "Snapshots off", 130.0f, {0.0f, kRow2});
    e->_enableSnapshots = Btn(s, "SystemSnapshotsOn", "Snapshots on", 130.0f, {140.0f, kRow2});
    if (platform::Button* button = dump.get()) {
      Ref<UI_Panel_Admin_Element_System_Actions> element(e);
      // The listener holds a Ref and asks it on each click, so a click with no element behind it
      // does nothing.
      button->onClick.AddListener([element] {
        if (auto* system = element.get()) system->DumpEntity();
      });
    }

    // The dump view beside the panel, closed until a dump arrives.
    platform::Image* holderImage = ui::CreateImage("AdminDump", canvas, {360.0f, 300.0f}, kPanel);
    // The view hangs under the canvas, not under the panel, so waking the panel at the end leaves
    // it closed. Its left edge is at 20 - 180 = -160, which is 20 units to the right of the
    // panel's edge at -180.
    Place(holderImage, {20.0f, 100.0f});
    auto* holder = holderImage->gameObject()->AddComponent<UI_Panel>();
    holder->_group = holderImage->rectTransform();
    // This flag and the inactive object below describe the same closed state, so change them
    // together.
    holder->_open = false;
    holder->_buttonExit = Btn(holderImage->transform(), "AdminDumpExit", "x", 28.0f, {160.0f, 134.0f});
    platform::RectTransform* content = ui::CreateRect("AdminDumpContent", holderImage->transform(), {340.0f, 260.0f});
    Place(content, {0.0f, -10.0f});
    auto* lines = content->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
    // With both height switches off, the lines are stacked at their own heights and not stretched
    // to fill the 260 units.
    lines->childControlHeight = false;
    lines->childForceExpandHeight = false;
    holderImage->gameObject()->SetActive(false);
    e->_dumpHolder = holder;
    e->_content = content;
  }
  // Waking comes last, after all six sections and the dump view are stored in their fields. A new
  // section has to be added above this line.
  panelObject->SetActive(true);
}

// The harness beside the admin panel: a troop-type list filled from the setup, a small data-bound panel that
// the keys A (check), S (fill from an empty form) and D (read back) exercise, and a switch that lets a mouse
// drag pan the city camera.
void BuildHarness(Transform* canvas) {
  platform::Image* back = ui::CreateImage("DeveloperHarness", canvas, {kPanelWidth, 120.0f}, kPanel);
  Place(back, {20.0f, -240.0f});
  Transform* panel = back->transform();
  content_layout::Label("HarnessTitle", panel, {kPanelWidth - 24.0f, 18.0f}, "Harness (keys A, S, D)", kFont, kText,
                        {0.0f, 45.0f})
      ->alignment = platform::TextAnchor::MiddleLeft;
  Ref<platform::Dropdown> troops = Drop(panel, "HarnessTroopsType", 160.0f, {-120.0f, 15.0f});
  troops->gameObject()->AddComponent<GuiTroopsType>();

  platform::Image* formImage = ui::CreateImage("HarnessPanel", panel, {220.0f, kRow - 2.0f}, kSection);
  Place(formImage, {90.0f, 15.0f});
  auto* form = formImage->gameObject()->AddComponent<GuiPanel>();
  platform::Text* note = ui::CreateLabel("HarnessNote", formImage->transform(), {210.0f, kRow - 4.0f}, "empty", kFont);
  note->color = kText;
  auto* noteField = note->gameObject()->AddComponent<GuiFieldLabel>();
  // The key belongs to the field component, and the label sits under the form's object. Its first
  // text, "empty", stays until something writes a value.
  noteField->entityId = "note";
  noteField->_label = note;
  // The tester sits on the harness background and reaches the form through this pointer.
  back->gameObject()->AddComponent<GuiPanelTest>()->panel = form;

  // The camera drag stays off until asked for: it would pan the camera beside the city's own drag.
  DebugMoveCamera* mover = nullptr;
  for (platform::Camera* camera : platform::Object::FindObjectsOfType<platform::Camera>(true)) {
    // Only the first camera tagged MainCamera gets the mover. The search runs once, so that camera
    // must exist before the harness is built. Without one the mover stays null: the button is
    // still made, but its click does nothing.
    if (!camera->gameObject()->CompareTag("MainCamera")) continue;
    mover = camera->gameObject()->AddComponent<DebugMoveCamera>();
    // Matches the "off" that the state label starts with.
    mover->SetEnabled(false);
    break;
  }
  Ref<platform::Button> drag = Btn(panel, "HarnessCameraDrag", "Camera drag", 140.0f, {-120.0f, -25.0f});
  platform::Text* state =
      content_layout::Label("HarnessCameraDragState", panel, {120.0f, 20.0f}, "off", kFont, kText, {20.0f, -25.0f});
  if (platform::Button* button = drag.get()) {
    Ref<DebugMoveCamera> target(mover);
    Ref<platform::Text> shown(state);
    // Both objects are held as Refs and checked on each click. The label is written from the
    // mover's state after the switch, so it shows the real state even if something else had
    // changed it in between.
    button->onClick.AddListener([target, shown] {
      DebugMoveCamera* m = target.get();
      if (m == nullptr) return;
      m->SetEnabled(!m->enabled());
      if (platform::Text* t = shown.get()) t->text = m->enabled() ? "on" : "off";
    });
  }
}

}  // namespace

// Makes its object without asking DeveloperToolsOn, and each call makes another one.
void AddDebugInspector() { platform::GameObject::Create("DebugDrawer")->AddComponent<DebugDrawer>(); }

// Call it once the main camera is in the scene, because the harness looks for that camera while it
// is being built.
void AddCityDeveloperTools(Transform* canvas) {
  if (!DeveloperToolsOn()) return;
  platform::Text* fps = ui::CreateLabel("FPSDisplay", canvas, {220.0f, 28.0f}, "", 18);
  fps->color = kDebugInk;
  fps->alignment = platform::TextAnchor::MiddleLeft;
  fps->raycastTarget = false;
  Place(fps, {-520.0f, 345.0f});
  fps->gameObject()->AddComponent<FPSDisplay>()->label = fps;
  BuildAdminPanel(canvas);
  BuildHarness(canvas);
}

// A null building is accepted and gets no label, and so does any building while the tools are off.
void AddBuildingDebugLabel(platform::GameObject* building) {
  if (building == nullptr || !DeveloperToolsOn()) return;
  platform::GameObject* root = platform::GameObject::Create("DebugLabel");
  // As a child of the building, the label moves with it; false keeps the root's local placement,
  // so it starts at the building's own origin.
  root->transform()->SetParent(building->transform(), false);
  // A world-space board in front of the building, tilted to the city camera: 1 world unit is 100 canvas units.
  platform::RectTransform* board = ui::CreateRect("DebugLabel Board", root->transform(), {220.0f, 120.0f});
  board->SetLocalPosition(kBuildingLabelOffset);
  board->SetLocalEulerAngles(platform::Vector3(50.0f, 0.0f, 0.0f));
  // At this scale the board of 220 by 120 canvas units is 2.2 by 1.2 world units.
  board->SetLocalScale(platform::Vector3(0.01f, 0.01f, 0.01f));
  board->gameObject()->AddComponent<platform::Canvas>()->renderMode = platform::RenderMode::WorldSpace;
  // Created before the text, so the text is drawn over it.
  platform::Image* back = ui::CreateImage("DebugLabel Back", board, {220.0f, 120.0f}, Color(0.0f, 0.0f, 0.0f, 0.6f));
  back->raycastTarget = false;
  platform::Text* text = ui::CreateLabel("DebugLabel Text", board, {216.0f, 116.0f}, "", 28);
  text->color = kDebugInk;
  text->alignment = platform::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  auto* label = root->AddComponent<CityBuildingObjectDebug>();
  // Looked up once, so the building's own component must be on it before this call.
  label->_building = building->GetComponent<CityObjectBuilding>();
  label->_textType = text;
}
