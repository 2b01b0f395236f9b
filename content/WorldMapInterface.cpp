#include "content/WorldMapInterface.h"

#include <string>
#include <utility>

#include "city/NavigationButtons.h"
#include "content/ActivityLog.h"
#include "content/Layout.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/assets/ValleyComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/math/AnimationCurve.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiFactory.h"
#include "worldmap/SelectedTilePanel.h"
#include "worldmap/WorldMapActions.h"
#include "worldmap/WorldMapCity.h"
#include "worldmap/WorldMapView.h"

namespace {

namespace ui = platform::ui;
using content_layout::Button;
using content_layout::Label;
using content_layout::Place;
using platform::Color;
using platform::Vector2;
using platform::Vector3;

// Opaque: the map's arrows and paths never show through a panel.
const Color kPanel(0.12f, 0.1f, 0.08f, 1.0f);
const Color kCityButton(0.55f, 0.35f, 0.15f, 1.0f);
const Color kText(0.96f, 0.94f, 0.88f, 1.0f);
const Color kArrow(0.95f, 0.8f, 0.35f, 1.0f);
const Color kToggle(0.35f, 0.5f, 0.3f, 1.0f);
// Markers draw over the terrain and the selection ring; their flags over them.
constexpr int kOrderCity = 10;
constexpr int kOrderFlag = 11;

// The city image keys the world map knows, each with its own marker template.
constexpr const char* kCityKeys[] = {"adventure1", "adventure2", "adventure3", "adventure4", "unusedtown1",
                                     "mercenary_camp1", "mercenary_camp2", "mercenary_camp3", "mercenary_camp4",
                                     "mercenary_camp5", "town1", "town2", "town3", "town4", "town5"};

std::string TemplateName(const std::string& key) { return "WorldMapCity." + key; }

std::shared_ptr<const platform::Sprite> WorldMapSprite(const std::string& name) {
  auto atlas = AssetTables::LoadAtlas("Atlases/WorldMap");
  return atlas != nullptr ? atlas->GetSprite(name) : nullptr;
}

// A marker: the city's picture a little smaller than its tile, with the flag at its top right.
platform::GameObject* BuildCity(const std::string& spriteName) {
  platform::GameObject* root = platform::GameObject::Create("WorldMapCity");
  platform::GameObject* picture = platform::GameObject::Create("City");
  picture->transform()->SetParent(root->transform(), false);
  auto* pictureRenderer = picture->AddComponent<platform::SpriteRenderer>();
  pictureRenderer->sprite = WorldMapSprite(spriteName);
  pictureRenderer->sortingOrder = kOrderCity;
  picture->transform()->SetLocalScale(Vector3(0.8f, 0.8f, 0.8f));
  platform::GameObject* flag = platform::GameObject::Create("Flag");
  flag->transform()->SetParent(root->transform(), false);
  flag->transform()->SetLocalPosition(Vector3(0.3f, 0.35f, 0.0f));
  flag->transform()->SetLocalScale(Vector3(0.35f, 0.35f, 0.35f));
  auto* flagRenderer = flag->AddComponent<platform::SpriteRenderer>();
  flagRenderer->sortingOrder = kOrderFlag;
  auto* city = root->AddComponent<WorldMapCity>();
  city->_citySprite = pictureRenderer;
  city->_attitudeFlagSprite = flagRenderer;
  return root;
}

// The label over a city: a world canvas of 320 x 100 canvas units (100 to a world unit) above the marker, its
// names large enough to read at the farthest zoom that shows labels. It widens for a long name.
platform::GameObject* BuildCityInfo() {
  platform::RectTransform* board = ui::CreateRect("ValleyCityInfo", nullptr, {320.0f, 100.0f});
  board->SetPivot(Vector2(0.5f, -0.4f));
  board->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
  auto* canvas = board->gameObject()->AddComponent<platform::Canvas>();
  canvas->renderMode = platform::RenderMode::WorldSpace;
  canvas->SetSortingLayerName("Effects");
  auto* group = board->gameObject()->AddComponent<platform::CanvasGroup>();
  group->blocksRaycasts = false;
  group->interactable = false;
  platform::Image* background = ui::CreateImage("Background", board, {320.0f, 100.0f});
  ui::Stretch(background->rectTransform());
  background->raycastTarget = false;
  platform::Image* banner = ui::CreateImage("Banner", board, {40.0f, 64.0f});
  banner->rectTransform()->SetAnchoredPosition(Vector2(-134.0f, 0.0f));
  banner->raycastTarget = false;
  platform::Text* name = Label("CityName", board, {220.0f, 52.0f}, "", 38, kText, {10.0f, 20.0f});
  platform::Text* owner = Label("OwnerName", board, {220.0f, 38.0f}, "", 26, kText, {10.0f, -26.0f});
  for (platform::Text* text : {name, owner}) {
    text->raycastTarget = false;
    text->horizontalOverflow = platform::Text::HorizontalWrapMode::Overflow;
  }
  auto* info = board->gameObject()->AddComponent<ValleyCityInfo>();
  info->_textCityName = name;
  info->_textCityOwnerName = owner;
  info->_iconBanner = banner;
  info->_background = background;
  info->_canvasGroup = group;
  info->_ownColor = Color(0.2f, 0.5f, 0.25f, 0.85f);
  info->_allyColor = Color(0.2f, 0.35f, 0.65f, 0.85f);
  info->_enemyColor = Color(0.65f, 0.18f, 0.15f, 0.85f);
  info->_neutralColor = Color(0.35f, 0.33f, 0.3f, 0.85f);
  return board->gameObject();
}

platform::RectTransform* Panel(const std::string& name, platform::Transform* parent, Vector2 size, Vector2 at) {
  platform::Image* face = ui::CreateImage(name, parent, size, kPanel);
  return Place(face, at);
}

}  // namespace

void RegisterWorldMapCityTemplates() {
  platform::Template::Register("WorldMapCity", [] { return BuildCity("MissingCity"); });
  for (const char* key : kCityKeys)
    platform::Template::Register(TemplateName(key), [key] { return BuildCity(SO_Database::GetSpriteNameForCity(std::string(key))); });
  platform::Template::Register("ValleyCityInfo", BuildCityInfo);
}

void AddWorldMapCityTemplates(WorldMapTemplates& templates) {
  templates.defaultCityTemplate = platform::Template("WorldMapCity");
  for (const char* key : kCityKeys) templates.citiesTemplates.push_back({key, platform::Template(TemplateName(key))});
}

void AddWorldMapInterface(platform::Transform* canvas, WorldMapView& view) {
  // Own cities are drawn larger when zoomed out, so they stay easy to find.
  view.citiesSize = platform::AnimationCurve::Linear(4.0f, 1.0f, 40.0f, 3.0f);
  // The menu keeps one size: the map camera's field of view never changes.
  if (auto* logic = dynamic_cast<WorldMapGuiLogic*>(view.uiGuiLogic.get()))
    logic->iconsSize = platform::AnimationCurve::Linear(0.0f, 1.0f, 180.0f, 1.0f);

  // The tile under the camera, at the top.
  platform::RectTransform* position = Panel("CurrentPositionPanel", canvas, {220.0f, 44.0f}, {0.0f, 0.0f});
  content_layout::Anchor(position, {0.5f, 1.0f}, {0.0f, -10.0f});
  auto* current = position->gameObject()->AddComponent<WorldMapCurrentPositionPanel>();
  current->_xCoordLabel = Label("CurrentX", position, {100.0f, 40.0f}, "", 24, kText, {-50.0f, 0.0f});
  current->_yCoordLabel = Label("CurrentY", position, {100.0f, 40.0f}, "", 24, kText, {50.0f, 0.0f});

  // Back to the player's city, and terraforming mode on and off, at the bottom left.
  platform::Button* city = Button("ButtonCurrentCity", canvas, {200.0f, 64.0f}, "City", kCityButton, {0.0f, 0.0f});
  content_layout::Anchor(city, {0.0f, 0.0f}, {20.0f, 18.0f});
  city->gameObject()->AddComponent<OpenCurrentCity>();
  platform::Button* terraform =
      Button("ToggleWorldTerraformMode", canvas, {220.0f, 64.0f}, "Terraform", kToggle, {0.0f, 0.0f});
  content_layout::Anchor(terraform, {0.0f, 0.0f}, {240.0f, 18.0f});
  terraform->gameObject()->AddComponent<ButtonToggleWorldTerraformMode>();

  // The selected tile, at the bottom right.
  platform::RectTransform* panel = Panel("SelectedTilePanel", canvas, {420.0f, 130.0f}, {0.0f, 0.0f});
  content_layout::Anchor(panel, {1.0f, 0.0f}, {-10.0f, 10.0f});
  platform::Image* picture = ui::CreateImage("TileImage", panel, {96.0f, 96.0f});
  Place(picture, {-150.0f, 0.0f});
  picture->raycastTarget = false;
  platform::Text* name = Label("TileName", panel, {260.0f, 40.0f}, "", 26, kText, {40.0f, 32.0f});
  platform::Text* x = Label("TileX", panel, {90.0f, 34.0f}, "", 22, kText, {-40.0f, -12.0f});
  platform::Text* y = Label("TileY", panel, {90.0f, 34.0f}, "", 22, kText, {40.0f, -12.0f});
  platform::Text* range = Label("TileRange", panel, {90.0f, 34.0f}, "", 22, kText, {150.0f, -40.0f});
  // The arrow's head is at the top of its neutral pose: the panel turns it by the angle from (0, -1) in tile
  // rows, which grow down the screen, so a tile straight up leaves it unturned.
  platform::RectTransform* rotator = ui::CreateRect("TargetRotator", panel, {40.0f, 40.0f});
  Place(rotator, {150.0f, 14.0f});
  platform::Image* shaft = ui::CreateImage("Shaft", rotator, {8.0f, 26.0f}, kArrow);
  Place(shaft, {0.0f, -6.0f});
  shaft->raycastTarget = false;
  platform::Image* head = ui::CreateImage("Head", rotator, {22.0f, 12.0f}, kArrow);
  Place(head, {0.0f, 13.0f});
  head->raycastTarget = false;
  auto* tile = panel->gameObject()->AddComponent<SelectedTilePanel>();
  tile->_cityNameLabel = name;
  tile->_cityXCoordLabel = x;
  tile->_cityYCoordLabel = y;
  tile->_tileImage = picture;
  tile->_targetRangeLabel = range;
  tile->_targetRotator = rotator;

  // Closed at first, so the map's taps and drags reach the map; its handle, tutorials and the army menu
  // open it.
  AddActivityLog(canvas, {-135.0f, 60.0f}, false);
}
