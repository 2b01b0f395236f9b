#pragma once
// The two kinds of combat entity view, and the walker a group sends for a member that changed cells.
//
// CityCombatEntityArmy shows one army and owns its order as the client sees it: it stores new orders,
// follows the step index and the path, turns war-target changes into war started, changed and ended, counts
// the order's whole seconds down on the UTC clock and shows the order icon; it relays stance, formation and
// unit changes to the panels that listen.
//
// CityCombatEntityGroup shows armies of one attitude merged on one cell, with their count. A member that
// came from another cell walks in as a TemporaryCombatEntity; while every member walks in, the group's own
// figure waits.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "city/combat/AbstractCombatEntity.h"

class CityCombatEntityArmy : public AbstractCombatEntity {
 public:
  ENGINE_TYPE_NAME(CityCombatEntityArmy)

  std::shared_ptr<CombatEntityArmy> _data;
  // The whole seconds left last reported; -1 so the first frame reports.
  std::int32_t _movementTotalTimeLeftSeconds = -1;

  EventListener<AbstractCombatEntity*, std::string> onArmyAggressionChanged{"onArmyAggressionChanged", nullptr};
  EventListener<AbstractCombatEntity*, std::string> onArmyRangeChanged{"onArmyRangeChanged", nullptr};
  EventListener<AbstractCombatEntity*, std::string> onArmyFormationChanged{"onArmyFormationChanged", nullptr};

  std::int32_t armyCount() const override { return 1; }
  // Attacking, and the war target within the army's reach.
  bool IsAttacking() const override;
  void Initialize() override;
  void Update() override;
  void SetOrUpdateModel(const std::shared_ptr<CombatEntity>& model) override;
  void ManualDestroy(const std::shared_ptr<ServerModel>& removed) override { RemoveView(); }
  void OnArmyOrderChanged(const std::shared_ptr<ArmyOrderModel>& order) override;
  void OnSelected() override;
  void OnUnselected() override;
  void OnArmyNameChanged(const std::string&) override { RefreshArmyName(); }
  void OnArmyIconChanged(const std::string&) override { RefreshArmyIcon(); }
  std::vector<std::shared_ptr<WarTargetModel>> CollectTargets() override;
  void RendererStateRefresh() override;
  // The order of this army: the previous one is the model's own.
  void SetArmyOrder(const std::shared_ptr<CombatEntityArmyId>& id, const std::shared_ptr<ArmyOrderModel>& order) override;
  void SetArmyOrder(const std::shared_ptr<CombatEntityArmyId>& id, const std::shared_ptr<ArmyOrderModel>& prevOrder,
                    const std::shared_ptr<ArmyOrderModel>& newOrder);

  const std::shared_ptr<CombatEntityArmy>& armyModel() const { return _data; }
  std::shared_ptr<CombatEntityArmyId> armyId() const;
  float MovementProgress() const { return _data != nullptr ? _data->MovementProgress() : 0.0f; }
  float StepTimeLeft() const { return _data != nullptr ? _data->StepTimeLeft() : 0.0f; }
  std::int32_t StepTimeLeftSeconds() const { return _data != nullptr ? _data->StepTimeLeftSeconds() : 0; }
  float OrderTotalTimeLeft() const { return _data != nullptr ? _data->OrderTotalTimeLeft() : 0.0f; }
  std::int32_t OrderTotalTimeLeftSeconds() const { return _data != nullptr ? _data->OrderTotalTimeLeftSeconds() : 0; }
  CityCell* MovementTargetCell() const { return _data != nullptr ? _data->MovementTargetCell() : nullptr; }
  std::int64_t CountTroops() const { return _data != nullptr ? _data->TotalTroops() : 0; }

  void SetAggression(const Wire::Text& aggression);
  void SetRange(const Wire::Text& range);
  void SetCurrentStep(std::int32_t index);
  void SetRemainingStepTime(float stepTime);
  // An army-moved event: the order's new step and a fresh step countdown; nothing when not moving.
  void SetStepAndResetMoveTime(std::int32_t currentStep);
  void SetUnits(const std::shared_ptr<CombatEntityUnitContainer>& units);
  void RefreshArmyName();
  void RefreshArmyAttitude();
  void RefreshArmyIcon();
  void RefreshOrderIcon();
};

class CityCombatEntityGroup : public AbstractCombatEntity {
 public:
  ENGINE_TYPE_NAME(CityCombatEntityGroup)

  std::shared_ptr<CombatEntityGroup> _data;

  std::int32_t armyCount() const override { return _data != nullptr ? _data->armyCount : 0; }
  void Initialize() override;
  void SetOrUpdateModel(const std::shared_ptr<CombatEntity>& model) override;
  void ManualDestroy(const std::shared_ptr<ServerModel>& removed) override { RemoveView(); }
  void OnArmyNameChanged(const std::string&) override { RefreshArmyName(); }
  void OnArmyIconChanged(const std::string&) override { RefreshArmyIcon(); }
  std::vector<std::shared_ptr<WarTargetModel>> CollectTargets() override;
  void RendererStateRefresh() override;
  // The order of one member; an id that is no member is warned about and changes nothing.
  void SetArmyOrder(const std::shared_ptr<CombatEntityArmyId>& id, const std::shared_ptr<ArmyOrderModel>& order) override;
  void SetArmyOrders(const CombatEntity::OrderMap& orderModel);
  virtual void SetArmyOrders(const CombatEntity::OrderMap& prevOrders, const CombatEntity::OrderMap& newOrders);

  const std::shared_ptr<CombatEntityGroup>& groupModel() const { return _data; }
  bool ContainsOtherArmies(const CombatEntityArmyId& id) const;
  void RefreshArmyName();
  void RefreshArmyAttitude();
  void RefreshArmyIcon();
  class TemporaryCombatEntity* CreateTemporaryEntity();
  // A walker arrived: the group's own figure shows again.
  void VirtualRendererMovementFinish();
  // Whether the group's own figure shows (it waits while every member walks in).
  bool IsFigureShown() const;

 private:
  void ShowFigure(bool show);
};

// A figure that walks once from one cell to another and then ends itself.
class TemporaryCombatEntity : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(TemporaryCombatEntity)

  platform::Ref<ArmyRenderer> _renderer;
  platform::Transform* _cachedTransform = nullptr;
  EventListener<> onRendererMovementFinished{"onRendererMovementFinished", nullptr};

  void Initialize(const std::shared_ptr<CombatEntity>& model, const MapPosition& source, const MapPosition& dest);
  // As a view moves its renderer, without events.
  void SetRendererPosition(const platform::Vector3& position, bool instant);
  bool IsRendererMoving() const;
  // Notifies and ends the walker.
  void RendererMovementFinished();

 protected:
  void Update() override;

 private:
  bool finished_ = false;
};
