/*
 * Starts the countdown of a terraforming process once it has been read, and finds the process
 * running on a given cell.
 */
#include "data/models/CityTerraformsModel.h"

#include <cmath>

void CityTerraformCellModel::OnDeserialized(const Engine::ITovObjectPtr&) {
  timeLeftTimer = Engine::RealTimer(static_cast<float>(seconds));
}

std::int64_t CityTerraformCellModel::GetTimeLeft() const { return Engine::RealTimer::WholeSecondsLeft(timeLeftTimer); }

std::shared_ptr<CityTerraformCellModel> CityTerraformsModel::Get(
    const std::shared_ptr<MapPosition>& position) const {
  if (!position || !terraforms) return nullptr;
  // Compares the positions themselves, not their pointers, so any equal position finds the
  // process.
  for (const auto& process : *terraforms)
    if (process && process->position && *process->position == *position) return process;
  return nullptr;
}
