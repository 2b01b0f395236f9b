#pragma once
// The small panel over a city cell that lists the unit lines of the allied and the enemy armies standing
// there: one row (small troop icon and count) per unit line of each army, never merged, so two armies of
// one kind give two rows. The player's own armies are not listed. The cell makes the panel once, under the
// city view's army-stats layer, and refills it each time it is shown; a click on the panel hides it. While
// it has a cell, the panel moves each frame to where the cell's info-panel anchor appears on screen.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

class AbstractCombatEntity;
class CityCell;

// One row: the small icon of a troop kind and a count.
class ArmyCountInfoPanelElement : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ArmyCountInfoPanelElement)

  platform::Ref<platform::Image> _typeImage;
  platform::Ref<platform::Text> _countText;

  void SetData(const std::string& type, std::int32_t count);
};

class ArmyCountInfoPanel : public BaseBehaviour, public platform::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(ArmyCountInfoPanel)

  // Builds a row; its root carries an ArmyCountInfoPanelElement.
  platform::Template _elementTemplate;
  platform::Ref<platform::Transform> _allyContainer;
  platform::Ref<platform::Transform> _enemyContainer;

  // Keeps the cell and lists its Ally and Enemy views.
  void SetData(CityCell* cell);
  // Rebuilds the rows from the views (null entries and gone views are skipped).
  void SetData(const std::vector<AbstractCombatEntity*>& allies, const std::vector<AbstractCombatEntity*>& enemies);
  void Show(bool visible);
  CityCell* targetCell() const { return _targetCell.get(); }
  // Moves the panel over its cell's anchor now (what each frame does).
  void FollowCell();

  void OnPointerClick(platform::PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void AddRows(platform::Transform* container, const std::vector<AbstractCombatEntity*>& views);

  platform::Ref<CityCell> _targetCell;
};
