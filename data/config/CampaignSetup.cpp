/*
 * Keeps campaign configurations by speed and derives from them the list of speeds ordered by
 * ratio. Add changes the registry and drops the cached list, and the next GetSortedSpeedList
 * rebuilds it, so reads between changes cost no sorting. The cache is shared by all instances but
 * the registry is not, so the scheme relies on one registry being in use at a time.
 */
#include "data/config/CampaignSetup.h"

#include <algorithm>
#include <utility>

#include "foundation/core/Logger.h"
#include "foundation/utils/EnumNames.h"
#include "platform/math/Mathf.h"

namespace {
// Class-wide, as the slider of any panel reads it; main thread only (the configuration tasks and the
// panels run there).
std::shared_ptr<const CampaignSetup::SpeedList> _sortedSpeedCache;
}  // namespace

// Drops a list built from an earlier registry, since this one starts without speeds.
CampaignSetup::CampaignSetup() { _sortedSpeedCache.reset(); }

std::shared_ptr<CampaignConfig> CampaignSetup::Get(CampaignSpeed speed) const {
  if (const auto* config = _campaignSpeeds.Find(speed)) return *config;
  Engine::Logger::e("CampaignConfig.GetCampaignConfig: Speed not found: " + Engine::EnumToString(speed));
  return nullptr;
}

void CampaignSetup::Add(const std::shared_ptr<CampaignConfig>& config) {
  if (!config) return;
  if (_campaignSpeeds.Find(config->speed) != nullptr)
    Engine::Logger::w("CampaignSetup.AddCampaignConfig: rewrite campaignConfig for " +
                      Engine::EnumToString(config->speed));
  _campaignSpeeds.Set(config->speed, config);
  // A replacement may bring another ratio, so the list is dropped for it as well as for a new
  // speed.
  _sortedSpeedCache.reset();
}

CampaignSetup::SpeedList CampaignSetup::GetSpeedList() const {
  SpeedList speeds;
  speeds.reserve(_campaignSpeeds.size());
  for (const auto& [speed, config] : _campaignSpeeds) speeds.push_back(speed);
  return speeds;
}

std::shared_ptr<const CampaignSetup::SpeedList> CampaignSetup::GetSortedSpeedList() const {
  if (!_sortedSpeedCache) RebuildSortedSpeedCache();
  return _sortedSpeedCache;
}

void CampaignSetup::RebuildSortedSpeedCache() const {
  std::vector<std::pair<float, CampaignSpeed>> byRatio;
  byRatio.reserve(_campaignSpeeds.size());
  // The configuration is read without a null test because Add refuses null ones.
  for (const auto& [speed, config] : _campaignSpeeds) byRatio.emplace_back(config->speedRatio, speed);
  // Ratios 1, 2 and 2 come out as 2, 2 and 1, the equal ones in the order they were first stored.
  std::stable_sort(byRatio.begin(), byRatio.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  auto sorted = std::make_shared<SpeedList>();
  sorted->reserve(byRatio.size());
  for (const auto& entry : byRatio) sorted->push_back(entry.second);
  _sortedSpeedCache = std::move(sorted);
}

int CampaignSetup::Sorter(CampaignSpeed x, CampaignSpeed y) const {
  const float a = RatioOf(x);
  const float b = RatioOf(y);
  if (platform::Mathf::Approximately(a, b)) return 0;
  return a < b ? 1 : -1;
}

float CampaignSetup::RatioOf(CampaignSpeed speed) const {
  const auto* config = _campaignSpeeds.Find(speed);
  return config != nullptr && *config ? (*config)->speedRatio : 0.0f;
}
