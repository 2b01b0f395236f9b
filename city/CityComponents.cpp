/*
 * Ties buildings and obstacles to the grid cells they cover, and answers questions about them from
 * their models. The links run both ways: an object lists its cells, its anchor cell points at the
 * object, and its other cells point at the anchor. AutoPlaceByModelPosition finds the footprint
 * and hands it to Place, which releases the old cells, occupies the new ones and moves the
 * visuals; an obstacle does the same steps itself for its single cell. Release must come before
 * Occupy, because Occupy overwrites the list that ReleaseCells reads. Objects that share a cell
 * flag each other, so that a later release looks for who else covers it.
 */
#include "city/CityComponents.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "city/CityView.h"
#include "data/assets/SO_Audio.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Singleton_Audio.h"
#include "data/config/BuildingConfig.h"
#include "data/models/CityCellModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/EnumNames.h"
#include "foundation/utils/Format.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace {

// Gives null as soon as one link of the chain is absent, so asset lookups can run before the
// application is up. The raw pointer holds no ownership: use it at once and do not store it.
SO_Buildings* BuildingsTable() {
  if (AppService::Singleton() == nullptr) return nullptr;
  SO_Database* database = AppService::Database();
  if (database == nullptr || database->Environment() == nullptr) return nullptr;
  return database->Environment()->Buildings().get();
}

// Puts a visual under a root at a local position and Euler angles.
void Attach(platform::Transform* root, platform::Transform* visual, const platform::Vector3& localPosition,
            const platform::Vector3& localEulerAngles) {
  if (visual == nullptr) return;
  // The parent is set first because the local position and angles that follow are measured against
  // it.
  visual->SetParent(root, false);
  visual->SetLocalPosition(localPosition);
  visual->SetLocalEulerAngles(localEulerAngles);
}

// A quarter turn about the vertical axis, each of the four equally likely.
platform::Vector3 RandomQuarterYaw() {
  // The upper bound is left out of the draw, so it yields 0 to 3 and the turns are 0, 90, 180 and
  // 270 degrees.
  return platform::Vector3(0.0f, 90.0f * static_cast<float>(platform::Random::Range(0, 4)), 0.0f);
}

// The first cell that is still there: the anchor of a placed object.
CityCell* FirstCell(const std::vector<platform::Ref<CityCell>>& cells) {
  // Entries can be empty, either because the footprint left the grid there or because the cell has
  // gone since, so the anchor may sit later than entry 0.
  for (const auto& cell : cells) {
    if (CityCell* c = cell.get()) return c;
  }
  return nullptr;
}

// "Building 'CASTLE' at 4:4", for the placement logs.
std::string Describe(const CityObject& object) {
  const std::shared_ptr<MapPosition> at = object.position();
  return Engine::Format("{0} '{1}' at {2}", Engine::EnumToString(object.environmentType()), object.type(),
                        at ? at->ToString() : std::string("NULL"));
}

void LogOffGrid(const CityObject& object, const MapPosition& size, std::int64_t covered, std::int64_t wanted) {
  Engine::Logger::w(Engine::Format("CityObject.Place: {0} of size {1} lies off the grid: it covers {2} of its {3} cells",
                                   Describe(object), size.ToString(), covered, wanted));
}

}  // namespace

// ---- CityObject ----

CityView* CityObject::city() const { return _city.get(); }
// The fallbacks chain: a missing static or dynamic root becomes the common root, and a missing
// common root becomes the object's own transform. Callers therefore use the result without a null
// check.
platform::Transform* CityObject::renderers() const { return _renderers != nullptr ? _renderers : transform(); }
platform::Transform* CityObject::renderersStatic() const {
  return _renderersStatic != nullptr ? _renderersStatic : renderers();
}
platform::Transform* CityObject::renderersDynamic() const {
  return _renderersDynamic != nullptr ? _renderersDynamic : renderers();
}
platform::Vector3 CityObject::rendererPosition() const { return renderers()->position(); }
bool CityObject::isBuilding() const { return dynamic_cast<const CityObjectBuilding*>(this) != nullptr; }
bool CityObject::isObstacle() const { return dynamic_cast<const CityObjectObstacle*>(this) != nullptr; }
// The kind comes from the run-time class, not from a stored field, so a new subclass that is
// neither building nor obstacle reports Unknown until it is added here.
EnvironmentType CityObject::environmentType() const {
  return isBuilding() ? EnvironmentType::Building : isObstacle() ? EnvironmentType::Obstacle : EnvironmentType::Unknown;
}
CityObjectBuilding* CityObject::GetBuilding() { return dynamic_cast<CityObjectBuilding*>(this); }
CityObjectObstacle* CityObject::GetObstacle() { return dynamic_cast<CityObjectObstacle*>(this); }

CityGrid* CityObject::Grid() const {
  // The object's own view decides alone: if it has no grid the answer is null, and the current
  // view is not tried.
  if (CityView* view = _city.get()) return view->cityGrid();
  if (CityView::IsCurrent()) {
    if (CityView* view = CityView::View()) return view->cityGrid();
  }
  return nullptr;
}

// Looks the cell up from the model's position and not from the covered cells, so it can differ
// from the occupied anchor while a new model position has not been placed yet.
CityCell* CityObject::MasterCell() const {
  CityGrid* grid = Grid();
  const std::shared_ptr<MapPosition> at = position();
  return grid != nullptr && at != nullptr ? grid->GetCell(*at) : nullptr;
}

std::vector<CityCell*> CityObject::cells() const {
  std::vector<CityCell*> out;
  for (const auto& cell : _cellMatrix) {
    // Empty entries are dropped, so an index in the result need not match the same index in
    // _cellMatrix.
    if (CityCell* c = cell.get()) out.push_back(c);
  }
  return out;
}

void CityObject::AddStaticRenderer(platform::Transform* visual, const platform::Vector3& localPosition,
                                   const platform::Vector3& localEulerAngles) {
  Attach(renderersStatic(), visual, localPosition, localEulerAngles);
}

void CityObject::AddDynamicRenderer(platform::Transform* visual, const platform::Vector3& localPosition,
                                    const platform::Vector3& localEulerAngles) {
  Attach(renderersDynamic(), visual, localPosition, localEulerAngles);
}

void CityObject::AddDynamicRenderer(platform::GameObject* visual, const platform::Vector3& localPosition,
                                    const platform::Vector3& localEulerAngles) {
  if (visual != nullptr) AddDynamicRenderer(visual->transform(), localPosition, localEulerAngles);
}

void CityObject::SetRenderersLocalPosition(const platform::Vector3& localPosition) {
  renderers()->SetLocalPosition(localPosition);
}

void CityObject::ClearDynamicRenderers() {
  platform::Transform* root = renderersDynamic();
  // Counting down keeps the remaining indices valid even if a child leaves the list as it is
  // destroyed: three children go as 2, 1, 0. Without a dynamic root of its own the object clears
  // the common root here.
  for (int i = root->childCount() - 1; i >= 0; --i) platform::Object::Destroy(root->GetChild(i)->gameObject());
}

void CityObject::SetCity(CityView* city) { _city = city; }

void CityObject::AutoPlaceByModelPosition() {
  CityGrid* grid = Grid();
  const std::shared_ptr<MapPosition> at = position();
  const std::shared_ptr<MapPosition> footprint = size();
  if (grid == nullptr || at == nullptr || footprint == nullptr) return;
  CityCell* root = grid->GetCell(*at);
  // The lookup works on a copy, so the count and the log below use the footprint exactly as size()
  // gave it.
  MapPosition dimension = *footprint;
  std::vector<CityCell*> footprintCells = root != nullptr ? grid->GetCellMatrix(*root, dimension) : std::vector<CityCell*>{};
  // Widening before the multiplication keeps large sizes from overflowing, and a negative side
  // counts as 0. A 3 x 2 footprint wants 6 cells; with one column of 2 beyond the edge, 4 are
  // there and the shortfall is logged.
  const std::int64_t wanted = static_cast<std::int64_t>(std::max(0, footprint->x)) * std::max(0, footprint->y);
  const auto there = static_cast<std::int64_t>(
      std::count_if(footprintCells.begin(), footprintCells.end(), [](CityCell* cell) { return cell != nullptr; }));
  if (there < wanted) LogOffGrid(*this, *footprint, there, wanted);
  // Runs even with an empty list, so an object whose position is off the grid still gives up the
  // cells it held before.
  Place(footprintCells);
}

void CityObject::Place(const std::vector<CityCell*>& cells) {
  ReleaseCells();
  if (CityGrid* grid = Grid()) transform()->SetParent(grid->parentEnvironment(), true);
  Occupy(cells);
  CityCell* anchor = FirstCell(_cellMatrix);
  // Only a warning: the object stays on the given cells even if its model names another position.
  if (anchor != nullptr && !Wire::NullSafeEquals(position(), anchor->position())) {
    Engine::Logger::w("Building was placed in cell but cellModel position is different, cellModel not yet set?");
  }
  RefreshRendererLocalPosition();
}

// For the cells {null, A, B}, A becomes the anchor and B gets A as its root, while the null entry
// keeps its place in the list.
void CityObject::Occupy(const std::vector<CityCell*>& cells) {
  _cellMatrix.clear();
  for (CityCell* cell : cells) _cellMatrix.emplace_back(cell);
  std::vector<CityObject*> overlapped;
  CityCell* anchor = nullptr;
  for (CityCell* cell : cells) {
    if (cell == nullptr) continue;
    // The previous holder is read before the cell is linked, since linking replaces it. The search
    // keeps the list free of repeats, so a neighbour sharing three cells is logged once.
    CityObject* other = cell->Environment();
    if (other != nullptr && other != this && std::find(overlapped.begin(), overlapped.end(), other) == overlapped.end()) {
      overlapped.push_back(other);
    }
    if (anchor == nullptr) {
      anchor = cell;
      anchor->SetEnvironment(this);
    } else {
      cell->SetRootCell(anchor);
    }
  }
  for (CityObject* other : overlapped) {
    // Both sides are flagged because either may be released first and must then find the other.
    // ReleaseCells leaves the flag set, so later releases go on searching.
    overlaps_ = true;
    other->overlaps_ = true;
    Engine::Logger::w(Engine::Format("CityObject.Place: {0} overlaps {1}", Describe(*this), Describe(*other)));
  }
}

void CityObject::ReleaseCells() {
  if (_cellMatrix.empty()) return;
  CityCell* anchor = FirstCell(_cellMatrix);
  // The anchor and the live cells are taken before the list is cleared, as the steps below still
  // need them.
  const std::vector<CityCell*> released = cells();
  _cellMatrix.clear();
  for (CityCell* cell : released) {
    if (cell == anchor) {
      // A link is undone only if it still leads to this object. A cell that a later object took
      // over has another environment or root by now and must keep it.
      if (cell->IsBuildingMaster() && cell->Environment() == this) cell->SetEnvironment(nullptr);
    } else if (cell->RootCell() == anchor) {
      cell->SetRootCell(nullptr);
    }
  }
  // Only an object that shared a cell can leave one that another object covers.
  CityView* view = _city.get();
  if (!overlaps_ || view == nullptr) return;
  // Each released cell is checked against the view's other objects. The last match in the view's
  // order wins: if B and then C cover the cell, it gets C's anchor as root. The cost is released
  // cells times objects times their cells, which is why unshared objects return above.
  for (CityCell* cell : released) {
    CityObject* master = nullptr;
    CityCell* root = nullptr;
    for (const auto& entry : view->environments()) {
      CityObject* other = entry.second.get();
      if (other == nullptr || other == this) continue;
      CityCell* otherAnchor = FirstCell(other->_cellMatrix);
      if (otherAnchor == nullptr) continue;
      if (otherAnchor == cell) {
        master = other;
      } else if (std::any_of(other->_cellMatrix.begin(), other->_cellMatrix.end(),
                             [cell](const platform::Ref<CityCell>& c) { return c.get() == cell; })) {
        root = otherAnchor;
      }
    }
    if (master != nullptr) cell->SetEnvironment(master);
    if (root != nullptr) cell->SetRootCell(root);
  }
}

void CityObject::RefreshRendererLocalPosition() {
  // Only entry 0 counts here; if it is empty, the object keeps its present place and its visuals
  // their offset.
  CityCell* anchor = _cellMatrix.empty() ? nullptr : _cellMatrix.front().get();
  if (anchor == nullptr) return;
  transform()->SetPosition(anchor->worldPosition());
  const std::shared_ptr<MapPosition> footprint = size();
  SetRenderersLocalPosition(footprint ? AppService::GetEnvironmentPlacementOffsetServerSide(*footprint)
                                      : platform::Vector3());
}

CityCell* CityObject::GetNearestCityCell(const MapPosition& target) const {
  CityCell* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  const auto targetPtr = std::make_shared<MapPosition>(target);
  for (const auto& entry : _cellMatrix) {
    CityCell* cell = entry.get();
    if (cell == nullptr) continue;
    const double distance = MapPosition::Distance(cell->position(), targetPtr);
    // Starting from infinity lets the first live cell in, and accepting equality moves the choice
    // on: distances 3, 2, 2 pick the third cell.
    if (distance <= best) {
      best = distance;
      nearest = cell;
    }
  }
  return nearest;
}

CityCell* CityObject::GetNearestCityCell(const std::vector<CityCell*>& others) const {
  CityCell* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (const auto& entry : _cellMatrix) {
    CityCell* cell = entry.get();
    if (cell == nullptr) continue;
    // Compares each own cell with each listed one and returns the own cell of the best pair, not
    // the listed one. A list that is empty or holds only nulls gives null.
    for (CityCell* other : others) {
      if (other == nullptr) continue;
      const double distance = MapPosition::Distance(cell->position(), other->position());
      if (distance <= best) {
        best = distance;
        nearest = cell;
      }
    }
  }
  return nearest;
}

// ---- CityObjectBuilding ----

std::shared_ptr<SO_Environment_Building> CityObjectBuilding::so() const {
  if (_model == nullptr) return nullptr;
  SO_Buildings* table = BuildingsTable();
  return table != nullptr ? table->GetBuildingSO(_model->type) : nullptr;
}

std::string CityObjectBuilding::type() const {
  // The stored asset is preferred; until it is set, the table is searched by the model's type on
  // each call. config() follows the same order.
  std::shared_ptr<SO_Environment_Building> asset = _so != nullptr ? _so : so();
  return asset != nullptr ? asset->type() : std::string();
}

std::shared_ptr<MapPosition> CityObjectBuilding::position() const { return _model ? _model->position : nullptr; }

std::shared_ptr<MapPosition> CityObjectBuilding::size() const {
  // The configuration is checked before the model is asked for its size, so placement has a
  // footprint to work with even when the kind is unknown.
  if (_model == nullptr || _model->config() == nullptr) return MapPosition::Create(1, 1);
  return _model->size();
}

std::shared_ptr<BuildingConfig> CityObjectBuilding::config() const {
  std::shared_ptr<SO_Environment_Building> asset = _so != nullptr ? _so : so();
  return asset != nullptr ? asset->config() : nullptr;
}

std::shared_ptr<BuildingLevelConfig> CityObjectBuilding::levelConfig() const {
  std::shared_ptr<BuildingConfig> kind = config();
  return kind != nullptr ? kind->GetLevel(level()) : nullptr;
}

// At level 3 this asks for level 4. Without a model the level reads 0, but then the kind is
// normally reached only through a stored asset.
std::shared_ptr<BuildingLevelConfig> CityObjectBuilding::nextLevelConfig() const {
  std::shared_ptr<BuildingConfig> kind = config();
  return kind != nullptr ? kind->GetLevel(level() + 1) : nullptr;
}

std::shared_ptr<ModelId> CityObjectBuilding::modelId() const { return _model ? _model->modelId : nullptr; }
// A building without a model reads as OK, so the upgrading, downgrading and demolishing checks are
// all false for it.
BuildingState CityObjectBuilding::state() const { return _model ? _model->state : BuildingState::OK; }
std::int32_t CityObjectBuilding::level() const { return _model ? _model->level : 0; }
Wire::Text CityObjectBuilding::style() const { return _model ? _model->style : Wire::Text(); }

std::string CityObjectBuilding::GetBuildingKind() const {
  std::shared_ptr<BuildingConfig> kind = config();
  return kind != nullptr && kind->buildingKind ? *kind->buildingKind : std::string();
}

std::string CityObjectBuilding::FormatLog(const std::string& message) const {
  // Colour channels run from 0 to 1, hence the division: 209 / 255 is about 0.82.
  return AppService::ColorString(Engine::Format("Building <{0}> {1}", _model ? _model->type.value_or("") : "", message),
                                 platform::Color(209.0f / 255.0f, 62.0f / 255.0f, 155.0f / 255.0f, 1.0f));
}

std::string CityObjectBuilding::ToString() const {
  const std::shared_ptr<MapPosition> at = position();
  return "position<" + (at ? at->ToString() : std::string("NULL")) + ">  building<" +
         (_model && _model->type ? *_model->type : std::string("NULL")) + ">";
}

// ---- CityObjectObstacle ----

std::string CityObjectObstacle::type() const {
  return _model != nullptr ? Engine::EnumToString(_model->type) : std::string();
}

std::shared_ptr<MapPosition> CityObjectObstacle::position() const { return _model ? _model->position : nullptr; }

std::shared_ptr<ModelId> CityObjectObstacle::modelId() const { return _model ? _model->modelId : nullptr; }

void CityObjectObstacle::SetOrUpdateModel(const std::shared_ptr<CityObstacleModel>& model) {
  // The model is stored and the obstacle marked initialized even without a grid; it then stays
  // unplaced until a call finds one. Storing it before the release is harmless, as ReleaseCells
  // goes by the covered cells and not by the position.
  _model = model;
  _isInitialized = true;
  CityGrid* grid = Grid();
  if (grid == nullptr) return;
  transform()->SetParent(grid->parentEnvironment(), true);
  ReleaseCells();
  CityCell* cell = _model && _model->position ? grid->GetCell(*_model->position) : nullptr;
  if (cell == nullptr) {
    // A position outside the grid is logged as 0 of 1 cells, while a model without a position
    // passes silently. In both cases the old cell has already been given up.
    if (_model && _model->position) LogOffGrid(*this, MapPosition(1, 1), 0, 1);
    return;
  }
  transform()->SetPosition(cell->worldPosition());
  // The turn is drawn again on each call, so a model update can change which way the obstacle
  // faces.
  transform()->SetLocalEulerAngles(RandomQuarterYaw());
  Occupy({cell});
}

// Only the cells are let go; the model stays, so type() and position() still answer afterwards.
void CityObjectObstacle::RemoveModel() { ReleaseCells(); }

// ---- CollectResourceRenderer ----

void CollectResourceRenderer::SetResource(ResourceKind type, std::int32_t amount) {
  if (platform::Text* text = _textAmount.get()) text->text = AppService::GetCurrencyString(amount);
  // Before the application is initialized there is no icon to find, and the image is then given a
  // null sprite instead of keeping its earlier one.
  const SO_Database* database = AppService::isInitialized() ? AppService::Database() : nullptr;
  const std::shared_ptr<const platform::Sprite> sprite = database != nullptr ? database->GetResourceIcon(type) : nullptr;
  if (platform::Image* icon = _icon.get()) icon->sprite = sprite;
  platform::ParticleSystem* particles = _particles.get();
  if (particles == nullptr) return;
  if (auto* renderer = particles->gameObject()->GetComponent<platform::ParticleSystemRenderer>()) {
    // The effect's own copy: other effects made from the same template keep their pictures.
    renderer->material = renderer->material ? platform::Material::Copy(*renderer->material)
                                            : std::make_shared<platform::Material>();
    renderer->material->SetMainTexture(sprite ? sprite->texturePath() : std::string());
  }
  // Playing comes last so that the particles start with the new picture; it also happens when no
  // particle renderer was found.
  particles->Play();
}
