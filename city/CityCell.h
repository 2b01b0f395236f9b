#pragma once
// One cell of the city grid as a scene object: its ground sprite, the hexagon overlay coloured by who
// stands on it, the fog overlay, the terraform overlay and a running terraform process, and the two pick
// colliders (the quad in Quad mode, the hex in Hex and Terraform modes, both only on accessible cells).
// It knows the object standing on it — anchored here (master) or anchored on another cell it covers
// (slave) — and the combat entity views registered on it, and batches the player's own armies on it into
// one figure with a count.
//
// Links to other scene objects are platform::Ref: a destroyed object reads as absent, and the master and
// slave tests drop a link that went stale (the object moved or is gone) when they read it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "city/combat/ArmyCountInfoPanel.h"
#include "city/CityGrid.h"
#include "foundation/events/EventListener.h"
#include "data/models/CityFogModel.h"
#include "data/models/MapPosition.h"
#include "data/models/SharedEnums.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/math/Vector3.h"

class LayerObjectChangeTransaction;
class AbstractCombatEntity;
class CityCellModel;
class CityObject;
class CityTerraformCellModel;
class ModelId;
class WarTargetModel;

namespace platform {
class BoxCollider;
class Collider;
class MeshCollider;
class GameObject;
class Material;
class MeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace platform

class CityCell : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CityCell)

  // ---- Fields, as the cell template sets them ----
  bool _fogOfWar = true;
  CellMode _cellMode = CellMode::Quad;
  CityFogState _fogState = CityFogState::None;
  platform::Ref<platform::SpriteRenderer> _quadRenderer;
  platform::Ref<platform::MeshRenderer> _hexRenderer;
  platform::Ref<platform::BoxCollider> _quadCollider;
  platform::Ref<platform::MeshCollider> _hexCollider;
  platform::Ref<platform::MeshRenderer> _hexFogRenderer;
  platform::Ref<platform::MeshRenderer> _terraformContent;
  platform::Ref<platform::MeshRenderer> _terraformOutline;
  platform::Transform* _infoPanelPosition = nullptr;  // the army count panel's anchor; the cell itself when none
  platform::Template _infoPanelTemplate;              // root: ArmyCountInfoPanel
  platform::Ref<platform::SpriteRenderer> terrainTile;

  // Raised with the number of registered entity views after every add and remove, once the views
  // standing here that came through their own registration have been told.
  EventListener<std::int32_t> onCombatEntityCountChanged{"onCombatEntityCountChanged", nullptr};

  // ---- Derived ----
  // The model's position; null without a model.
  const std::shared_ptr<MapPosition>& position() const;
  std::shared_ptr<ModelId> modelId() const;
  platform::Vector3 worldPosition() const;
  const std::shared_ptr<CityCellModel>& model() const { return _model; }
  CityGrid* city() const { return _city.get(); }
  bool isAccessable() const;
  // An object is anchored here; a link to an object whose position moved away is dropped first.
  bool IsBuildingMaster();
  // A root cell is set; a link to a root cell that is no longer a master is dropped first.
  bool IsBuildingSlave();
  bool ContainsEnvironment() { return IsBuildingMaster() || IsBuildingSlave(); }
  // The anchored object on a master cell, the root cell's object on a slave cell, else null.
  CityObject* Environment();
  bool ContainsBuilding();
  bool ContainsObstacle();
  // Accessible, no slave, and no object or one that is no building.
  bool CanTerraform();
  CityCell* RootCell() const { return _rootCell.get(); }
  CellMode cellMode() const { return _cellMode; }
  CityFogState fogState() const { return _fogState; }
  bool FogOfWar() const { return _fogOfWar; }
  bool isTerraforming() const { return _isTerraforming; }
  platform::GameObject* terraformProcess() const { return _terraformProcess.get(); }
  std::int32_t CountCombatEntities() const;
  bool ContainsCombatEntities() const { return CountCombatEntities() > 0; }
  bool ContainsCombatEntitiesWithDifferentAttitudes() const;
  // The world position moved by up to half a cell in x and z.
  platform::Vector3 randomPosition() const;

  // ---- Operations ----
  void Initialize(CityGrid* grid, std::shared_ptr<CityCellModel> model);
  // Accessible, neither master nor slave, and the kind's configuration allows the cell's ground tile.
  bool CanPlace(const std::string& buildingType);
  void SetCellMode(CellMode mode);
  void SetFogState(CityFogState state);
  void SetFogOfWar(bool fogOfWar);
  void SetEnvironment(CityObject* environment);
  void SetRootCell(CityCell* rootCell);
  // x in (cell x - 0.5, cell x + 0.5] and z likewise, in world units.
  bool Contains(const platform::Vector3& point) const;
  // World position plus (-0.5, 0, +0.5), (+0.5, 0, +0.5), (-0.5, 0, -0.5), (+0.5, 0, -0.5).
  std::vector<platform::Vector3> GetBounds() const;

  // While one is open, a removal takes the view off the cell's list at once and leaves the re-batching and
  // the count notices to the outermost scope's end, which runs them once for each cell it touched, in the
  // order first touched. A cell's views end as the removals one by one would leave them: a removal that
  // takes the cell down to one attitude (its views move back to its centre) and an add run at once, and
  // the steps left out change nothing that the next pass over the cell does not set again.
  class RemovalBatch {
   public:
    RemovalBatch();
    ~RemovalBatch();
    RemovalBatch(const RemovalBatch&) = delete;
    RemovalBatch& operator=(const RemovalBatch&) = delete;
  };

  // Registration of entity views (by the views themselves). Add refuses none and an id already there.
  bool AddCombatEntity(AbstractCombatEntity* entity);
  bool RemoveCombatEntity(AbstractCombatEntity* entity);
  // The live registered views by attitude, in registration order; cached until the next add or remove.
  const std::map<AttitudeKind, std::vector<AbstractCombatEntity*>>& GetCombatEntitiesSortedByAttitude();
  std::vector<AbstractCombatEntity*> GetCombatEntities(AttitudeKind attitude);
  // The live registered views in registration order.
  std::vector<AbstractCombatEntity*> GetCombatEntities() const;
  // The first view of the attitude whose renderer is shown; null when none.
  AbstractCombatEntity* GetRenderingEntity(AttitudeKind attitude);
  // The last war targets of every owned, attacking view, in view order.
  std::vector<std::shared_ptr<WarTargetModel>> GetBatchedTargets();
  // Drops entries whose view is gone or stands on another position.
  void CleanCombatEntities();
  // Shows the player's still armies on the cell as one figure whose banner counts them all.
  void BatchOwnedArmies();

  // ---- Terraforming ----
  void SyncTerraformProcess(const std::shared_ptr<CityTerraformCellModel>& entry);
  void StartTerraformProcess(const std::shared_ptr<CityCellModel>& cellModel, CityTile toTile);
  void ShowTerraforming(bool show);

  // ---- Army count panel ----
  void ShowUnitsInfo(bool show);
  // Moves the cell's object tree to the render layer through the transaction, which can undo it.
  void Highlight(LayerObjectChangeTransaction& transaction, int layer);
  platform::Transform* GetInfoPanelPosition() const;
  ArmyCountInfoPanel* infoPanel() const { return _infoPanel.get(); }

  // Scales the hex collider to the hexagon's proportions. Nothing in the game calls it.
  void Initialize_Hex();
  // Destroys the ground sprite's and the terrain sprite's objects. Nothing in the game calls it.
  void Clear();

  // "[x, y]"
  std::string ToString() const;

 protected:
  virtual void OnCombatEntityCountChanged(std::int32_t count);

 private:
  struct Registered {
    std::shared_ptr<ModelId> id;
    platform::Ref<AbstractCombatEntity> entity;
    Subscription selected;
    Subscription deselected;
  };

  void RefreshHexMaterial();
  void SetHexMaterial(const std::shared_ptr<platform::Material>& material);
  void RefreshFogVisibility();
  void RefreshTerraformMaterials();
  void RefreshTerraformProcess();
  void InvalidateCache() { cacheValid_ = false; }
  // The re-batching and count notices that follow a change of the registered views.
  void AfterEntitiesChanged();
  // Runs what a removal batch left pending here.
  void CatchUpRemovals();
  // The distinct attitudes of the live registered views; whether one of them is of the attitude.
  int CountAttitudes() const;
  bool HoldsAttitude(AttitudeKind attitude) const;
  std::vector<Registered>::iterator FindRegistered(const std::shared_ptr<ModelId>& id);

  platform::Ref<CityGrid> _city;
  platform::Ref<CityCell> _rootCell;
  platform::Ref<CityObject> _environment;
  std::map<AttitudeKind, std::vector<AbstractCombatEntity*>> cachedCombatEntitiesSortedByAttitude;
  bool cacheValid_ = false;
  platform::Ref<ArmyCountInfoPanel> _infoPanel;
  std::shared_ptr<CityCellModel> _model;
  std::vector<Registered> _combatEntities;
  bool removalsPending_ = false;  // a removal batch left this cell's re-batching for its end
  bool _isTerraforming = false;
  platform::Ref<platform::GameObject> _terraformProcess;
  // Whether ShowTerraforming last showed the overlay, so the per-frame call costs nothing when it is steady.
  int terraformShown_ = -1;
};
