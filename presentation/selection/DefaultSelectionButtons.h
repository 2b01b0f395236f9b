#pragma once
// The per-building screen buttons of default jobs. Stand-in: it keeps the last job given for each building.

#include <map>
#include <memory>

#include "foundation/core/SingletonBehaviour.h"

class CityObjectBuilding;
class JobButtonDetails;

class UIDefaultSelectionButtons : public SingletonBehaviour<UIDefaultSelectionButtons> {
 public:
  ENGINE_TYPE_NAME(UIDefaultSelectionButtons)

  std::map<const CityObjectBuilding*, std::shared_ptr<JobButtonDetails>> services;

  void AddOrRefreshBuilding(CityObjectBuilding* building, const std::shared_ptr<JobButtonDetails>& service) {
    if (building != nullptr) services[building] = service;
  }
};
