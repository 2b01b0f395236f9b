#include "worldmap/WorldMapCity.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/assets/SO_Database.h"
#include "data/assets/SO_Valley.h"
#include "data/assets/ValleyComponents.h"
#include "data/models/WorldMapModel.h"
#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rect.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapView.h"

namespace {

// Room beside the names on a label: the banner on the left, a margin on the right.
constexpr float kLabelSideRoom = 100.0f;

const SO_Valley* Valley() {
  const SO_Database* database = AppService::Singleton() != nullptr ? AppService::Database() : nullptr;
  return database != nullptr ? database->Durira().get() : nullptr;
}

// The label's rectangle in the map's plane (world x and y) were it placed at that point.
platform::Rect LabelArea(ValleyCityInfo& label, const platform::Vector3& at) {
  platform::RectTransform* board = label.rectTransform();
  if (board == nullptr) return platform::Rect(at.x, at.y, 0.0f, 0.0f);
  const platform::Rect local = board->rect();
  const platform::Vector3 scale = board->lossyScale();
  return platform::Rect(at.x + local.x * scale.x, at.y + local.y * scale.y, local.width * scale.x,
                        local.height * scale.y);
}

// The board grows to hold the longer of the two names whole (the banner at its left edge), never below the
// template's width.
void FitLabel(ValleyCityInfo& label, float templateWidth) {
  platform::RectTransform* board = label.rectTransform();
  if (board == nullptr) return;
  float widest = 0.0f;
  for (platform::Text* text : {label._textCityName.get(), label._textCityOwnerName.get()})
    if (text != nullptr) widest = std::max(widest, text->preferredWidth());
  const float width = std::max(templateWidth, widest + kLabelSideRoom);
  if (width == board->sizeDelta().x) return;
  board->SetSizeDelta(platform::Vector2(width, board->sizeDelta().y));
  for (platform::Text* text : {label._textCityName.get(), label._textCityOwnerName.get()})
    if (text != nullptr) {
      platform::RectTransform* rect = text->rectTransform();
      rect->SetSizeDelta(platform::Vector2(width - kLabelSideRoom, rect->sizeDelta().y));
    }
  if (platform::Image* banner = label._iconBanner.get()) {
    platform::RectTransform* rect = banner->rectTransform();
    rect->SetAnchoredPosition(platform::Vector2(-width / 2.0f + rect->sizeDelta().x / 2.0f + 6.0f,
                                                rect->anchoredPosition().y));
  }
}

// Labels keep one size on the map whatever the zoom, so whether two cover each other depends on where
// they stand, not on the camera: a new label goes up one label height at a time until it is clear of every
// label shown, and keeps that place while it lives.
platform::Vector3 ClearPlace(ValleyCityInfo& label, const platform::Vector3& at, const WorldMapCity& self) {
  const WorldMapView* view = WorldMapView::IsCurrent() ? WorldMapView::View() : nullptr;
  const WorldMap* map = view != nullptr ? view->uiValleyMap.get() : nullptr;
  if (map == nullptr) return at;
  std::vector<platform::Rect> shown;
  for (const auto& [position, city] : map->cities) {
    const WorldMapCity* other = city.get();
    if (other == nullptr || other == &self || other->info() == nullptr) continue;
    shown.push_back(LabelArea(*other->info(), other->info()->transform()->position()));
  }
  platform::Vector3 place = at;
  const float step = LabelArea(label, at).height * 1.05f;
  for (std::size_t tries = 0; tries <= shown.size() && step > 0.0f; ++tries) {
    const platform::Rect area = LabelArea(label, place);
    bool clear = true;
    for (const platform::Rect& other : shown) clear = clear && !area.Overlaps(other);
    if (clear) break;
    place.y += step;
  }
  return place;
}

}  // namespace

// ---- WorldMapCity ----

bool WorldMapCity::isOwner() const { return _model && _model->attitude == AttitudeKind::Owner; }

bool WorldMapCity::hasOwner() const { return _model && _model->owner && _model->owner->id != 0; }

void WorldMapCity::SetOrUpdateModel(const std::shared_ptr<WorldMapCityModel>& model, const MapPosition& position) {
  _model = model;
  _position = position;
  if (!_model) {
    // Nothing to draw: no flag, no scale, no label until a city comes back.
    DestroyInfo();
    _isVisible = false;
    _isInfoVisible = false;
    _targetAlpha = 0.0f;
    gameObject()->SetActive(false);
    return;
  }
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  SetFlag();
  if (ValleyCityInfo* label = _info.get()) {
    label->SetCityInfo(_model);
    FitLabel(*label, _labelWidth);
  }
}

void WorldMapCity::SetFlag() {
  platform::SpriteRenderer* flag = _attitudeFlagSprite.get();
  if (flag == nullptr || !_model) return;
  const char* name = nullptr;
  switch (_model->attitude) {
    case AttitudeKind::Owner: name = OwnerFlagSprite; break;
    case AttitudeKind::Enemy: name = EnemyFlagSprite; break;
    case AttitudeKind::Ally: name = AllyFlagSprite; break;
    case AttitudeKind::Neutral:
      flag->sprite = nullptr;
      flag->SetEnabled(false);
      return;
    default: return;  // None and Mixed keep what the marker shows
  }
  const SO_Valley* valley = Valley();
  flag->sprite = valley != nullptr ? valley->GetSprite(name) : nullptr;
  flag->SetEnabled(true);
}

void WorldMapCity::SetScale(const platform::Vector3& scale) {
  if (platform::SpriteRenderer* picture = _citySprite.get()) picture->transform()->SetLocalScale(scale);
}

void WorldMapCity::Update() { Step(platform::Time::deltaTime()); }

void WorldMapCity::Step(float deltaTime) {
  if (!_model || !WorldMapView::IsCurrent()) return;
  WorldMapView* view = WorldMapView::View();
  platform::RectTransform* canvas = view->canvasRectTransform();
  const platform::Camera* camera = platform::Camera::main();
  if (canvas == nullptr || camera == nullptr) return;
  const platform::Vector3 world = transform()->position();
  _isVisible = canvas->rect().Contains(AppService::WorldToCanvasPosition(*canvas, *camera, world));
  _isInfoVisible = _isVisible && camera->orthographicSize <= kInfoMaxOrthographicSize;
  const float target = _isInfoVisible ? 1.0f : 0.0f;
  _targetAlpha = platform::Mathf::MoveTowards(_targetAlpha, target, kInfoFadeSpeed * deltaTime);
  // Steps of a float frame time leave crumbs (1 - 5 x 0.2 is not 0): a fade of whole steps ends on time.
  if (std::fabs(_targetAlpha - target) < 1e-4f) _targetAlpha = target;
  if (_isInfoVisible && !_info) {
    if (const SO_Valley* valley = Valley()) {
      if (ValleyCityInfo* label = valley->GetValleyCityInfoInstance()) {
        _info = label;
        label->SetCityInfo(_model);
        if (platform::RectTransform* board = label->rectTransform()) _labelWidth = board->sizeDelta().x;
        FitLabel(*label, _labelWidth);
        label->SetPosition(ClearPlace(*label, world, *this));
      }
    }
  }
  if (ValleyCityInfo* label = _info.get()) {
    label->SetAlpha(_targetAlpha);
    if (_targetAlpha <= 0.0f) DestroyInfo();
  }
}

void WorldMapCity::DestroyInfo() {
  if (ValleyCityInfo* label = _info.get()) platform::Object::Destroy(label->gameObject());
  _info = nullptr;
}

void WorldMapCity::OnDestroy() { DestroyInfo(); }

// ---- WorldMapCurrentPositionPanel ----

void WorldMapCurrentPositionPanel::Start() {
  BaseBehaviour::Start();
  _cachedCamera = platform::Camera::main();
  UpdatePosition();
}

void WorldMapCurrentPositionPanel::UpdatePosition() {
  const platform::Camera* camera = _cachedCamera.get();
  if (camera == nullptr || !WorldMapView::IsCurrent()) return;
  const MapPosition tile = WorldMapView::View()->WorldToLogic(camera->transform()->position());
  if (platform::Text* x = _xCoordLabel.get()) x->text = std::to_string(tile.x);
  if (platform::Text* y = _yCoordLabel.get()) y->text = std::to_string(tile.y);
}
