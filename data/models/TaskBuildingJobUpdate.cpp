#include "data/models/TaskBuildingJobUpdate.h"

#include <map>
#include <optional>
#include <utility>

std::function<void(const std::shared_ptr<BuildingModelId>& buildingId)> TaskBuildingJobUpdate::SendJobUpdate;

namespace {

// A building by its id's fields; none for a timer without a building id.
using BuildingKey = std::optional<std::pair<std::int64_t, std::int64_t>>;

// Per building, the moment of the last expiry asked for. The answer to that request may bring the same timer
// back (with the moment already passed); it is the same expiry and asks nothing more. Main thread.
std::map<BuildingKey, std::int64_t>& AskedFor() {
  static std::map<BuildingKey, std::int64_t> asked;
  return asked;
}

BuildingKey KeyOf(const std::shared_ptr<BuildingModelId>& buildingId) {
  if (!buildingId) return std::nullopt;
  return std::pair(buildingId->cityId, buildingId->buildingId);
}

}  // namespace

void TaskBuildingJobUpdate::OnDone() {
  if (!SendJobUpdate) return;
  std::map<BuildingKey, std::int64_t>& asked = AskedFor();
  const BuildingKey key = KeyOf(buildingId);
  if (auto found = asked.find(key); found != asked.end() && found->second == tillTime) return;
  asked[key] = tillTime;
  SendJobUpdate(buildingId);
}

void TaskBuildingJobUpdate::ResetForTesting() { AskedFor().clear(); }
