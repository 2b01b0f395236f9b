/*
 * Turns a city model into scene objects and keeps them in step with later model events. Awake
 * takes the city from the waiting view context, prepares grid and valley and subscribes the
 * handlers; Start, which needs that grid, then makes the objects, joins the obstacles and starts
 * combat, camera and fog. Both first construction and later events go through the two Build
 * overloads, which meet in StoreEnvironment, so environments_ holds at most one object per model
 * id. connections_ is kept apart from it and is keyed by position, not by id. OnDestroy undoes the
 * subscriptions and gives up the current grid.
 */
#include "city/CityView.h"

#include <memory>

#include "city/combat/CityCombat.h"
#include "city/CityGuiStates.h"
#include "city/GuiStateCityDefault.h"
#include "city/ResourceManager.h"
#include "city/TaskCityView.h"
#include "data/assets/SO_Audio.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "data/assets/SO_Obstacles.h"
#include "data/config/BuildingsSetup.h"
#include "data/events/EventManager.h"
#include "data/models/CityModel.h"
#include "data/models/CombatModel.h"
#include "data/models/ModelEvent.h"
#include "data/models/PlayerModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "server/tasks/TaskManager.h"
#include "server/websocket/WebSocketManager.h"
#include "tutorials/HintPanel.h"

namespace {

// Null while no AppService exists, so the table helpers below can be called at that stage and
// their callers only have to test for null.
SO_Database* Database() { return AppService::Singleton() != nullptr ? AppService::Database() : nullptr; }

bool DebugCityView() {
  SO_Debug* debug = AppService::Singleton() != nullptr ? AppService::Debug() : nullptr;
  return debug != nullptr && debug->debugCityView();
}

// Hands out a plain pointer that the caller does not own. Null means that the service, the
// database or its environment is absent.
SO_Obstacles* ObstaclesTable() {
  SO_Database* database = Database();
  return database != nullptr && database->Environment() ? database->Environment()->Obstacles().get() : nullptr;
}

SO_Buildings* BuildingsTable() {
  SO_Database* database = Database();
  return database != nullptr && database->Environment() ? database->Environment()->Buildings().get() : nullptr;
}

// Subscribes a handler to a channel and returns how to take it off again.
template <class Listener, class Handler>
std::function<void()> Follow(Listener& channel, const CityView* subscriber, Handler handler) {
  // The returned function holds the channel by reference, so the channel has to outlive it. The
  // subscription value is captured too, because UnSubscribe needs it along with the subscriber.
  Subscription subscription = channel.Subscribe(subscriber, std::move(handler));
  return [&channel, subscriber, subscription] { channel.UnSubscribe(subscriber, subscription); };
}

CityObstacleModel* ObstacleOf(CityObjectObstacle* obstacle) {
  return obstacle != nullptr ? obstacle->model().get() : nullptr;
}

}  // namespace

// ---- Lookups ----

std::shared_ptr<ModelId> CityView::modelId() const { return _model ? _model->modelId : nullptr; }

std::int64_t CityView::GetCityId() const { return _model ? _model->GetCityId() : 0; }

// The kind of id decides the test. Building and combat ids compare their numeric city id; a
// default id matches by city name or by the id written as text, so "42" matches city 42. A null id
// fails every cast and therefore counts as the shown city's.
bool CityView::IsOfShownCity(const std::shared_ptr<ModelId>& id) const {
  if (auto building = std::dynamic_pointer_cast<BuildingModelId>(id)) return building->cityId == GetCityId();
  if (auto combat = std::dynamic_pointer_cast<CombatModelId>(id)) return combat->cityId == GetCityId();
  // A combat delta names its city by the city's name.
  if (auto named = std::dynamic_pointer_cast<DefaultModelId>(id)) {
    if (!named->id) return true;
    // An id without text has already returned above, so a city without a name cannot match here by
    // both sides being absent.
    return (_model && _model->name == named->id) || *named->id == std::to_string(GetCityId());
  }
  return true;
}

CityObjectBuilding* CityView::GetBuilding(const std::shared_ptr<ModelId>& key) const {
  if (key == nullptr) return nullptr;
  const platform::Ref<CityObject>* found = environments_.Find(key);
  if (found == nullptr) return nullptr;
  CityObject* object = found->get();
  return object != nullptr ? object->GetBuilding() : nullptr;
}

bool CityView::GetBuilding(const std::shared_ptr<ModelId>& key, CityObjectBuilding*& instance) const {
  instance = GetBuilding(key);
  return instance != nullptr;
}

// The limit is exclusive: with maxLevel 3 a building at level 2 matches and one at level 3 is
// passed over. Null when none qualifies.
CityObjectBuilding* CityView::GetBuilding(const std::string& buildingKind, std::int32_t maxLevel) const {
  for (const auto& entry : environments_) {
    CityObject* object = entry.second.get();
    CityObjectBuilding* building = object != nullptr ? object->GetBuilding() : nullptr;
    if (building != nullptr && building->GetBuildingKind() == buildingKind && building->level() < maxLevel) {
      return building;
    }
  }
  return nullptr;
}

bool CityView::GetObstacle(const std::shared_ptr<ModelId>& key, CityObjectObstacle*& instance) const {
  // Cleared before the lookup, so a false result never leaves the caller with an earlier pointer.
  instance = nullptr;
  if (key == nullptr) return false;
  if (const platform::Ref<CityObject>* found = environments_.Find(key)) {
    if (CityObject* object = found->get()) instance = object->GetObstacle();
  }
  return instance != nullptr;
}

// The result is a snapshot of plain pointers: it stays iterable when environments_ changes
// meanwhile, but it does not keep the buildings alive.
std::vector<CityObjectBuilding*> CityView::GetBuildings() const {
  std::vector<CityObjectBuilding*> out;
  for (const auto& entry : environments_) {
    if (CityObject* object = entry.second.get()) {
      if (CityObjectBuilding* building = object->GetBuilding()) out.push_back(building);
    }
  }
  return out;
}

std::vector<CityObjectObstacle*> CityView::GetObstacles() const {
  std::vector<CityObjectObstacle*> out;
  for (const auto& entry : environments_) {
    if (CityObject* object = entry.second.get()) {
      if (CityObjectObstacle* obstacle = object->GetObstacle()) out.push_back(obstacle);
    }
  }
  return out;
}

std::vector<std::shared_ptr<TileJobButtonDetails>> CityView::GetTileServices(const Wire::Text& tileType,
                                                                             const CityCellModel* cellModel) const {
  std::vector<std::shared_ptr<TileJobButtonDetails>> out;
  Wire::Text type = tileType;
  // A terraform on the cell replaces the type the caller gave, even an absent one, so the test for
  // a missing type below no longer ends the search in that case.
  if (_model && _model->terraforms && cellModel != nullptr && _model->terraforms->Get(cellModel->position)) {
    type = std::string();
  }
  if (!type || _model == nullptr || _model->tileServices == nullptr) return out;
  for (const auto& service : *_model->tileServices) {
    if (service != nullptr && service->tileType.value_or(std::string()) == *type) out.push_back(service);
  }
  return out;
}

// Without a hint panel the message is dropped silently.
void CityView::ShowError(const std::string& error) {
  if (HintPanel* hint = uiHint.get()) hint->ShowHint(error);
}

// ---- Creation, start, frames, destruction ----

void CityView::Awake() {
  ViewAccessor::Awake();
  valleysMaps_.clear();
  // One map is pushed per slot, even for a slot without children, so an index in valleysMaps_
  // equals the child index. BuildCity pairs that index with the one in worldMapNeighbours, which
  // is why this has to be filled first. Of two variants with the same name the later one is kept.
  if (_valleys != nullptr) {
    for (int i = 0; i < _valleys->childCount(); ++i) {
      platform::Transform* slot = _valleys->GetChild(i);
      std::map<std::string, platform::Ref<platform::GameObject>> variants;
      for (int j = 0; j < slot->childCount(); ++j) {
        platform::GameObject* variant = slot->GetChild(j)->gameObject();
        variants[variant->name()] = variant;
      }
      valleysMaps_.push_back(std::move(variants));
    }
  }
  SetGuiState(std::make_shared<GuiStateCityDefault>());

  std::shared_ptr<CityViewContext> context = The::viewManager().PopCurrentContext<CityViewContext>();
  if (context != nullptr) {
    // Registered before this view subscribes further down, so anything the registration raises at
    // once does not come back to the handlers here.
    if (context->cityModel) context->cityModel->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    // Handed to the task manager from the view's first update of a later frame: the scene is made in the
    // loading phase, before the task manager's pass of the same frame (and the view starts in that frame
    // too), and these tasks must not run in the frame the view is made.
    taskOnStarted_ = context->taskOnStarted;
    createdInFrame_ = platform::Time::frameCount();
  }
  // Raised ahead of BuildCity, so a listener called here does not yet find the new city in this
  // view. OnDestroy raises the matching unload event.
  EventManager::OnModelEvent().Trigger(std::make_shared<ModelEvent>(ModelEventType::CitySceneLoad));
  if (context != nullptr) {
    BuildCity(context->cityModel);
  } else {
    // The scene is always opened through TaskCityView; a bare load shows an empty city.
    Engine::Logger::w("CityView: the scene was loaded without a city");
  }
  if (::View::InitDebugServer) ::View::InitDebugServer();

  using Events = EventManager;
  // Every subscription stores its own undo step for OnDestroy. They are made even when no city was
  // given, so the handlers must cope with a null _model.
  unsubscribers_.push_back(Follow(Events::ServerModelEvent<CityModel>::OnModelChanged(), this,
                                  EventHandler<std::shared_ptr<CityModel>>(this, &CityView::OnCityModelChanged)));
  unsubscribers_.push_back(
      Follow(Events::ServerModelEvent<CityCellModel>::OnModelChanged(), this,
             EventHandler<std::shared_ptr<CityCellModel>>(this, &CityView::OnCityCellModelChanged)));
  unsubscribers_.push_back(
      Follow(Events::ServerModelEvent<PlayerModel>::OnModelChanged(), this,
             EventHandler<std::shared_ptr<PlayerModel>>(this, &CityView::OnPlayerModelChanged)));
  unsubscribers_.push_back(
      Follow(Events::ServerModelEvent<CityFogModel>::OnModelChanged(), this,
             EventHandler<std::shared_ptr<CityFogModel>>(this, &CityView::OnCityFogModelChanged)));
  unsubscribers_.push_back(
      Follow(Events::ServerModelEvent<CombatModel>::OnModelChanged(), this,
             EventHandler<std::shared_ptr<CombatModel>>(this, &CityView::OnCombatModelChanged)));
  unsubscribers_.push_back(
      Follow(Events::ServerModelEvent<CityBuildingModel>::OnModelAppeared(), this,
             EventHandler<std::shared_ptr<CityBuildingModel>>(this, &CityView::OnBuildingModelAppeared)));
  unsubscribers_.push_back(
      Follow(Events::ServerModelEvent<CityBuildingModel>::OnModelChanged(), this,
             EventHandler<std::shared_ptr<CityBuildingModel>>(this, &CityView::OnBuildingModelChanged)));
  unsubscribers_.push_back(
      Follow(Events::ServerModelEvent<CityBuildingModel>::OnModelUnregistered(), this,
             EventHandler<std::shared_ptr<CityBuildingModel>>(this, &CityView::OnBuildingModelUnregistered)));
  unsubscribers_.push_back(
      Follow(Events::ServerModelEvent<CityTerraformsModel>::OnModelChanged(), this,
             EventHandler<std::shared_ptr<CityTerraformsModel>>(this, &CityView::OnTerraformsModelChanged)));
  unsubscribers_.push_back(
      Follow(Events::OnHttpRequestSendError(), this, EventHandler<int>(this, &CityView::OnConnectionError)));

  if (_audioAmbient) _audioAmbient->Play();
}

void CityView::BuildCity(std::shared_ptr<CityModel> model) {
  _model = std::move(model);
  if (_model == nullptr) {
    Engine::Logger::e("City model is null");
    return;
  }
  // The grid has to know the model before it is published as the current one, since others may
  // reach it through ICityCellGrid from then on.
  if (CityGrid* grid = _cityGrid.get()) {
    grid->Initialize(_model);
    ICityCellGrid::SetCurrent(grid);
  }
  if (_valleys == nullptr || _model->worldMapNeighbours == nullptr) return;
  const auto& neighbours = *_model->worldMapNeighbours;
  // The shorter of the two lists sets the end: with 8 neighbours and 6 slots only the first 6 are
  // dressed.
  for (std::size_t i = 0; i < neighbours.size() && i < valleysMaps_.size(); ++i) {
    // All variants are switched off first, so a slot whose neighbour is null, or whose type has no
    // variant of that name, shows nothing and does not keep what the scene had active.
    for (auto& [name, variant] : valleysMaps_[i]) {
      if (platform::GameObject* object = variant.get()) object->SetActive(false);
    }
    if (neighbours[i] == nullptr) continue;
    // The lookup works by text: a variant object must be named exactly as EnumToString writes the
    // neighbour's type.
    auto found = valleysMaps_[i].find(Engine::EnumToString(neighbours[i]->type));
    if (found != valleysMaps_[i].end()) {
      if (platform::GameObject* object = found->second.get()) object->SetActive(true);
    }
  }
}

// The order matters. Obstacles must all stand before connections are made, and the buildings and
// the combat controller must be ready before the camera looks for its target among them.
void CityView::Start() {
  ViewAccessor::Start();
  if (_model == nullptr) return;

  if (_model->buildings) {
    // A building that cannot be made is skipped and the rest go on, so built may be lower than the
    // size of the list.
    int built = 0;
    for (const auto& building : *_model->buildings) {
      if (Build(building)) ++built;
    }
    if (DebugCityView()) {
      Engine::Logger::d(Engine::Format("Initialized {0}/{1} buildings", built, _model->buildings->size()));
    }
  }

  std::vector<std::shared_ptr<CityObstacleModel>> obstacles;
  // An obstacle list in the model wins, even an empty one; the cells are searched only when there
  // is no list at all.
  if (_model->obstacles) {
    obstacles = *_model->obstacles;
  } else if (_model->cellsMap) {
    for (const auto& [position, cell] : *_model->cellsMap) {
      if (cell == nullptr) continue;
      if (auto obstacle = GetCityObstacleModel(*cell)) obstacles.push_back(std::move(obstacle));
    }
  }
  // No obstacle ends this step only: combat, camera and fog follow in every city.
  if (!obstacles.empty()) {
    int count = 0;
    for (const auto& obstacle : obstacles) {
      if (obstacle == nullptr) continue;
      ++count;
      Build(obstacle);
    }
    if (DebugCityView()) Engine::Logger::d(Engine::Format("Initialized {0}/{1} obstacles", count, obstacles.size()));
    // Done once after the loop, because a connection needs the obstacles on both of its cells.
    BuildTileConnections();
  }

  // Fed before MoveCameraAtStart, which asks the combat controller for its first entity when the
  // viewer is not the owner.
  if (CityCombat* combat = uiCombat.get()) {
    combat->Initialize();
    combat->OnModelUpdated(_model->combat);
  }
  MoveCameraAtStart();
  // Fog is switched on for every attitude except Owner.
  if (CityGrid* grid = _cityGrid.get()) grid->SetFogOfWar(_model->ownerAttitude != AttitudeKind::Owner);
}

void CityView::Update() {
  if (taskOnStarted_ && platform::Time::frameCount() != createdInFrame_) {
    The::taskManager().Add(std::move(taskOnStarted_), true);
  }
  if (_model && _model->constructions) The::taskManager().Update(_model->constructions->tasks);
  // The local shared pointer keeps the state alive through its own Update, even if that call sets
  // another state on the view.
  if (std::shared_ptr<::GuiState> state = guiState()) state->Update();
}

// The late phase runs after every component's Update of the frame.
void CityView::LateUpdate() {
  // The state is read anew here, so one that was set during the Update phase gets its AfterUpdate
  // in the same frame.
  if (std::shared_ptr<::GuiState> state = guiState()) state->AfterUpdate();
}

void CityView::OnEnable() {
  ViewAccessor::OnEnable();
  // Zero stands for no hook. The test keeps a second enable from adding another hook, which would
  // run the gathering twice per fixed step.
  if (fixedHook_ == 0) {
    fixedHook_ = platform::Runtime::AddHook(platform::FramePhase::FixedUpdate,
                                            [] { The::resourceManager().UpdateResourceGathering(); });
  }
}

void CityView::OnDisable() {
  if (fixedHook_ != 0) platform::Runtime::RemoveHook(fixedHook_);
  // Back to zero so that the next OnEnable installs the hook again; while the view is disabled,
  // its hook gathers nothing.
  fixedHook_ = 0;
  ViewAccessor::OnDisable();
}

void CityView::OnDestroy() {
  // The handlers are bound to this view, so they must be off their channels before it goes; an
  // event arriving later would call into a destroyed object. Doing it first also keeps the unload
  // event below from reaching them through those channels.
  for (auto& unsubscribe : unsubscribers_) unsubscribe();
  unsubscribers_.clear();
  // Cleared only while this view's grid is still the current one, so a grid that another view has
  // published since stays in place.
  if (CityGrid* grid = _cityGrid.get(); grid != nullptr && ICityCellGrid::Current() == grid) {
    ICityCellGrid::SetCurrent(nullptr);
  }
  EventManager::OnModelEvent().Trigger(std::make_shared<ModelEvent>(ModelEventType::CitySceneUnLoad));
  ViewAccessor::OnDestroy();
}

// ---- Objects ----

// An object stored under the same id would stay on screen and on its cells, out of reach: it goes first.
void CityView::StoreEnvironment(const std::shared_ptr<ModelId>& id, CityObject* object) {
  if (id == nullptr) return;
  if (const platform::Ref<CityObject>* old = environments_.Find(id)) {
    // Storing the same object again must not destroy it, hence the comparison. A predecessor that
    // is already gone reads as null and its entry is simply overwritten.
    if (CityObject* previous = old->get(); previous != nullptr && previous != object) {
      previous->ReleaseCells();
      platform::Object::Destroy(previous->gameObject());
    }
  }
  environments_.Set(id, platform::Ref<CityObject>(object));
}

// The object stored under the id leaves its cells before its successor takes them, so the successor
// overlaps nothing of its own.
void CityView::ReleaseStored(const std::shared_ptr<ModelId>& id) {
  // The entry itself stays until StoreEnvironment replaces it and destroys the old object. In a
  // replacement ReleaseCells therefore runs twice on the same object and has to tolerate that.
  const platform::Ref<CityObject>* old = id ? environments_.Find(id) : nullptr;
  if (CityObject* previous = old != nullptr ? old->get() : nullptr) previous->ReleaseCells();
}

bool CityView::Build(const std::shared_ptr<CityBuildingModel>& model) {
  if (model == nullptr) return false;
  const std::string type = model->type.value_or(std::string());
  // Configuration and asset are both checked before an instance is made, so a refused kind leaves
  // nothing behind in the scene and an object stored under the same id stays untouched.
  if (The::buildingsSetup().GetBuildingConfig(model->type) == nullptr) {
    Engine::Logger::e(
        Engine::Format("Failed to create building type '{0}' building config does not exist, skipping..", type));
    return false;
  }
  SO_Buildings* table = BuildingsTable();
  std::shared_ptr<SO_Environment_Building> so = table != nullptr ? table->GetBuildingSO(model->type) : nullptr;
  if (so == nullptr) {
    Engine::Logger::e(Engine::Format("Failed to create building type '{0}' SO does not exist, skipping..", type));
    return false;
  }
  // The style is text on the wire; the generic building object ignores both arguments.
  CityObjectBuilding* building = so->GetBuildingInstance(model->level, 0);
  if (building == nullptr) return false;
  // The steps depend on each other: placement reads the model's position, so the model is set
  // first, and the predecessor gives up its cells just before the new building takes them. Storing
  // comes later and destroys the predecessor.
  building->SetCity(this);
  building->SetOrUpdateModel(model);
  ReleaseStored(model->modelId);
  building->AutoPlaceByModelPosition();
  model->RegisterModel(ModelRegisterKind::AsPartOfABiggerModel);
  StoreEnvironment(model->modelId, building);
  // Triggered last, so a listener can already find the building by its id.
  onBuildingAdded.Trigger(building);
  return true;
}

// Derives an obstacle from the cell's high tile. Model and id are made anew on each call, so two
// calls for the same cell give different pointers. Finding a stored obstacle through such an id
// relies on environments_ comparing ids by content.
std::shared_ptr<CityObstacleModel> CityView::GetCityObstacleModel(const CityCellModel& cell) {
  if (cell.tileHigh == CityTile::NONE) return nullptr;
  auto obstacle = std::make_shared<CityObstacleModel>();
  obstacle->position = cell.position;
  obstacle->type = cell.tileHigh;
  auto id = std::make_shared<ObstacleModelId>();
  id->position = cell.position;
  // Only a cell id carries the city over; with another kind of id the obstacle's cityId keeps its
  // default.
  if (auto cellId = std::dynamic_pointer_cast<CityCellModelId>(cell.modelId)) id->cityId = cellId->cityId;
  obstacle->modelId = std::move(id);
  return obstacle;
}

bool CityView::Build(const std::shared_ptr<CityObstacleModel>& model) {
  if (model == nullptr) return false;
  SO_Obstacles* table = ObstaclesTable();
  CityObjectObstacle* obstacle = nullptr;
  // Covers a missing table, a type the table does not know and an instance that was not made; all
  // three end with the same warning.
  if (table == nullptr || !table->GetObstacleInstance(model->type, obstacle) || obstacle == nullptr) {
    Engine::Logger::w(Engine::Format("Unknown obstacle type '{0}'", Engine::EnumToString(model->type)));
    return true;
  }
  obstacle->SetCity(this);
  // Released before the model is set, not just before a placement call as with buildings, because
  // no separate placement step follows for obstacles.
  ReleaseStored(model->modelId);
  obstacle->SetOrUpdateModel(model);
  model->RegisterModel(ModelRegisterKind::AsPartOfABiggerModel);
  StoreEnvironment(model->modelId, obstacle);
  return true;
}

void CityView::RemoveObstacle(const std::shared_ptr<ModelId>& id) {
  const platform::Ref<CityObject>* found = id ? environments_.Find(id) : nullptr;
  if (found == nullptr) return;
  if (CityObject* object = found->get()) {
    // The obstacle drops its model while its object still exists; the destruction comes after.
    if (CityObjectObstacle* obstacle = object->GetObstacle()) obstacle->RemoveModel();
    platform::Object::Destroy(object->gameObject());
  }
  // Also reached when the object was already gone, so a stale entry does not remain in
  // environments_.
  environments_.Remove(id);
}

// ---- Tile connections ----

namespace {

// The midpoint is the same in either order: (3,5) with (4,5) and (4,5) with (3,5) both give (3.5,
// 5). Coordinates of grid size and their halves are exact as floats, so exact key comparison
// works.
CityView::ConnectionKey KeyOf(const MapPosition& a, const MapPosition& b) {
  return {(static_cast<float>(a.x) + static_cast<float>(b.x)) * 0.5f,
          (static_cast<float>(a.y) + static_cast<float>(b.y)) * 0.5f};
}

CityObjectObstacle* ObstacleOn(CityCell* cell) {
  // ContainsObstacle has to hold before Environment is dereferenced in the next step.
  if (cell == nullptr || !cell->ContainsObstacle()) return nullptr;
  return cell->Environment()->GetObstacle();
}

}  // namespace

void CityView::BuildTileConnections() {
  CityGrid* grid = _cityGrid.get();
  if (grid == nullptr) return;
  std::vector<CityCell*> ring;
  for (CityObjectObstacle* obstacle : GetObstacles()) {
    CityObstacleModel* model = ObstacleOf(obstacle);
    // Only trees and rocks are joined by pieces, so other obstacles need no look at their
    // neighbours.
    if (model == nullptr || (model->type != CityTile::TREE && model->type != CityTile::ROCK)) continue;
    CityCell* master = obstacle->MasterCell();
    if (master == nullptr || master->position() == nullptr) continue;
    const MapPosition here = *master->position();
    grid->GetCellMatrixOutline(*master, 1, ring);
    for (CityCell* neighbour : ring) {
      if (neighbour == nullptr || neighbour->position() == nullptr) continue;
      const MapPosition there = *neighbour->position();
      // Keeps neighbours in the same row or column and drops the diagonals: from (4,4), the cell
      // (5,4) stays and (5,5) goes.
      if (there.x != here.x && there.y != here.y) continue;
      // Two adjacent trees meet this pair twice, once from each side. For (4,4) and (5,4) the
      // first visit stores the key (4.5, 4) and the second finds it, so the piece is not destroyed
      // and made again.
      if (connections_.find(KeyOf(here, there)) == connections_.end()) UpdateTileConnection(master, neighbour);
    }
  }
}

// Unlike the first build, this does not skip existing keys: each of the four pairs is judged
// afresh, so pieces that no longer fit are removed and fitting ones are remade. Positions for
// which the grid has no cell are passed over.
void CityView::UpdateTilesAround(CityCell* cell) {
  CityGrid* grid = _cityGrid.get();
  if (grid == nullptr || cell == nullptr || cell->position() == nullptr) return;
  const MapPosition at = *cell->position();
  const MapPosition neighbours[] = {{at.x - 1, at.y}, {at.x + 1, at.y}, {at.x, at.y - 1}, {at.x, at.y + 1}};
  for (const MapPosition& position : neighbours) {
    if (CityCell* neighbour = grid->GetCell(position)) UpdateTileConnection(cell, neighbour);
  }
}

void CityView::UpdateTileConnection(CityCell* a, CityCell* b) {
  if (a == nullptr || b == nullptr || a->position() == nullptr || b->position() == nullptr) return;
  const ConnectionKey key = KeyOf(*a->position(), *b->position());
  CityObjectObstacle* first = ObstacleOn(a);
  CityObjectObstacle* second = ObstacleOn(b);
  CityObstacleModel* firstModel = ObstacleOf(first);
  CityObstacleModel* secondModel = ObstacleOf(second);
  // A piece belongs only between two obstacles of the same type. Tree beside tree gets one; tree
  // beside rock, or tree beside an empty cell, loses whatever was stored under the key.
  if (firstModel != nullptr && secondModel != nullptr && firstModel->type == secondModel->type) {
    CreateConnection(key, first, second);
  } else {
    RemoveConnection(key);
  }
}

// Both obstacles must be non-null and have a model, as UpdateTileConnection has checked; the type
// is read from the first because the two are equal.
void CityView::CreateConnection(const ConnectionKey& key, CityObjectObstacle* first, CityObjectObstacle* second) {
  // The old piece goes first, since overwriting the map entry would leave it in the scene. If no
  // new piece can be made, the key simply stays absent.
  RemoveConnection(key);
  SO_Obstacles* table = ObstaclesTable();
  const CityTile type = first->model()->type;
  // Kinds without pieces (every kind but trees and rocks) are joined by nothing.
  platform::GameObject* piece = table != nullptr ? table->GetTileConnectionInstance(type) : nullptr;
  if (piece == nullptr) return;
  platform::Transform* t = piece->transform();
  // The parent is set before the position, so the change of parent cannot shift the piece from the
  // midpoint it is given next.
  t->SetParent(first->transform()->parent(), false);
  const platform::Vector3 from = first->rendererPosition(), to = second->rendererPosition();
  // Halfway between the two rendered positions: x values of 2 and 4 give 3.
  t->SetPosition((from + to) * 0.5f);
  // A tree piece has a direction and is turned towards the second obstacle. A rock piece gets a
  // random multiple of 90 degrees about the vertical axis, so its look may change whenever it is
  // remade.
  if (type == CityTile::TREE) {
    t->LookAt(to);
  } else if (type == CityTile::ROCK) {
    t->SetLocalEulerAngles(platform::Vector3(0.0f, 90.0f * static_cast<float>(platform::Random::Range(0, 4)), 0.0f));
  }
  connections_[key] = piece;
}

void CityView::RemoveConnection(const ConnectionKey& key) {
  auto found = connections_.find(key);
  if (found == connections_.end()) return;
  if (platform::GameObject* piece = found->second.get()) platform::Object::Destroy(piece);
  // The entry is erased even when its piece was already destroyed, otherwise BuildTileConnections
  // would take the pair as joined.
  connections_.erase(found);
}

// ---- Camera ----

void CityView::MoveCameraAtStart() {
  MoveCamOverMap* mover = uiMoveCamOverMap.get();
  if (mover == nullptr || _model == nullptr) return;
  std::optional<platform::Vector3> target;
  // The target is chosen by preference: an owner starts at the castle, anyone else at the first
  // combat entity. When that finds nothing, the cell in the middle of the grid is used.
  if (_model->ownerAttitude == AttitudeKind::Owner) {
    // The loop does not stop at a match, so with several castles the last one in environments
    // order is the target.
    for (CityObjectBuilding* building : GetBuildings()) {
      if (building->model() && building->model()->type.value_or(std::string()) == "CASTLE") {
        target = building->rendererPosition();
      }
    }
  } else if (CityCombat* combat = uiCombat.get()) {
    if (AbstractCombatEntity* army = combat->getFirstCityCombatEntityObject()) target = army->transform()->position();
  }
  if (!target) {
    CityGrid* grid = _cityGrid.get();
    // Integer division picks the cell: a grid 9 wide and 9 high gives (4, 4).
    CityCell* centre = grid != nullptr ? grid->GetCell(grid->Width() / 2, grid->Height() / 2) : nullptr;
    if (centre != nullptr) target = centre->worldPosition();
  }
  if (target) mover->MoveTo(*target, true);
}

// ---- Model events ----

void CityView::OnCityModelChanged(const std::shared_ptr<CityModel>& model) {
  if (model == nullptr || _model == nullptr || !Wire::NullSafeEquals(model->modelId, _model->modelId)) return;
  if (Engine::Package::LogSync) Engine::Logger::d("CityView.Sync: CityModel");
  // A model with equal content is dropped and the present instance stays, which spares the grid
  // update and the cell comparison.
  if (model == _model || model->Equals(*_model)) return;
  if (CityGrid* grid = _cityGrid.get()) grid->OnModelChanged(model);
  // The comparison walks the old model's size and needs its cells, so _model may be replaced only
  // after this loop.
  if (_model->size) {
    for (std::int32_t y = 0; y < _model->size->y; ++y) {
      for (std::int32_t x = 0; x < _model->size->x; ++x) {
        const auto position = MapPosition::Create(x, y);
        LogCellDifference(*position, _model->GetCellModel(position), model->GetCellModel(position));
      }
    }
  }
  _model = model;
}

void CityView::OnCityCellModelChanged(const std::shared_ptr<CityCellModel>& model) {
  if (model == nullptr || _model == nullptr) return;
  // This pointer keeps the old cell alive past UpdateModel below; the grid and the log still need
  // it as the previous state.
  std::shared_ptr<CityCellModel> stored = _model->GetCellModel(model->position);
  if (stored == nullptr) {
    Engine::Logger::e("CityView.Sync: null cityCellModel");
    return;
  }
  // A cell at the same position but with another id, such as one of a different city, is ignored.
  if (!Wire::NullSafeEquals(stored->modelId, model->modelId)) return;
  if (Engine::Package::LogSync) Engine::Logger::d("CityView - OnModelChanged() cityCellModel: " + model->ToString());

  // Old and new obstacle are both derived from the high tile. NONE to ROCK builds, TREE to ROCK
  // replaces, TREE to NONE removes, and NONE to NONE touches no object. A cell that keeps its
  // obstacle is rebuilt as well, because only the presence of the new one is tested.
  std::shared_ptr<CityObstacleModel> newObstacle = GetCityObstacleModel(*model);
  std::shared_ptr<CityObstacleModel> oldObstacle = GetCityObstacleModel(*stored);
  if (newObstacle != nullptr) {
    Build(newObstacle);
  } else if (oldObstacle != nullptr) {
    RemoveObstacle(oldObstacle->modelId);
  }
  _model->UpdateModel(model);
  if (CityGrid* grid = _cityGrid.get(); grid != nullptr && model->position != nullptr) {
    grid->OnModelChanged(*model->position, stored, model);
  }
  if (model->position) LogCellDifference(*model->position, stored, model);
}

void CityView::LogCellDifference(const MapPosition& position, const std::shared_ptr<CityCellModel>& from,
                                 const std::shared_ptr<CityCellModel>& to) {
  if (from == nullptr) {
    Engine::Logger::e("CityViewBuilder.Sync: no CityCellModel in " + position.ToString());
    return;
  }
  // Equal cells stay silent, which matters because a full city update passes every cell through
  // here.
  if (CityCellModel::EqualsTo(from, to)) return;
  Engine::Logger::d(Engine::Format("CityViewBuilder - OnModelChanged() \n{0}:\t{1}\n{2}:\t{3}",
                                   AppService::ColorString("from", platform::Color::magenta), from->ToString(),
                                   AppService::ColorString("to", platform::Color::magenta),
                                   to ? to->ToString() : std::string("NULL")));
}

void CityView::OnPlayerModelChanged(const std::shared_ptr<PlayerModel>& model) {
  if (Engine::Package::LogSync) Engine::Logger::d("CityView - OnModelChanged() playerModel");
  if (model == nullptr) return;
  // An id of another kind makes ownerId null, and that null is then given to each object.
  auto ownerId = std::dynamic_pointer_cast<PlayerModelId>(model->modelId);
  for (const auto& entry : environments_) {
    if (CityObject* object = entry.second.get()) object->SetOwnerId(ownerId);
  }
}

void CityView::OnCityFogModelChanged(const std::shared_ptr<CityFogModel>& model) {
  if (Engine::Package::LogSync) Engine::Logger::d("CityView - OnModelChanged() cityFog");
  if (CityGrid* grid = _cityGrid.get()) grid->OnModelChanged(model);
}

void CityView::OnCombatModelChanged(const std::shared_ptr<CombatModel>& model) {
  // A null model skips the city test and is passed on to the combat controller.
  if (model != nullptr && !IsOfShownCity(model->modelId)) return;
  if (Engine::Package::LogSync) Engine::Logger::d("CityView - OnModelChanged() combatModel");
  if (CityCombat* combat = uiCombat.get()) combat->OnModelUpdated(model);
}

void CityView::OnBuildingModelAppeared(const std::shared_ptr<CityBuildingModel>& model) {
  // A model without an id is turned away because StoreEnvironment would not keep its object, and
  // no lookup could reach it afterwards.
  if (model != nullptr && model->modelId != nullptr && IsOfShownCity(model->modelId)) Build(model);
}

void CityView::OnBuildingModelChanged(const std::shared_ptr<CityBuildingModel>& model) {
  if (model == nullptr || model->modelId == nullptr || !IsOfShownCity(model->modelId)) return;
  // An existing building takes the new model in place and keeps its object, whereas a changed cell
  // has its obstacle made anew.
  if (CityObjectBuilding* building = GetBuilding(model->modelId)) {
    building->SetOrUpdateModel(model);
  } else {
    Engine::Logger::w("Received building model update for building which does not exist");
  }
}

void CityView::OnBuildingModelUnregistered(const std::shared_ptr<CityBuildingModel>& model) {
  if (model == nullptr || model->modelId == nullptr || !IsOfShownCity(model->modelId)) return;
  const platform::Ref<CityObject>* found = environments_.Find(model->modelId);
  if (found == nullptr) return;
  // Its cells are free (or another building's) at once, not only when the object goes at the frame's end.
  if (CityObject* object = found->get()) {
    object->ReleaseCells();
    platform::Object::Destroy(object->gameObject());
  }
  environments_.Remove(model->modelId);
}

void CityView::OnTerraformsModelChanged(const std::shared_ptr<CityTerraformsModel>& model) {
  if (_model == nullptr) return;
  // GetTileServices reads this field too, so the services offered follow the change at once.
  _model->terraforms = model;
  if (CityGrid* grid = _cityGrid.get()) {
    // Every cell is visited, not only those with a process, so cells whose terraform has ended are
    // told so with null. A null model does this for the whole grid.
    grid->ForEach([&model](CityCell& cell) {
      cell.SyncTerraformProcess(model != nullptr ? model->Get(cell.position()) : nullptr);
    });
  }
}

void CityView::OnConnectionError(const int& errorsInRow) {
  // Counts 1 to 3 are tolerated; the fourth failure in a row drops the session id and leaves the
  // city.
  if (errorsInRow <= 3) return;
  The::webSocketManager().ClearSessionId();
  The::viewManager().GotoView(ViewKind::Login, nullptr);
}
