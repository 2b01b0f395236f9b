/*
 * Keeps the panel in step with the map view's selection. A selection event stores the position,
 * the tile kind and the city marker, and the texts and picture are then filled from that stored
 * state. The arrow and range are worked out at the end of that step and again on each Update,
 * because the camera can move while the selection stands. A null stored position means no
 * selection, and the methods that draw return early on it.
 */
#include "worldmap/SelectedTilePanel.h"
#include "platform/Text.h"

#include <cmath>

#include "data/assets/SO_Database.h"
#include "data/models/WorldMapModel.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapCity.h"
#include "worldmap/WorldMapView.h"

namespace {

// Changes the letters A to Z only and leaves other bytes alone, so the translation keys built from
// it do not depend on the locale.
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

SO_Database* Database() { return AppService::Singleton() != nullptr ? AppService::Database() : nullptr; }

}  // namespace

// A tile straight up the screen, d = (0, -1), is the zero direction, so the arrow picture has to
// point up when unturned. The sign is flipped because tile rows grow downward while the turn is
// made in a space whose y grows upward.
float SelectedTilePanel::ArrowAngle(const platform::Vector2& d) {
  return -platform::Vector2::SignedAngle(platform::Vector2(0.0f, -1.0f), d);
}

// A tile one column and one row away is 1.41 tiles off and reads "1"; 2.5 reads "2" and 3.5 reads
// "4".
std::string SelectedTilePanel::RangeText(float distance) {
  // nearbyint rounds in the default mode, halves to even.
  return std::to_string(static_cast<long long>(std::nearbyint(distance)));
}

void SelectedTilePanel::Awake() {
  BaseBehaviour::Awake();
  _cachedCamera = platform::Camera::main();
  if (WorldMapView::IsCurrent()) {
    view_ = WorldMapView::View();
    // The callback captures this, so the handle is kept for OnDestroy to end the subscription
    // before the panel goes.
    selectionChanged_ = view_->onSelectedTileChanged.Subscribe(
        this, [this](const std::shared_ptr<MapPosition>& p) { SelectedTileChanged(p); });
  }
  // Switched off only after subscribing: within this class, a selection event with a position is
  // what switches the panel on again.
  gameObject()->SetActive(false);
}

void SelectedTilePanel::OnDestroy() {
  if (WorldMapView* view = view_.get()) view->onSelectedTileChanged.UnSubscribe(this, selectionChanged_);
  selectionChanged_ = Subscription{};
  BaseBehaviour::OnDestroy();
}

void SelectedTilePanel::SelectedTileChanged(const std::shared_ptr<MapPosition>& position) {
  // Stored before the null check, so that clearing the selection also clears the target the
  // drawing methods read.
  _targetPos = position;
  if (!position) {
    gameObject()->SetActive(false);
    return;
  }
  const WorldMapView* view = view_.get();
  const WorldMap* map = view != nullptr ? view->uiValleyMap.get() : nullptr;
  // Without a view or map the panel still opens, as a default tile with no city.
  _targetTile = map != nullptr ? map->GetTileByPosition(*position) : WorldMapTile::Default;
  _targetCity = map != nullptr ? map->GetCityByPosition(*position) : nullptr;
  // Filled before the object is switched on, so it appears with the new selection's data and not
  // the previous one's.
  UpdateInfo();
  gameObject()->SetActive(true);
}

void SelectedTilePanel::UpdateInfo() {
  if (!_targetPos) return;
  SO_Database* database = Database();
  const WorldMapCity* city = _targetCity.get();
  // A hidden marker (its tile lost its city) counts as none.
  const std::shared_ptr<WorldMapCityModel> model = city != nullptr ? city->model() : nullptr;
  platform::Text* name = _cityNameLabel.get();
  platform::Image* image = _tileImage.get();
  if (model) {
    if (name != nullptr) {
      // Another player's text: shown as typed.
      name->supportRichText = false;
      name->text = platform::PlayerText(model->name.value_or(std::string()));
    }
    if (image != nullptr)
      image->sprite = database != nullptr ? database->GetSpriteWorldMap(SO_Database::GetSpriteNameForCity(model->image))
                                          : nullptr;
  } else {
    // The text is looked up by the tile's group, so all tiles of one group share a name, while the
    // picture below is looked up by the exact tile.
    const std::string group = Engine::EnumToString(WorldMapTileExtensions::GetGroup(_targetTile));
    if (name != nullptr) name->text = The::localization().Get("worldTile." + AsciiLower(group));
    if (image != nullptr)
      image->sprite = database != nullptr
                          ? database->GetSpriteWorldMap(Engine::EnumToString(_targetTile))
                          : nullptr;
  }
  if (platform::Text* x = _cityXCoordLabel.get()) x->text = std::to_string(_targetPos->x);
  if (platform::Text* y = _cityYCoordLabel.get()) y->text = std::to_string(_targetPos->y);
  UpdateDirectionAndRange();
}

void SelectedTilePanel::UpdateDirectionAndRange() {
  platform::Transform* rotator = _targetRotator.get();
  const platform::Camera* uiCamera = _uiCamera.get();
  const platform::Camera* camera = _cachedCamera.get();
  const WorldMapView* view = view_.get();
  if (!_targetPos || rotator == nullptr || camera == nullptr || view == nullptr) return;
  // Without an interface camera the panel is drawn straight onto the screen.
  const platform::Vector3 screen =
      uiCamera != nullptr ? uiCamera->WorldToScreenPoint(rotator->position()) : rotator->position();
  // The arrow's own place on screen is projected into the world, so r is the map tile lying under
  // the arrow, not the one at the camera's centre.
  const MapPosition r = view->WorldToLogic(camera->ScreenToWorldPoint(platform::Vector3(screen.x, screen.y, 0.0f)));
  // With the selected tile at (10, 4) and the arrow over (7, 8), d is (3, -4): the arrow turns up
  // and to the right, and the range reads "5".
  const platform::Vector2 d(static_cast<float>(_targetPos->x - r.x), static_cast<float>(_targetPos->y - r.y));
  rotator->SetLocalRotation(platform::Quaternion::Euler(0.0f, 0.0f, ArrowAngle(d)));
  if (platform::Text* range = _targetRangeLabel.get()) range->text = RangeText(d.magnitude());
}

void SelectedTilePanel::Update() { UpdateDirectionAndRange(); }
