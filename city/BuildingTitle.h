#pragma once
// The selection menu's title line for a building: "<kind> (lvl <level>)", the kind translated.

#include <memory>
#include <string>

#include "presentation/selection/SelectionInterfaces.h"

class CityBuildingModel;

class BuildingTitle : public IHasTitle {
 public:
  explicit BuildingTitle(std::shared_ptr<CityBuildingModel> model) : model_(std::move(model)) {}
  std::string selectionTitle() const override;

 private:
  std::shared_ptr<CityBuildingModel> model_;
};
