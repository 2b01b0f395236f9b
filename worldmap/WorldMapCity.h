#pragma once
// Cities and locations on the world map. A marker stands on the city's tile with a flag by the player's
// attitude to the owner; the player's own cities grow and shrink with the zoom (the view's `citiesSize`).
// While the marker is on screen and the camera is close (orthographic size 8 or less) a label fades in over
// it with the city's and the owner's names; it fades out and goes when the camera moves away. A label is as
// wide as its longer name needs, and one that would cover a label already shown stands higher, clear of it.
//
// A marker whose tile no longer carries a city is hidden, label and all, until an answer gives it a city
// again: it keeps its tile, since the map keeps one marker per tile for the life of the scene.

#include <memory>
#include <string>

#include "data/assets/ValleyComponents.h"
#include "data/models/MapPosition.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

class WorldMapCityModel;
namespace platform {
class Camera;
class Image;
class SpriteRenderer;
class Text;
}  // namespace platform

class WorldMapCity : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(WorldMapCity)

  static constexpr const char* OwnerFlagSprite = "OwnerFlag";
  static constexpr const char* EnemyFlagSprite = "EnemyFlag";
  static constexpr const char* AllyFlagSprite = "AllyFlag";
  // The label shows at this orthographic size or closer.
  static constexpr float kInfoMaxOrthographicSize = 8.0f;
  // Opacity per second of a label's fade.
  static constexpr float kInfoFadeSpeed = 2.0f;

  platform::Ref<platform::SpriteRenderer> _citySprite;
  platform::Ref<platform::SpriteRenderer> _attitudeFlagSprite;

  const std::shared_ptr<WorldMapCityModel>& model() const { return _model; }
  const MapPosition& position() const { return _position; }
  ValleyCityInfo* info() const { return _info.get(); }
  bool isVisible() const { return _isVisible; }
  bool isInfoVisible() const { return _isInfoVisible; }
  float targetAlpha() const { return _targetAlpha; }

  bool isOwner() const;
  bool hasOwner() const;

  // Stores both and sets the flag; refreshes a label that exists. No city hides the marker.
  void SetOrUpdateModel(const std::shared_ptr<WorldMapCityModel>& model, const MapPosition& position);
  void SetFlag();
  // The local scale of the city picture.
  void SetScale(const platform::Vector3& scale);
  // One frame: whether the marker is on screen and its label's fade (run by Update).
  void Step(float deltaTime);

 protected:
  void Update() override;
  void OnDestroy() override;
  // The next frame's on-screen test decides again.
  void OnBecameVisible() override { _isVisible = true; }
  void OnBecameInvisible() override { _isVisible = false; }

 private:
  void DestroyInfo();

  std::shared_ptr<WorldMapCityModel> _model;
  MapPosition _position;
  platform::Ref<ValleyCityInfo> _info;
  bool _isVisible = false;
  bool _isInfoVisible = false;
  float _targetAlpha = 0.0f;
  float _labelWidth = 0.0f;  // the label template's width, the least a fitted label keeps
};

// A small city picture. Nothing on the map makes one.
class SmallValleyCity : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(SmallValleyCity)
  static constexpr platform::Color32 ColorOwner{24, 142, 47, 255};

  platform::Ref<platform::SpriteRenderer> _citySprite;
  void SetData(const MapPosition& position) { _position = position; }
  const MapPosition& position() const { return _position; }

 private:
  MapPosition _position;
};

// The player's picture on the world map's interface.
class WorldMapPlayerIcon : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(WorldMapPlayerIcon)
  platform::Ref<platform::Image> image;
};

// Shows the tile under the camera's position.
class WorldMapCurrentPositionPanel : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(WorldMapCurrentPositionPanel)

  platform::Ref<platform::Text> _xCoordLabel;
  platform::Ref<platform::Text> _yCoordLabel;
  platform::Ref<platform::Camera> _cachedCamera;

  void UpdatePosition();

 protected:
  void Start() override;
  void Update() override { UpdatePosition(); }
};
