/*
 * Looks up chunk cells and terraforming exclusions, writes the position-keyed maps and runs the
 * terraforming countdown. Both model writers emit their field table first and then add the keyed
 * map through one shared helper.
 */
#include "data/models/WorldMapModel.h"


#include "data/models/WorldMapTerraformCellModel.h"

bool WorldMapTerraformRangeModel::Excludes(std::int32_t x, std::int32_t y) const {
  if (!excludes) return false;
  for (const auto& position : *excludes)
    if (position && position->x == x && position->y == y) return true;
  return false;
}

std::shared_ptr<WorldMapCellModel> WorldMapDataChunk::GetCell(std::int32_t x, std::int32_t y) const {
  if (!cells) return nullptr;
  // The key is built just for this lookup, so the map has to compare positions by value, not by
  // pointer.
  const auto* found = cells->Find(MapPosition::Create(x, y));
  return found != nullptr ? *found : nullptr;
}

Engine::JsonObjectPtr WriteWorldMapCellMap(const WorldMapCellMap& map) {
  auto out = Engine::JsonObject::Make();
  if (!map) return out;
  for (const auto& [position, cell] : *map) {
    if (!position || !cell) continue;
    out->Add(position->Serialize(), cell->SerializeJson());
  }
  return out;
}

Engine::JsonObjectPtr WorldMapDataChunk::SerializeJson() const {
  Engine::JsonObjectPtr out = Wire::Write(*this);
  // A null map adds nothing here, while an empty one adds an empty object.
  if (cells) out->Add("cells", WriteWorldMapCellMap(cells));
  return out;
}

Engine::JsonObjectPtr WorldMapModel::SerializeJson() const {
  Engine::JsonObjectPtr out = Wire::WriteTyped(*this, kTypeName);
  if (ownCities) out->Add("ownCities", WriteWorldMapCellMap(ownCities));
  return out;
}

void WorldMapTerraformCellModel::OnDeserialized(const Engine::ITovObjectPtr&) {
  timeLeftTimer = Engine::RealTimer(static_cast<float>(seconds));
}

std::int64_t WorldMapTerraformCellModel::GetTimeLeft() const { return Engine::RealTimer::WholeSecondsLeft(timeLeftTimer); }
