#pragma once
// The world map view: the root of the "WorldMap" scene. It registers the map model it was opened with, sets
// up the map controller, places the camera over the loaded area, draws one campaign renderer per campaign,
// keeps the selected tile, converts between tiles and world points, and returns the player to the login
// after more than three failed requests in a row.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/EventListener.h"
#include "data/models/MapPosition.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "presentation/selection/SelectionInterfaces.h"
#include "presentation/views/GuiLogic.h"
#include "presentation/views/IViewWithServerModelRoot.h"
#include "presentation/views/IngameTemplates.h"
#include "presentation/views/ViewAccessor.h"
#include "worldmap/CampaignRenderer.h"
#include "worldmap/WorldMapParts.h"

namespace platform {
class RectTransform;
class SpriteRenderer;
class Transform;
}  // namespace platform

class CampaignModel;
class WorldMap;
class WorldMapCityModel;
class WorldMapModel;

// The marker template of one city look.
struct ValleyCityEntry {
  std::string id;
  platform::Template template_;
};

class WorldMapTemplates : public IngameTemplates {
 public:
  ENGINE_TYPE_NAME(WorldMapTemplates)
  platform::Template valleyMapChunkTemplate;  // its sizes are the map's chunk and tile sizes
  platform::Template defaultCityTemplate;
  std::vector<ValleyCityEntry> citiesTemplates;
  platform::Template smallCityTemplate;
  const platform::Template& GetSmallCityTemplate() const { return smallCityTemplate; }
  // The marker template of the first entry whose id is the city's image key; else the default template,
  // with an error naming the key.
  const platform::Template& GetValleyCity(const WorldMapCityModel& city) const;
};

class WorldMapGuiLogic : public ::GuiLogic, public IGuiLogicWithCurve {
 public:
  ENGINE_TYPE_NAME(WorldMapGuiLogic)

  // From the main camera's field of view to the scale of world-anchored icons and menu buttons.
  platform::AnimationCurve iconsSize;
  const platform::AnimationCurve& GetIconsSize() const override { return iconsSize; }
};

class WorldMapView
    : public ViewAccessor<WorldMapView, WorldMapTemplates, WorldMapGuiLogic, GuiStateWorldMap>,
      public IViewWithServerModelRoot {
 public:
  ENGINE_TYPE_NAME(WorldMapView)

  platform::Ref<platform::Transform> uiWorld;
  platform::Ref<platform::Transform> uiTerraforming;
  platform::Ref<platform::Transform> uiTerrain;
  platform::Ref<platform::Transform> uiCities;
  platform::Ref<platform::Transform> uiImage;
  std::vector<platform::Ref<platform::Transform>> uiImages;
  platform::Ref<platform::SpriteRenderer> uiOverlay;
  platform::Ref<WorldMap> uiValleyMap;
  platform::Template uiCampaignRenderer;
  // By the campaign id's JSON text; a renderer that went counts as missing.
  std::map<std::string, platform::Ref<CampaignRenderer>> campaignRenderers;
  std::shared_ptr<WorldMapModel> model;
  platform::AnimationCurve citiesSize;
  EventListener<std::shared_ptr<MapPosition>> onSelectedTileChanged{"WorldMapView.onSelectedTileChanged", nullptr};

  ViewKind GetViewKind() const override { return ViewKind::WorldMap; }
  std::shared_ptr<IServerModelRoot> GetModel() override;

  platform::RectTransform* canvasRectTransform();

  platform::Vector3 LogicToWorld(int x, int y) const;
  platform::Vector3 LogicToWorld(const MapPosition& p) const { return LogicToWorld(p.x, p.y); }
  // Nearest tile, halves to the even neighbour; z is ignored.
  MapPosition WorldToLogic(const platform::Vector3& p) const;
  // Orthographic size 4 over the tile, its coordinates taken as world units, at depth 0.
  void MoveTo(const MapPosition& p);
  void SelectTile(const MapPosition& p);
  void CancelTileSelection();
  const std::shared_ptr<MapPosition>& selectedTile() const { return _selectedTile; }
  void DrawCampaign(const std::shared_ptr<CampaignModel>& campaign);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void InitializeMap();
  void OnServerConnectionError(int errorCount);
  void OnModelChanged(std::shared_ptr<WorldMapModel> changed);
  void CampaignModelAppeared(std::shared_ptr<CampaignModel> campaign);

  std::shared_ptr<MapPosition> _selectedTile;
  platform::Ref<platform::RectTransform> _canvasRectTransform;
};
