/*
 * Tells where a combat entity's view stands, whether its renderer node is shown or still walking,
 * and raises its selection events. Showing, hiding and walking all go through one child node,
 * which Awake makes when none was set; until there is one, the questions about it answer false and
 * toggling does nothing.
 */
#include "army/AbstractCombatEntity.h"

#include "city/CityCell.h"
#include "data/models/ids/ModelId.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

std::shared_ptr<ModelId> AbstractCombatEntity::modelId() const {
  return _model != nullptr ? _model->modelId : nullptr;
}

bool AbstractCombatEntity::IsRendererMoving() const {
  return _rendererTransform != nullptr && _rendererTransform->localPosition() != platform::Vector3();
}

CityCell* AbstractCombatEntity::CurrentCell() const {
  ICityCellGrid* grid = ICityCellGrid::Current();
  if (grid == nullptr || position == nullptr) return nullptr;
  return grid->GetCell(position->x, position->y);
}

void AbstractCombatEntity::ToggleRenderer(bool show) {
  if (_rendererTransform != nullptr) _rendererTransform->gameObject()->SetActive(show);
}

bool AbstractCombatEntity::IsRendered() const {
  return _rendererTransform != nullptr && _rendererTransform->gameObject()->activeSelf();
}

void AbstractCombatEntity::INTERNAL_OnSelected() {
  // The flag changes before the event, so a listener that asks IsSelected already gets the new
  // answer.
  selected = true;
  onSelected.Trigger(this);
}

void AbstractCombatEntity::INTERNAL_OnDeselected() {
  selected = false;
  onDeselected.Trigger(this);
}

void AbstractCombatEntity::Awake() {
  BaseBehaviour::Awake();
  // A node that is already set is kept, since a second one would leave the first outside
  // ToggleRenderer's reach.
  if (_rendererTransform != nullptr) return;
  platform::GameObject* node = platform::GameObject::Create("Renderer");
  node->transform()->SetParent(transform(), false);
  _rendererTransform = node->transform();
}
