/*
 * Sorts ray hits into typed lists, picks one city cell from them and then replaces the cell, army
 * and building lists with what stands on that cell. Both constructors lead into Initialize, which
 * classifies through the Add overloads, calls SelectCell on the gathered cells and hands over to
 * Rebuild. Rebuild also triggers click signals, so constructing a result has effects outside the
 * object. The counting and lookup methods afterwards only read the lists, through handles that
 * yield null once their object is destroyed.
 */
#include "city/RaycastHitResults.h"

#include <algorithm>
#include <limits>

#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/CityCombat.h"
#include "city/combat/HeroRenderer.h"
#include "city/BuildingPlacer.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/events/EventManager.h"
#include "data/models/ids/ModelId.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "presentation/camera/PlayerCamera.h"
#include "presentation/layers/LayerManager.h"
#include "presentation/selection/SelectionButtons.h"

namespace {

// Null is refused up front, because a destroyed entry also reads as null and would otherwise match
// it.
template <typename T>
bool Holds(const RaycastHitResults::Refs<T>& list, const T* value) {
  if (value == nullptr) return false;
  return std::any_of(list.begin(), list.end(), [&](const platform::Ref<T>& r) { return r.get() == value; });
}

// Destroyed entries stay in the list, so this count can be lower than the list's size.
template <typename T>
int CountLiving(const RaycastHitResults::Refs<T>& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const platform::Ref<T>& r) { return r.get() != nullptr; }));
}

// Keeps the position of the first occurrence, so the lists stay in the order of the hits.
template <typename T>
void AddOnce(RaycastHitResults::Refs<T>& list, T* value) {
  if (value != nullptr && !Holds(list, value)) list.emplace_back(value);
}

// The living entry nearest to (or farthest from) the main camera; the earlier one on equal distance.
template <typename T>
T* ByCameraDistance(const RaycastHitResults::Refs<T>& list, bool farthest) {
  platform::Camera* camera = PlayerCamera::cam();
  // Without a main camera, distances are measured from the world origin.
  platform::Vector3 eye = camera != nullptr ? camera->transform()->position() : platform::Vector3::zero;
  T* best = nullptr;
  float bestDistance = 0.0f;
  for (const auto& entry : list) {
    T* value = entry.get();
    if (value == nullptr) continue;
    float d = platform::Vector3::Distance(value->transform()->position(), eye);
    // The strict comparisons keep the earlier entry on a tie: for distances 5, 3, 3 the nearest is
    // the second entry, and for 5, 5, 3 the farthest is the first.
    if (best == nullptr || (farthest ? d > bestDistance : d < bestDistance)) {
      best = value;
      bestDistance = d;
    }
  }
  return best;
}

// Every entry of `list` that lives is in `held`.
template <typename T>
bool HoldsEvery(const RaycastHitResults::Refs<T>& held, const std::vector<T*>& list) {
  return std::all_of(list.begin(), list.end(), [&](const T* v) { return v == nullptr || Holds(held, v); });
}

// Order does not matter. The size of held includes destroyed entries, and a null in list makes the
// answer false because Holds refuses null.
template <typename T>
bool Same(const RaycastHitResults::Refs<T>& held, const std::vector<T*>& list) {
  return list.size() == held.size() &&
         std::all_of(list.begin(), list.end(), [&](const T* v) { return Holds(held, v); });
}

// The title is a format string whose {0} receives the list's size. Destroyed entries are included
// in that number and printed as "null".
template <typename T>
void AppendNames(std::string& out, const char* title, const RaycastHitResults::Refs<T>& list) {
  out += Engine::Format(title, static_cast<int>(list.size()));
  for (const auto& entry : list)
    out += Engine::Format("\n\t\t-{0}", entry.get() != nullptr ? entry->gameObject()->name() : std::string("null"));
}

}  // namespace

// Without a main camera the error is logged and Initialize still runs on no hits, which leaves the
// lists empty and no cell selected.
RaycastHitResults::RaycastHitResults(const platform::Vector2& screenPosition) {
  point = AppService::GetWorldPosition(screenPosition);
  std::vector<platform::RaycastHit> hits;
  if (platform::Camera* camera = PlayerCamera::cam())
    hits = The::layerManager().RaycastAll(camera->ScreenPointToRay(screenPosition),
                                          std::numeric_limits<float>::infinity());
  else
    Engine::Logger::LogError("RaycastHitResults: no main camera");
  Initialize(hits);
}

// Only the hits are known here, so point is not computed.
RaycastHitResults::RaycastHitResults(const std::vector<platform::RaycastHit>& hits) { Initialize(hits); }

// Each hit goes to the first kind that matches, tested in the order cell, button, hero, building,
// placer. The lists are appended to without being cleared first, and Rebuild resets only cells,
// armies and buildings, so colliders and buttons from an earlier call would remain.
void RaycastHitResults::Initialize(const std::vector<platform::RaycastHit>& hits) {
  raycastHits = hits;
  // The hits are not sorted by distance, so the farthest army and building are tracked as running
  // maxima. Hits at 12, 20 and 15 leave the one at 20, and on equal distance the earlier hit
  // stays.
  float armyDistance = 0.0f;
  float buildingDistance = 0.0f;
  for (const platform::RaycastHit& hit : raycastHits) {
    platform::Collider* collider = hit.collider.get();
    if (collider == nullptr) continue;
    Add(collider);
    platform::GameObject* object = collider->gameObject();
    platform::GameObject* parent = object->parentObject();
    // The collider sits on a child of the cell's object, so the cell is looked up on the parent.
    if (CityCell* cell = parent != nullptr ? parent->GetComponent<CityCell>() : nullptr) {
      Add(cell);
      continue;
    }
    if (auto* button = object->GetComponent<SelectionButton>()) {
      Add(button);
      continue;
    }
    if (auto* hero = object->GetComponent<HeroRenderer>()) {
      // A hero with no army above it does not end the search; the same object is still tested as a
      // building and as a placer.
      if (auto* army = hero->GetComponentInParent<AbstractCombatEntity>()) {
        if (hit.distance > armyDistance) {
          armyDistance = hit.distance;
          armyFar = army;
        }
        Add(army);
        continue;
      }
    }
    if (auto* building = object->GetComponent<CityObjectBuilding>()) {
      if (hit.distance > buildingDistance) {
        buildingDistance = hit.distance;
        buildingFar = building;
      }
      Add(building);
      continue;
    }
    if (auto* placer = object->GetComponent<BuildingPlacer>()) buildingPlacer = placer;
  }
  // The order matters: SelectCell reads the cells gathered from the hits, and Rebuild clears them.
  selectedCityCell = SelectCell();
  Rebuild();
}

// Tries the candidates from most to least specific: a hit cell with combat entities on it, the
// cell of the farthest army hit, a cell of the farthest building hit, then the first living cell
// hit. A step that finds nothing falls through to the next, and null means that none of them gave
// a cell.
CityCell* RaycastHitResults::SelectCell() const {
  CityView* view = CityView::View();
  CityCombat* combat = view != nullptr ? view->uiCombat.get() : nullptr;
  if (combat != nullptr) {
    // With several occupied cells under the ray, the first one in hit order wins, whatever its
    // distance.
    for (const auto& entry : cityCells) {
      CityCell* cell = entry.get();
      if (cell != nullptr && cell->position() != nullptr && !combat->GetCombatEntityModels(*cell->position()).empty())
        return cell;
    }
  }
  if (AbstractCombatEntity* army = armyFar.get())
    if (CityCell* cell = army->CurrentCell()) return cell;
  if (CityObjectBuilding* building = buildingFar.get()) {
    // A building is matched to whichever of the hit cells it reports as nearest; its master cell
    // serves only when that yields none.
    std::vector<CityCell*> hitCells;
    for (const auto& entry : cityCells)
      if (CityCell* cell = entry.get()) hitCells.push_back(cell);
    if (CityCell* nearest = building->GetNearestCityCell(hitCells)) return nearest;
    if (CityCell* master = building->MasterCell()) return master;
  }
  for (const auto& entry : cityCells)
    if (CityCell* cell = entry.get()) return cell;
  return nullptr;
}

// The three lists are cleared before the check, so without a selected cell they end up empty and
// no signal is raised.
void RaycastHitResults::Rebuild() {
  cityCells.clear();
  armies.clear();
  buildings.clear();
  CityCell* cell = selectedCityCell.get();
  if (cell == nullptr || cell->position() == nullptr) return;
  // Copied, so the position stays usable whatever the signal's listeners do to the cell.
  const MapPosition position = *cell->position();
  cityCells.emplace_back(cell);
  EventListener<std::string>& signal = EventManager::OnSignal();
  // A cell at 12, 7 triggers "cityCell.12.7.click". This happens before the view is looked up, so
  // the signal is raised even when there is no city view.
  signal.Trigger(Engine::Format("cityCell.{0}.{1}.click", position.x, position.y));

  CityView* view = CityView::View();
  if (view == nullptr) return;
  if (CityCombat* combat = view->uiCombat.get())
    for (AbstractCombatEntity* army : combat->GetCombatEntityViews(position)) armies.emplace_back(army);
  // The building comes from the grid's cell at this position, reached through the cell's
  // environment. A null at any link leaves buildings empty and skips the building's signal.
  if (CityGrid* grid = view->cityGrid())
    if (CityCell* gridCell = grid->GetCell(position))
      if (CityObject* environment = gridCell->Environment())
        if (CityObjectBuilding* building = environment->GetBuilding()) {
          buildings.emplace_back(building);
          signal.Trigger(building->GetBuildingKind() + ".click");
        }
  // Signals are raised only after the list is complete, and only for armies whose model id is a
  // CombatEntityId; the others stay in the list silently.
  for (const auto& entry : armies) {
    AbstractCombatEntity* army = entry.get();
    auto id = std::dynamic_pointer_cast<CombatEntityId>(army != nullptr ? army->modelId() : nullptr);
    if (id != nullptr) signal.Trigger("combatEntity." + id->GetStringId() + ".click");
  }
}

int RaycastHitResults::CountColliders() const { return CountLiving(colliders); }
int RaycastHitResults::CountWorldButtons() const { return CountLiving(worldButtons); }
int RaycastHitResults::CountCityCells() const { return CountLiving(cityCells); }
int RaycastHitResults::CountArmies() const { return CountLiving(armies); }
int RaycastHitResults::CountBuildings() const { return CountLiving(buildings); }
int RaycastHitResults::CountObstacles() const { return CountLiving(obstacles); }

AbstractCombatEntity* RaycastHitResults::FirstArmy() const {
  return armies.empty() ? nullptr : armies.front().get();
}

CityCell* RaycastHitResults::ClosestCell() const { return ByCameraDistance(cityCells, false); }
SelectionButton* RaycastHitResults::ClosestWorldButton() const { return ByCameraDistance(worldButtons, false); }
CityObjectBuilding* RaycastHitResults::ClosestBuilding() const { return ByCameraDistance(buildings, false); }
CityObjectBuilding* RaycastHitResults::FarthestBuilding() const { return ByCameraDistance(buildings, true); }

bool RaycastHitResults::Contains(const CityCell* cell) const { return Holds(cityCells, cell); }
bool RaycastHitResults::Contains(const CityObjectBuilding* building) const { return Holds(buildings, building); }
bool RaycastHitResults::Contains(const AbstractCombatEntity* army) const { return Holds(armies, army); }

bool RaycastHitResults::Contains(const std::vector<AbstractCombatEntity*>& list) const {
  return !ContainsArmies() || HoldsEvery(armies, list);
}

bool RaycastHitResults::Contains(const std::vector<CityObjectBuilding*>& list) const {
  return !ContainsBuildings() || HoldsEvery(buildings, list);
}

bool RaycastHitResults::ContainsSame(const std::vector<CityObjectBuilding*>& list) const {
  return Same(buildings, list);
}

bool RaycastHitResults::ContainsSame(const std::vector<AbstractCombatEntity*>& list) const {
  return Same(armies, list);
}

// Keeps the order of armies and compares ignored ones by pointer. The result holds raw pointers,
// which unlike the handles do not turn null when an army is destroyed.
std::vector<AbstractCombatEntity*> RaycastHitResults::GetArmies(
    AttitudeKind attitude, const std::vector<AbstractCombatEntity*>& ignore) const {
  std::vector<AbstractCombatEntity*> out;
  for (const auto& entry : armies) {
    AbstractCombatEntity* army = entry.get();
    if (army == nullptr || army->Attitude() != attitude) continue;
    if (std::find(ignore.begin(), ignore.end(), army) != ignore.end()) continue;
    out.push_back(army);
  }
  return out;
}

void RaycastHitResults::Add(platform::Collider* collider) { AddOnce(colliders, collider); }

// Also brings in the cell's building and its combat entities. A cell already held returns early,
// which spares gathering its contents again when several of its colliders are hit. During
// Initialize the armies and buildings collected here last only until Rebuild.
void RaycastHitResults::Add(CityCell* cell) {
  if (cell == nullptr || Holds(cityCells, cell)) return;
  cityCells.emplace_back(cell);
  if (CityObject* environment = cell->Environment())
    if (environment->isBuilding() && environment->environmentType() == EnvironmentType::Building)
      Add(environment->GetBuilding());
  for (const auto& [attitude, views] : cell->GetCombatEntitiesSortedByAttitude())
    for (AbstractCombatEntity* army : views) Add(army);
}

void RaycastHitResults::Add(SelectionButton* button) { AddOnce(worldButtons, button); }
void RaycastHitResults::Add(AbstractCombatEntity* army) { AddOnce(armies, army); }

// Accepts null because a cell's environment may yield no building. A building of any other
// environment type is dropped.
void RaycastHitResults::Add(CityObjectBuilding* building) {
  if (building == nullptr) return;
  switch (building->environmentType()) {
    case EnvironmentType::Obstacle:
      AddOnce(obstacles, building);
      break;
    case EnvironmentType::Building:
      AddOnce(buildings, building);
      break;
    default:
      break;
  }
}

// Goes through the single-army overload, so nulls and duplicates are dropped.
void RaycastHitResults::Add(const std::vector<AbstractCombatEntity*>& list) {
  for (AbstractCombatEntity* army : list) Add(army);
}

// Cells are printed through their own ToString and the other entries by object name. Colliders,
// obstacles and the placer are left out of the text.
std::string RaycastHitResults::ToString(const std::string& description) const {
  std::string out;
  if (!description.empty()) out += Engine::Format("{0} ", description);
  out += "Raycast Results";
  out += Engine::Format("\n\t•raycastsHits ({0})", CountRaycastHits());
  for (const platform::RaycastHit& hit : raycastHits) {
    platform::Transform* t = hit.transform();
    out += Engine::Format("\n\t\t-{0}", t != nullptr ? t->gameObject()->name() : std::string("null"));
  }
  AppendNames(out, "\n\t•buildings ({0})", buildings);
  AppendNames(out, "\n\t•armies ({0})", armies);
  out += Engine::Format("\n\t•cityCells ({0})", static_cast<int>(cityCells.size()));
  for (const auto& entry : cityCells)
    out += Engine::Format("\n\t\t-{0}", entry.get() != nullptr ? entry->ToString() : std::string("null"));
  AppendNames(out, "\n\t•worldButtons ({0})", worldButtons);
  return out;
}
