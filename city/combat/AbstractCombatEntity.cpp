/*
 * Keeps a combat entity's view, its renderer, its emblem and its place in a city cell in step with
 * the model. SetOrUpdateModel is the way in: the first model builds the renderer and emblem, later
 * ones apply what differs. A move puts the view at its target at once and leaves the renderer
 * behind as a local offset, which Update shrinks to zero frame by frame before it places the
 * emblem. Cells report a changed number of views, and the view is then aimed at its place among
 * them. RemoveView and OnDestroy both leave the cell and destroy the emblem.
 */
#include "city/combat/AbstractCombatEntity.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "city/combat/CityCombatEntities.h"
#include "city/CityCell.h"
#include "city/CityGuiLogic.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "data/models/ServerModel.h"
#include "data/models/ids/ModelId.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/EnumNames.h"
#include "foundation/utils/MathUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Graphic.h"

using Engine::Logger;

namespace {

// A walk shorter than this is no walk: the world-to-local round trip of a standing renderer leaves float
// residue, which must neither start a walk nor keep one from ending.
constexpr float kStandingEpsilon = 1e-4f;

// Compares squared lengths, which spares the square root: an offset of 0.00005 counts as zero, one
// of 0.001 does not.
bool IsZeroOffset(const platform::Vector3& offset) { return offset.sqrMagnitude() <= kStandingEpsilon * kStandingEpsilon; }

bool SameText(const Wire::Text& a, const Wire::Text& b) { return a == b; }

// To the bit, so that a -0 for a 0 counts as a change (never a false match).
template <typename T>
bool SameBits(const T& a, const T& b) {
  // memcmp reads the raw bytes, which is meaningful for trivially copyable types only. A NaN with
  // the same bits also matches here, where == would never match and would force a new projection
  // each frame.
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// One event shared by all entities, created at the first call, so it exists whenever a subscriber
// first asks for it.
EventListener<AbstractCombatEntity*, bool>& AbstractCombatEntity::onEntitySelection() {
  static EventListener<AbstractCombatEntity*, bool> event{"onEntitySelection", nullptr};
  return event;
}

void AbstractCombatEntity::ResetForTesting() { onEntitySelection().RemoveAllForTesting(); }

// ---- Properties ----

CombatEntityType AbstractCombatEntity::type() const {
  // Worked out once and cached. The first call must come after construction: while the base is
  // being built dynamic_cast finds neither derived class, and Unknown would be cached for good.
  if (!_type) {
    if (dynamic_cast<const CityCombatEntityArmy*>(this) != nullptr) {
      _type = CombatEntityType::Object;
    } else if (dynamic_cast<const CityCombatEntityGroup*>(this) != nullptr) {
      _type = CombatEntityType::Group;
    } else {
      _type = CombatEntityType::Unknown;
    }
  }
  return *_type;
}

std::shared_ptr<ModelId> AbstractCombatEntity::modelId() const {
  return _model != nullptr ? _model->modelId : nullptr;
}

const std::vector<std::shared_ptr<WarTargetModel>>& AbstractCombatEntity::lastWarTargets() const {
  // Copies the model's targets when no list is held yet. Later calls return that copy, so it can
  // differ from the targets the model has now.
  if (!_lastWarTargets) {
    _lastWarTargets.emplace();
    if (_model != nullptr) {
      if (auto targets = _model->GetWarTargets()) *_lastWarTargets = *targets;
    }
  }
  return *_lastWarTargets;
}

bool AbstractCombatEntity::IsAttacking() const { return _model != nullptr && _model->IsAttacking(); }

bool AbstractCombatEntity::IsRendererMoving() const {
  // There is no separate walking flag: the renderer's offset from the view is the walk that
  // remains.
  return _rendererTransform != nullptr && !IsZeroOffset(_rendererTransform->localPosition());
}

// Looks the cell up by the model's position and not by _currentLocation, so the two can differ
// between a change of the model and the registration to the new cell.
CityCell* AbstractCombatEntity::CurrentCell() const {
  ICityCellGrid* grid = ICityCellGrid::Current();
  if (grid == nullptr || _model == nullptr || _model->position == nullptr) return nullptr;
  return grid->GetCell(_model->position->x, _model->position->y);
}

std::vector<std::shared_ptr<ArmyOrderModel>> AbstractCombatEntity::GetOrders() const {
  return _model != nullptr ? _model->GetOrders() : std::vector<std::shared_ptr<ArmyOrderModel>>{};
}

CityCombatEntityArmy* AbstractCombatEntity::GetEntityObject() { return dynamic_cast<CityCombatEntityArmy*>(this); }
CityCombatEntityGroup* AbstractCombatEntity::GetEntityGroup() { return dynamic_cast<CityCombatEntityGroup*>(this); }

bool AbstractCombatEntity::debugLog() const {
  const SO_Debug* debug = AppService::Debug();
  return debug != nullptr && debug->debugCombatUpdateModel();
}

std::string AbstractCombatEntity::PresentationName() const {
  if (_model == nullptr || _model->presentation == nullptr) return std::string();
  return _model->presentation->name.value_or("");
}

std::string AbstractCombatEntity::FormatLog(std::string_view message) const {
  return AppService::ColorString("COMBAT_ENTITY (" + PresentationName() + "): " + std::string(message),
                                 platform::Color::green);
}

namespace {

// The city view's canvas and the main camera that place things on it; both null outside the city view.
struct CityCanvas {
  platform::RectTransform* rect = nullptr;
  platform::Camera* camera = nullptr;
};
// Returns both pointers or neither, which is why callers test rect alone before they use the
// camera.
CityCanvas FindCityCanvas() {
  if (!CityView::IsCurrent()) return {};
  CityView* view = CityView::View();
  platform::Camera* camera = platform::Camera::main();
  if (view == nullptr || camera == nullptr || view->uiRoot.get() == nullptr) return {};
  auto* canvasRect = dynamic_cast<platform::RectTransform*>(view->uiRoot->transform());
  if (canvasRect == nullptr) return {};
  return {canvasRect, camera};
}

}  // namespace

std::optional<platform::Vector2> AbstractCombatEntity::CanvasPosition(const platform::Vector3& world) {
  const CityCanvas canvas = FindCityCanvas();
  if (canvas.rect == nullptr) return std::nullopt;
  return AppService::WorldToCanvasPosition(*canvas.rect, *canvas.camera, world);
}

// ---- Life cycle ----

void AbstractCombatEntity::Awake() {
  BaseBehaviour::Awake();
  // SetRendererPosition and Initialize use these two nodes without a null test, so Awake has to
  // run before the first model is set. A node that was already assigned is kept.
  if (_rendererTransform == nullptr) {
    platform::GameObject* node = platform::GameObject::Create("Renderer");
    node->transform()->SetParent(transform(), false);
    _rendererTransform = node->transform();
  }
  if (_bannerPosition == nullptr) _bannerPosition = transform();
}

void AbstractCombatEntity::OnDestroy() {
  // Listeners are held weakly: one that died with its model needs no unsubscribing and is skipped.
  // Those still alive must drop this view, which they know by its address.
  for (auto& [listener, subscription] : removals_) {
    if (auto alive = std::static_pointer_cast<ServerModel::Listener>(listener.lock())) {
      alive->UnSubscribe(this, subscription);
    }
  }
  removals_.clear();
  // After RemoveView this finds no current cell and does nothing.
  UnregisterFromCurrentCell();
  if (ArmyEmblem* badge = emblem.get()) platform::Object::Destroy(badge->gameObject());
  BaseBehaviour::OnDestroy();
}

void AbstractCombatEntity::RemoveView() {
  if (removed_) return;
  // Set before the teardown, so a second call returns at once. The flag also stops StepWalk and
  // StepEmblem and ends SetOrUpdateModel early.
  removed_ = true;
  UnregisterFromCurrentCell();
  // The emblem is created under the city view's emblem layer and not under this view, so it has to
  // be destroyed separately.
  if (ArmyEmblem* badge = emblem.get()) platform::Object::Destroy(badge->gameObject());
  platform::Object::Destroy(gameObject());
}

// Runs once, from the first SetOrUpdateModel and after _model is set, because the database picks
// the renderer by the model. A missing database, template or layer leaves the matching parts null,
// and the setters for the banner, action box and renderer then do nothing.
void AbstractCombatEntity::Initialize() {
  SO_Database* database = AppService::Database();
  ArmyRenderer* renderer = database != nullptr ? database->GetArmyInstance(_model.get()) : nullptr;
  if (renderer != nullptr) {
    _renderer = renderer;
    renderer->SetCombatEntity(this);
  }
  platform::Transform* layer = nullptr;
  if (CityView::IsCurrent()) {
    if (CityView* view = CityView::View()) layer = view->uiArmyEmblems.get();
  }
  if (_armyBannerTemplate) {
    if (ArmyEmblem* badge = platform::Instantiate<ArmyEmblem>(_armyBannerTemplate, layer)) {
      emblem = badge;
      // Places the emblem right away, so that it does not stand at its template's position until
      // the first StepEmblem.
      if (auto point = CanvasPosition(_bannerPosition->position())) {
        if (auto* rect = dynamic_cast<platform::RectTransform*>(badge->transform())) rect->SetAnchoredPosition(*point);
      }
      _banner = badge->_banner;
      _textArmyName = badge->_textArmyName;
      _attitudeImage = badge->_attitudeBackground;
      _armyIcon = badge->_armyIcon;
      _actionContainer = badge->_actionContainer;
      _actionImage = badge->_actionIcon;
    }
  }
  // Has to follow the assignment of _actionContainer above, or the new emblem's box would not be
  // reached. The box stays hidden until OnWarStarted.
  ToggleActionContainer(false);
}

// ---- Model ----

void AbstractCombatEntity::SubscribeRemoval(const std::shared_ptr<CombatEntity>& model) {
  const std::shared_ptr<ServerModel::Listener>& listener = model->modelRemoved();
  if (listener == nullptr) return;
  // Drops entries whose listener is gone, so the list does not grow as models come and go.
  removals_.erase(std::remove_if(removals_.begin(), removals_.end(), [](const auto& r) { return r.first.expired(); }),
                  removals_.end());
  // Repeated updates may bring the same listener again; a second subscription would call
  // ManualDestroy twice for one removal.
  const bool joined = std::any_of(removals_.begin(), removals_.end(),
                                  [&listener](const auto& r) { return r.first.lock() == listener; });
  if (joined) return;
  // The handler holds a reference that turns null with the view, not a bare this, so a late
  // removal event does nothing.
  platform::Ref<AbstractCombatEntity> self(this);
  Subscription subscription = listener->Subscribe(this, [self](const std::shared_ptr<ServerModel>& removed) {
    if (AbstractCombatEntity* view = self.get()) view->ManualDestroy(removed);
  });
  removals_.emplace_back(std::weak_ptr<void>(listener), subscription);
}

// Compares the outgoing model with the incoming one and calls a setter for each value that
// differs. The old values have to be read before _model is replaced. If the caller changed the
// held object in place and passes it again, both readings come from that object and no difference
// is found.
void AbstractCombatEntity::SetOrUpdateModel(const std::shared_ptr<CombatEntity>& model) {
  if (model == nullptr) return;
  Wire::Text previousName, previousIcon;
  std::shared_ptr<MapPosition> previousPosition;
  std::optional<AttitudeKind> previousAttitude;
  const bool first = _model == nullptr;
  if (!first) {
    if (_model->presentation != nullptr) {
      previousName = _model->presentation->name;
      previousIcon = _model->presentation->icon;
    }
    previousPosition = _model->position;
    previousAttitude = _model->attitude;
    _model = model;
  } else {
    _model = model;
    // The renderer and emblem have to exist before the setters below run their hooks and events.
    Initialize();
  }
  // Done for each model, since a new model object may come with another removal listener.
  SubscribeRemoval(model);
  if (debugLog()) Logger::Log(FormatLog("setting/updating combat entity"));

  Wire::Text name, icon;
  if (model->presentation != nullptr) {
    name = model->presentation->name;
    icon = model->presentation->icon;
  }
  if (!SameText(name, previousName)) SetArmyName(name);
  if (!SameText(icon, previousIcon)) SetArmyIcon(icon);
  // The first position is taken instantly, so a new army appears in its cell; later positions are
  // walked to.
  if (!Wire::NullSafeEquals(model->position, previousPosition)) SetPosition(model->position, first);
  // SetPosition removes the view when the position has no cell, and nothing more may be announced
  // for it then.
  if (removed_) return;
  // On the first model there is no previous attitude, so the attitude is always set and announced
  // once.
  if (!previousAttitude || *previousAttitude != model->attitude) SetAttitude(model->attitude);
}

// A missing name becomes an empty text. The model is written first, then the hook runs, then the
// listeners, so both find the new name in the model.
void AbstractCombatEntity::SetArmyName(Wire::Text name) {
  std::string text = name.value_or("");
  if (_model != nullptr) {
    if (_model->presentation == nullptr) _model->presentation = std::make_shared<CombatEntityPresentation>();
    _model->presentation->name = text;
  }
  OnArmyNameChanged(text);
  onArmyNameChanged.Trigger(this, text);
}

void AbstractCombatEntity::SetArmyIcon(Wire::Text icon) {
  std::string text = icon.value_or("");
  if (_model != nullptr) {
    if (_model->presentation == nullptr) _model->presentation = std::make_shared<CombatEntityPresentation>();
    _model->presentation->icon = text;
  }
  OnArmyIconChanged(text);
  onArmyIconChanged.Trigger(this, text);
}

void AbstractCombatEntity::SetAttitude(AttitudeKind attitude) {
  // Written before the hook and the event, so that Attitude-dependent code they reach works with
  // the new value.
  if (_model != nullptr) _model->attitude = attitude;
  OnAttitudeChanged(attitude);
  onAttitudeChanged.Trigger(this);
}

// ---- Position and walk ----

void AbstractCombatEntity::SetPosition(const std::shared_ptr<MapPosition>& position, bool instant) {
  ICityCellGrid* grid = ICityCellGrid::Current();
  CityCell* cell = grid != nullptr && position != nullptr ? grid->GetCell(position->x, position->y) : nullptr;
  // An army whose position is off the grid is taken out of the view, not left standing at its old
  // cell.
  if (cell == nullptr) {
    Logger::LogError("Army position " + (position != nullptr ? position->ToString() : std::string("null")) +
                     " is invalid");
    RemoveView();
    return;
  }
  SetPosition(cell, instant);
}

void AbstractCombatEntity::SetPosition(CityCell* cell, bool instant) {
  if (cell == nullptr) {
    Logger::LogError("Army position is invalid");
    RemoveView();
    return;
  }
  if (_model != nullptr && cell->position() != nullptr) {
    // A copy, so that the model does not share the position object with the cell.
    _model->position = std::make_shared<MapPosition>(*cell->position());
  }
  // Aims at the centre first and registers second. Joining the cell makes it report its new number
  // of views, and that may aim this view at a place beside the centre; in the reverse order the
  // centre would overwrite it.
  SetRendererPosition(cell->worldPosition(), instant);
  RegisterToCell(cell);
}

void AbstractCombatEntity::SetRendererPosition(const platform::Vector3& position, bool instant) {
  // Views stand on the ground plane: the height of the given point is dropped.
  const platform::Vector3 flat(position.x, 0.0f, position.z);
  // Every view on a cell is placed again whenever the cell's views change; one that already stands there
  // with its renderer at rest would only write its nodes back as they are.
  if (_rendererTransform->localPosition() == platform::Vector3() && transform()->position() == flat) {
    RendererStateRefresh();
    return;
  }
  if (instant) {
    transform()->SetPosition(flat);
    _rendererTransform->SetLocalPosition(platform::Vector3());
  } else {
    // A walk under way is only re-aimed: it began once.
    const bool walking = IsRendererMoving();
    // Read before the view moves and written back after it, so the renderer stays where it is seen
    // while its local offset becomes the way to go. With an unrotated, unscaled view, a renderer
    // at x = 2 and a target at x = 5 leave an offset of -3.
    const platform::Vector3 rendererWorld = _rendererTransform->position();
    transform()->SetPosition(flat);
    _rendererTransform->SetPosition(rendererWorld);
    // Clears the residue of the round trip. Left in place, it would make StepWalkOffset report the
    // end of a walk that never started.
    if (IsZeroOffset(_rendererTransform->localPosition())) {
      _rendererTransform->SetLocalPosition(platform::Vector3());
    } else if (!walking) {
      OnRendererMovementStarted();
      onRendererMovementStarted.Trigger(this);
    }
  }
  RendererStateRefresh();
}

void AbstractCombatEntity::Update() {
  // In a large city the nodes a view reads each frame lie far apart and out of the cache: they are asked for
  // together here, so that their waits overlap instead of following one another.
  if (_rendererTransform != nullptr) __builtin_prefetch(&_rendererTransform->localPosition());
  // The banner point's world version is looked up through its chain: its node and the view's.
  for (const platform::Transform* node : {_bannerPosition, transform()}) {
    if (node == nullptr) continue;
    const char* at = reinterpret_cast<const char*>(node);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
    __builtin_prefetch(at + 128);
  }
  // The walk goes first, so the emblem is placed by where things stand after this frame's step.
  StepWalk();
  StepEmblem();
}

bool AbstractCombatEntity::IsStanding(const platform::Vector3& offset) { return IsZeroOffset(offset); }

// Shortens the node's offset by one frame's distance and returns true just on the frame it reaches
// zero. A node already at zero returns false, so arrival is reported once per walk.
bool AbstractCombatEntity::StepWalkOffset(platform::Transform* node) {
  if (node == nullptr) return false;
  const platform::Vector3 offset = node->localPosition();
  if (offset == platform::Vector3()) return false;
  SO_Database* database = AppService::Database();
  // Without a database or a configured speed the step is 0 and a walk stays where it is.
  const float speed =
      database != nullptr && database->heroMovementSpeed() != nullptr ? database->heroMovementSpeed()->value() : 0.0f;
  const float step = platform::Time::deltaTime() * speed;
  const float distance = offset.magnitude();
  if (distance > step && !IsZeroOffset(offset)) {
    // Scaling keeps the direction. At speed 2 and 0.5 s per frame the step is 1: an offset of
    // length 3 becomes 2, then 1, and the third frame, with no more than a step left, goes to zero
    // exactly.
    node->SetLocalPosition(offset * ((distance - step) / distance));
    return false;
  }
  node->SetLocalPosition(platform::Vector3());
  return true;
}

void AbstractCombatEntity::StepWalk() {
  // The removed test comes first, so the renderer of a removed view is not moved any further.
  if (removed_ || !StepWalkOffset(_rendererTransform)) return;
  OnRendererMovementFinished();
  onRendererMovementEnded.Trigger(this);
}

void AbstractCombatEntity::StepEmblem() {
  ArmyEmblem* badge = emblem.get();
  if (badge == nullptr || removed_) return;
  const CityCanvas canvas = FindCityCanvas();
  CityGuiLogic* logic = canvas.rect != nullptr ? CityView::GuiLogic() : nullptr;
  if (logic == nullptr) return;
  platform::RectTransform* canvasRect = canvas.rect;
  platform::Camera* camera = canvas.camera;
  // The banner point's place on the canvas follows from the banner's and the camera's world matrices, the
  // camera's projection and the canvas's rectangle alone: while none of them changed, it is where it was
  // worked out last (an army standing under a still camera projects nothing).
  EmblemAnchor now;
  now.bannerVersion = _bannerPosition->worldVersion();
  // The pointers are compared along with the versions, since another camera or canvas could happen
  // to carry the same numbers.
  now.camera = camera;
  now.cameraVersion = camera->transform()->worldVersion();
  now.canvas = canvasRect;
  now.fieldOfView = camera->fieldOfView;
  now.orthographicSize = camera->orthographicSize;
  now.aspect = camera->aspect();
  now.orthographic = camera->orthographic;
  now.canvasRect = canvasRect->rect();
  now.canvasPivot = canvasRect->pivot();
  const EmblemAnchor& last = emblemAnchor_;
  if (now.bannerVersion == last.bannerVersion && now.camera == last.camera && now.cameraVersion == last.cameraVersion &&
      now.canvas == last.canvas && now.orthographic == last.orthographic &&
      SameBits(now.fieldOfView, last.fieldOfView) && SameBits(now.orthographicSize, last.orthographicSize) &&
      SameBits(now.aspect, last.aspect) && SameBits(now.canvasRect, last.canvasRect) &&
      SameBits(now.canvasPivot, last.canvasPivot)) {
    now.point = last.point;
  } else {
    now.point = AppService::WorldToCanvasPosition(*canvasRect, *camera, _bannerPosition->position());
  }
  // Stores the point without the lift added below. The lift goes onto a copy, otherwise it would
  // add up frame after frame under a still camera.
  emblemAnchor_ = now;
  std::optional<platform::Vector2> point = now.point;
  const float fov = camera->fieldOfView;
  point->y += logic->armyEmblemIconDistance.Evaluate(fov);
  // Most emblems stand where they stood last frame: a write of the same values would only mark the plate's
  // whole tree for recomputing.
  if (badge->GetInstanceID() != emblemId_) {
    emblemId_ = badge->GetInstanceID();
    emblemRect_ = dynamic_cast<platform::RectTransform*>(badge->transform());
  }
  if (platform::RectTransform* rect = emblemRect_) {
    const platform::Vector2 now = rect->anchoredPosition();
    // stackedFrom is compared with the place worked out now and stackedTo with the place the
    // emblem has. If either differs, the lift no longer applies and the branch below puts the
    // emblem back at its own point.
    if (badge->stacked && point->x == badge->stackedFrom.x && point->y == badge->stackedFrom.y &&
        now.x == badge->stackedTo.x && now.y == badge->stackedTo.y) {
      // The nameplate layer holds it lifted from this very point.
    } else if (now.x != point->x || now.y != point->y) {
      rect->SetAnchoredPosition(*point);
    }
  }
  // The size follows the field of view through the curve: a curve value of 0.5 gives a scale of
  // 0.9 on x and y.
  const float scale = logic->GetIconsSize().Evaluate(fov) * 1.8f;
  const platform::Vector3& size = badge->transform()->localScale();
  if (size.x != scale || size.y != scale || size.z != 1.0f) {
    badge->transform()->SetLocalScale(platform::Vector3(scale, scale, 1.0f));
  }
}

// ---- Cell ----

void AbstractCombatEntity::RegisterToCell(CityCell* cell) {
  // Leaves the old cell first, so that the view is not counted in two cells at once.
  UnregisterFromCurrentCell();
  if (cell == nullptr) return;
  // The cell tells the views it holds of every change of their number.
  _currentLocation = cell;
  cell->AddCombatEntity(this);
  // Leaving a cell switches the object off, so joining one has to switch it on again, even when it
  // is the same cell.
  gameObject()->SetActive(true);
  OnCellChanged(cell);
  onCellChanged.Trigger(this);
}

void AbstractCombatEntity::UnregisterFromCurrentCell() {
  CityCell* cell = _currentLocation.get();
  // The cell may be gone already. Then there is nothing to leave, and the object is not switched
  // off.
  if (cell == nullptr) {
    _currentLocation.reset();
    return;
  }
  cell->RemoveCombatEntity(this);
  _currentLocation.reset();
  gameObject()->SetActive(false);
}

void AbstractCombatEntity::OnCellCombatEntititiesCountChanged(std::int32_t) { RefreshCurrentCellAttitudePosition(); }

void AbstractCombatEntity::RefreshCurrentCellAttitudePosition() {
  CityCell* cell = _currentLocation.get();
  if (cell == nullptr) return;
  const platform::Vector3 centre = cell->worldPosition();
  // The count includes this view: alone in its cell it stands at the centre.
  if (cell->GetCombatEntitiesSortedByAttitude().size() < 2) {
    SetRendererPosition(centre, false);
    return;
  }
  float angle = 0.0f, radius = 0.0f;
  // The place depends on the attitude alone, so two views of the same attitude get the same point.
  // Owner and Enemy lie 180 degrees apart at the same radius of 0.325, which puts them 0.65 from
  // each other across the centre.
  switch (Attitude()) {
    case AttitudeKind::Owner: angle = -135.0f; radius = 0.325f; break;
    case AttitudeKind::Enemy: angle = 45.0f; radius = 0.325f; break;
    case AttitudeKind::Ally: angle = -45.0f; radius = 0.2f; break;
    default:
      Logger::LogError("Failed to place position for army " + PresentationName() + " unknown attitude " +
                       Engine::EnumToString(Attitude()));
      // An attitude without a place leaves the renderer where it is.
      return;
  }
  const platform::Vector2 offset = Engine::MathUtils::GetPointOnCircleOutline(angle, radius);
  // The circle lies on the ground, so its y becomes the world's z. The view walks to its place and
  // does not jump.
  SetRendererPosition(centre + platform::Vector3(offset.x, 0.0f, offset.y), false);
}

void AbstractCombatEntity::OnCellChanged(CityCell*) {
  if (debugLog()) Logger::Log(FormatLog("OnCellChanged"));
}

void AbstractCombatEntity::OnUnitsChanged(const UnitList&) {
  if (debugLog()) Logger::Log(FormatLog("OnUnitsChanged"));
}

void AbstractCombatEntity::OnAttitudeChanged(AttitudeKind) {
  if (debugLog()) Logger::Log(FormatLog("OnAttitudeChanged"));
}

void AbstractCombatEntity::OnRendererMovementStarted() { RendererStateRefresh(); }

void AbstractCombatEntity::OnRendererMovementFinished() {
  RendererStateRefresh();
  // Armies are batched on arrival, not at the start of the walk, by the cell the model's position
  // names.
  if (CityCell* cell = CurrentCell()) cell->BatchOwnedArmies();
}

// ---- Forwarding to the visible view ----

AbstractCombatEntity* AbstractCombatEntity::OtherVisibleView() {
  CityCell* cell = CurrentCell();
  if (cell == nullptr) return nullptr;
  AbstractCombatEntity* visible = cell->GetRenderingEntity(Attitude());
  // Null when this view is itself the visible one, which keeps the callers below from forwarding
  // to themselves.
  return visible != this ? visible : nullptr;
}

void AbstractCombatEntity::OnArmyOrderChanged(const std::shared_ptr<ArmyOrderModel>& order) {
  RendererStateRefresh();
  // This calls the visible view's own handler, which forwards again. The chain ends there when
  // that view shares the cell and attitude, because it then finds itself as the visible one.
  if (AbstractCombatEntity* visible = OtherVisibleView()) visible->OnArmyOrderChanged(order);
}

void AbstractCombatEntity::OnWarStarted() {
  RendererStateRefresh();
  ToggleActionContainer(true);
  // Triggers the visible view's event but not its handler, so the action box toggled is this
  // view's own. This view's onWarStarted is not triggered here.
  if (AbstractCombatEntity* visible = OtherVisibleView()) visible->onWarStarted.Trigger(visible);
}

void AbstractCombatEntity::OnWarTargetChanged() {
  RendererStateRefresh();
  if (AbstractCombatEntity* visible = OtherVisibleView()) visible->onWarTargetChanged.Trigger(visible);
}

void AbstractCombatEntity::OnWarEnded() {
  RendererStateRefresh();
  ToggleActionContainer(false);
  if (AbstractCombatEntity* visible = OtherVisibleView()) visible->onWarEnded.Trigger(visible);
}

// ---- Renderer, banner, selection ----

void AbstractCombatEntity::SetBannerArmyCount(std::int32_t count) {
  if (BannerArmyCount* banner = _banner.get()) banner->SetCount(count);
}

void AbstractCombatEntity::SetBannerArmyCount(std::int32_t count, const std::string& text) {
  if (BannerArmyCount* banner = _banner.get()) banner->SetCount(count, text);
}

void AbstractCombatEntity::ToggleActionContainer(bool show) {
  if (platform::GameObject* box = _actionContainer.get()) box->SetActive(show);
}

void AbstractCombatEntity::ToggleRenderer(bool show) {
  // Switches the renderer's node alone; the place in the cell and the emblem are not touched.
  if (_rendererTransform != nullptr) _rendererTransform->gameObject()->SetActive(show);
}

bool AbstractCombatEntity::IsRendered() const {
  return _rendererTransform != nullptr && _rendererTransform->gameObject()->activeSelf();
}

void AbstractCombatEntity::RendererLookAt(const platform::Vector3& position) {
  // The zero vector stands for no target, so the world origin itself cannot be looked at.
  if (position == platform::Vector3()) {
    RendererLookAtDefault();
    return;
  }
  if (ArmyRenderer* renderer = _renderer.get()) renderer->LookAt(platform::Vector3(position.x, 0.0f, position.z));
}

void AbstractCombatEntity::RendererLookAtDefault() {
  if (ArmyRenderer* renderer = _renderer.get()) renderer->ResetRenderersRotation();
}

void AbstractCombatEntity::SetRendererState(ArmyRenderer::State state) {
  if (ArmyRenderer* renderer = _renderer.get()) renderer->SetState(state);
}

void AbstractCombatEntity::INTERNAL_OnSelected() {
  // The flag is set before the hook and the events, so whoever they reach finds the new state. The
  // entity's own listeners run before those of the shared event.
  selected_ = true;
  OnSelected();
  onSelected.Trigger(this);
  onSelectionChanged.Trigger(this, true);
  onEntitySelection().Trigger(this, true);
}

void AbstractCombatEntity::INTERNAL_OnDeselected() {
  selected_ = false;
  OnUnselected();
  onDeselected.Trigger(this);
  onSelectionChanged.Trigger(this, false);
  onEntitySelection().Trigger(this, false);
}

// ---- Unit changes ----

std::vector<std::pair<std::string, std::int64_t>> AbstractCombatEntity::CombineArmy(const UnitList& list) {
  // The totals are 64-bit, so several large 32-bit counts of one unit add up without wrapping.
  std::vector<std::pair<std::string, std::int64_t>> totals;
  for (const auto& entry : list) {
    if (entry == nullptr) continue;
    const std::string id = entry->unitId.value_or("");
    auto found = std::find_if(totals.begin(), totals.end(), [&id](const auto& t) { return t.first == id; });
    if (found == totals.end()) {
      totals.emplace_back(id, entry->count);
    } else {
      found->second += entry->count;
    }
  }
  return totals;
}

// Returns signed differences per unit id: A 10 and B 5 against A 7 and C 2 gives A -3, B -5 and C
// +2. Units with equal totals are left out, even if they were split over entries differently.
// Changes to old units come first, then the new ones.
AbstractCombatEntity::UnitList AbstractCombatEntity::GetUnitChanges(const UnitList& oldList, const UnitList& newList) {
  const auto before = CombineArmy(oldList);
  const auto after = CombineArmy(newList);
  auto find = [](const auto& totals, const std::string& id) {
    return std::find_if(totals.begin(), totals.end(), [&id](const auto& t) { return t.first == id; });
  };
  UnitList changes;
  for (const auto& [id, count] : before) {
    auto now = find(after, id);
    if (now == after.end()) {
      changes.push_back(std::make_shared<ArmyUnitEntry>(id, static_cast<std::int32_t>(-count)));
    } else if (now->second != count) {
      changes.push_back(std::make_shared<ArmyUnitEntry>(id, static_cast<std::int32_t>(now->second - count)));
    }
  }
  for (const auto& [id, count] : after) {
    // Ids found in both lists were handled by the first loop, so this adds just the new ones.
    if (find(before, id) == before.end()) {
      changes.push_back(std::make_shared<ArmyUnitEntry>(id, static_cast<std::int32_t>(count)));
    }
  }
  return changes;
}
