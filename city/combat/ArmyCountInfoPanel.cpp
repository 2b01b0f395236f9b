/*
 * Fills and places a panel that lists, per army, the unit lines of the allied and enemy views on a
 * cell. Setting a cell reads its views grouped by attitude, rebuilds the rows from scratch and
 * places the panel at once; the late update then keeps it over the cell. Showing and hiding is
 * separate and touches neither rows nor cell.
 */
#include "city/combat/ArmyCountInfoPanel.h"

#include "city/combat/AbstractCombatEntity.h"
#include "data/models/ArmyUnitEntry.h"
#include "data/models/CombatEntity.h"
#include "city/CityCell.h"
#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"

void ArmyCountInfoPanelElement::SetData(const std::string& type, std::int32_t count) {
  if (platform::Image* image = _typeImage.get()) {
    if (SO_Database* database = AppService::Database()) image->sprite = database->GetTroopIconSmall(type);
  }
  if (platform::Text* text = _countText.get()) text->text = std::to_string(count);
}

void ArmyCountInfoPanel::Awake() { gameObject()->SetActive(false); }

void ArmyCountInfoPanel::SetData(CityCell* cell) {
  _targetCell = cell;
  std::vector<AbstractCombatEntity*> allies;
  std::vector<AbstractCombatEntity*> enemies;
  if (cell != nullptr) {
    const auto& byAttitude = cell->GetCombatEntitiesSortedByAttitude();
    // An attitude with no views may be absent from the map; its list then stays empty and its old
    // rows are still cleared.
    if (auto found = byAttitude.find(AttitudeKind::Ally); found != byAttitude.end()) allies = found->second;
    if (auto found = byAttitude.find(AttitudeKind::Enemy); found != byAttitude.end()) enemies = found->second;
  }
  SetData(allies, enemies);
  // Placed now rather than at the next late update, so the panel does not show at its former
  // place.
  FollowCell();
}

void ArmyCountInfoPanel::SetData(const std::vector<AbstractCombatEntity*>& allies,
                                 const std::vector<AbstractCombatEntity*>& enemies) {
  for (platform::Transform* container : {_allyContainer.get(), _enemyContainer.get()}) {
    if (container == nullptr) continue;
    // Counting down keeps the indexes right whether or not a child leaves the container during the
    // loop.
    for (int i = container->childCount() - 1; i >= 0; --i) {
      platform::GameObject* row = container->GetChild(i)->gameObject();
      // Hidden at once, so a refill in the same frame shows only the new rows.
      row->SetActive(false);
      platform::Object::Destroy(row);
    }
  }
  if (!_elementTemplate.IsValid()) return;
  AddRows(_allyContainer.get(), allies);
  AddRows(_enemyContainer.get(), enemies);
}

void ArmyCountInfoPanel::AddRows(platform::Transform* container, const std::vector<AbstractCombatEntity*>& views) {
  if (container == nullptr) return;
  for (AbstractCombatEntity* view : views) {
    // Checked before the view is used, as a view can be null or already gone.
    if (!AbstractCombatEntity::IsAlive(view)) continue;
    const std::shared_ptr<CombatEntity>& model = view->model();
    if (!model || !model->unitsContainer) continue;
    for (const std::shared_ptr<ArmyUnitEntry>& line : model->unitsContainer->GetList()) {
      if (!line) continue;
      auto* element = platform::Instantiate<ArmyCountInfoPanelElement>(_elementTemplate, container);
      if (element == nullptr) continue;
      element->transform()->SetLocalScale(platform::Vector3(1.0f, 1.0f, 1.0f));
      element->SetData(line->unitId.value_or(std::string()), line->count);
    }
  }
}

void ArmyCountInfoPanel::Show(bool visible) { gameObject()->SetActive(visible); }

void ArmyCountInfoPanel::OnPointerClick(platform::PointerEventData&) { Show(false); }

void ArmyCountInfoPanel::LateUpdate() { FollowCell(); }

void ArmyCountInfoPanel::FollowCell() {
  CityCell* cell = _targetCell.get();
  if (cell == nullptr) return;
  auto* rect = dynamic_cast<platform::RectTransform*>(transform());
  // An anchored position is relative to the parent rectangle, so that parent is the canvas the
  // world point is converted for; without it or a main camera the panel stays where it is.
  auto* canvas = rect != nullptr ? dynamic_cast<platform::RectTransform*>(rect->parent()) : nullptr;
  platform::Camera* camera = platform::Camera::main();
  if (canvas == nullptr || camera == nullptr) return;
  rect->SetAnchoredPosition(
      AppService::WorldToCanvasPosition(*canvas, *camera, cell->GetInfoPanelPosition()->position()));
}
