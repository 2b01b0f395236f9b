#pragma once
// The panel of the selected world-map tile: its city (name and picture) or its kind of land, its
// coordinates, and an arrow with the distance in tiles from the tile under the arrow to the selected one.
// Hidden while no tile is selected.

#include <memory>
#include <string>

#include "data/assets/WorldMapTile.h"
#include "foundation/events/EventListener.h"
#include "data/models/MapPosition.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"

class WorldMapCity;
class WorldMapView;
namespace platform {
class Camera;
class Image;
class Text;
class Transform;
}  // namespace platform

class SelectedTilePanel : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(SelectedTilePanel)

  platform::Ref<platform::Text> _cityNameLabel;
  platform::Ref<platform::Text> _cityXCoordLabel;
  platform::Ref<platform::Text> _cityYCoordLabel;
  platform::Ref<platform::Image> _tileImage;
  platform::Ref<platform::Transform> _targetRotator;
  platform::Ref<platform::Text> _targetRangeLabel;
  platform::Ref<platform::Camera> _uiCamera;
  std::shared_ptr<MapPosition> _targetPos;
  WorldMapTile _targetTile = WorldMapTile::Default;
  platform::Ref<WorldMapCity> _targetCity;
  platform::Ref<platform::Camera> _cachedCamera;

  void SelectedTileChanged(const std::shared_ptr<MapPosition>& position);
  void UpdateInfo();
  void UpdateDirectionAndRange();

  // The arrow's turn about z, in degrees, for a selected tile d tiles away (tile rows grow down the screen).
  static float ArrowAngle(const platform::Vector2& d);
  // The distance in whole tiles, halves to the even neighbour.
  static std::string RangeText(float distance);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Ref<WorldMapView> view_;
  Subscription selectionChanged_;
};
