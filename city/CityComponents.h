#pragma once
// The objects that stand on the city grid — buildings and obstacles — and the components on the roots of
// the city's other templates.
//
// A CityObject is anchored on one cell (its position) and covers the footprint of its size toward smaller x
// and y; its visuals hang under _renderers: the ones that stay under _renderersStatic, the level model under
// _renderersDynamic. Links to cells and to the view are platform::Ref.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "city/BuildingRenderers.h"
#include "city/CityCell.h"
#include "foundation/events/EventListener.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/CityCellModel.h"
#include "data/models/MapPosition.h"
#include "data/models/ResourceKind.h"
#include "foundation/core/BaseBehaviour.h"
#include "foundation/utils/EnumNames.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "presentation/selection/SelectionButtonData.h"

class BuildingConfig;
class BuildingLevelConfig;
class CityObjectBuilding;
class CityObjectObstacle;
class CityView;
class ModelId;
class PlayerModelId;
class JobButtonDetails;
class ResRequirements;
class SO_Environment_Building;
class UI_timer;

enum class EnvironmentType { Unknown = 0, Obstacle = 1, Building = 2 };
ENUM_NAMES(EnvironmentType, Unknown, Obstacle, Building)

// The base of the building and obstacle objects of the city.
class CityObject : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CityObject)

  // ---- Fields, as the templates set them ----
  platform::Transform* _renderers = nullptr;         // root of all visuals; the object's own transform when none
  platform::Transform* _renderersStatic = nullptr;   // visuals that stay; _renderers when none
  platform::Transform* _renderersDynamic = nullptr;  // the level model; _renderers when none
  // Raised by the city's default state when the object is selected or deselected.
  EventListener<CityObject*> onSelectionChanged{"onSelectionChanged", nullptr};

  // ---- What the kinds say ----
  virtual std::string type() const = 0;
  // The anchor cell; null without a model.
  virtual std::shared_ptr<MapPosition> position() const = 0;
  virtual std::shared_ptr<MapPosition> size() const = 0;

  bool isInitialized() const { return _isInitialized; }
  const std::shared_ptr<PlayerModelId>& ownerId() const { return _ownerId; }
  CityView* city() const;
  platform::Transform* renderers() const;
  platform::Transform* renderersStatic() const;
  platform::Transform* renderersDynamic() const;
  platform::Vector3 rendererPosition() const;
  bool isBuilding() const;
  bool isObstacle() const;
  EnvironmentType environmentType() const;
  // The cell of the current city view's grid at the position.
  CityCell* MasterCell() const;
  CityObjectBuilding* GetBuilding();
  CityObjectObstacle* GetObstacle();
  // The covered cells that are still there; entry 0 is the anchor.
  std::vector<CityCell*> cells() const;

  // Re-parent a visual under the static or dynamic root at the given local position and Euler angles.
  void AddStaticRenderer(platform::Transform* visual, const platform::Vector3& localPosition = {},
                         const platform::Vector3& localEulerAngles = {});
  void AddDynamicRenderer(platform::Transform* visual, const platform::Vector3& localPosition = {},
                          const platform::Vector3& localEulerAngles = {});
  void AddDynamicRenderer(platform::GameObject* visual, const platform::Vector3& localPosition = {},
                          const platform::Vector3& localEulerAngles = {});
  void SetRenderersLocalPosition(const platform::Vector3& localPosition);
  // Destroys every child of the dynamic root, last to first.
  void ClearDynamicRenderers();
  void SetCity(CityView* city);
  void SetOwnerId(std::shared_ptr<PlayerModelId> ownerId) { _ownerId = std::move(ownerId); }

  // Places the object on the footprint of its size rooted at the grid cell of its position. A footprint
  // that leaves the grid is logged: the object covers only the cells that are there, or none.
  void AutoPlaceByModelPosition();
  // Anchors the object on the first cell and covers the others (null entries skipped), leaving the cells
  // it covered before (ReleaseCells). Cells that another object already holds are logged and taken over.
  void Place(const std::vector<CityCell*>& cells);
  // Takes the object off its cells: a cell it holds goes back to the other objects of the view that cover
  // it, as placing them again in their order would leave it, or to none. So removing or moving one object
  // never frees the cells of another.
  void ReleaseCells();
  // Moves the object onto its anchor cell and centres the visuals over the footprint.
  void RefreshRendererLocalPosition();
  // Of the covered cells, the one nearest to the position (on equal distance the later); null when none.
  CityCell* GetNearestCityCell(const MapPosition& position) const;
  // Of the covered cells, the one nearest to any of the list (on equal distance the later pair).
  CityCell* GetNearestCityCell(const std::vector<CityCell*>& cells) const;
  void FireEventOnSelectionChanged() { onSelectionChanged.Trigger(this); }

 protected:
  // The grid of the object's view, or of the current city view.
  CityGrid* Grid() const;

  // Links the cells (the first as anchor) and records them as covered, logging the objects it overlaps.
  void Occupy(const std::vector<CityCell*>& cells);

  platform::Ref<CityView> _city;
  std::shared_ptr<PlayerModelId> _ownerId;
  std::vector<platform::Ref<CityCell>> _cellMatrix;
  bool _isInitialized = false;
  // It shares a cell with another object: only then does releasing its cells look for other owners.
  bool overlaps_ = false;
};

// One building of the city, made for each building model.
class CityObjectBuilding : public CityObject {
 public:
  ENGINE_TYPE_NAME(CityObjectBuilding)

  EventListener<CityObjectBuilding*> onStateChanged{"onStateChanged", nullptr};
  EventListener<CityObjectBuilding*> onLevelChanged{"onLevelChanged", nullptr};  // also on health changes
  EventListener<CityObjectBuilding*> onCraftOrdersChanged{"onCraftOrdersChanged", nullptr};
  EventListener<CityObjectBuilding*> onDestroyed{"onDestroyed", nullptr};

  // The kind's asset; null without a model or asset.
  std::shared_ptr<SO_Environment_Building> so() const;
  // The asset's type; empty without an asset.
  std::string type() const override;
  std::shared_ptr<MapPosition> position() const override;
  // The current level's footprint; 1 x 1 without a level configuration.
  std::shared_ptr<MapPosition> size() const override;
  std::shared_ptr<BuildingConfig> config() const;
  std::shared_ptr<BuildingLevelConfig> levelConfig() const;
  std::shared_ptr<BuildingLevelConfig> nextLevelConfig() const;
  const std::shared_ptr<CityBuildingModel>& model() const { return _model; }
  std::shared_ptr<ModelId> modelId() const;
  BuildingState state() const;
  std::int32_t level() const;
  Wire::Text style() const;
  bool isUpgrading() const { return state() == BuildingState::BUILDING; }
  bool isDowngrading() const { return state() == BuildingState::DOWNGRADING; }
  bool isDemolishing() const { return state() == BuildingState::DEMOLISHING; }
  std::int32_t nextLevel() const { return level() + 1; }
  std::int32_t previousLevel() const { return level() - 1; }
  std::string GetBuildingKind() const;
  std::int32_t GetBuildingLevel() const { return level(); }

  // "{0} (lvl {1})" with the kind's translated title and the level.
  std::string selectionTitle() const;
  bool isSelected() const;

  // The first and every later model of the building: placement, name, looks, construction, craft marker,
  // default job and the change events.
  void SetOrUpdateModel(const std::shared_ptr<CityBuildingModel>& model);
  // Writes the countdown into the model; while the state is not OK the construction site and the bar show.
  void SetConstruction(std::int32_t current, std::int32_t max, BuildingState state);
  // Back to OK with the level moved by delta; the site and the bar hide.
  void AddToLevel(std::int32_t delta);
  ProgressRenderer* GetProgressRenderer() const { return _progressRenderer.get(); }

  // The radial menu's buttons: the kind's jobs with the model's overrides, disabled ones left out.
  std::vector<SelectionButtonDataPtr> GetJobButtons() const;
  // The model's first job in state Default (taken out of the list with remove); null when none.
  std::shared_ptr<JobButtonDetails> GetDefaultJob(bool remove);
  // Hands the default job, taken out of the model, to the building's own screen button.
  void LoadDefaultJob();
  // The cells of the current level's positions, counted back from the position; outside the grid skipped.
  std::vector<CityCell*> GetCells() const;
  // Every cell of GetCells() holds nothing or this building.
  bool IsCellsEmpty() const;

  // Operations kept for the tools; nothing in the client calls them.
  void ShowResourceCollection(const ResRequirements& collected);
  void AutoPlaceByTransformPosition();
  void LevelUp();
  void LevelDowngrade() { AddToLevel(-1); }
  void OnUpgradeStart();
  void OnDeconstructStart();
  void OnPlacingStart() const;
  void OnBuildingDeconstructed(const std::shared_ptr<CityBuildingModel>& model) const;

  static constexpr int kLayer = 9;
  // "Building <type> message", coloured.
  std::string FormatLog(const std::string& message) const;
  // "position<[x, y]>  building<type>"
  std::string ToString() const;

  virtual void OnBuildingStateChanged(BuildingState state);
  virtual void OnBuildingLevelChanged(std::int32_t /*level*/) {}
  virtual void OnBuildingHealthChanged(float /*health*/) {}

  // Screen icons that follow the building each frame (the progress bar).
  std::vector<platform::Ref<platform::GameObject>> canvasObjects;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Replaces the level model by the kind's looks for the model's level and style.
  void RebuildLevelModel();
  // The construction-finished sound and a level-up column over the building.
  void PlayLevelUpEffects();
  void PlayStateSound(BuildingState state) const;
  void ShowConstruction(bool show);
  ProgressRenderer* MakeProgressRenderer();
  void OnProgressTimerChanged(UI_timer& timer);
  void ShowCraftOrderMarker(bool show);
  // Advances the craft orders by the frame's time, last to first.
  void UpdateCraftOrders(float deltaTime);

  std::shared_ptr<SO_Environment_Building> _so;
  platform::Ref<ProgressRenderer> _progressRenderer;
  platform::Ref<CityBuildingConstructionRenderer> _constructionRenderer;
  platform::Ref<platform::GameObject> _craftOrderRendering;

 public:
  // Set by SetOrUpdateModel; tests and the building's own parts read and set it directly.
  std::shared_ptr<CityBuildingModel> _model;

 private:
  platform::Ref<UI_timer> progressTimer_;
  int timerListener_ = -1;
};

// A tree or rock on one cell.
class CityObjectObstacle : public CityObject {
 public:
  ENGINE_TYPE_NAME(CityObjectObstacle)

  // The tile's name ("TREE"); empty without a model.
  std::string type() const override;
  std::shared_ptr<MapPosition> position() const override;
  std::shared_ptr<MapPosition> size() const override { return MapPosition::Create(1, 1); }
  const std::shared_ptr<CityObstacleModel>& model() const { return _model; }
  std::shared_ptr<ModelId> modelId() const;

  // Stores the model and stands the obstacle on its cell, turned by a random quarter.
  void SetOrUpdateModel(const std::shared_ptr<CityObstacleModel>& model);
  // Leaves its cell (to a building that covers it as well, if one does).
  void RemoveModel();

  std::shared_ptr<MapPosition> _size;  // not used

 private:
  std::shared_ptr<CityObstacleModel> _model;
};

// The floating effect over a building that collected resources: the amount, the kind's icon, and particles
// drawn with the icon's picture.
class CollectResourceRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CollectResourceRenderer)

  platform::Ref<platform::ParticleSystem> _particles;
  platform::Ref<platform::Text> _textAmount;
  platform::Ref<platform::Image> _icon;

  // Shows the amount and the kind's icon, gives the particles the icon's picture and plays them.
  void SetResource(ResourceKind type, std::int32_t amount);
};
