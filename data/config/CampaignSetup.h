#pragma once
// The registry of campaign configurations by speed level, filled by the campaign configuration task of the
// setup answer; one instance, owned by The. Configurations are added or replaced, never removed.
//
// The speed slider steps through GetSortedSpeedList(): the stored speeds from the highest ratio down. That
// list is cached class-wide and dropped by every Add (on any instance) and when a registry is made.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/config/CampaignConfig.h"
#include "foundation/wire/OrderedDictionary.h"
#include "data/models/SharedEnums.h"

class CampaignSetup {
 public:
  using SpeedList = std::vector<CampaignSpeed>;

  CampaignSetup();

  // The stored configuration; null after logging "CampaignConfig.GetCampaignConfig: Speed not found: " +
  // the speed's name.
  std::shared_ptr<CampaignConfig> Get(CampaignSpeed speed) const;
  // Stores the configuration under its speed, replacing (with the warning "CampaignSetup.AddCampaignConfig:
  // rewrite campaignConfig for " + the name), and drops the sorted list. A null configuration is ignored.
  void Add(const std::shared_ptr<CampaignConfig>& config);

  // A new list of the stored speeds, in the order they were first stored.
  SpeedList GetSpeedList() const;
  // The cached sorted list itself, rebuilt first when there is none; never null.
  std::shared_ptr<const SpeedList> GetSortedSpeedList() const;
  void RebuildSortedSpeedCache() const;

  // The order of two stored speeds by their ratios: 0 when approximately equal, 1 when x's ratio is below
  // y's (x goes after y), -1 otherwise. The sort itself compares exact ratios (a stable sort, highest
  // first): "approximately equal" is not transitive, and a sort needs an ordering that is.
  int Sorter(CampaignSpeed x, CampaignSpeed y) const;

 private:
  float RatioOf(CampaignSpeed speed) const;

  Wire::OrderedDictionary<CampaignSpeed, std::shared_ptr<CampaignConfig>> _campaignSpeeds;
};
