/*
 * Ties a grid cell's model to its scene object and keeps colliders, overlays and army figures in
 * step with what stands on the cell. Initialize must run first, because an absent model makes the
 * cell count as inaccessible, which switches off picking and the hex colour. Views add and remove
 * themselves; each change drops the attitude cache, then runs one pass that batches the player's
 * armies, recolours the hexagon, and tells the views and then outside listeners. An open
 * RemovalBatch, counted across all cells, postpones that pass for most removals. Links to objects
 * and root cells are checked when read, and stale ones are dropped there.
 */
#include "city/CityCell.h"
#include "presentation/layers/LayerManager.h"

#include <algorithm>
#include <bit>
#include <set>

#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/ArmyCountInfoPanel.h"
#include "city/CityComponents.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Materials.h"
#include "data/config/BuildingConfig.h"
#include "data/config/BuildingsSetup.h"
#include "data/models/CityCellModel.h"
#include "data/models/CityModel.h"
#include "data/models/CityTerraformsModel.h"
#include "data/models/ids/ModelId.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"

namespace {

// The shared cell materials, or none without an application hub.
SO_Materials* Materials() {
  // The result is also null when the hub has no database or the database no materials, so every
  // caller tests it before use.
  if (AppService::Singleton() == nullptr) return nullptr;
  SO_Database* database = AppService::Database();
  return database != nullptr ? database->Materials().get() : nullptr;
}

// position() returns a reference, so its null answer must be an object that outlives the call; a
// temporary would leave the caller with a dangling reference.
const std::shared_ptr<MapPosition>& NoPosition() {
  static const std::shared_ptr<MapPosition> none;
  return none;
}

// The open removal batches, and the cells they left to catch up, in the order first touched.
int& RemovalBatchDepth() {
  static int depth = 0;
  return depth;
}

// Held as Ref, so a cell destroyed before its batch ends reads as absent and is passed over.
std::vector<platform::Ref<CityCell>>& PendingCells() {
  static std::vector<platform::Ref<CityCell>> cells;
  return cells;
}

bool RemovalBatchOpen() { return RemovalBatchDepth() > 0; }

}  // namespace

// ---- Derived ----

const std::shared_ptr<MapPosition>& CityCell::position() const {
  return _model != nullptr ? _model->position : NoPosition();
}

std::shared_ptr<ModelId> CityCell::modelId() const { return _model != nullptr ? _model->modelId : nullptr; }

platform::Vector3 CityCell::worldPosition() const { return transform()->position(); }

// A missing model counts as inaccessible, so code behind a true answer may read _model without a
// test of its own, as CanPlace does.
bool CityCell::isAccessable() const { return _model != nullptr && _model->isAccessable; }

// Compares the object's own position with the cell's at each call. If an object linked to cell (3,
// 4) has moved to (5, 4), the first call on (3, 4) finds the difference, drops the link and
// answers false.
bool CityCell::IsBuildingMaster() {
  CityObject* object = _environment.get();
  if (object == nullptr) return false;
  const std::shared_ptr<MapPosition> at = object->position();
  if (!Wire::NullSafeEquals(at, position())) {
    _environment.reset();
    return false;
  }
  return true;
}

// Relies on the root cell's own master test, which may drop the root's stale link. When an object
// moves away, its root cell lets go first and each covered cell follows the next time it is asked.
bool CityCell::IsBuildingSlave() {
  CityCell* root = _rootCell.get();
  if (root == nullptr) return false;
  if (!root->IsBuildingMaster()) {
    _rootCell.reset();
    return false;
  }
  return true;
}

// The two tests must come before the links are read, since they drop stale ones. Once the slave
// test passes, the root cell and its object have just been found alive, so the chained access
// needs no further check.
CityObject* CityCell::Environment() {
  if (IsBuildingMaster()) return _environment.get();
  if (IsBuildingSlave()) return _rootCell->_environment.get();
  return nullptr;
}

bool CityCell::ContainsBuilding() {
  CityObject* object = Environment();
  return object != nullptr && object->isBuilding();
}

bool CityCell::ContainsObstacle() {
  CityObject* object = Environment();
  return object != nullptr && object->isObstacle();
}

// With slaves ruled out first, Environment() can only return an object anchored on this very cell.
// A covered cell is refused even when the object covering it is no building, while an anchored
// object that is no building leaves its own cell free to terraform.
bool CityCell::CanTerraform() {
  if (!isAccessable() || IsBuildingSlave()) return false;
  CityObject* object = Environment();
  return object == nullptr || !object->isBuilding();
}

// Counts entries, including those whose view has been destroyed but not yet dropped, so it can
// exceed the size of GetCombatEntities().
std::int32_t CityCell::CountCombatEntities() const { return static_cast<std::int32_t>(_combatEntities.size()); }

// Collects distinct attitudes of the live views: two owned views and one enemy give a set of two
// and true, three enemies give one and false.
bool CityCell::ContainsCombatEntitiesWithDifferentAttitudes() const {
  if (_combatEntities.size() < 2) return false;
  std::set<AttitudeKind> attitudes;
  for (const auto& entry : _combatEntities) {
    if (const AbstractCombatEntity* entity = entry.entity.get()) attitudes.insert(entity->Attitude());
  }
  return attitudes.size() > 1;
}

platform::Vector3 CityCell::randomPosition() const {
  return worldPosition() + platform::Vector3(platform::Random::Range(-CityGrid::cellSizeHalf, CityGrid::cellSizeHalf),
                                             0.0f,
                                             platform::Random::Range(-CityGrid::cellSizeHalf, CityGrid::cellSizeHalf));
}

std::string CityCell::ToString() const {
  const std::shared_ptr<MapPosition>& at = position();
  return Engine::Format("[{0}, {1}]", at ? at->x : 0, at ? at->y : 0);
}

// ---- Initialisation ----

void CityCell::Initialize(CityGrid* grid, std::shared_ptr<CityCellModel> model) {
  // A null model changes nothing: the cell keeps the model, grid and look it had.
  if (model == nullptr) return;
  _city = grid;
  _model = std::move(model);
  // The parent is set before the position, because the position below is local to it. The map's y
  // becomes the scene's z: map position (3, 5) lands at (3, 0, 5).
  if (grid != nullptr) transform()->SetParent(grid->parentCells(), false);
  const std::shared_ptr<MapPosition>& at = position();
  const std::int32_t x = at ? at->x : 0, y = at ? at->y : 0;
  transform()->SetLocalPosition(platform::Vector3(static_cast<float>(x), 0.0f, static_cast<float>(y)));

  if (platform::SpriteRenderer* ground = _quadRenderer.get()) {
    SO_Database* database = AppService::Singleton() != nullptr ? AppService::Database() : nullptr;
    SO_Database::SpritePtr sprite = database != nullptr ? database->GetCellSprite(*_model) : nullptr;
    // Without a sprite the ground object is hidden and keeps its former sprite; a later call that
    // finds one shows it again.
    ground->gameObject()->SetActive(sprite != nullptr);
    if (sprite != nullptr) ground->sprite = std::move(sprite);
  }

  // Needs _model in place, because the colliders and the hex overlay depend on isAccessable().
  SetCellMode(CellMode::Quad);
  gameObject()->SetName(Engine::Format("{0},{1}", x, y));
  // Must follow SetCellMode, which switches the hex renderer off on an inaccessible cell; setting
  // the locked material switches it on again.
  if (!_model->isAccessable) {
    if (SO_Materials* materials = Materials()) SetHexMaterial(materials->cellHexLocked());
  }

  // The old flag is kept because the flag itself is worked out afresh from the city's list.
  // Whether the cell was terraforming before this call is what decides the update of the
  // neighbouring tiles below.
  const bool wasTerraforming = _isTerraforming;
  _isTerraforming = false;
  if (grid != nullptr && grid->cityModel() && grid->cityModel()->terraforms && at) {
    const auto& list = grid->cityModel()->terraforms->terraforms;
    if (list) {
      _isTerraforming = std::any_of(list->begin(), list->end(), [&at](const auto& entry) {
        return entry && entry->position && entry->position->x == at->x && entry->position->y == at->y;
      });
    }
  }
  // A finished terraforming changes what stands on the cell, and so the pieces joining it to its neighbours.
  if (wasTerraforming && CityView::IsCurrent()) {
    if (CityView* view = CityView::View()) view->UpdateTilesAround(this);
  }
  RefreshTerraformMaterials();
  // Compares the new flag with the process object, so a cell that left the list loses its running
  // effect here and one that joined it gains one.
  RefreshTerraformProcess();
}

// An unknown building type, or a configuration without a terrain list, is refused rather than
// taken as allowed everywhere.
bool CityCell::CanPlace(const std::string& buildingType) {
  if (!isAccessable() || IsBuildingMaster() || IsBuildingSlave()) return false;
  std::shared_ptr<BuildingConfig> config = The::buildingsSetup().GetBuildingConfig(buildingType);
  if (config == nullptr || config->allowedTerrains == nullptr) return false;
  const auto& allowed = *config->allowedTerrains;
  return std::find(allowed.begin(), allowed.end(), _model->tileLow) != allowed.end();
}

// ---- Modes, colours, fog ----

void CityCell::SetCellMode(CellMode mode) {
  // The two colliders are never on together: Quad turns on only the box, Hex and Terraform only
  // the mesh, and on an inaccessible cell both go off whatever the mode.
  _cellMode = mode;
  const bool accessible = isAccessable();
  if (platform::BoxCollider* quad = _quadCollider.get()) quad->SetEnabled(accessible && mode == CellMode::Quad);
  if (platform::MeshCollider* hex = _hexCollider.get()) {
    hex->SetEnabled(accessible && (mode == CellMode::Hex || mode == CellMode::Terraform));
  }
  RefreshHexMaterial();
}

// Colour goes by precedence: owner with enemy is mixed, then owner, then enemy, then empty; views
// of other attitudes alone count as empty. Selection matters only when owned views stand without
// an enemy. Two owned views, one of them selected, give the selected colour, and an enemy joining
// them turns the cell mixed whatever is selected.
void CityCell::RefreshHexMaterial() {
  if (!isAccessable()) {
    if (platform::MeshRenderer* hex = _hexRenderer.get()) hex->SetEnabled(false);
    return;
  }
  SO_Materials* materials = Materials();
  if (materials == nullptr) return;
  bool owner = false, enemy = false, anySelected = false;
  for (const auto& entry : _combatEntities) {
    const AbstractCombatEntity* entity = entry.entity.get();
    if (entity == nullptr) continue;
    owner = owner || entity->Attitude() == AttitudeKind::Owner;
    enemy = enemy || entity->Attitude() == AttitudeKind::Enemy;
    anySelected = anySelected || entity->IsSelected();
  }
  if (owner && enemy) {
    SetHexMaterial(materials->cellHexMixed());
  } else if (owner) {
    SetHexMaterial(anySelected ? materials->cellHexAllySelected() : materials->cellHexAllyUnselected());
  } else if (enemy) {
    SetHexMaterial(materials->cellHexEnemy());
  } else {
    SetHexMaterial(materials->cellHexEmpty());
  }
}

// Material and visibility go together here: a null material hides the overlay instead of drawing
// it without one.
void CityCell::SetHexMaterial(const std::shared_ptr<platform::Material>& material) {
  platform::MeshRenderer* hex = _hexRenderer.get();
  if (hex == nullptr) return;
  hex->material = material;
  hex->SetEnabled(material != nullptr);
}

void CityCell::SetFogState(CityFogState state) {
  // Stored even without a fog renderer, so fogState() answers correctly. The switch only picks the
  // material; whether the fog is drawn is decided in RefreshFogVisibility.
  _fogState = state;
  if (platform::MeshRenderer* fog = _hexFogRenderer.get()) {
    SO_Materials* materials = Materials();
    switch (state) {
      case CityFogState::SeeNow:
        fog->material = nullptr;
        break;
      case CityFogState::WasHere:
        fog->material = materials ? materials->cellHexFogSemi() : nullptr;
        break;
      case CityFogState::None:
        fog->material = materials ? materials->cellHexFogFull() : nullptr;
        break;
    }
  }
  RefreshFogVisibility();
}

void CityCell::SetFogOfWar(bool fogOfWar) {
  _fogOfWar = fogOfWar;
  RefreshFogVisibility();
}

// Combines two independent inputs, so both setters call it: WasHere with fog of war on is drawn,
// while SeeNow, or any state with fog of war off, is not.
void CityCell::RefreshFogVisibility() {
  if (platform::MeshRenderer* fog = _hexFogRenderer.get()) {
    fog->SetEnabled(_fogState != CityFogState::SeeNow && _fogOfWar);
  }
}

// ---- What stands on the cell ----

void CityCell::SetEnvironment(CityObject* environment) {
  _environment = environment;
  // What stands on the cell decides CanTerraform, so the overlay materials are renewed with every
  // change of the link.
  RefreshTerraformMaterials();
}

void CityCell::SetRootCell(CityCell* rootCell) {
  _rootCell = rootCell;
  RefreshTerraformMaterials();
}

// The lower edge is open and the upper one closed, so a point on a shared border belongs to one
// cell only. With a half size of 0.5, x = 3.5 lies in the cell at 3 (3.5 <= 3.5) and not in the
// one at 4 (3.5 > 3.5 fails).
bool CityCell::Contains(const platform::Vector3& point) const {
  const platform::Vector3 at = worldPosition();
  return point.x > at.x - CityGrid::cellSizeHalf && point.x <= at.x + CityGrid::cellSizeHalf &&
         point.z > at.z - CityGrid::cellSizeHalf && point.z <= at.z + CityGrid::cellSizeHalf;
}

std::vector<platform::Vector3> CityCell::GetBounds() const {
  const platform::Vector3 at = worldPosition();
  return {at + platform::Vector3(-0.5f, 0.0f, 0.5f), at + platform::Vector3(0.5f, 0.0f, 0.5f),
          at + platform::Vector3(-0.5f, 0.0f, -0.5f), at + platform::Vector3(0.5f, 0.0f, -0.5f)};
}

// ---- Combat entity views ----

std::vector<CityCell::Registered>::iterator CityCell::FindRegistered(const std::shared_ptr<ModelId>& id) {
  // Matches by id and not by pointer, so two view objects with the same id count as one
  // registration. The iterator holds only until the list next changes.
  return std::find_if(_combatEntities.begin(), _combatEntities.end(),
                      [&id](const Registered& entry) { return Wire::NullSafeEquals(entry.id, id); });
}

bool CityCell::AddCombatEntity(AbstractCombatEntity* entity) {
  if (entity == nullptr) return false;
  std::shared_ptr<ModelId> id = entity->modelId();
  if (FindRegistered(id) != _combatEntities.end()) return false;
  Registered entry;
  entry.id = std::move(id);
  entry.entity = entity;
  // Both subscriptions are kept in the entry, because RemoveCombatEntity needs them to detach the
  // cell from the view. Selecting or deselecting a view changes only the overlay colour, so no
  // batching pass follows.
  entry.selected = entity->onSelected.Subscribe(this, [this](AbstractCombatEntity* const&) { RefreshHexMaterial(); });
  entry.deselected =
      entity->onDeselected.Subscribe(this, [this](AbstractCombatEntity* const&) { RefreshHexMaterial(); });
  _combatEntities.push_back(std::move(entry));
  // The cache must be dropped before the pass below, whose batching step reads the owned views
  // through it. An add runs this pass at once even inside a removal batch.
  InvalidateCache();
  AfterEntitiesChanged();
  return true;
}

// A view that is not registered here still triggers the pass and returns true; only null is
// refused.
bool CityCell::RemoveCombatEntity(AbstractCombatEntity* entity) {
  if (entity == nullptr) return false;
  const AttitudeKind attitude = entity->Attitude();
  auto found = FindRegistered(entity->modelId());
  if (found != _combatEntities.end()) {
    // Detaches from the view stored in the entry, which may be another object than the argument
    // because the match is by id.
    if (AbstractCombatEntity* registered = found->entity.get()) {
      registered->onSelected.UnSubscribe(this, found->selected);
      registered->onDeselected.UnSubscribe(this, found->deselected);
    }
    _combatEntities.erase(found);
  }
  InvalidateCache();
  // Postponed when the attitude is still present, or when the cell is left with none or several.
  // With one owner and two enemies, the first enemy's removal waits; the second leaves only the
  // owner, so that pass runs at once.
  if (RemovalBatchOpen()) {
    // Down to one attitude, the views left walk back to the centre: that step is taken as it comes.
    if (HoldsAttitude(attitude) || CountAttitudes() != 1) {
      if (!removalsPending_) {
        removalsPending_ = true;
        PendingCells().emplace_back(this);
      }
      return true;
    }
  }
  AfterEntitiesChanged();
  return true;
}

// The order matters: figures are batched and the overlay recoloured before any view or listener
// hears the count, so their hooks meet a cell already up to date.
void CityCell::AfterEntitiesChanged() {
  // Removals a batch left pending changed no view's place (they kept the cell's attitudes apart, or left
  // none), so this one pass over the cell as it is now leaves it as the steps one by one would.
  removalsPending_ = false;
  BatchOwnedArmies();
  const std::int32_t count = CountCombatEntities();
  OnCombatEntityCountChanged(count);
  // The views registered here first, in the order they came (the list is read once, and a view that left
  // meanwhile is passed over), then whoever else listens.
  std::vector<AbstractCombatEntity*> views = GetCombatEntities();
  for (AbstractCombatEntity* view : views) {
    if (!view->destroyed() && view->currentLocation() == this) view->OnCellCombatEntititiesCountChanged(count);
  }
  onCombatEntityCountChanged.Trigger(count);
}

// A cell can be queued twice in one batch: a pass run at once clears the flag but leaves the queue
// entry, and the next postponed removal adds another. The flag lets the first entry do the work
// and the second return.
void CityCell::CatchUpRemovals() {
  if (!removalsPending_) return;
  removalsPending_ = false;
  AfterEntitiesChanged();
}

bool CityCell::HoldsAttitude(AttitudeKind attitude) const {
  return std::any_of(_combatEntities.begin(), _combatEntities.end(), [attitude](const Registered& entry) {
    const AbstractCombatEntity* entity = entry.entity.get();
    return entity != nullptr && entity->Attitude() == attitude;
  });
}

// Sets one bit for each attitude seen and counts the bits: three enemies and one owner set two
// bits and give 2. Every AttitudeKind value must stay below the bit width of unsigned, or the
// shift is undefined.
int CityCell::CountAttitudes() const {
  unsigned seen = 0;
  for (const auto& entry : _combatEntities) {
    if (const AbstractCombatEntity* entity = entry.entity.get()) seen |= 1u << static_cast<unsigned>(entity->Attitude());
  }
  return std::popcount(seen);
}

CityCell::RemovalBatch::RemovalBatch() { ++RemovalBatchDepth(); }

CityCell::RemovalBatch::~RemovalBatch() {
  // Only the outermost scope does the work: with two open, the inner one takes the depth from 2 to
  // 1 and returns.
  if (--RemovalBatchDepth() > 0) return;
  // A catch-up's hooks may remove more views (no batch is open by then) or touch more cells; each cell is
  // caught up once, in the order first touched.
  std::vector<platform::Ref<CityCell>> cells;
  // The shared list is emptied before the loop, so a batch opened by a hook queues into a fresh
  // list and does not grow the vector being walked.
  cells.swap(PendingCells());
  for (const auto& ref : cells) {
    if (CityCell* cell = ref.get()) cell->CatchUpRemovals();
  }
}

// An override that leaves out this base call keeps the old overlay colour after an add or remove.
void CityCell::OnCombatEntityCountChanged(std::int32_t /*count*/) { RefreshHexMaterial(); }

// Hands out the cache itself, which is cleared and refilled by the first call after a change. Code
// that may add or remove views while it iterates must work on a copy.
const std::map<AttitudeKind, std::vector<AbstractCombatEntity*>>& CityCell::GetCombatEntitiesSortedByAttitude() {
  if (!cacheValid_) {
    cachedCombatEntitiesSortedByAttitude.clear();
    for (const auto& entry : _combatEntities) {
      if (AbstractCombatEntity* entity = entry.entity.get()) {
        cachedCombatEntitiesSortedByAttitude[entity->Attitude()].push_back(entity);
      }
    }
    cacheValid_ = true;
  }
  return cachedCombatEntitiesSortedByAttitude;
}

// Returns a copy, so the caller's loop stays valid when a view's method changes the registrations.
std::vector<AbstractCombatEntity*> CityCell::GetCombatEntities(AttitudeKind attitude) {
  const auto& sorted = GetCombatEntitiesSortedByAttitude();
  auto found = sorted.find(attitude);
  return found != sorted.end() ? found->second : std::vector<AbstractCombatEntity*>{};
}

std::vector<AbstractCombatEntity*> CityCell::GetCombatEntities() const {
  std::vector<AbstractCombatEntity*> views;
  for (const auto& entry : _combatEntities) {
    if (AbstractCombatEntity* entity = entry.entity.get()) views.push_back(entity);
  }
  return views;
}

// After batching, the shown owned views are the walking ones and the first still one, so for Owner
// this gives whichever of them registered first.
AbstractCombatEntity* CityCell::GetRenderingEntity(AttitudeKind attitude) {
  for (AbstractCombatEntity* entity : GetCombatEntities(attitude)) {
    if (entity->IsRendered()) return entity;
  }
  return nullptr;
}

// Targets are joined without removing duplicates: two armies attacking the same target contribute
// it twice.
std::vector<std::shared_ptr<WarTargetModel>> CityCell::GetBatchedTargets() {
  std::vector<std::shared_ptr<WarTargetModel>> targets;
  for (AbstractCombatEntity* entity : GetCombatEntities(AttitudeKind::Owner)) {
    if (!entity->IsAttacking()) continue;
    const auto& last = entity->lastWarTargets();
    targets.insert(targets.end(), last.begin(), last.end());
  }
  return targets;
}

// Drops only entries and, if there were any to drop, the cache; no batching, recolouring or count
// notice follows. The remaining entries keep their order, which decides the figure that
// BatchOwnedArmies shows.
void CityCell::CleanCombatEntities() {
  const std::shared_ptr<MapPosition>& here = position();
  auto stale = [&here](const Registered& entry) {
    const AbstractCombatEntity* entity = entry.entity.get();
    return entity == nullptr || entity->model() == nullptr || !Wire::NullSafeEquals(entity->model()->position, here);
  };
  const auto before = _combatEntities.size();
  _combatEntities.erase(std::remove_if(_combatEntities.begin(), _combatEntities.end(), stale), _combatEntities.end());
  if (_combatEntities.size() != before) InvalidateCache();
}

// With A walking and B and C standing still, A is shown with a count of 1, B is shown with 2, and
// C is hidden but its banner also gets 2.
void CityCell::BatchOwnedArmies() {
  // Walking armies show on their own with a count of 1; the still ones are one figure, the first one's,
  // whose banner and theirs count them all. Each view is switched straight to where it ends, so only the
  // figures and banners whose visibility changes are activated or deactivated.
  const std::vector<AbstractCombatEntity*> owned = GetCombatEntities(AttitudeKind::Owner);
  if (owned.empty()) return;
  AbstractCombatEntity* leader = nullptr;
  std::int32_t count = 0;
  for (AbstractCombatEntity* entity : owned) {
    if (entity->IsRendererMoving()) continue;
    if (leader == nullptr) leader = entity;
    ++count;
  }
  // Every banner shows one of two counts: their texts are made once.
  const std::string one = AppService::GetCurrencyString(1);
  const std::string all = count == 1 ? one : AppService::GetCurrencyString(count);
  for (AbstractCombatEntity* entity : owned) {
    const bool walking = entity->IsRendererMoving();
    entity->ToggleRenderer(walking || entity == leader);
    if (walking) {
      entity->SetBannerArmyCount(1, one);
    } else {
      entity->SetBannerArmyCount(count, all);
    }
  }
  // A count above 1 means that a still army was found, so leader is not null here; with walking
  // armies only it stays null and the count is 0.
  if (count > 1) leader->RendererStateRefresh();
}

// ---- Terraforming ----

void CityCell::RefreshTerraformMaterials() {
  // Chooses only the look of the two overlay parts; ShowTerraforming decides whether they are
  // visible. Without materials both keep the look they had.
  SO_Materials* materials = Materials();
  if (materials == nullptr) return;
  const bool available = CanTerraform();
  if (platform::MeshRenderer* content = _terraformContent.get()) {
    content->material =
        available ? materials->cellTerraformAvailableContent() : materials->cellTerraformUnavailableContent();
  }
  if (platform::MeshRenderer* outline = _terraformOutline.get()) {
    outline->material =
        available ? materials->cellTerraformAvailableOutline() : materials->cellTerraformUnavailableOutline();
  }
}

// Only the presence of an entry counts; its tiles and position are not read, and the city's list
// is left alone.
void CityCell::SyncTerraformProcess(const std::shared_ptr<CityTerraformCellModel>& entry) {
  _isTerraforming = entry != nullptr;
  RefreshTerraformProcess();
}

// Acts only when the flag and the process object disagree, so repeated calls neither stack effects
// nor destroy one twice. If no process could be created, the link stays empty and the next call
// tries again.
void CityCell::RefreshTerraformProcess() {
  platform::GameObject* process = _terraformProcess.get();
  if (_isTerraforming && process == nullptr) {
    Engine::Logger::d(ToString() + ": start terraforming");
    SO_Materials* materials = Materials();
    process = materials != nullptr && _model != nullptr ? materials->CreateCellTerraformProcess(_model->tileLow)
                                                         : nullptr;
    if (process != nullptr) {
      process->transform()->SetParent(transform(), false);
      _terraformProcess = process;
    }
  } else if (!_isTerraforming && process != nullptr) {
    Engine::Logger::d(ToString() + ": finish terraforming");
    platform::Object::Destroy(process);
    // Dropping the link at once makes terraformProcess() answer null from here on.
    _terraformProcess.reset();
  }
}

// Also records the work in the city's model, creating the list when there is none. Initialize
// works the flag out from that list, so without the entry the next Initialize would end the
// process shown here.
void CityCell::StartTerraformProcess(const std::shared_ptr<CityCellModel>& cellModel, CityTile toTile) {
  if (cellModel == nullptr) return;
  CityGrid* grid = _city.get();
  if (grid != nullptr && grid->cityModel()) {
    const std::shared_ptr<CityModel>& city = grid->cityModel();
    if (city->terraforms == nullptr) city->terraforms = std::make_shared<CityTerraformsModel>();
    if (city->terraforms->terraforms == nullptr) {
      city->terraforms->terraforms = std::make_shared<std::vector<std::shared_ptr<CityTerraformCellModel>>>();
    }
    auto entry = std::make_shared<CityTerraformCellModel>();
    entry->fromTile = cellModel->tileLow;
    entry->toTile = toTile;
    entry->position = cellModel->position;
    city->terraforms->terraforms->push_back(std::move(entry));
  }
  // Set even without a grid or city model, so the process still shows when there is nowhere to
  // record it.
  _isTerraforming = true;
  RefreshTerraformProcess();
}

void CityCell::ShowTerraforming(bool show) {
  // The stored value starts at -1, which equals neither 0 nor 1, so the first call always reaches
  // the two objects whatever state the template left them in.
  if (terraformShown_ == static_cast<int>(show)) return;
  terraformShown_ = static_cast<int>(show);
  if (platform::MeshRenderer* content = _terraformContent.get()) content->gameObject()->SetActive(show);
  if (platform::MeshRenderer* outline = _terraformOutline.get()) outline->gameObject()->SetActive(show);
}

// ---- Army count panel ----

platform::Transform* CityCell::GetInfoPanelPosition() const {
  // Falls back to the cell's own transform, so the panel has an anchor even when the template sets
  // none.
  return _infoPanelPosition != nullptr ? _infoPanelPosition : transform();
}

void CityCell::Highlight(LayerObjectChangeTransaction& transaction, int layer) {
  transaction.SetLayerRecursive(gameObject(), layer);
}

void CityCell::ShowUnitsInfo(bool show) {
  // Hiding keeps the panel for the next show, and hiding one that was never created does nothing.
  if (!show) {
    if (ArmyCountInfoPanel* panel = _infoPanel.get()) panel->Show(false);
    return;
  }
  // The panel is made on the first show, or again if it has been destroyed. Without a current city
  // view it is created with no parent layer.
  if (_infoPanel.get() == nullptr && _infoPanelTemplate) {
    platform::RectTransform* layer = nullptr;
    if (CityView::IsCurrent()) {
      if (CityView* view = CityView::View()) layer = view->uiArmyStats.get();
    }
    // The panel places itself over the cell's anchor from SetData on, and follows it each frame.
    _infoPanel = platform::Instantiate<ArmyCountInfoPanel>(_infoPanelTemplate, layer);
  }
  if (ArmyCountInfoPanel* panel = _infoPanel.get()) {
    // The data is set on every show, and before the panel becomes visible, so it does not appear
    // with the state of an earlier show.
    panel->SetData(this);
    panel->Show(true);
  }
}

// ---- Uncalled ----

void CityCell::Initialize_Hex() {
  if (platform::MeshCollider* hex = _hexCollider.get()) {
    // The scale is set outright and not multiplied onto the old one, so a second call changes
    // nothing; the z factor comes to about 1.633.
    hex->transform()->SetLocalScale(platform::Vector3(0.94280905f, 1.0f, 1.4142135f * 1.1547005f));
  }
}

// The cell object and its overlays stay. Destroyed renderers read as absent through their links,
// so a second call finds nothing to destroy.
void CityCell::Clear() {
  if (platform::SpriteRenderer* ground = _quadRenderer.get()) platform::Object::Destroy(ground->gameObject());
  if (platform::SpriteRenderer* terrain = terrainTile.get()) platform::Object::Destroy(terrain->gameObject());
}
