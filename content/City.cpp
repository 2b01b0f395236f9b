#include "content/City.h"

#include <memory>
#include <string>

#include "city/combat/ArmyCountInfoPanel.h"
#include "city/combat/ArmyPathRenderer.h"
#include "city/combat/CityCombat.h"
#include "city/BuildingRenderers.h"
#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityGuiLogic.h"
#include "city/CityView.h"
#include "content/Layout.h"
#include "content/ActivityLog.h"
#include "content/ArmyNameplates.h"
#include "content/ArmyFormation.h"
#include "content/BuildingPreview.h"
#include "content/Chat.h"
#include "content/CityMeshes.h"
#include "content/CityPlacement.h"
#include "content/CityScreen.h"
#include "content/CityTutorial.h"
#include "content/DeveloperTools.h"
#include "content/Popups.h"
#include "content/SelectionMenu.h"
#include "content/SettingsPanel.h"
#include "foundation/core/PoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Mesh.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiFactory.h"
#include "city/MoveCamOverMap.h"
#include "presentation/camera/PlayerCamera.h"
#include "presentation/postprocess/PostProcessVolumeReceiver.h"
#include "presentation/quality/QualityComponents.h"
#include "presentation/ui/KeepOnScreen.h"
#include "presentation/ui/ScreenComponents.h"
#include "presentation/ui/UIRepositioner.h"
#include "tutorials/HintPanel.h"
#include "worldmap/ButtonOpenWorld.h"

namespace {

namespace ui = platform::ui;
using content_meshes::AddMesh;
using platform::Color;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;

// The city's colours: ground, surroundings, obstacles and buildings.
const Color kGrass(0.36f, 0.56f, 0.27f, 1.0f);
const Color kPlains(0.55f, 0.68f, 0.36f, 1.0f);
const Color kForest(0.16f, 0.36f, 0.18f, 1.0f);
const Color kMountain(0.5f, 0.48f, 0.46f, 1.0f);
const Color kSea(0.16f, 0.36f, 0.66f, 1.0f);
const Color kTree(0.1f, 0.42f, 0.14f, 1.0f);
const Color kRock(0.58f, 0.58f, 0.6f, 1.0f);
const Color kCastle(0.72f, 0.2f, 0.16f, 1.0f);
const Color kFoodfarm(0.86f, 0.74f, 0.28f, 1.0f);
const Color kBarracks(0.45f, 0.3f, 0.2f, 1.0f);
const Color kTownhall(0.62f, 0.46f, 0.76f, 1.0f);
const Color kWall(0.7f, 0.66f, 0.58f, 1.0f);
const Color kHint(1.0f, 1.0f, 1.0f, 1.0f);
const Color kCellWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Overlays of a cell lie just above the ground, in the order they draw.
constexpr int kOrderGround = -10;
constexpr int kOrderSurroundings = -9;
constexpr int kOrderHex = 1;
constexpr int kOrderTerraform = 2;
constexpr int kOrderFog = 3;
constexpr int kOrderObjects = 10;

Transform* Child(Transform* parent, std::string name, Vector3 localPosition = {}) {
  GameObject* object = GameObject::Create(std::move(name));
  object->transform()->SetParent(parent, false);
  object->transform()->SetLocalPosition(localPosition);
  return object->transform();
}

// ---- Templates ----

GameObject* BuildArmyCountInfoPanel();
GameObject* BuildArmyCountInfoPanelElement();

void RegisterCell() {
  platform::Template::Register("CityCell", [] {
    GameObject* root = GameObject::Create("CityCell");
    Transform* t = root->transform();
    auto* ground = GameObject::Create("Ground");
    ground->transform()->SetParent(t, false);
    ground->transform()->SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    auto* sprite = ground->AddComponent<platform::SpriteRenderer>();
    sprite->sortingOrder = kOrderGround + 1;

    auto hexMesh = content_meshes::Hexagon(0.55f, 0.01f);
    platform::MeshRenderer* hex = AddMesh(t, "Hex", hexMesh, kCellWhite, kOrderHex);
    // The fog covers its cell edge to edge and no further: fogged neighbours join into one even cover, and
    // its edge runs along the cells' borders.
    platform::MeshRenderer* fog = AddMesh(t, "Fog", content_meshes::Quad(1.0f, 1.0f, 0.03f), kCellWhite, kOrderFog);
    platform::MeshRenderer* content =
        AddMesh(t, "TerraformContent", content_meshes::Quad(0.9f, 0.9f, 0.02f), kCellWhite, kOrderTerraform);
    platform::MeshRenderer* outline = AddMesh(t, "TerraformOutline", content_meshes::Frame(0.96f, 0.96f, 0.06f, 0.025f),
                                              kCellWhite, kOrderTerraform);
    content->gameObject()->SetActive(false);
    outline->gameObject()->SetActive(false);

    // The colliders sit on children of the cell: a pick takes a hit whose parent is a cell for that cell.
    auto* quadCollider = Child(t, "QuadCollider")->gameObject()->AddComponent<platform::BoxCollider>();
    quadCollider->size = Vector3(1.0f, 0.05f, 1.0f);
    auto* hexCollider = Child(t, "HexCollider")->gameObject()->AddComponent<platform::MeshCollider>();
    hexCollider->sharedMesh = hexMesh;

    auto* cell = root->AddComponent<CityCell>();
    cell->_quadRenderer = sprite;
    cell->_hexRenderer = hex;
    cell->_hexFogRenderer = fog;
    cell->_terraformContent = content;
    cell->_terraformOutline = outline;
    cell->_quadCollider = quadCollider;
    cell->_hexCollider = hexCollider;
    cell->_infoPanelPosition = Child(t, "InfoPanelPosition", Vector3(0.0f, 1.2f, 0.0f));
    cell->_infoPanelTemplate = platform::Template("ArmyCountInfoPanel");
    return root;
  });
  platform::Template::Register("ArmyCountInfoPanel", BuildArmyCountInfoPanel);
  platform::Template::Register("ArmyCountInfoPanelElement", BuildArmyCountInfoPanelElement);
}

// One row of the army count panel: the troop kind's small icon and the count beside it.
GameObject* BuildArmyCountInfoPanelElement() {
  platform::RectTransform* rect = ui::CreateRect("ArmyCountInfoPanelElement", nullptr, {76.0f, 34.0f});
  platform::Image* icon = ui::CreateImage("TypeImage", rect, {30.0f, 30.0f}, kCellWhite);
  icon->rectTransform()->SetAnchoredPosition({-20.0f, 0.0f});
  icon->raycastTarget = false;
  platform::Text* count = ui::CreateLabel("CountText", rect, {44.0f, 30.0f}, "", 20);
  count->alignment = platform::TextAnchor::MiddleLeft;
  count->rectTransform()->SetAnchoredPosition({18.0f, 0.0f});
  count->raycastTarget = false;
  auto* element = rect->gameObject()->AddComponent<ArmyCountInfoPanelElement>();
  element->_typeImage = icon;
  element->_countText = count;
  return rect->gameObject();
}

// The army count panel: the allies' rows above the enemies' rows, on a dark frame that takes the click
// which hides it.
GameObject* BuildArmyCountInfoPanel() {
  platform::Image* frame = ui::CreateImage("ArmyCountInfoPanel", nullptr, {240.0f, 84.0f}, Color(0.1f, 0.08f, 0.06f, 0.85f));
  auto row = [frame](const std::string& name, float y, Color tint) {
    platform::Image* strip = ui::CreateImage(name, frame->transform(), {232.0f, 38.0f}, tint);
    strip->rectTransform()->SetAnchoredPosition({0.0f, y});
    strip->raycastTarget = false;
    auto* layout = strip->gameObject()->AddComponent<platform::HorizontalLayoutGroup>();
    layout->spacing = 4.0f;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    return strip->transform();
  };
  auto* panel = frame->gameObject()->AddComponent<ArmyCountInfoPanel>();
  panel->_allyContainer = row("AllyUnits", 20.0f, Color(0.2f, 0.4f, 0.7f, 0.6f));
  panel->_enemyContainer = row("EnemyUnits", -20.0f, Color(0.7f, 0.2f, 0.16f, 0.6f));
  panel->_elementTemplate = platform::Template("ArmyCountInfoPanelElement");
  return frame->gameObject();
}

// A look made of one mesh: registered under the name, drawn at the objects' order.
void Look(const std::string& name, std::shared_ptr<platform::Mesh> mesh, Color color) {
  platform::Template::Register(name, [name, mesh, color] {
    GameObject* root = GameObject::Create(name);
    AddMesh(root->transform(), "Mesh", mesh, color, kOrderObjects);
    return root;
  });
}

void RegisterLooks() {
  // Buildings, sized to their footprints (a castle covers 3 x 3 cells, the others 2 x 2, walls 1).
  Look("Looks/Castle1", content_meshes::Box(2.6f, 1.4f, 2.6f), kCastle);
  // Level 0 is the foundation a new building shows while it is placed, small enough to leave its tiles seen.
  Look("Looks/Foodfarm0", content_meshes::Box(1.1f, 0.15f, 1.1f), kFoodfarm);
  Look("Looks/Wall0", content_meshes::Box(0.5f, 0.15f, 0.5f), kWall);
  Look("Looks/Foodfarm1", content_meshes::Box(1.7f, 0.5f, 1.7f), kFoodfarm);
  Look("Looks/Foodfarm2", content_meshes::Box(1.8f, 0.7f, 1.8f), kFoodfarm);
  Look("Looks/Barracks1", content_meshes::Box(1.7f, 0.9f, 1.7f), kBarracks);
  Look("Looks/Barracks3", content_meshes::Box(1.8f, 1.1f, 1.8f), kBarracks);
  Look("Looks/Barracks3Stone", content_meshes::Box(1.8f, 1.1f, 1.8f), kWall);
  Look("Looks/Townhall1", content_meshes::Box(1.7f, 1.2f, 1.7f), kTownhall);
  Look("Looks/Wall1", content_meshes::Box(0.9f, 0.6f, 0.9f), kWall);
  Look("Looks/Wall1Stone", content_meshes::Box(0.9f, 0.7f, 0.9f), kRock);
  // Obstacles and the pieces between neighbours: a piece between trees points from one to the other (z).
  Look("Looks/Tree0", content_meshes::Pyramid(0.7f, 1.1f, 0.7f), kTree);
  Look("Looks/Tree1", content_meshes::Pyramid(0.6f, 0.9f, 0.6f), kTree);
  Look("Looks/Tree2", content_meshes::Pyramid(0.8f, 1.2f, 0.8f), kTree);
  Look("Looks/Rock0", content_meshes::Box(0.7f, 0.35f, 0.7f), kRock);
  Look("Looks/Rock1", content_meshes::Box(0.6f, 0.45f, 0.6f), kRock);
  Look("ConnectionTree1", content_meshes::Pyramid(0.4f, 0.7f, 0.9f), kTree);
  Look("ConnectionRock1", content_meshes::Box(0.5f, 0.25f, 0.5f), kRock);
  Look("ConnectionRock2", content_meshes::Box(0.4f, 0.3f, 0.4f), kRock);
}

// ---- The scene ----

// One surrounding slot: a patch of each world-map cell kind, the plains shown until the city says more.
void Surrounding(Transform* valleys, int index, Vector3 at) {
  Transform* slot = Child(valleys, "Slot" + std::to_string(index), at);
  Child(slot, "None")->gameObject()->SetActive(false);
  struct Variant {
    const char* name;
    Color color;
  };
  for (const Variant& v : {Variant{"Plains", kPlains}, Variant{"Tree", kForest}, Variant{"Rock", kMountain},
                           Variant{"Water", kSea}}) {
    Transform* variant = Child(slot, v.name);
    AddMesh(variant, "Patch", content_meshes::Quad(16.0f, 12.0f, -0.05f), v.color, kOrderSurroundings);
    variant->gameObject()->SetActive(std::string(v.name) == "Plains");
  }
}

void BuildCity() {
  ui::EnsureEventSystem();

  // The camera looks down on the grid at 50 degrees; the view moves it over its first target.
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition(Vector3(0.0f, 30.0f, -25.17f));
  cameraObject->transform()->SetEulerAngles(Vector3(50.0f, 0.0f, 0.0f));
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->fieldOfView = 20.0f;
  camera->backgroundColor = kGrass;
  auto* mover = cameraObject->AddComponent<MoveCamOverMap>();
  mover->mainCamera = camera;
  mover->cameras = {camera};
  mover->zoomTarget = 20.0f;
  cameraObject->AddComponent<PlayerCamera>();
  // The camera blends the post-process volumes it passes through into its own copy of this profile.
  cameraObject->AddComponent<platform::PostProcessingBehaviour>()->profile =
      std::make_shared<platform::PostProcessingProfile>();
  cameraObject->AddComponent<PostProcessVolumeReceiver>();

  AddMesh(GameObject::Create("Ground")->transform(), "Grass", content_meshes::Quad(400.0f, 400.0f, -0.1f), kGrass,
          kOrderGround - 1);

  GameObject* gridObject = GameObject::Create("CityGrid");
  auto* grid = gridObject->AddComponent<CityGrid>();
  grid->_parentCells = Child(gridObject->transform(), "Cells");
  grid->_parentEnvironment = Child(gridObject->transform(), "Environment");

  // Eight slots around the city, in the order the server lists the neighbours.
  Transform* valleys = GameObject::Create("Valleys")->transform();
  const Vector3 slots[] = {{-16, 0, 12}, {0, 0, 12}, {16, 0, 12}, {16, 0, 0},
                           {16, 0, -12}, {0, 0, -12}, {-16, 0, -12}, {-16, 0, 0}};
  for (int i = 0; i < 8; ++i) Surrounding(valleys, i, slots[i]);
  // The surroundings are scenery: the lowest quality leaves them out.
  valleys->gameObject()->AddComponent<QualityFilterLossless>()->MinQuality = Quality::CommonMobile;

  auto* combat = GameObject::Create("CityCombat")->AddComponent<CityCombat>();
  combat->uiParent = Child(combat->transform(), "Entities");

  // The arrows of the armies' paths, taken from the scene's pools.
  GameObject::Create("PoolManager")->AddComponent<PoolManager>();
  GameObject::Create("ArmyPathRenderer")->AddComponent<ArmyPathRenderer>()->_template =
      platform::Template("ArmyPathElement");

  // The building popups' preview rig: it moves to the building a popup is about.
  GameObject* rigObject = GameObject::Create("EnvironmentRenderer");
  auto* rig = rigObject->AddComponent<EnvironmentRenderer>();
  rig->_positionOffset = Child(rigObject->transform(), "PositionOffset");
  AddBuildingPreviewCamera(rig->_positionOffset.get());

  platform::Canvas* canvas = content_layout::ScreenCanvas("City Canvas");
  Transform* root = canvas->transform();
  auto layer = [root](const char* name) {
    platform::RectTransform* rect = ui::CreateRect(name, root);
    ui::Stretch(rect);
    return rect;
  };
  platform::RectTransform* buildingCanvas = layer("BuildingCanvas");
  platform::RectTransform* armyEmblems = layer("ArmyEmblems");
  armyEmblems->gameObject()->AddComponent<ArmyNameplates>();
  platform::RectTransform* armyStats = layer("ArmyStats");
  platform::RectTransform* killFeed = layer("KillFeed");
  platform::RectTransform* hintRect = ui::CreateRect("HintPanel", root, {1000.0f, 60.0f});
  hintRect->SetAnchoredPosition({0.0f, 260.0f});
  auto* hint = hintRect->gameObject()->AddComponent<HintPanel>();
  platform::Text* hintLabel = ui::CreateLabel("HintLabel", hintRect, {1000.0f, 60.0f}, "", 30);
  hintLabel->alignment = platform::TextAnchor::MiddleCenter;
  hintLabel->color = kHint;
  hintLabel->raycastTarget = false;
  hintLabel->gameObject()->SetActive(false);
  hint->uiLabelHint = hintLabel;

  // Opens the world map around the city.
  platform::Button* openWorld =
      ui::CreateButton("OpenWorldButton", root, {200.0f, 64.0f}, "World map", Color(0.25f, 0.45f, 0.7f, 1.0f));
  content_layout::Anchor(openWorld, {0.0f, 0.0f}, {20.0f, 18.0f});
  openWorld->gameObject()->AddComponent<ButtonOpenWorld>();

  GameObject* viewObject = GameObject::Create("CityView");
  auto* templates = viewObject->AddComponent<CityTemplates>();
  auto* logic = viewObject->AddComponent<CityGuiLogic>();
  // Army emblems: farther above the army and smaller as the camera zooms out (a wider field of view).
  logic->armyEmblemIconDistance = platform::AnimationCurve::Linear(20.0f, 30.0f, 70.0f, 14.0f);
  logic->iconsSize = platform::AnimationCurve::Linear(20.0f, 0.75f, 70.0f, 0.4f);
  templates->combatEntityObject = platform::Template("CombatEntityArmy");
  templates->combatEntityGroupObject = platform::Template("CombatEntityGroup");
  templates->temporaryCombatEntityObject = platform::Template("TemporaryCombatEntity");
  auto* view = viewObject->AddComponent<CityView>();
  view->uiTemplates = templates;
  view->uiGuiLogic = logic;
  // The centre of view may roam a disc that grows as the camera zooms out, and never shrinks below the
  // whole of the city; zooming out past the middle of the range tilts the camera down by up to 15 degrees.
  logic->borderRad = platform::AnimationCurve::Linear(6.0f, 12.0f, 26.0f, 24.0f);
  logic->cameraPan = platform::AnimationCurve::Linear(0.5f, 0.0f, 1.0f, 15.0f);
  view->uiRoot = canvas;
  view->_cityGrid = grid;
  view->uiCombat = combat;
  view->uiMoveCamOverMap = mover;
  view->uiBuildingCanvas = buildingCanvas;
  view->uiArmyEmblems = armyEmblems;
  view->uiArmyStats = armyStats;
  view->uiKillFeed = killFeed;
  view->uiHint = hint;
  view->_valleys = valleys;

  platform::GameObject* header = AddCityTopPanel(root);
  // Buildings' job buttons, army nameplates and the radial menu keep clear of the header and the buttons.
  auto* markers = canvas->gameObject()->AddComponent<MarkerArea>();
  markers->top = kCityHeaderHeight;
  markers->bottom = kCityButtonRowTop;
  markers->left = markers->right = kCityEdgeHandleWidth;
  logic->uiTopPanel = header->GetComponent<TopPanel>();
  AddCitySideMenu(root);
  BuildSettingsPanel(root, {1.0f, 0.0f}, {-10.0f, 18.0f});
  AddSelectionSceneParts(root);
  AddPopupSceneParts(root);
  AddChatPanel(root, {0.0f, -82.0f});
  AddActivityLog(root, {-135.0f, -40.0f}, false);
  AddTutorialSceneParts(root, camera, mover);
  AddPlacementSceneParts(root);
  AddArmyFormationPanel(root);
  // Tutorials reach the screen's sliding panels through it; it collects them as it is made.
  root->gameObject()->AddComponent<UIRepositionerManager>();
  AddDebugInspector();
  AddCityDeveloperTools(root);
  // The city list stands in the header's top right corner; the popups over every panel of the screen,
  // whichever was made after them.
  platform::Transform* popups = nullptr;
  platform::Transform* cityList = nullptr;
  for (int i = 0; i < root->childCount(); ++i) {
    platform::Transform* child = root->GetChild(i);
    if (child->gameObject()->name() == "Popups") popups = child;
    if (child->gameObject()->name() == "CityList") cityList = child;
    // The army nameplates step aside from the buildings' job buttons.
    if (child->gameObject()->name() == "DefaultSelectionButtons")
      armyEmblems->gameObject()->GetComponent<ArmyNameplates>()->avoid =
          dynamic_cast<platform::RectTransform*>(child);
  }
  if (cityList != nullptr) {
    // Its place is taken afresh in the header: the offset it had kept the canvas's centre as its origin.
    cityList->SetParent(header->transform(), false);
    content_layout::Anchor(cityList, {1.0f, 1.0f}, {-10.0f, -10.0f});
  }
  if (popups != nullptr) popups->SetAsLastSibling();
}

}  // namespace

void RegisterCityTemplates() {
  RegisterCell();
  RegisterLooks();
  RegisterSelectionTemplates();
  RegisterTutorialTemplates();
  RegisterPlacementTemplates();
}

void RegisterCityScene() { platform::SceneManager::RegisterScene("City", BuildCity); }
