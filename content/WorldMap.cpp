#include "content/WorldMap.h"

#include "content/Layout.h"
#include "content/DeveloperTools.h"
#include "content/Popups.h"
#include "content/SelectionMenu.h"
#include "content/WorldMapInterface.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Valley.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiFactory.h"
#include "presentation/selection/SelectionButtons.h"  // completes the marker header
#include "presentation/selection/SelectionMarker.h"
#include "worldmap/CampaignRenderer.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapSegment.h"
#include "worldmap/WorldMapView.h"

namespace {

// Canvas units from the tapped tile to the centre of each action button; at the ring's 40 degrees between
// buttons this leaves a caption's width between neighbouring buttons.
constexpr float kActionRingRadius = 200.0f;

// 16 x 16 tiles of one world unit each, on the terrain layer, drawn from the world-map tile atlas.
platform::GameObject* BuildSegment() {
  platform::GameObject* object = platform::GameObject::Create("WorldMapSegment");
  auto* segment = object->AddComponent<WorldMapSegment>();
  segment->chunkWidth = 16;
  segment->chunkHeight = 16;
  segment->tileWidth = 1.0f;
  segment->tileHeight = 1.0f;
  segment->defaultTile = "Default";
  segment->sortingLayer = "Terrain";
  segment->_allowedTerraformingColor = platform::Color(0.55f, 1.0f, 0.55f, 1.0f);
  segment->_blockedTerraformingColor = platform::Color(1.0f, 0.55f, 0.55f, 1.0f);
  segment->valleyCellAtlas = AssetTables::LoadAtlas("Atlases/Valley");
  return object;
}

// A campaign: its arrows come from "CampaignArrow"; the token is a child with its thirteen pictures. Both
// lie flat on the map above the terrain, one tile in size.
std::shared_ptr<const platform::Sprite> CampaignPicture(const std::string& name) {
  std::shared_ptr<platform::SpriteAtlas> atlas = AssetTables::LoadAtlas("Atlases/Campaign");
  return atlas != nullptr ? atlas->GetSprite("campaign_" + name) : nullptr;
}

platform::GameObject* BuildCampaignArrow() {
  platform::GameObject* object = platform::GameObject::Create("CampaignArrow");
  // The element looks along the path with the map's normal as up; its picture lies in the map's plane,
  // pointing the way the path goes on.
  platform::GameObject* picture = platform::GameObject::Create("Picture");
  picture->transform()->SetParent(object->transform(), false);
  picture->transform()->SetLocalEulerAngles(platform::Vector3(90.0f, 0.0f, 0.0f));
  auto* rend = picture->AddComponent<platform::SpriteRenderer>();
  rend->SetSortingLayerName("Default");
  rend->sortingOrder = 5;
  auto* arrow = object->AddComponent<CampaignPathRendererElement>();
  arrow->_rend = rend;
  arrow->_straightArrowLight = CampaignPicture("arrow_straight_light");
  arrow->_straightArrowDark = CampaignPicture("arrow_straight_dark");
  arrow->_curveLeftArrowLight = CampaignPicture("arrow_left_light");
  arrow->_curveLeftArrowDark = CampaignPicture("arrow_left_dark");
  arrow->_curveRightArrowLight = CampaignPicture("arrow_right_light");
  arrow->_curveRightArrowDark = CampaignPicture("arrow_right_dark");
  return object;
}

platform::GameObject* BuildCampaignRenderer() {
  platform::GameObject* object = platform::GameObject::Create("CampaignRenderer");
  auto* renderer = object->AddComponent<CampaignRenderer>();
  renderer->arrowTemplate = platform::Template("CampaignArrow");
  platform::GameObject* tokenObject = platform::GameObject::Create("CampaignToken");
  tokenObject->transform()->SetParent(object->transform(), false);
  auto* rend = tokenObject->AddComponent<platform::SpriteRenderer>();
  rend->SetSortingLayerName("Default");
  rend->sortingOrder = 6;
  auto* token = tokenObject->AddComponent<CampaignArmyRendererElement>();
  token->_rend = rend;
  token->topRight = CampaignPicture("token_topRight");
  token->topBot = CampaignPicture("token_topBot");
  token->topLeft = CampaignPicture("token_topLeft");
  token->rightTop = CampaignPicture("token_rightTop");
  token->rightBot = CampaignPicture("token_rightBot");
  token->rightLeft = CampaignPicture("token_rightLeft");
  token->leftRight = CampaignPicture("token_leftRight");
  token->leftTop = CampaignPicture("token_leftTop");
  token->leftBot = CampaignPicture("token_leftBot");
  token->botLeft = CampaignPicture("token_botLeft");
  token->botTop = CampaignPicture("token_botTop");
  token->botRight = CampaignPicture("token_botRight");
  token->armyIn = CampaignPicture("token_armyIn");
  renderer->campaignToken = token;
  return object;
}

void BuildWorldMap() {
  namespace ui = platform::ui;
  ui::EnsureEventSystem();

  // The camera looks along +z from depth -2 at the start and from 0 after a jump: its near plane lies
  // behind it so that both see the map at depth 0.
  platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->orthographic = true;
  // Close enough that the cities' name labels show from the start.
  camera->orthographicSize = 8.0f;
  camera->nearClipPlane = -10.0f;
  camera->backgroundColor = platform::Color(0.08f, 0.1f, 0.14f, 1.0f);
  cameraObject->transform()->SetPosition(platform::Vector3(0.0f, 0.0f, -2.0f));

  platform::GameObject* world = platform::GameObject::Create("World");
  platform::GameObject* terrain = platform::GameObject::Create("Terrain");
  terrain->transform()->SetParent(world->transform(), false);
  platform::GameObject* cities = platform::GameObject::Create("Cities");
  cities->transform()->SetParent(world->transform(), false);
  platform::GameObject* terraforming = platform::GameObject::Create("Terraforming");
  terraforming->transform()->SetParent(world->transform(), false);

  platform::GameObject* imageHolder = platform::GameObject::Create("WorldImage");
  imageHolder->transform()->SetParent(world->transform(), false);
  auto* image = imageHolder->AddComponent<platform::SpriteRenderer>();
  image->SetSortingLayerName("Background");

  platform::GameObject* overlayObject = platform::GameObject::Create("ZoomOverlay");
  overlayObject->transform()->SetParent(cameraObject->transform(), false);
  overlayObject->transform()->SetLocalPosition(platform::Vector3(0.0f, 0.0f, 1.0f));
  auto* overlay = overlayObject->AddComponent<platform::SpriteRenderer>();
  overlay->SetSortingLayerName("Default");
  overlay->sortingOrder = 100;
  auto overlayMaterial = std::make_shared<platform::Material>("Sprites/Default");
  overlayMaterial->SetColor(platform::Color(0.05f, 0.07f, 0.12f, 0.0f));
  overlay->material = overlayMaterial;

  // The ring under the selected tile: a flat square that the marker scales in and out.
  platform::GameObject* markerObject = platform::GameObject::Create("SelectionMarker");
  markerObject->transform()->SetParent(world->transform(), false);
  platform::GameObject* ring = platform::GameObject::Create("SelectionRing");
  ring->transform()->SetParent(markerObject->transform(), false);
  auto* ringRenderer = ring->AddComponent<platform::SpriteRenderer>();
  ringRenderer->sprite = std::make_shared<platform::Sprite>("SelectionRing", "", platform::Rect(0.0f, 0.0f, 1.0f, 1.0f),
                                                            platform::Vector2(0.5f, 0.5f), 1.0f);
  ringRenderer->color = platform::Color(1.0f, 0.9f, 0.3f, 0.45f);
  ringRenderer->SetSortingLayerName("Default");
  // Grown in by the marker on a selection: nothing shows before the first.
  ring->transform()->SetLocalScale(platform::Vector3(0.0f, 0.0f, 0.0f));
  markerObject->AddComponent<SelectionMarker>()->_effect = ring->transform();

  platform::Canvas* canvas = content_layout::ScreenCanvas("WorldMap Canvas");

  platform::GameObject* root = platform::GameObject::Create("WorldMapView");
  auto* templates = root->AddComponent<WorldMapTemplates>();
  templates->valleyMapChunkTemplate = platform::Template("WorldMapSegment");
  auto* logic = root->AddComponent<WorldMapGuiLogic>();
  auto* view = root->AddComponent<WorldMapView>();
  view->uiTemplates = templates;
  view->uiGuiLogic = logic;
  view->uiRoot = canvas;
  view->uiWorld = world->transform();
  view->uiTerraforming = terraforming->transform();
  view->uiTerrain = terrain->transform();
  view->uiCities = cities->transform();
  view->uiImage = imageHolder->transform();
  view->uiOverlay = overlay;
  view->uiCampaignRenderer = platform::Template("CampaignRenderer");
  platform::GameObject* mapObject = platform::GameObject::Create("WorldMap");
  mapObject->transform()->SetParent(root->transform(), false);
  view->uiValleyMap = mapObject->AddComponent<WorldMap>();
  AddWorldMapCityTemplates(*templates);

  AddWorldMapInterface(canvas->transform(), *view);
  // A tile's actions carry captions of two words ("City info"): a wider ring than the city's keeps each
  // caption clear of the neighbouring buttons.
  if (SelectionButtons* menu = AddSelectionMenu(canvas->transform())) {
    for (SelectionButtonsPacker* ring : {menu->_buttonsUpper.get(), menu->_buttonsLower.get()})
      if (ring != nullptr) ring->_radius = kActionRingRadius;
  }
  AddPopupSceneParts(canvas->transform());
  AddDebugInspector();
}

}  // namespace

void RegisterWorldMapContent() {
  platform::Template::Register("WorldMapSegment", BuildSegment);
  platform::Template::Register("CampaignArrow", BuildCampaignArrow);
  platform::Template::Register("CampaignRenderer", BuildCampaignRenderer);
  RegisterWorldMapCityTemplates();
  RegisterSelectionTemplates();
  platform::SceneManager::RegisterScene("WorldMap", BuildWorldMap);
}
