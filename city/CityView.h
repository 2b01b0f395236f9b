#pragma once
// The view of the "City" scene: exactly one exists while a city is shown. It builds the cell grid from the
// city model it is opened with, dresses the surrounding valley, makes one object per building and obstacle
// and the connection pieces between neighbouring trees and rocks, starts the combat controller, puts the
// camera over a first target, and then follows the model events of the city. Each frame it runs the city's
// construction tasks and its GUI state, and each fixed step the resource accrual. More than three failed
// requests in a row send the player back to the login.
//
// The buildings and obstacles are kept by model id in insertion order (environments); objects are held as
// platform::Ref, so a destroyed one reads as absent and the lookups hand out live objects only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "city/combat/CityCombat.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "city/CityGuiLogic.h"
#include "city/CityGuiStates.h"
#include "city/MoveCamOverMap.h"
#include "data/models/CityJobButtons.h"
#include "foundation/wire/OrderedDictionary.h"
#include "foundation/events/EventListener.h"
#include "data/models/CityModel.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "presentation/views/GuiLogic.h"
#include "presentation/views/IViewWithServerModelRoot.h"
#include "presentation/views/IngameTemplates.h"
#include "presentation/views/ViewAccessor.h"
#include "tutorials/HintPanel.h"

class PlayerModel;
class SO_Audio;

namespace platform {
class GameObject;
class RectTransform;
}  // namespace platform

class CityCombatEntityArmy;
class CityCombatEntityGroup;
class TemporaryCombatEntity;

// The city's templates of the combat entity views.
class CityTemplates : public IngameTemplates {
 public:
  ENGINE_TYPE_NAME(CityTemplates)

  platform::Template combatEntityObject;           // root: CityCombatEntityArmy
  platform::Template combatEntityGroupObject;      // root: CityCombatEntityGroup
  platform::Template temporaryCombatEntityObject;  // root: TemporaryCombatEntity

  // A new view from its template; null with an error when the template is not set or made nothing.
  CityCombatEntityArmy* CreateCombatEntityObject() const;
  CityCombatEntityGroup* CreateCombatEntityGroup() const;
  TemporaryCombatEntity* CreateTemporaryCombatEntity() const;
};

class CityView : public ViewAccessor<CityView, CityTemplates, CityGuiLogic, GuiStateCity>,
                 public IViewWithServerModelRoot {
 public:
  ENGINE_TYPE_NAME(CityView)

  // The midpoint of two neighbouring cells, which keys the connection piece between them.
  using ConnectionKey = std::pair<float, float>;
  using Environments = Wire::OrderedDictionary<std::shared_ptr<ModelId>, platform::Ref<CityObject>>;

  // ---- Fields, as the scene sets them ----
  platform::Ref<CityGrid> _cityGrid;
  platform::Ref<CityCombat> uiCombat;
  platform::Ref<MoveCamOverMap> uiMoveCamOverMap;
  platform::Ref<platform::RectTransform> uiBuildingCanvas;
  platform::Ref<HintPanel> uiHint;
  platform::Ref<platform::RectTransform> uiArmyEmblems;
  platform::Ref<platform::RectTransform> uiArmyStats;
  platform::Ref<platform::RectTransform> uiKillFeed;
  // Each child is one surrounding slot; each grandchild one variant, named after a WorldMapCellType.
  platform::Transform* _valleys = nullptr;
  std::shared_ptr<SO_Audio> _audioAmbient;

  // Raised after a building object was made and stored.
  EventListener<CityObjectBuilding*> onBuildingAdded{"onBuildingAdded", nullptr};

  // ---- What other parts read ----
  const std::shared_ptr<CityModel>& model() const { return _model; }
  // Tests only: the city shown, without building it.
  void SetModelForTesting(std::shared_ptr<CityModel> model) { _model = std::move(model); }
  std::shared_ptr<ModelId> modelId() const;
  CityGrid* cityGrid() const { return _cityGrid.get(); }
  // 0 without a model.
  std::int64_t GetCityId() const;
  // Whether a model id names the shown city, for the ids that carry their city (buildings, the combat
  // model, the combat deltas); an id that carries no city counts as the shown city's. Models of another
  // city stay registered but are not drawn here.
  bool IsOfShownCity(const std::shared_ptr<ModelId>& id) const;
  std::shared_ptr<IServerModelRoot> GetModel() override { return _model; }
  ViewKind GetViewKind() const override { return ViewKind::City; }
  const Environments& environments() const { return environments_; }
  const std::vector<std::map<std::string, platform::Ref<platform::GameObject>>>& valleysMaps() const {
    return valleysMaps_;
  }
  const std::map<ConnectionKey, platform::Ref<platform::GameObject>>& connections() const { return connections_; }

  // Null for a null or unknown id and for an obstacle.
  CityObjectBuilding* GetBuilding(const std::shared_ptr<ModelId>& key) const;
  bool GetBuilding(const std::shared_ptr<ModelId>& key, CityObjectBuilding*& instance) const;
  // The first building, in environments order, of that kind whose level is below maxLevel.
  CityObjectBuilding* GetBuilding(const std::string& buildingKind, std::int32_t maxLevel) const;
  bool GetObstacle(const std::shared_ptr<ModelId>& key, CityObjectObstacle*& instance) const;
  std::vector<CityObjectBuilding*> GetBuildings() const;
  std::vector<CityObjectObstacle*> GetObstacles() const;
  // The tile services offered on a cell: those of the tile type, or of the empty type while the cell is
  // being terraformed.
  std::vector<std::shared_ptr<TileJobButtonDetails>> GetTileServices(const Wire::Text& tileType,
                                                                      const CityCellModel* cellModel) const;
  void ShowError(const std::string& error) override;
  // Refreshes the connection pieces between the cell and its four neighbours.
  void UpdateTilesAround(CityCell* cell);

  // Makes the object of one building (replacing one stored under the same id). False for no model, a kind
  // without configuration or without asset.
  bool Build(const std::shared_ptr<CityBuildingModel>& model);
  // Makes the object of one obstacle (replacing one stored under the same id). False for no model; true,
  // with a warning, for a tile without looks.
  bool Build(const std::shared_ptr<CityObstacleModel>& model);
  // The obstacle standing on a cell: null when its high tile is NONE.
  static std::shared_ptr<CityObstacleModel> GetCityObstacleModel(const CityCellModel& cell);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildCity(std::shared_ptr<CityModel> model);
  void BuildTileConnections();
  void UpdateTileConnection(CityCell* a, CityCell* b);
  void CreateConnection(const ConnectionKey& key, CityObjectObstacle* first, CityObjectObstacle* second);
  void RemoveConnection(const ConnectionKey& key);
  void MoveCameraAtStart();
  void RemoveObstacle(const std::shared_ptr<ModelId>& id);
  void StoreEnvironment(const std::shared_ptr<ModelId>& id, CityObject* object);
  void ReleaseStored(const std::shared_ptr<ModelId>& id);

  void OnCityModelChanged(const std::shared_ptr<CityModel>& model);
  void OnCityCellModelChanged(const std::shared_ptr<CityCellModel>& model);
  void OnPlayerModelChanged(const std::shared_ptr<PlayerModel>& model);
  void OnCityFogModelChanged(const std::shared_ptr<CityFogModel>& model);
  void OnCombatModelChanged(const std::shared_ptr<CombatModel>& model);
  void OnBuildingModelAppeared(const std::shared_ptr<CityBuildingModel>& model);
  void OnBuildingModelChanged(const std::shared_ptr<CityBuildingModel>& model);
  void OnBuildingModelUnregistered(const std::shared_ptr<CityBuildingModel>& model);
  void OnTerraformsModelChanged(const std::shared_ptr<CityTerraformsModel>& model);
  void OnConnectionError(const int& errorsInRow);
  // The diagnostics line of a cell whose model changed.
  static void LogCellDifference(const MapPosition& position, const std::shared_ptr<CityCellModel>& from,
                                const std::shared_ptr<CityCellModel>& to);

  std::vector<std::map<std::string, platform::Ref<platform::GameObject>>> valleysMaps_;
  std::shared_ptr<CityModel> _model;
  Environments environments_;
  std::map<ConnectionKey, platform::Ref<platform::GameObject>> connections_;
  std::vector<std::function<void()>> unsubscribers_;
  std::shared_ptr<Task> taskOnStarted_;
  int createdInFrame_ = 0;
  int fixedHook_ = 0;
};
