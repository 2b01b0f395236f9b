/*
 * Rebuilds an entity's order map after reading and answers questions about its troops, movement
 * and attacks. OnDeserialized fills the map from the received list, and the queries about orders
 * read only the map, so a change to the list alone has no effect on them. The ForOrder methods
 * work on an order handed to them and accept null, which lets an army pass on the result of
 * GetOrder unchecked. A group also collects the moves of its members until they are cleared.
 */
#include "data/models/CombatEntity.h"

#include <cmath>
#include <limits>

#include "data/core/AppService.h"
#include "foundation/utils/Utf16.h"

// ---- Parts ----

std::string CombatEntityPresentation::GetShortName() const {
  std::string initials;
  if (!name) return initials;
  const std::string_view text = *name;
  bool wordStart = true;
  // The loop header has no step: a space advances pos by one byte, and decoding moves it past the
  // whole character.
  for (std::size_t pos = 0; pos < text.size();) {
    if (text[pos] == ' ') {
      wordStart = true;
      ++pos;
      continue;
    }
    // The whole character, never half of a multi-byte one.
    const char32_t character = Utf16::DecodeUtf8(text, pos);
    if (wordStart) Utf16::AppendUtf8(initials, character);
    wordStart = false;
  }
  return initials;
}

std::string CombatEntityPresentation::GetLessShortName() const {
  return AppService::GetShortEntityName(name.value_or(std::string()));
}

std::vector<std::shared_ptr<ArmyUnitEntry>> CombatEntityUnitContainer::GetList() const {
  std::vector<std::shared_ptr<ArmyUnitEntry>> list;
  if (!units) return list;
  list.reserve(units->size());
  // Null entries are kept here, unlike in GetTotalTroops, so callers must check each element.
  for (const auto& [key, entry] : *units) list.push_back(entry);
  return list;
}

std::int32_t CombatEntityUnitContainer::GetAmountByKey(const std::string& key) const {
  if (!units) return 0;
  const auto* entry = units->Find(key);
  // Two checks, because the key may be missing or may hold a null entry.
  return entry && *entry ? (*entry)->count : 0;
}

std::int64_t CombatEntityUnitContainer::GetTotalTroops() const {
  // Summed in 64 bits: two counts of 2,000,000,000 already exceed the 32-bit range.
  std::int64_t total = 0;
  if (units)
    for (const auto& [key, entry] : *units)
      if (entry) total += entry->count;
  return total;
}

void CombatEntityUnitContainer::Remove(const ArmyUnitEntry& entry) {
  if (units && entry.unitId) units->Remove(*entry.unitId);
}

// ---- CombatEntity ----

namespace {

// Rounds up so that a running countdown shows 0 only once it has ended: 4.2 gives 5, 0.3 gives 1
// and 0 stays 0.
std::int32_t CeilSeconds(float seconds) { return static_cast<std::int32_t>(std::ceil(seconds)); }

}  // namespace

void CombatEntity::OnDeserialized() {
  _orders = Wire::NewMap<std::shared_ptr<CombatEntityArmyId>, std::shared_ptr<ArmyOrderModel>>();
  // An army whose order is none gets no entry, so ContainsOrder and GetOrder treat it as having no
  // order.
  if (orders)
    for (const auto& entry : *orders)
      if (entry && entry->id && entry->order) _orders->Set(entry->id, entry->order);
  ServerModel::OnDeserialized();
}

bool CombatEntity::IsMoving() const {
  // One moving order is enough: a group of three armies counts as moving while a single one of
  // them moves.
  if (_orders)
    for (const auto& [id, order] : *_orders)
      if (order && order->IsMoving()) return true;
  return false;
}

Wire::List<std::shared_ptr<WarTargetModel>> CombatEntity::GetWarTargets() const {
  // Null means there is no order map; a map without attacking orders gives an empty list instead.
  if (!_orders) return nullptr;
  auto targets = Wire::NewList<std::shared_ptr<WarTargetModel>>();
  for (const auto& [id, order] : *_orders)
    if (order && order->IsAttacking()) targets->push_back(order->warTarget);
  return targets;
}

bool CombatEntity::IsAttacking() const {
  // GetWarTargets() not empty, without building the list: the views ask on every refresh.
  if (_orders)
    for (const auto& [id, order] : *_orders)
      if (order && order->IsAttacking()) return true;
  return false;
}

bool CombatEntity::ContainsOrder() const {
  // An id that is not a CombatEntityArmyId casts to null, so the answer is then false even if the
  // map holds orders of member armies.
  auto own = std::dynamic_pointer_cast<CombatEntityArmyId>(modelId);
  return own && _orders && _orders->Contains(own);
}

Wire::Text CombatEntity::GetIcon() const { return presentation ? presentation->GetIcon() : std::nullopt; }

std::int64_t CombatEntity::TotalTroops() const { return unitsContainer ? unitsContainer->GetTotalTroops() : 0; }

std::int32_t CombatEntity::GetUnitCountById(const std::string& key) const {
  return unitsContainer ? unitsContainer->GetAmountByKey(key) : 0;
}

std::vector<std::shared_ptr<ArmyOrderModel>> CombatEntity::GetOrders() const {
  std::vector<std::shared_ptr<ArmyOrderModel>> list;
  if (!_orders) return list;
  list.reserve(_orders->size());
  // The list is the caller's own, but the orders in it are shared with the map.
  for (const auto& [id, order] : *_orders) list.push_back(order);
  return list;
}

std::int32_t CombatEntity::GetWarDistanceForOrder(const std::shared_ptr<ArmyOrderModel>& order) const {
  if (!order || !order->warTarget || !order->warTarget->position || !position)
    return std::numeric_limits<std::int32_t>::max();
  return AppService::GetTacticalDistance(*position, *order->warTarget->position);
}

float CombatEntity::GetMovementProgressForOrder(const std::shared_ptr<ArmyOrderModel>& order) const {
  return order ? order->GetMovementProgress() : 0.0f;
}

float CombatEntity::GetStepTimeLeftForOrder(const std::shared_ptr<ArmyOrderModel>& order) const {
  return order && order->IsMoving() ? order->Left() : 0.0f;
}

std::int32_t CombatEntity::GetStepTimeLeftSecondsForOrder(const std::shared_ptr<ArmyOrderModel>& order) const {
  return CeilSeconds(GetStepTimeLeftForOrder(order));
}

CityCell* CombatEntity::GetMovementTargetCellForOrder(const std::shared_ptr<ArmyOrderModel>& order) const {
  auto target = order ? order->TargetStep() : nullptr;
  return target ? target->Cell() : nullptr;
}

float CombatEntity::GetOrderTotalTimeLeftForOrder(const std::shared_ptr<ArmyOrderModel>& order) const {
  return order ? order->TotalLeft() : 0.0f;
}

std::int32_t CombatEntity::GetOrderTotalTimeLeftSeconds(const std::shared_ptr<ArmyOrderModel>& order) const {
  return CeilSeconds(GetOrderTotalTimeLeftForOrder(order));
}

Wire::List<std::shared_ptr<StepModel>> CombatEntity::GetPathForOrder(
    const std::shared_ptr<ArmyOrderModel>& order) const {
  return order && order->path ? order->path->steps : nullptr;
}

Wire::List<std::shared_ptr<StepModel>> CombatEntity::GetRemainingPathForOrder(
    const std::shared_ptr<ArmyOrderModel>& order) const {
  return order ? order->GetRemainingPath() : nullptr;
}

std::string CombatEntity::AtText(std::string_view className) const {
  std::string text(className);
  text += "[at ";
  // Without a position the brackets stay, as in "CombatEntity[at ]".
  if (position) text += position->ToString();
  text += ']';
  return text;
}

// ---- Kinds ----

void CombatEntityArmy::OnDeserialized() {
  // The reader fills _formationId directly, past the setter, so the setter runs here to build the
  // matching model id. It takes its argument by value, which makes passing the field back to
  // itself harmless.
  SetFormationId(_formationId);
  CombatEntity::OnDeserialized();
}

std::shared_ptr<ArmyOrderModel> CombatEntityArmy::GetOrder() const {
  auto own = std::dynamic_pointer_cast<CombatEntityArmyId>(modelId);
  if (!own || !_orders) return nullptr;
  const auto* order = _orders->Find(own);
  return order ? *order : nullptr;
}

void CombatEntityArmy::SetFormationId(Wire::Text name) {
  _formationId = std::move(name);
  // Reads the field, since name has just been moved from. The leading :: is needed because the
  // class has a method called FormationModelId that hides the type.
  _formationModelId = std::make_shared<::FormationModelId>(_formationId);
}

void CombatEntityGroup::AddMovementTuple(MovementTuple tuple) {
  if (!_movementTuples) _movementTuples = std::make_shared<std::vector<MovementTuple>>();
  _movementTuples->push_back(std::move(tuple));
}

void CombatEntityGroup::ClearMovements() {
  // Empties the vector but keeps it, so GetMovementTuples then gives an empty list, not null, and
  // anyone still holding the pointer sees the moves vanish.
  if (_movementTuples) _movementTuples->clear();
}
