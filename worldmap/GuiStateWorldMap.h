#pragma once
// The world map's input states. One finger pans the map, two fingers zoom it around the point under them,
// and a tap selects the tile under it; each selection asks the server which actions the tile offers. The
// terraforming state shows where terraforming is allowed and asks for the terraforming actions instead.
// The camera never shows more than `offset` beyond the world's edges, and its size stays within 4 .. 100.

#include <memory>
#include <string>

#include "foundation/events/EventListener.h"
#include "data/models/MapPosition.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "presentation/states/GuiState.h"

class WorldMapGuiLogic;
class WorldMapView;
namespace platform {
class Camera;
}

class GuiStateWorldMap : public ::GuiState {
 public:
  ENGINE_TYPE_NAME(GuiStateWorldMap)
  // Both from the view that is current when the state is made; none outside the world map.
  GuiStateWorldMap();

  bool debug() const override { return false; }

  platform::Ref<WorldMapView> worldMapView;
  platform::Ref<WorldMapGuiLogic> guiLogic;
};

class GuiStateWorldMapDefault : public GuiStateWorldMap {
 public:
  ENGINE_TYPE_NAME(GuiStateWorldMapDefault)

  static constexpr float kMinOrthographicSize = 4.0f;
  static constexpr float kMaxOrthographicSize = 100.0f;

  // How far the view may reach beyond each edge of the world, in world units.
  struct Offset {
    float up = 0.0f;
    float down = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    explicit Offset(float offset) : up(offset), down(offset), left(offset), right(offset) {}
    Offset(float horizontal, float vertical) : up(vertical), down(vertical), left(horizontal), right(horizontal) {}
    Offset(float up, float down, float left, float right) : up(up), down(down), left(left), right(right) {}
  };

  platform::Ref<platform::Camera> camera;
  // Kept for the scene data; the zoom uses kMinOrthographicSize and kMaxOrthographicSize.
  float minOrthographicSize = 0.0f;
  float maxOrthographicSize = 0.0f;
  Offset offset{7.0f};

  std::string ToString() const override { return "GuiStateValleyDefault"; }
  bool CanDrag(const platform::Vector2& /*position*/) override { return true; }
  void Tap(const platform::Vector2& screenPosition) override;
  void Tap(const platform::Vector2& position1, const platform::Vector2& position2) override;
  void Drag(const platform::Vector2& position, const platform::Vector2& delta) override;
  void Drag(const platform::Vector2& position1, const platform::Vector2& delta1, const platform::Vector2& position2,
            const platform::Vector2& delta2) override;
  using ::GuiState::DragRelease;
  void OnInit() override;
  void OnRelease() override;
  // A new selection (none for a cleared one) asks the server for the tile's actions.
  virtual void TileSelectionChanged(const std::shared_ptr<MapPosition>& position);

  // The size times 2^(-2 x delta), kept within 4 .. 100, then the position clamped at the new size.
  void SetCameraZoom(float delta);
  // Moves the camera by d, kept within the world's edges plus the offsets at the current size.
  void AddCameraPosition(const platform::Vector3& d);

  // The new orthographic size for a zoom by delta.
  static float ZoomedSize(float size, float delta);
  // The camera position moved by d and clamped: `low` is the world's left and bottom edges, `high` its right
  // and top edges; size is half the view's height, aspect its width over its height. A range whose low end
  // passes its high end (the view is larger than the world plus the offsets) becomes its midpoint.
  static platform::Vector3 ClampedPosition(const platform::Vector3& position, const platform::Vector3& d,
                                           const platform::Vector3& low, const platform::Vector3& high, float size,
                                           float aspect, const Offset& offset);

 protected:
  // The job sent for a selected tile.
  virtual const char* SelectionJobId() const { return "GetActions"; }
  // The main camera's world point under a screen point.
  platform::Vector3 ScreenToWorld(const platform::Vector2& screenPosition) const;

 private:
  Subscription selectionChanged_;
};

class GuiStateWorldMapTerraforming : public GuiStateWorldMapDefault {
 public:
  ENGINE_TYPE_NAME(GuiStateWorldMapTerraforming)

  // Not read.
  int x = 0;
  int y = 0;

  bool debug() const override;
  void Tap(const platform::Vector2& screenPosition) override;
  using GuiStateWorldMapDefault::Tap;
  void OnInit() override;
  void OnRelease() override;
  void TileSelectionChanged(const std::shared_ptr<MapPosition>& position) override;

 protected:
  const char* SelectionJobId() const override { return "GetTerraformingActions"; }
};

// The world map id of the shown view's model; 0 without one.
std::int64_t CurrentWorldMapId(const WorldMapView* view);
