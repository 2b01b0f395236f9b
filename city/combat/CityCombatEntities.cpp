/*
 * Drives what the player sees of an army, of a group of armies and of a single figure walking
 * between two cells. A new model is swapped in first and then compared with values saved from the
 * old one, and the differences run through hooks and events to icons, labels and listeners.
 * Setters write into that same model object, so the view and whoever else holds the model share
 * its state. A group hands each movement of its members to a temporary walker, which reports back
 * on arrival and destroys itself. The figure's pose is derived from orders and movement whenever
 * the renderer state is refreshed.
 */
#include "city/combat/CityCombatEntities.h"
#include "platform/Text.h"

#include <algorithm>
#include <utility>

#include "city/CityActivityLog.h"
#include "city/combat/ArmyPathRenderer.h"
#include "city/combat/UIArmyFormation.h"
#include "city/CityCell.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"

using Engine::Logger;

namespace {

std::string StepText(const std::shared_ptr<ArmyOrderModel>& order) {
  return order != nullptr ? std::to_string(order->currentStep) : std::string("None");
}

std::string PathLengthText(const std::shared_ptr<ArmyOrderModel>& order) {
  return order != nullptr && order->path != nullptr ? std::to_string(order->path->Length()) : std::string("None");
}

// No order and an order without a path both give null here, so going from one to the other does
// not count as a path change.
std::shared_ptr<PathModel> PathOf(const std::shared_ptr<ArmyOrderModel>& order) {
  return order != nullptr ? order->path : nullptr;
}

CityCell* CellAt(const MapPosition& position) {
  ICityCellGrid* grid = ICityCellGrid::Current();
  return grid != nullptr ? grid->GetCell(position.x, position.y) : nullptr;
}

// An image that is gone is skipped, but a null sprite is still assigned and replaces the old one.
void SetSprite(const platform::Ref<platform::Image>& image, SO_Database::SpritePtr sprite) {
  if (platform::Image* target = image.get()) target->sprite = std::move(sprite);
}

}  // namespace

// ---- Army view ----

std::shared_ptr<CombatEntityArmyId> CityCombatEntityArmy::armyId() const {
  // Null also when the model's id is of another kind than an army id.
  return _data != nullptr ? std::dynamic_pointer_cast<CombatEntityArmyId>(_data->modelId) : nullptr;
}

// Having a war target is not enough: it must be in reach, and the limit itself counts. With
// maxAttackDistance 3, a target at distance 3 is attacked and one at 4 is not.
bool CityCombatEntityArmy::IsAttacking() const {
  return AbstractCombatEntity::IsAttacking() && _data != nullptr && _data->WarDistance() <= _data->maxAttackDistance;
}

void CityCombatEntityArmy::Initialize() {
  AbstractCombatEntity::Initialize();
  RefreshArmyName();
  RefreshArmyAttitude();
  if (ArmyPathRenderer::Exists()) ArmyPathRenderer::Singleton()->Add(this);
  UIArmyFormation::RegisterArmy(this);
  CityActivityLog::Add(this);
}

void CityCombatEntityArmy::Update() {
  // Whether the army has an order is read from its model after the walk and the emblem: asked for first.
  if (_data != nullptr) __builtin_prefetch(&_data->_orders);
  AbstractCombatEntity::Update();
  // The base update may leave the view dead, and nothing below may run on it then.
  if (!isAlive()) return;
  // An army with no order has no time left: most stand, and their order is not looked up every frame.
  const bool ordered = _data != nullptr && _data->_orders != nullptr && !_data->_orders->empty();
  const std::int32_t seconds = ordered ? OrderTotalTimeLeftSeconds() : 0;
  // Listeners hear only changes of the whole-second value: several frames at 12 stay silent, then
  // 11 fires once. When the order goes away the value drops to 0, which is reported once in the
  // same way.
  if (seconds == _movementTotalTimeLeftSeconds) return;
  _movementTotalTimeLeftSeconds = seconds;
  OnMovementTotalTimeLeftSecondsChanged();
  onMovementTotalSecondsLeftChanged.Trigger(this, seconds);
}

// Takes army models only; any other kind leaves the view untouched. Differences are found by
// comparing the old model's values with the new one's, so they must be saved before _data is
// replaced.
void CityCombatEntityArmy::SetOrUpdateModel(const std::shared_ptr<CombatEntity>& model) {
  auto army = std::dynamic_pointer_cast<CombatEntityArmy>(model);
  if (army == nullptr) return;
  Wire::Text aggression, range, formation;
  std::shared_ptr<ArmyOrderModel> previousOrder;
  if (_data != nullptr) {
    aggression = _data->aggression;
    range = _data->range;
    formation = _data->formationId();
    previousOrder = _data->GetOrder();
  }
  _data = army;  // before the base's update, whose hooks refresh the emblem from it
  AbstractCombatEntity::SetOrUpdateModel(army);
  if (!isAlive()) return;
  // The value is already in _data by now; the setter is called for its hook and its event, which
  // it fires without comparing.
  if (army->aggression != aggression) SetAggression(army->aggression);
  if (army->range != range) SetRange(army->range);
  if (army->formationId() != formation) onArmyFormationChanged.Trigger(this, army->formationId().value_or(""));
  // Sent on every model update with the complete unit list, whereas SetUnits sends just the
  // changes. A missing container is sent as an empty list.
  onUnitsChanged.Trigger(this, army->unitsContainer != nullptr ? army->unitsContainer->GetList() : UnitList{});
  std::shared_ptr<ArmyOrderModel> order = army->GetOrder();
  // Orders are compared by object, not by content, so a newly received order restarts step and
  // time even if it reads the same.
  if (order != previousOrder && army->IsMoving() && order != nullptr) {
    SetCurrentStep(order->currentStep);
    SetRemainingStepTime(army->StepTimeLeft());
  }
  // The previous order is passed explicitly because _data already holds the new one; the
  // two-argument overload would read that as the previous order and find no change.
  SetArmyOrder(armyId(), previousOrder, order);
}

void CityCombatEntityArmy::SetArmyOrder(const std::shared_ptr<CombatEntityArmyId>& id,
                                        const std::shared_ptr<ArmyOrderModel>& order) {
  // The order still in the model serves as the previous one, so it has to be read before the other
  // overload overwrites it.
  SetArmyOrder(id, _data != nullptr ? _data->GetOrder() : nullptr, order);
}

void CityCombatEntityArmy::SetArmyOrder(const std::shared_ptr<CombatEntityArmyId>& id,
                                        const std::shared_ptr<ArmyOrderModel>& prevOrder,
                                        const std::shared_ptr<ArmyOrderModel>& newOrder) {
  // The model is written before anything is compared or fired, because IsAttacking() below and the
  // listeners read the order from it.
  if (_data != nullptr) {
    if (_data->_orders == nullptr) _data->_orders = Wire::NewMap<std::shared_ptr<CombatEntityArmyId>, std::shared_ptr<ArmyOrderModel>>();
    if (newOrder != nullptr) {
      _data->_orders->Set(id, newOrder);
    } else {
      // With no new order the whole map is emptied, not just the entry under id. A group view, by
      // contrast, removes a single member's entry.
      _data->_orders->clear();
    }
  }
  // The first test is true when exactly one order is missing. The second is reached only when both
  // exist or neither does, so checking prevOrder also protects newOrder. Step 2 to 3 is a change,
  // and so is none to step 0; none to none is not.
  const bool stepChanged = (prevOrder == nullptr) != (newOrder == nullptr) ||
                           (prevOrder != nullptr && prevOrder->currentStep != newOrder->currentStep);
  if (stepChanged && debugLog()) {
    Logger::Log(FormatLog("current step index " + StepText(prevOrder) + " --> " + StepText(newOrder)));
  }
  const bool pathChanged = !Wire::NullSafeEquals(PathOf(prevOrder), PathOf(newOrder));
  if (pathChanged && debugLog()) {
    Logger::Log(FormatLog("path step count " + PathLengthText(prevOrder) + " --> " + PathLengthText(newOrder)));
  }
  // One event covers both changes, so listeners are not called twice for an order that changes
  // path and step together.
  if (pathChanged || stepChanged) onArmyOrderPathChanged.Trigger(this);

  const std::shared_ptr<WarTargetModel> previousTarget = prevOrder != nullptr ? prevOrder->warTarget : nullptr;
  const std::shared_ptr<WarTargetModel> target = newOrder != nullptr ? newOrder->warTarget : nullptr;
  // Targets are compared by object, so a new target object counts as a change even if it describes
  // the same target.
  if (previousTarget != target) {
    if (target != nullptr) {
      // Remembered even when the target is out of reach, and kept after the war ends. Start and
      // change are announced only if the army can attack at this moment; the end is announced
      // whenever the target disappears.
      _lastWarTargets = std::vector<std::shared_ptr<WarTargetModel>>{target};
      if (IsAttacking()) {
        if (previousTarget == nullptr) {
          OnWarStarted();
          onWarStarted.Trigger(this);
        } else {
          OnWarTargetChanged();
          onWarTargetChanged.Trigger(this);
        }
      }
    } else {
      OnWarEnded();
      onWarEnded.Trigger(this);
    }
  }
  // Runs on every call, even when step, path and target are unchanged, so the order icon follows
  // each order that is set.
  OnArmyOrderChanged(newOrder);
  onArmyOrderChanged.Trigger(this);
}

void CityCombatEntityArmy::OnArmyOrderChanged(const std::shared_ptr<ArmyOrderModel>& order) {
  AbstractCombatEntity::OnArmyOrderChanged(order);
  RefreshOrderIcon();
}

void CityCombatEntityArmy::OnSelected() {
  AbstractCombatEntity::OnSelected();
  // The banner sprite depends on IsSelected(), so it is picked again after the base has handled
  // the selection.
  RefreshArmyAttitude();
}

void CityCombatEntityArmy::OnUnselected() {
  AbstractCombatEntity::OnUnselected();
  RefreshArmyAttitude();
}

std::vector<std::shared_ptr<WarTargetModel>> CityCombatEntityArmy::CollectTargets() {
  // Own armies on a cell show as one figure group, which aims at all their targets. Other armies are not
  // batched: each aims at its own, or its figures would never turn to what it attacks.
  if (!isOwner()) {
    // The attack check matters because the remembered targets are not cleared when a war ends.
    return IsAttacking() ? lastWarTargets() : std::vector<std::shared_ptr<WarTargetModel>>{};
  }
  CityCell* cell = CurrentCell();
  return cell != nullptr ? cell->GetBatchedTargets() : std::vector<std::shared_ptr<WarTargetModel>>{};
}

// The first matching case wins: a figure still walking is shown moving even if its army is already
// attacking. An army with a movement order whose figure stands still idles, but faces the cell it
// will enter next.
void CityCombatEntityArmy::RendererStateRefresh() {
  if (IsRendererMoving()) {
    RendererLookAt(transform()->position());
    SetRendererState(ArmyRenderer::State::Move);
  } else if (IsAttacking()) {
    SetRendererState(ArmyRenderer::State::Attack);
  } else if (IsMoving()) {
    CityCell* target = MovementTargetCell();
    if (target != nullptr) {
      RendererLookAt(target->worldPosition());
    } else {
      RendererLookAtDefault();
    }
    SetRendererState(ArmyRenderer::State::Idle);
  } else {
    RendererLookAtDefault();
    SetRendererState(ArmyRenderer::State::Idle);
  }
}

// The model keeps a missing value as missing, while the hook and the listeners get an empty
// string. The model is written first so that they read the new value from it.
void CityCombatEntityArmy::SetAggression(const Wire::Text& aggression) {
  if (_data != nullptr) _data->aggression = aggression;
  const std::string value = aggression.value_or("");
  OnAggressionChanged(value);
  onArmyAggressionChanged.Trigger(this, value);
}

void CityCombatEntityArmy::SetRange(const Wire::Text& range) {
  if (_data != nullptr) _data->range = range;
  const std::string value = range.value_or("");
  OnRangeChanged(value);
  onArmyRangeChanged.Trigger(this, value);
}

void CityCombatEntityArmy::SetCurrentStep(std::int32_t index) {
  if (_data == nullptr) return;
  // Changes the order object in place and fires nothing; a caller that needs listeners told must
  // go through SetArmyOrder.
  if (std::shared_ptr<ArmyOrderModel> order = _data->GetOrder()) order->currentStep = index;
}

void CityCombatEntityArmy::SetRemainingStepTime(float stepTime) {
  if (_data == nullptr) return;
  if (std::shared_ptr<ArmyOrderModel> order = _data->GetOrder()) order->SetRemainingStepTime(stepTime);
}

void CityCombatEntityArmy::SetStepAndResetMoveTime(std::int32_t currentStep) {
  if (_data == nullptr || !_data->IsMoving()) return;
  std::shared_ptr<ArmyOrderModel> order = _data->GetOrder();
  if (order == nullptr) return;
  // The step is set before the target step is asked for, so the time belongs to the new step. The
  // time is factor times movementSpeed: a moveFactor of 2 and a movementSpeed of 30 give 60.
  // Without a target step it is 0.
  order->currentStep = currentStep;
  std::shared_ptr<StepModel> target = order->TargetStep();
  order->SetRemainingStepTime(target != nullptr ? target->moveFactor * order->movementSpeed : 0.0f);
}

// The change list is worked out before the container is replaced. If nothing changed, the old
// container stays and no event fires. Null units count as an empty list, so losing all units is
// reported as a change.
void CityCombatEntityArmy::SetUnits(const std::shared_ptr<CombatEntityUnitContainer>& units) {
  if (_data == nullptr) return;
  const UnitList before = _data->unitsContainer != nullptr ? _data->unitsContainer->GetList() : UnitList{};
  const UnitList after = units != nullptr ? units->GetList() : UnitList{};
  UnitList changes = GetUnitChanges(before, after);
  if (changes.empty()) return;
  _data->unitsContainer = units;
  OnUnitsChanged(changes);
  onUnitsChanged.Trigger(this, changes);
}

void CityCombatEntityArmy::RefreshArmyName() {
  if (platform::Text* label = _textArmyName.get()) {
    // Without a presentation the label is emptied rather than left with the previous name.
    label->text = platform::PlayerText(_data != nullptr && _data->presentation != nullptr
                                           ? _data->presentation->GetLessShortName()
                                           : std::string());
  }
}

void CityCombatEntityArmy::RefreshArmyAttitude() {
  if (SO_Database* database = AppService::Database()) {
    SetSprite(_attitudeImage, database->GetArmyAttitudeBanner(Attitude(), IsSelected()));
  }
}

void CityCombatEntityArmy::RefreshArmyIcon() {
  if (SO_Database* database = AppService::Database()) {
    SetSprite(_armyIcon, database->GetArmyIcon(_model != nullptr ? _model->GetIcon() : Wire::Text()));
  }
}

void CityCombatEntityArmy::RefreshOrderIcon() {
  const bool hasOrder = _data != nullptr && _data->ContainsOrder();
  // The container is toggled before the database is asked for, so it is hidden or shown even when
  // no sprite can be fetched. The early return also guards the use of GetOrder() below.
  ToggleActionContainer(hasOrder);
  if (!hasOrder) return;
  if (SO_Database* database = AppService::Database()) {
    SetSprite(_actionImage, database->GetSpriteCanvasSpace(ArmyOrderIconName(_data->GetOrder()->orderType)));
  }
}

// ---- Group view ----

void CityCombatEntityGroup::Initialize() {
  AbstractCombatEntity::Initialize();
  if (ArmyPathRenderer::Exists()) ArmyPathRenderer::Singleton()->Add(this);
  RefreshArmyName();
  RefreshArmyAttitude();
  CityActivityLog::Add(this);
}

void CityCombatEntityGroup::SetOrUpdateModel(const std::shared_ptr<CombatEntity>& model) {
  auto group = std::dynamic_pointer_cast<CombatEntityGroup>(model);
  if (group == nullptr) return;
  // Taken before _data is replaced, since afterwards only the new model's orders can be reached.
  CombatEntity::OrderMap previousOrders = _data != nullptr ? _data->_orders : nullptr;
  _data = group;
  AbstractCombatEntity::SetOrUpdateModel(group);
  if (!isAlive()) return;
  SetBannerArmyCount(armyCount());
  const auto& tuples = group->GetMovementTuples();
  if (tuples != nullptr && !tuples->empty()) {
    const std::size_t members = group->ids != nullptr ? group->ids->size() : 0;
    // The group figure is hidden only when every member walks: 3 movements for 3 members hide it,
    // while 2 of 3 leave it as it was, standing for those that stay.
    if (tuples->size() == members) ShowFigure(false);
    for (const auto& [from, to] : *tuples) {
      if (from == nullptr || to == nullptr) continue;
      TemporaryCombatEntity* walker = CreateTemporaryEntity();
      if (walker == nullptr) continue;
      walker->transform()->SetParent(transform(), false);
      walker->Initialize(group, *from, *to);
      // The walker may finish after this view is gone, so the callback holds a Ref and looks the
      // view up when it is called.
      platform::Ref<CityCombatEntityGroup> self(this);
      walker->onRendererMovementFinished.Subscribe(this, [self] {
        if (CityCombatEntityGroup* view = self.get()) view->VirtualRendererMovementFinish();
      });
    }
  } else {
    ShowFigure(true);
  }
  SetArmyOrders(previousOrders, group->_orders);
}

TemporaryCombatEntity* CityCombatEntityGroup::CreateTemporaryEntity() {
  CityTemplates* templates = CityView::IsCurrent() ? CityView::Templates() : nullptr;
  // Null without a current city view or its templates; the caller then skips that walker.
  return templates != nullptr ? templates->CreateTemporaryCombatEntity() : nullptr;
}

void CityCombatEntityGroup::ShowFigure(bool show) {
  // Switches the renderer's own object, not the view's, so the view and the walkers parented to it
  // stay active.
  if (ArmyRenderer* renderer = _renderer.get()) renderer->gameObject()->SetActive(show);
}

bool CityCombatEntityGroup::IsFigureShown() const {
  ArmyRenderer* renderer = _renderer.get();
  return renderer != nullptr && renderer->gameObject()->activeSelf();
}

// Runs for each walker that arrives, so the first arrival already brings the figure back; later
// ones change nothing.
void CityCombatEntityGroup::VirtualRendererMovementFinish() { ShowFigure(true); }

// Gathers one target per member order that has one, without a distance check. Members aiming at
// the same target add it once each.
std::vector<std::shared_ptr<WarTargetModel>> CityCombatEntityGroup::CollectTargets() {
  std::vector<std::shared_ptr<WarTargetModel>> targets;
  for (const auto& order : GetOrders()) {
    if (order != nullptr && order->warTarget != nullptr) targets.push_back(order->warTarget);
  }
  return targets;
}

void CityCombatEntityGroup::RendererStateRefresh() {
  // Uses the base check, so the distance limit of the army view does not apply. There is no moving
  // state here because the walkers show the movement.
  if (AbstractCombatEntity::IsAttacking()) {
    SetRendererState(ArmyRenderer::State::Attack);
    return;
  }
  RendererLookAtDefault();
  SetRendererState(ArmyRenderer::State::Idle);
}

void CityCombatEntityGroup::SetArmyOrder(const std::shared_ptr<CombatEntityArmyId>& id,
                                         const std::shared_ptr<ArmyOrderModel>& order) {
  // Ids are matched by value, so another id object naming the same army is accepted. An id outside
  // the group, or a null one, is logged and changes nothing.
  const bool member = _data != nullptr && _data->ids != nullptr && id != nullptr &&
                      std::any_of(_data->ids->begin(), _data->ids->end(),
                                  [&id](const auto& member) { return Wire::NullSafeEquals(member, id); });
  if (!member) {
    Logger::LogWarning("Order for non-existent army id in group: " + (id != nullptr ? id->ToString() : "null"));
    return;
  }
  if (_data->_orders == nullptr) _data->_orders = Wire::NewMap<std::shared_ptr<CombatEntityArmyId>, std::shared_ptr<ArmyOrderModel>>();
  if (order != nullptr) {
    _data->_orders->Set(id, order);
  } else {
    _data->_orders->Remove(id);
  }
  // A member's order can begin or end the group's attack, so the pose is worked out again after
  // each change.
  RendererStateRefresh();
}

void CityCombatEntityGroup::SetArmyOrders(const CombatEntity::OrderMap& orderModel) {
  SetArmyOrders(_data != nullptr ? _data->_orders : nullptr, orderModel);
}

void CityCombatEntityGroup::SetArmyOrders(const CombatEntity::OrderMap&, const CombatEntity::OrderMap& newOrders) {
  if (_data != nullptr) _data->_orders = newOrders;
  RendererStateRefresh();
}

bool CityCombatEntityGroup::ContainsOtherArmies(const CombatEntityArmyId& id) const {
  if (_data == nullptr || _data->ids == nullptr) return false;
  // The given id need not be a member: {A, B} asked with A is true, {A} with A is false, and {B}
  // with A is true.
  return std::any_of(_data->ids->begin(), _data->ids->end(),
                     [&id](const auto& member) { return member != nullptr && !(*member == id); });
}

void CityCombatEntityGroup::RefreshArmyName() {
  if (platform::Text* label = _textArmyName.get()) {
    label->text = platform::PlayerText(_data != nullptr && _data->presentation != nullptr
                                           ? _data->presentation->GetLessShortName()
                                           : std::string());
  }
}

void CityCombatEntityGroup::RefreshArmyAttitude() {
  if (SO_Database* database = AppService::Database()) {
    // The group banner is drawn in its unselected form whatever the selection.
    SetSprite(_attitudeImage, database->GetArmyAttitudeBanner(Attitude(), false));
  }
}

void CityCombatEntityGroup::RefreshArmyIcon() {
  if (SO_Database* database = AppService::Database()) {
    SetSprite(_armyIcon, database->GetArmyIcon(_model != nullptr ? _model->GetIcon() : Wire::Text()));
  }
}

// ---- Walker ----

void TemporaryCombatEntity::Initialize(const std::shared_ptr<CombatEntity>& model, const MapPosition& source,
                                       const MapPosition& dest) {
  SO_Database* database = AppService::Database();
  ArmyRenderer* renderer = database != nullptr ? database->GetArmyInstance(model.get()) : nullptr;
  if (renderer == nullptr) {
    // Without a renderer an empty node walks in its place, so the movement still runs its course
    // and the finish event still reaches the group.
    platform::GameObject* node = platform::GameObject::Create("Renderer");
    _cachedTransform = node->transform();
  } else {
    _renderer = renderer;
    _cachedTransform = renderer->transform();
  }
  _cachedTransform->SetParent(transform(), false);
  // The figure's local position is its offset from the walker's root, and zero means arrived, so
  // it has to start at zero.
  _cachedTransform->SetLocalPosition(platform::Vector3());
  _cachedTransform->SetLocalRotation(platform::Quaternion::identity);
  if (renderer != nullptr) renderer->SetState(ArmyRenderer::State::Move);
  CityCell* from = CellAt(source);
  CityCell* to = CellAt(dest);
  // Puts root and figure together on the source cell; the later call moves just the root to the
  // destination, and the gap between them is the walk.
  if (from != nullptr) SetRendererPosition(from->worldPosition(), true);
  // With no destination cell the offset stays zero, so the next Update ends the walker instead of
  // leaving it behind.
  if (to == nullptr) return;
  if (renderer != nullptr) renderer->LookAt(to->worldPosition());
  SetRendererPosition(to->worldPosition(), false);
}

// An instant move takes the figure along. Otherwise the root jumps ahead and the figure stays
// where it was: from x 0 to x 10 with an unrotated, unscaled root, its local x becomes -10, and
// Update brings it back to 0. Height is dropped in both cases.
void TemporaryCombatEntity::SetRendererPosition(const platform::Vector3& position, bool instant) {
  if (_cachedTransform == nullptr) return;
  const platform::Vector3 flat(position.x, 0.0f, position.z);
  if (instant) {
    transform()->SetPosition(flat);
    _cachedTransform->SetLocalPosition(platform::Vector3());
    return;
  }
  // Read before the root moves, because the figure is its child and would be carried along.
  const platform::Vector3 rendererWorld = _cachedTransform->position();
  transform()->SetPosition(flat);
  _cachedTransform->SetPosition(rendererWorld);
  // A gap small enough to count as standing is closed at once, so no walk is started for it.
  if (AbstractCombatEntity::IsStanding(_cachedTransform->localPosition())) {
    _cachedTransform->SetLocalPosition(platform::Vector3());
  }
}

bool TemporaryCombatEntity::IsRendererMoving() const {
  return _cachedTransform != nullptr && !AbstractCombatEntity::IsStanding(_cachedTransform->localPosition());
}

void TemporaryCombatEntity::Update() {
  if (finished_ || _cachedTransform == nullptr) return;
  // The second test ends a walker whose offset is exactly zero, such as one that was never given a
  // destination.
  if (AbstractCombatEntity::StepWalkOffset(_cachedTransform) || _cachedTransform->localPosition() == platform::Vector3()) {
    RendererMovementFinished();
  }
}

void TemporaryCombatEntity::RendererMovementFinished() {
  if (finished_) return;
  // Set before the event fires, so a listener that leads back here, or a later Update, cannot
  // finish the walk twice. The event comes before the destroy so that listeners run first.
  finished_ = true;
  onRendererMovementFinished.Trigger();
  platform::Object::Destroy(gameObject());
}
