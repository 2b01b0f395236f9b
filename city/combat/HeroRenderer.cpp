/*
 * Turns a combat figure towards its target, shows the objects that go with its animation state,
 * and drives its animator. PlayAnimation_Attack picks the state from the first target, Update
 * passes that state on and pulls the attack trigger, and the clip's messages then come back to
 * HeroAnimatorRenderer, which shoots the arrows and plays the sounds. The receiver works from its
 * own copy of the target list, handed over by SetTargets, so Init must have found the receiver
 * before that call.
 */
#include "city/combat/HeroRenderer.h"

#include <algorithm>
#include <utility>

#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/ArmyComponents.h"
#include "city/combat/CityCombat.h"
#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/assets/SO_Audio.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Singleton_Audio.h"
#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Animation.h"

namespace {

CityView* ShownCity() { return CityView::IsCurrent() ? CityView::View() : nullptr; }

}  // namespace

CityCell* HeroRenderer::TargetCell(const WarTargetModel& target) {
  CityView* city = ShownCity();
  if (city == nullptr) return nullptr;
  if (target.id != nullptr) {
    if (CityCombat* combat = city->uiCombat.get()) {
      AbstractCombatEntity* view = nullptr;
      if (combat->GetCombatEntity(target.id, view)) {
        // A view that stands on no cell does not end the search: the grid position below is tried
        // next.
        if (CityCell* cell = view->CurrentCell()) return cell;
      }
    }
  }
  CityGrid* grid = city->cityGrid();
  return grid != nullptr && target.position != nullptr ? grid->GetCell(*target.position) : nullptr;
}

// _entity alone would dangle once the army's view is destroyed; _entityRef points at the same
// object and turns null then, so read the entity through here.
AbstractCombatEntity* HeroRenderer::Entity() const { return _entityRef.get() != nullptr ? _entity : nullptr; }

void HeroRenderer::Init(AbstractCombatEntity* entity) {
  _entity = entity;
  _entityRef = entity;
  animatorRenderer = GetComponent<HeroAnimatorRenderer>();
}

void HeroRenderer::SetAnimatorState(AnimationState state) {
  // The army's view asks for its state again each time its cell's views change; the state's objects are
  // switched only by this figure, so a state already shown needs nothing more.
  if (stateShown_ && _state == state) return;
  _state = state;
  RefreshStateRenderers();
}

void HeroRenderer::RefreshStateRenderers() {
  stateShown_ = true;
  // An entry lists the states in which its object is visible: one with MeleeAttack alone is on in
  // melee and off in the other three, and one with an empty list stays off.
  for (const StateRenderer& entry : _stateRenderers) {
    platform::GameObject* target = entry.target.get();
    if (target == nullptr) continue;
    const bool shown = std::find(entry.states.begin(), entry.states.end(), _state) != entry.states.end();
    target->SetActive(shown);
  }
}

void HeroRenderer::PlayAnimation_Attack() {
  if (_targets.empty() || _targets.front() == nullptr) return;
  CityCell* cell = TargetCell(*_targets.front());
  if (cell == nullptr) return;
  LookAt(*cell);
  AbstractCombatEntity* entity = Entity();
  CityCell* own = entity != nullptr ? entity->CurrentCell() : nullptr;
  const std::shared_ptr<MapPosition> ownPosition = own != nullptr ? own->position() : nullptr;
  const std::shared_ptr<MapPosition> targetPosition = cell->position();
  // Cells without a position count as distance 0, which ends in melee; 1 is still melee and 2 is
  // the first ranged distance.
  const std::int32_t distance = ownPosition != nullptr && targetPosition != nullptr
                                    ? AppService::GetTacticalDistance(*ownPosition, *targetPosition)
                                    : 0;
  SetAnimatorState(distance > 1 ? AnimationState::RangedAttack : AnimationState::MeleeAttack);
}

void HeroRenderer::SetTargets(std::vector<std::shared_ptr<WarTargetModel>> targets) {
  _targets = std::move(targets);
  if (HeroAnimatorRenderer* receiver = animatorRenderer.get()) receiver->SetTargetCells(_targets);
}

void HeroRenderer::LookAt(const CityCell& cell) { LookAt(cell.worldPosition()); }

void HeroRenderer::LookAt(const platform::Vector3& position) {
  // Standing on the point there is no direction to turn to.
  if ((position - transform()->position()).sqrMagnitude() < 1e-10f) return;
  transform()->LookAt(position);
}

// Adding the figure's own offset keeps a group parallel: with the parent unturned at the origin, a
// figure at (1, 0, 0) told to face (0, 0, 5) looks at (1, 0, 5), straight ahead, instead of
// converging on one point.
void HeroRenderer::LookAtAligned(const platform::Vector3& position) { LookAt(position + transform()->localPosition()); }

void HeroRenderer::LookAtDefault() {
  const platform::Vector3 angles(0.0f, 90.0f, 0.0f);
  // The rotation as the node keeps it; a figure already turned exactly so is left as it is.
  static const platform::Quaternion facing = platform::Quaternion::Euler(angles).normalized();
  platform::Transform* node = transform();
  const platform::Quaternion& now = node->localRotation();
  if (now.x == facing.x && now.y == facing.y && now.z == facing.z && now.w == facing.w) return;
  node->SetLocalEulerAngles(angles);
}

void HeroRenderer::RefreshAttackTimer() { _timerCurAttack = AttackDelay(); }

void HeroRenderer::Update() {
  platform::Animator* animator = _animator.get();
  if (animator == nullptr) return;
  if (animator->GetInstanceID() != stateAnimatorId_) {
    stateAnimatorId_ = animator->GetInstanceID();
    stateParameter_ = animator->ParameterId("state");
    stateWrittenVersion_ = 0;  // no count an animator reaches: the first write is made
  }
  // A figure's state mostly stays for many frames: the parameter is written again only when the state
  // changed or something else changed a parameter since, so the animator's parameter list is not read.
  if (_state != stateWritten_ || animator->parametersVersion() != stateWrittenVersion_) {
    animator->SetInteger(stateParameter_, static_cast<int>(_state));
    stateWritten_ = _state;
    // Read after SetInteger, because the write itself may move the count; the value from before it
    // would look like a foreign change next frame and cause another write.
    stateWrittenVersion_ = animator->parametersVersion();
  }
  _timerCurAttack -= platform::Time::deltaTime();
  // The timer runs in every state, so a figure that enters an attack may strike before a full
  // delay has passed. The overshoot is dropped: with a delay of 1, a timer at 0.01 and a frame of
  // 0.03 restart at 1, not 0.98.
  if (_timerCurAttack < 0.0f) {
    _timerCurAttack = AttackDelay();
    if (_state == AnimationState::MeleeAttack || _state == AnimationState::RangedAttack) animator->SetTrigger("attack");
  }
}

// ---- HeroAnimatorRenderer ----

void HeroAnimatorRenderer::Awake() {
  BaseBehaviour::Awake();
  // The handlers capture this, so their ids are kept for OnDestroy to take them off the object
  // again.
  handlers_.push_back(gameObject()->AddMessageHandler("OnAnimationFireArrow", this,
                                                      [this](const std::any&) { OnAnimationFireArrow(); }));
  handlers_.push_back(gameObject()->AddMessageHandler("OnAnimationMeleeHit", this,
                                                      [this](const std::any&) { OnAnimationMeleeHit(); }));
}

void HeroAnimatorRenderer::OnDestroy() {
  if (platform::GameObject* object = gameObject()) {
    for (int id : handlers_) object->RemoveMessageHandler(id);
  }
  handlers_.clear();
  BaseBehaviour::OnDestroy();
}

void HeroAnimatorRenderer::OnAnimationFireArrow() {
  // A figure without a start position leaves before the sound as well; with one, the sound plays
  // once per release, however many targets follow.
  if (_arrowStartPosition == nullptr) return;
  SO_Database* database = AppService::Singleton() != nullptr ? AppService::Database() : nullptr;
  if (database != nullptr && database->Audio() != nullptr && database->Audio()->arrowShoot() != nullptr) {
    database->Audio()->arrowShoot()->Play();
  }
  if (database == nullptr) return;
  const platform::Vector3 from = _arrowStartPosition->position();
  for (const auto& target : _targets) {
    if (target == nullptr) continue;
    CityCell* cell = HeroRenderer::TargetCell(*target);
    if (cell == nullptr) continue;
    if (ArrowRenderer* arrow = database->GetArrowInstance()) arrow->SetArrow(from, cell->randomPosition());
  }
}

void HeroAnimatorRenderer::OnAnimationMeleeHit() {
  if (AppService::Singleton() == nullptr) return;
  SO_Database* database = AppService::Database();
  if (database != nullptr && database->Audio() != nullptr && database->Audio()->swordHit() != nullptr) {
    database->Audio()->swordHit()->Play();
  }
}
