#include "worldmap/WorldMapCity.h"

#include <cmath>

#include "data/assets/SO_Database.h"
#include "data/assets/SO_Valley.h"
#include "data/assets/ValleyComponents.h"
#include "data/models/WorldMapModel.h"
#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"
#include "worldmap/WorldMapView.h"

namespace {

const SO_Valley* Valley() {
  const SO_Database* database = AppService::Singleton() != nullptr ? AppService::Database() : nullptr;
  return database != nullptr ? database->Durira().get() : nullptr;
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
  if (ValleyCityInfo* label = _info.get()) label->SetCityInfo(_model);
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
        label->SetPosition(world);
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
