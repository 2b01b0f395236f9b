// The building object: its model with the state, level, health, style and craft orders it shows, its
// construction countdown, its per-frame craft orders and job timer, and its job buttons.

#include <algorithm>
#include <utility>

#include <unordered_map>

#include "city/BuildingRenderers.h"
#include "city/CityActivityLog.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "city/CityGuiLogic.h"
#include "city/CityView.h"
#include "data/models/TaskBuildingJobUpdate.h"
#include "city/GuiStateCityDefault.h"
#include "data/assets/SO_Audio.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Singleton_Audio.h"
#include "data/config/BuildingConfig.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/EnumNames.h"
#include "foundation/utils/Format.h"
#include "foundation/utils/Utils.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"
#include "city/DefaultSelectionButtons.h"
#include "presentation/selection/SelectionButtons.h"
#include "server/tasks/TaskManager.h"

namespace {

// A missing database or environment gives null, and callers then go without the looks they asked
// for.
SO_Buildings* BuildingTable() {
  SO_Database* database = AppService::Database();
  return database != nullptr && database->Environment() ? database->Environment()->Buildings().get() : nullptr;
}

SO_Singleton_Audio* AudioTable() {
  SO_Database* database = AppService::Database();
  return database != nullptr ? database->Audio().get() : nullptr;
}

void PlaySound(const std::shared_ptr<SO_Audio>& sound) {
  if (sound) sound->Play();
}

}  // namespace

// ---- Model -----------------------------------------------------------------------------------------------

void CityObjectBuilding::SetOrUpdateModel(const std::shared_ptr<CityBuildingModel>& model) {
  // Compares the new model with the one held and runs the reactions for what differs; without a
  // previous model, state, level and health all count as changed. The held model is replaced
  // before any trigger fires, so listeners already read the new values. A null model leaves the
  // building as it is.
  if (!model) return;
  // What the previous model said; all absent for the first.
  const std::shared_ptr<CityBuildingModel> previous = _model;
  // Sounds and level-up effects are held back on the first assignment, so a building that first
  // appears at level 5 does not celebrate reaching it.
  const bool firstAssign = !_isInitialized;
  _model = model;

  if (firstAssign) {
    _so = so();
    _isInitialized = true;
    if (CityGrid* grid = Grid()) transform()->SetParent(grid->parentEnvironment(), true);
    RefreshRendererLocalPosition();
  }
  gameObject()->SetName(Engine::Format("Building - {0} lvl {1}", model->type.value_or(""), model->level));

  if (!firstAssign && previous && !Wire::NullSafeEquals(previous->position, model->position)) AutoPlaceByModelPosition();

  if (!previous || previous->state != model->state) {
    Engine::Logger::Log(FormatLog(Engine::Format(
        "building state changed {0} -> {1} firstAssign({2}) time {3}/{4}",
        previous ? Engine::EnumToString(previous->state) : std::string(), Engine::EnumToString(model->state),
        firstAssign ? "True" : "False", model->seconds, model->secondsMax)));
    if (!firstAssign) PlayStateSound(model->state);
    OnBuildingStateChanged(model->state);
  }

  // A style that was unset before does not count as a change here; replacing or clearing a set one
  // does.
  if (previous && previous->style.has_value() && previous->style != model->style) RebuildLevelModel();

  if (!previous || previous->level != model->level) {
    if (!firstAssign) {
      RebuildLevelModel();
      PlayLevelUpEffects();
    }
    OnBuildingLevelChanged(model->level);
    onLevelChanged.Trigger(this);
  }

  // Health goes out through onLevelChanged too, so its listeners may be called twice for one model
  // and cannot assume that the level differs.
  if (!previous || previous->health != model->health) {
    OnBuildingHealthChanged(static_cast<float>(model->health));
    onLevelChanged.Trigger(this);
  }

  // Without a previous model the comparison is against null, so a first model that carries orders
  // fires the trigger.
  const Wire::List<std::shared_ptr<CraftOrderModel>> previousOrders = previous ? previous->craftOrders : nullptr;
  if (model->craftOrders != previousOrders) onCraftOrdersChanged.Trigger(this);
  ShowCraftOrderMarker(model->craftOrders && !model->craftOrders->empty());

  if (!firstAssign) {
    SetConstruction(model->seconds, model->secondsMax, model->state);
    LoadDefaultJob();
  } else {
    // The first looks are built here because the level branch above skips the rebuild on a first
    // assignment.
    RebuildLevelModel();
    SetConstruction(model->seconds, model->secondsMax, model->state);
    LoadDefaultJob();
    CityActivityLog::Add(this);
  }

  // The open menu is opened anew only after the steps above, when the level, construction and
  // default job are already up to date.
  if (isSelected()) {
    SelectionButtons* menu = SelectionButtons::Singleton();
    if (menu != nullptr && menu->IsOpen()) menu->Open(this);
  }
}

void CityObjectBuilding::OnBuildingStateChanged(BuildingState /*state*/) { onStateChanged.Trigger(this); }

void CityObjectBuilding::PlayStateSound(BuildingState state) const {
  // The OK state has no sound here; the sound of a finished construction comes from
  // PlayLevelUpEffects.
  SO_Singleton_Audio* audio = AudioTable();
  if (audio == nullptr) return;
  switch (state) {
    case BuildingState::BUILDING: PlaySound(audio->buildingConstructionStarted()); break;
    case BuildingState::DOWNGRADING: PlaySound(audio->buildingDowngrade()); break;
    case BuildingState::DEMOLISHING: PlaySound(audio->buildingDemolishing()); break;
    case BuildingState::OK: break;
  }
}

void CityObjectBuilding::RebuildLevelModel() {
  // The old looks go first, so without a model or a matching table entry the building shows no
  // level looks rather than outdated ones.
  ClearDynamicRenderers();
  if (_model == nullptr) return;
  SO_Buildings* table = BuildingTable();
  if (table == nullptr) return;
  if (platform::GameObject* looks = table->GetBuildingRendererInstance(_model->type, _model->level, _model->style))
    AddDynamicRenderer(looks);
}

void CityObjectBuilding::PlayLevelUpEffects() {
  if (SO_Singleton_Audio* audio = AudioTable()) PlaySound(audio->buildingConstructionFinished());
  SO_Database* database = AppService::Database();
  if (LevelUpRenderer* effect = database != nullptr ? database->GetLevelUpRenderer() : nullptr) effect->SetBuilding(this);
}

// ---- Construction ----------------------------------------------------------------------------------------

void CityObjectBuilding::SetConstruction(std::int32_t current, std::int32_t max, BuildingState state) {
  if (!_model) return;
  // The countdown is written to the model before the bar is touched, because setting the bar can
  // lead to OnProgressTimerChanged, which reads and changes the same model. For example, BUILDING
  // at level 3 with 0 seconds left comes out of SetProgress as level 4 and OK, so no site is made
  // and the last line hides the bar.
  _model->seconds = current;
  _model->secondsMax = max;
  _model->state = state;
  if (state != BuildingState::OK) {
    if (ProgressRenderer* bar = MakeProgressRenderer()) bar->SetProgress(static_cast<float>(current), static_cast<float>(max));
    // A bar set at 0 has finished the change already, and the building stands at its new level.
    if (_model->state != BuildingState::OK) {
      // The site is made at first need and kept for later changes, while SetBuilding runs each
      // time.
      if (!_constructionRenderer) {
        if (SO_Buildings* table = BuildingTable()) _constructionRenderer = table->GetBuildingConstructionInstance(size());
      }
      if (CityBuildingConstructionRenderer* site = _constructionRenderer.get()) site->SetBuilding(this);
    }
  }
  // Asks the model and not the parameter, which is out of date when the bar has just finished the
  // change.
  ShowConstruction(_model->state != BuildingState::OK);
}

void CityObjectBuilding::ShowConstruction(bool show) {
  if (CityBuildingConstructionRenderer* site = _constructionRenderer.get()) site->gameObject()->SetActive(show);
  if (ProgressRenderer* bar = _progressRenderer.get()) bar->gameObject()->SetActive(show);
}

ProgressRenderer* CityObjectBuilding::MakeProgressRenderer() {
  // An existing bar is reused, so repeated calls add neither a second timer listener nor a second
  // entry in canvasObjects.
  if (ProgressRenderer* bar = _progressRenderer.get()) return bar;
  SO_Database* database = AppService::Database();
  CityView* view = city();
  platform::RectTransform* canvas = view != nullptr ? view->uiBuildingCanvas.get() : nullptr;
  if (database == nullptr) return nullptr;
  ProgressRenderer* bar = platform::Instantiate<ProgressRenderer>(database->GetProgressTemplate(),
                                                                   canvas != nullptr ? canvas : nullptr);
  if (bar == nullptr) return nullptr;
  _progressRenderer = bar;
  if (UI_timer* timer = bar->timer()) {
    timer->SetAutoRun(true);
    // The timer and the listener handle are kept because OnDestroy has to unhook a lambda that
    // holds this building's pointer.
    progressTimer_ = timer;
    timerListener_ = timer->onChanged.AddListener([this](UI_timer& t) { OnProgressTimerChanged(t); });
  }
  // Being in canvasObjects is what makes LateUpdate move the bar along with the building.
  canvasObjects.push_back(bar->gameObject());
  return bar;
}

void CityObjectBuilding::OnProgressTimerChanged(UI_timer& timer) {
  // Each notice copies the timer's seconds into the model; the level moves only once the timer has
  // stopped. AddToLevel sets the state to OK, so a further notice from the stopped timer matches
  // neither branch and cannot move the level twice. DEMOLISHING matches neither branch as well.
  if (!_model) return;
  _model->seconds = Engine::Utils::ClampToInt32(timer.seconds());
  if (timer.isRunning()) return;
  if (_model->state == BuildingState::DOWNGRADING) {
    AddToLevel(-1);
  } else if (_model->state == BuildingState::BUILDING) {
    AddToLevel(+1);
    PlayLevelUpEffects();
  }
}

void CityObjectBuilding::AddToLevel(std::int32_t delta) {
  // Completes a level change locally, settling the model before the triggers so that listeners see
  // the final state and level. If the held model went from 3 to 4 this way, an incoming model that
  // also says 4 shows no level difference in SetOrUpdateModel, and the effects do not play again.
  if (!_model) return;
  _model->state = BuildingState::OK;
  _model->seconds = 0;
  _model->secondsMax = 0;
  _model->level += delta;
  ShowConstruction(false);
  RebuildLevelModel();
  onStateChanged.Trigger(this);
  onLevelChanged.Trigger(this);
}

// ---- Craft orders ----------------------------------------------------------------------------------------

void CityObjectBuilding::ShowCraftOrderMarker(bool show) {
  // The marker is fetched when first shown and afterwards only switched on and off, so its looks
  // follow the building type at the time it was made.
  if (platform::GameObject* marker = _craftOrderRendering.get()) {
    marker->SetActive(show);
    return;
  }
  if (!show) return;
  SO_Buildings* table = BuildingTable();
  platform::GameObject* marker = table != nullptr ? table->GetCraftOrderRenderer(_model ? _model->type : Wire::Text()) : nullptr;
  if (marker == nullptr) return;
  _craftOrderRendering = marker;
  AddStaticRenderer(marker->transform());
}

void CityObjectBuilding::UpdateCraftOrders(float deltaTime) {
  if (!_model || !_model->craftOrders) return;
  auto& orders = *_model->craftOrders;
  // Runs from the back so that an erase shifts only entries already visited: removing index 1 of 3
  // moves index 2, which is done, and index 0 still comes next. Orders do not queue behind one
  // another; those with an amount all advance in the same frame.
  for (std::size_t i = orders.size(); i-- > 0;) {
    // The copied pointer keeps the order alive through its triggers and the erase.
    const std::shared_ptr<CraftOrderModel> order = orders[i];
    if (!order) {
      orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // An order with amount 0 stays in the list but gains no time.
    if (order->amount == 0) continue;
    // Capped at timeMax: 9.9 + 0.2 with a limit of 10 becomes 10, so listeners see the exact full
    // time and the order finishes in this frame.
    order->timeCur = std::min(order->timeCur + deltaTime, order->timeMax);
    order->OnTimeChanged().Trigger();
    if (order->timeCur >= order->timeMax) {
      order->OnFinished().Trigger();
      orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(i));
      if (orders.empty()) {
        // Dropping the list may destroy what the local reference points to, so the method has to
        // return at once.
        _model->craftOrders = nullptr;
        ShowCraftOrderMarker(false);
        return;
      }
    }
  }
}

// ---- Frame -----------------------------------------------------------------------------------------------

void CityObjectBuilding::Awake() {
  CityObject::Awake();
  gameObject()->SetLayer(kLayer);
}

void CityObjectBuilding::Update() {
  if (_model && _model->jobStates && _model->jobStates->taskJobUpdate) {
    // A true result ends the job update; clearing it keeps it from being passed in again on the
    // next frame.
    if (The::taskManager().Update(_model->jobStates->taskJobUpdate)) _model->jobStates->taskJobUpdate = nullptr;
  }
  UpdateCraftOrders(platform::Time::deltaTime());
}

void CityObjectBuilding::LateUpdate() {
  if (canvasObjects.empty()) return;
  CityView* view = city();
  platform::RectTransform* canvas = view != nullptr ? view->uiBuildingCanvas.get() : nullptr;
  platform::Camera* camera = platform::Camera::main();
  if (canvas == nullptr || camera == nullptr) return;
  // One canvas point is worked out for the building and given to each of its icons. The curve
  // shifts it by an amount that depends on the field of view: y = 100 with a curve value of 30
  // puts the icons at 130.
  platform::Vector2 point = AppService::WorldToCanvasPosition(*canvas, *camera, rendererPosition());
  if (CityGuiLogic* logic = CityView::GuiLogic()) point.y += logic->armyEmblemIconDistance.Evaluate(camera->fieldOfView);
  for (const platform::Ref<platform::GameObject>& icon : canvasObjects) {
    if (platform::GameObject* object = icon.get()) {
      if (auto* rect = dynamic_cast<platform::RectTransform*>(object->transform())) rect->SetAnchoredPosition(point);
    }
  }
}

// The listener is removed before the bar is destroyed, since its lambda captured this building and
// must not run once it is gone. Listeners of onDestroyed are told before the base class does its
// own teardown.
void CityObjectBuilding::OnDestroy() {
  // The bar lives under the view's canvas, not under the building: it goes with it here.
  if (UI_timer* timer = progressTimer_.get()) timer->onChanged.RemoveListener(timerListener_);
  if (ProgressRenderer* bar = _progressRenderer.get()) platform::Object::Destroy(bar->gameObject());
  onDestroyed.Trigger(this);
  CityObject::OnDestroy();
}

// ---- Jobs ------------------------------------------------------------------------------------------------

std::vector<SelectionButtonDataPtr> CityObjectBuilding::GetJobButtons() const {
  // Works in passes: one button per configured job, then the overrides from the model's job list,
  // then the removal of disabled jobs and the lookup of titles and icons. The configuration
  // decides which jobs exist; an override can change a job but not add one.
  std::vector<SelectionButtonDataPtr> buttons;
  const std::shared_ptr<BuildingConfig> kind = config();
  if (!kind || !kind->jobs) return buttons;
  std::unordered_map<std::string, SelectionButtonDataPtr> byJob;  // job ids are unique within a kind
  for (const auto& job : *kind->jobs) {
    if (!job || job->jobId.value_or("").empty()) continue;
    auto button = std::make_shared<SelectionButtonData>(false, modelId(), *job, false);
    // Map and vector share the same button object, so an override found by id changes the button
    // in the list, which keeps the configuration's order.
    byJob[*job->jobId] = button;
    buttons.push_back(std::move(button));
  }

  if (_model && _model->jobStates && _model->jobStates->jobList) {
    for (const auto& entry : *_model->jobStates->jobList) {
      if (!entry) continue;
      if (!entry->jobId) {
        Engine::Logger::LogWarning(Engine::Format("Building {0} contains override with null jobId", type()));
        continue;
      }
      auto found = byJob.find(*entry->jobId);
      if (found == byJob.end()) {
        Engine::Logger::LogWarning(Engine::Format(
            "Building override job with jobId <{0}> does not exist in building config, skipping..", *entry->jobId));
        continue;
      }
      SelectionButtonData& button = *found->second;
      // The state is taken over as it is, while an empty icon or title leaves the configured key
      // in place.
      button.state = entry->state;
      if (!entry->jobId->empty()) button.jobId = entry->jobId;
      if (!entry->icon.value_or("").empty()) button.iconKey = *entry->icon;
      if (!entry->title.value_or("").empty()) button.titleKey = *entry->title;
    }
  }

  // Filtering waits for the overrides, because one of them may have disabled a job or enabled it
  // again. Titles and icons follow last, since the overrides can replace their keys.
  std::erase_if(buttons, [](const auto& button) { return button->state == CityServiceState::Disabled; });
  SO_Database* database = AppService::Database();
  for (const auto& button : buttons) {
    button->title = AppService::GetSelectionButtonTitle(button->titleKey);
    button->icon = database != nullptr ? database->GetSpriteSelectionButton(button->iconKey) : nullptr;
  }
  return buttons;
}

std::shared_ptr<JobButtonDetails> CityObjectBuilding::GetDefaultJob(bool remove) {
  // Gives the first entry in the Default state, or null; with remove set, that entry also leaves
  // the model's list.
  if (!_model || !_model->jobStates || !_model->jobStates->jobList) return nullptr;
  auto& list = *_model->jobStates->jobList;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it && (*it)->state == CityServiceState::Default) {
      // Copied before the erase, which destroys the list's own pointer. Returning right after it
      // means the invalidated iterator is not used again.
      std::shared_ptr<JobButtonDetails> job = *it;
      if (remove) list.erase(it);
      return job;
    }
  }
  return nullptr;
}

void CityObjectBuilding::LoadDefaultJob() {
  // The entry is taken out of the model, so GetJobButtons no longer applies it as an override.
  std::shared_ptr<JobButtonDetails> job = GetDefaultJob(true);
  if (!job || !UIDefaultSelectionButtons::Exists()) return;
  UIDefaultSelectionButtons::Singleton()->AddOrRefreshBuilding(this, job);
}

// ---- Title, selection, cells -----------------------------------------------------------------------------

std::string CityObjectBuilding::selectionTitle() const {
  // Without a configuration the title part is empty and only the level remains, as in " (lvl 3)".
  const std::shared_ptr<BuildingConfig> kind = config();
  return Engine::Format("{0} (lvl {1})", kind ? kind->LocalizedTitle() : std::string(), level());
}

bool CityObjectBuilding::isSelected() const { return GuiStateCityDefault::IsBuildingSelected(this); }

std::vector<CityCell*> CityObjectBuilding::GetCells() const {
  // The footprint belongs to the current level, and its offsets are subtracted from the building's
  // position: at (10, 7) an offset of (1, 2) gives cell (9, 5). A missing configuration or
  // footprint is logged, while a missing grid or position just gives an empty list. Offsets for
  // which the grid has no cell are left out.
  std::vector<CityCell*> cells;
  const std::shared_ptr<BuildingConfig> kind = config();
  if (!kind) {
    Engine::Logger::LogError("CityBuildingObject.GetCells: no building config for " +
                             (_model ? _model->ToString() : std::string("NULL")));
    return cells;
  }
  const std::shared_ptr<BuildingLevelConfig> levelCfg = kind->GetLevel(level());
  if (!levelCfg || !levelCfg->positions) {
    Engine::Logger::LogError("CityBuildingObject.GetCells: no positions for " + kind->buildingKind.value_or(""));
    return cells;
  }
  CityView* view = CityView::IsCurrent() ? CityView::View() : nullptr;
  CityGrid* grid = view != nullptr ? view->cityGrid() : nullptr;
  const std::shared_ptr<MapPosition> at = position();
  if (grid == nullptr || !at) return cells;
  for (const std::shared_ptr<MapPosition>& offset : *levelCfg->positions) {
    if (!offset) continue;
    if (CityCell* cell = grid->GetCell(at->x - offset->x, at->y - offset->y)) cells.push_back(cell);
  }
  return cells;
}

bool CityObjectBuilding::IsCellsEmpty() const {
  for (CityCell* cell : GetCells()) {
    // The building itself does not count as an occupant, so it can be tested on the cells where it
    // already stands.
    CityObject* standing = cell->Environment();
    if (standing != nullptr && standing != this) return false;
  }
  return true;
}

// ---- Operations kept for the tools -----------------------------------------------------------------------

void CityObjectBuilding::ShowResourceCollection(const ResRequirements& collected) {
  SO_Database* database = AppService::Database();
  if (database == nullptr || !collected.map) return;
  for (const auto& [kind, amount] : *collected.map) {
    // Each kind with a nonzero amount gets its own marker, placed at the building's origin without
    // rotation; a kind whose marker cannot be had is passed over.
    if (amount == 0) continue;
    platform::Transform* marker = database->GetCollectResourcesRenderer();
    if (marker == nullptr) continue;
    if (auto* counter = marker->gameObject()->GetComponent<CollectResourceRenderer>()) counter->SetResource(kind, amount);
    marker->SetParent(transform(), false);
    marker->SetLocalPosition(platform::Vector3());
    marker->SetLocalRotation(platform::Quaternion::identity);
  }
}

void CityObjectBuilding::AutoPlaceByTransformPosition() {
  CityGrid* grid = Grid();
  if (grid == nullptr) return;
  // Goes from the transform's position to a cell, and from that cell and the footprint to the
  // matrix for Place. Without a cell the building stays where it is.
  CityCell* cell = grid->GetCell(transform()->position(), true);
  if (cell == nullptr) return;
  MapPosition footprint = *size();
  Place(grid->GetCellMatrix(*cell, footprint));
}

void CityObjectBuilding::LevelUp() {
  // The same two steps as at the end of a BUILDING countdown, without waiting for the timer.
  AddToLevel(+1);
  PlayLevelUpEffects();
}

void CityObjectBuilding::OnUpgradeStart() {
  if (!_model) return;
  // The state is set before logging, so the log shows the model as changed. Unlike
  // SetConstruction, this sets no countdown seconds itself.
  _model->SetBuildingState(BuildingState::BUILDING);
  if (Engine::Package::LogBuildingEvents)
    Engine::Logger::Log("CityBuildingObject - OnUpgradeStart(): " + _model->ToString());
}

void CityObjectBuilding::OnDeconstructStart() {
  if (!_model) return;
  _model->SetBuildingState(BuildingState::DEMOLISHING);
  if (Engine::Package::LogBuildingEvents)
    Engine::Logger::Log("CityBuildingObject - OnDeconstructStart(): " + _model->ToString());
}

void CityObjectBuilding::OnPlacingStart() const {
  // Logging is the only effect, and a missing model is logged as empty text.
  if (Engine::Package::LogBuildingEvents)
    Engine::Logger::Log("CityBuildingObject - OnPlacingStart(): " + (_model ? _model->ToString() : std::string()));
}

void CityObjectBuilding::OnBuildingDeconstructed(const std::shared_ptr<CityBuildingModel>& model) const {
  // Changes nothing on the building: it logs the given model, and only when its id equals this
  // building's own.
  if (!Engine::Package::LogBuildingEvents || !model || !_model) return;
  if (Wire::NullSafeEquals(model->modelId, _model->modelId))
    Engine::Logger::Log("CityBuildingObject - OnBuildingDeconstructed(): " + model->ToString());
}
