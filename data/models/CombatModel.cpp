/*
 * Turns a city's combat into a model and back, compares and registers it, and computes a few
 * values for commander statistics and kill records. DeserializeJson and SerializeJson handle the
 * same three members, with the orders passing through ReadOrders and WriteOrders. Equals and
 * GetHashCode must keep covering the same members in the same way, or equal models would hash
 * apart. RegisterModel and UnregisterModel each walk the entity list as it stands at that moment,
 * so an entity taken out in between is not unregistered here.
 */
#include "data/models/CombatModel.h"

#include "foundation/wire/DataErrors.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/utils/Format.h"

namespace {

CombatModel::Orders ReadOrders(const Engine::ITovObject& object) {
  auto orders = Wire::NewMap<std::string, Wire::List<Wire::Text>>();
  for (const auto& [name, value] : object) {
    // A null value and a value of another kind end the same way: no array, so the read throws.
    auto array = value ? value->Array() : nullptr;
    // A whole combat rather than one with an order list silently missing.
    if (!array) throw Wire::DecodeError("CombatModel: orders member '" + name + "' is not an array");
    orders->Set(name, Wire::ReadList<Wire::Text>(*array));
  }
  return orders;
}

Engine::JsonObjectPtr WriteOrders(const CombatModel::Orders::element_type& orders) {
  auto object = Engine::JsonObject::Make();
  // A name whose list is null keeps its key, with a JSON null as value, instead of vanishing from
  // the object.
  for (const auto& [name, list] : orders)
    object->Add(name, list ? Engine::JsonValue::Of(Wire::WriteList(*list)) : Wire::detail::NullValue());
  return object;
}

}  // namespace

std::shared_ptr<CombatModel> CombatModel::DeserializeJson(const Engine::ITovObjectPtr& source) {
  if (!source) return nullptr;
  auto combat = std::make_shared<CombatModel>();
  Wire::ReadMember(*source, "entities", combat->entities);
  // Without an orders object the map stays null and SerializeJson leaves the key out; an empty
  // object gives an empty map, written back as {}.
  if (auto object = source->GetObject("orders")) combat->orders = ReadOrders(*object);
  Wire::ReadMember(*source, "modelId", combat->modelId);
  // Runs last, so the hook finds all the members filled in.
  combat->OnDeserialized();
  return combat;
}

Engine::JsonObjectPtr CombatModel::SerializeJson() const {
  auto out = Engine::JsonObject::Make();
  out->Add("_t", kTypeName);
  Wire::WriteMember(*out, "entities", entities);
  if (orders) out->Add("orders", WriteOrders(*orders));
  Wire::WriteMember(*out, "modelId", modelId);
  return out;
}

bool CombatModel::Equals(const ServerModel& other) const {
  // A model of another class gives a null cast and so counts as unequal. Two reads of the same
  // JSON with entities hold different lists and are unequal too.
  const auto* combat = dynamic_cast<const CombatModel*>(&other);
  return combat != nullptr && entities == combat->entities && orders == combat->orders &&
         Wire::NullSafeEquals(modelId, combat->modelId);
}

Wire::HashCode CombatModel::GetHashCode() const {
  // Unsigned arithmetic lets the multiplications wrap, where signed overflow would be undefined.
  // Part hashes 1, 2 and 3 give (1 * 31 + 2) * 31 + 3 = 1026.
  std::uint32_t hash = static_cast<std::uint32_t>(Wire::IdentityHash(entities.get()));
  hash = hash * 31u + static_cast<std::uint32_t>(Wire::IdentityHash(orders.get()));
  hash = hash * 31u + static_cast<std::uint32_t>(Wire::ObjectHash(modelId));
  return static_cast<Wire::HashCode>(hash);
}

std::string CombatModel::ToString() const {
  const auto* id = dynamic_cast<const CombatModelId*>(modelId.get());
  return id != nullptr ? "CombatModel[" + std::to_string(id->cityId) + "]" : "CombatModel[]";
}

void CombatModel::RegisterModel(ModelRegisterKind kind) {
  ServerModel::RegisterModel(kind);
  if (!entities) return;
  for (const auto& entity : *entities)
    if (entity) entity->RegisterModel(ModelRegisterKind::AsPartOfABiggerModel);
}

void CombatModel::UnregisterModel(ModelRegisterKind kind) {
  ServerModel::UnregisterModel(kind);
  if (!entities) return;
  for (const auto& entity : *entities)
    if (entity) entity->UnregisterModel(ModelRegisterKind::AsPartOfABiggerModel);
}

std::int64_t CombatStatsCommanderModel::GetCityId() const {
  // The cast gives null both for a missing id and for an id of another class, so either yields 0.
  const auto* id = dynamic_cast<const CombatStatsCommanderModelId*>(modelId.get());
  return id != nullptr ? id->cityId : 0;
}

std::int64_t CombatStatsCommanderModel::GetCommanderId() const {
  const auto* id = dynamic_cast<const CombatStatsCommanderModelId*>(modelId.get());
  return id != nullptr ? id->commanderId : 0;
}

std::string CombatStatsCommanderModel::ToString() const {
  // Tested before formatting, since the getters' fallback would otherwise print [0, 0] as if it
  // were a real id.
  if (dynamic_cast<const CombatStatsCommanderModelId*>(modelId.get()) == nullptr) return ServerModel::ToString();
  return Engine::Format("CombatStatsCommanderModel[{0}, {1}]", GetCityId(), GetCommanderId());
}

std::int64_t UnitsKilledModel::TotalLostUnits() const {
  // Null entries are skipped: counts 5, null, 7 give 12.
  std::int64_t total = 0;
  if (unitsLost)
    for (const auto& entry : *unitsLost)
      if (entry) total += entry->count;
  return total;
}
