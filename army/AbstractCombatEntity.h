#pragma once
// The scene view of one combat entity (an army or a group of armies) in the city. Stand-in: what the city's
// cells and camera read of a view — its model and id, attitude, cell, selection, the shown renderer node and
// the army-count banner — with no model handling, walking, emblem or fighting of its own.

#include <cstdint>
#include <memory>
#include <vector>

#include "army/CombatEntity.h"
#include "army/WarTargetModel.h"
#include "data/events/EventListener.h"
#include "data/models/MapPosition.h"
#include "data/models/SharedEnums.h"
#include "foundation/core/BaseBehaviour.h"

class CityCell;
class ModelId;

namespace platform {
class Transform;
}

class AbstractCombatEntity : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(AbstractCombatEntity)

  // The node that carries the army renderer; its local offset is the part of a walk still to go. Made in
  // the creation hook when the template sets none.
  platform::Transform* _rendererTransform = nullptr;

  std::shared_ptr<CombatEntity> _model;
  // Where the model stands and whose it is: the combat models do not carry these yet.
  std::shared_ptr<MapPosition> position;
  AttitudeKind attitude = AttitudeKind::None;
  // The selection state the army-selection state would answer.
  bool selected = false;
  std::vector<std::shared_ptr<WarTargetModel>> _lastWarTargets;
  bool attacking = false;

  EventListener<AbstractCombatEntity*> onSelected{"onSelected", nullptr};
  EventListener<AbstractCombatEntity*> onDeselected{"onDeselected", nullptr};

  const std::shared_ptr<CombatEntity>& model() const { return _model; }
  // The model's id; null without a model.
  std::shared_ptr<ModelId> modelId() const;
  AttitudeKind Attitude() const { return attitude; }
  bool isOwner() const { return attitude == AttitudeKind::Owner; }
  bool IsSelected() const { return selected; }
  virtual bool IsAttacking() const { return attacking; }
  const std::vector<std::shared_ptr<WarTargetModel>>& lastWarTargets() const { return _lastWarTargets; }
  // The renderer node stands away from the view's own position (a walk is under way).
  bool IsRendererMoving() const;
  // The cell of the current city view's grid at the model's position; none without a position or grid.
  CityCell* CurrentCell() const;

  // Shows or hides the renderer node; whether it is shown.
  void ToggleRenderer(bool show);
  bool IsRendered() const;
  void SetBannerArmyCount(std::int32_t count) { bannerArmyCount = count; }
  std::int32_t bannerArmyCount = 1;

  // Brings the renderer's looks in line with the view's state. The stand-in counts the calls.
  virtual void RendererStateRefresh() { ++rendererStateRefreshes; }
  int rendererStateRefreshes = 0;

  // Raise the selection events as the army-selection state does.
  void INTERNAL_OnSelected();
  void INTERNAL_OnDeselected();

 protected:
  void Awake() override;
};
