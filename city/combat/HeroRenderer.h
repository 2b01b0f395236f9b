#pragma once
// One animated figure of an army's visual, and the receiver of its animation's events.
//
// HeroRenderer holds the figure's animation state (idle, moving, melee or ranged attack), shows the objects
// that belong to some states only (a sword, a bow), picks melee or ranged by the distance to its first
// target, and each frame hands its state to the animator as the integer "state" and, in the attack states,
// sets the trigger "attack" every attack delay. Picking finds the army whose figure was hit by this type.
//
// HeroAnimatorRenderer sits on the same object and answers the clips' events: at a release it shoots one
// arrow per target cell, at a melee impact it plays the sword hit.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/models/WarTargetModel.h"
#include "data/assets/SO_Values.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "platform/render/Animation.h"
#include "platform/render/Renderer.h"

class AbstractCombatEntity;
class CityCell;
class HeroAnimatorRenderer;

namespace platform {
class Transform;
}  // namespace platform

class HeroRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(HeroRenderer)

  enum class AnimationState { Idle = 0, Move = 1, MeleeAttack = 2, RangedAttack = 3 };

  struct StateRenderer {
    platform::Ref<platform::GameObject> target;
    std::vector<AnimationState> states;
  };

  // What each frame's update reads comes first, in the lines right after the behaviour's own.
  platform::Ref<platform::Animator> _animator;  // may be none

 private:
  AnimationState _state = AnimationState::Idle;
  float _timerCurAttack = 0.0f;
  // The animator's "state" parameter by its id, taken once per animator: the animator is known by its
  // instance id (never reused), read from the animator itself, so the check reads no second handle.
  int stateAnimatorId_ = 0;
  int stateParameter_ = -1;
  // The animator's count of parameter changes right after this figure last wrote its state, and the state
  // written: while both hold, the parameter still has that value and the write is left out.
  std::uint32_t stateWrittenVersion_ = 0;
  AnimationState stateWritten_ = AnimationState::Idle;

 public:
  std::shared_ptr<SO_Float> _attackDelayTime;
  platform::Ref<platform::Renderer> _outlineRenderer;
  std::vector<platform::Ref<platform::Renderer>> _attitudeRenderers;
  std::vector<StateRenderer> _stateRenderers;
  platform::Ref<HeroAnimatorRenderer> animatorRenderer;

  void Init(AbstractCombatEntity* entity);
  void PlayAnimation_Idle() { SetAnimatorState(AnimationState::Idle); }
  void PlayAnimation_Move() { SetAnimatorState(AnimationState::Move); }
  void PlayAnimation_AttackMelee() { SetAnimatorState(AnimationState::MeleeAttack); }
  void PlayAnimation_AttackRanged() { SetAnimatorState(AnimationState::RangedAttack); }
  void SetAnimatorState(AnimationState state);
  // Faces the first target's cell and attacks ranged beyond one cell, else melee; nothing without a target
  // or its cell.
  void PlayAnimation_Attack();
  void SetTargets(std::vector<std::shared_ptr<WarTargetModel>> targets);
  void LookAt(const CityCell& cell);
  void LookAt(const platform::Vector3& position);
  void LookAtAligned(const platform::Vector3& position);
  void LookAtDefault();
  void RefreshAttackTimer();
  platform::Animator* Animator() const { return _animator.get(); }

  AnimationState state() const { return _state; }
  const std::vector<std::shared_ptr<WarTargetModel>>& targets() const { return _targets; }
  float attackTimer() const { return _timerCurAttack; }

  // The cell a target stands on: its view's cell when the shown city has a view under its id, else the
  // grid cell at its position; none outside the grid.
  static CityCell* TargetCell(const WarTargetModel& target);

 protected:
  void Update() override;

 private:
  float AttackDelay() const { return _attackDelayTime != nullptr ? _attackDelayTime->value() : 0.0f; }
  void RefreshStateRenderers();

  // The state's objects have been shown for _state at least once.
  bool stateShown_ = false;
  AbstractCombatEntity* Entity() const;

  platform::Ref<BaseBehaviour> _entityRef;
  AbstractCombatEntity* _entity = nullptr;
  std::vector<std::shared_ptr<WarTargetModel>> _targets;
};

class HeroAnimatorRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(HeroAnimatorRenderer)

  platform::Transform* _arrowStartPosition = nullptr;  // may be none: the figure shoots no arrows
  platform::Transform* _meleeHitPosition = nullptr;

  void SetTargetCells(std::vector<std::shared_ptr<WarTargetModel>> targets) { _targets = std::move(targets); }
  const std::vector<std::shared_ptr<WarTargetModel>>& targets() const { return _targets; }

  // The release of a shot: the shot sound and one arrow to a random point of each target's cell.
  void OnAnimationFireArrow();
  // The impact of a blow: the sword hit, while the application service exists.
  void OnAnimationMeleeHit();

 protected:
  // Joins the animation's messages of the same object.
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<WarTargetModel>> _targets;
  std::vector<int> handlers_;
};
