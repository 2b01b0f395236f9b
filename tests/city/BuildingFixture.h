#pragma once
// A small building world for tests of the building objects and their visuals: an application hub whose
// asset database knows the kinds given by their configuration JSON, a pulse gradient from black (at 0) to
// white (at 1) at 0.5 a second, and a frame pump on a fake clock.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Environments.h"
#include "data/assets/SO_Values.h"
#include "data/config/BuildingConfig.h"
#include "data/models/CityBuildingModel.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "platform/resources/ScriptableObject.h"
#include "platform/render/Gradient.h"
#include "tests/data/AssetHub.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace building_test {

class BuildingWorld {
 public:
  // Each text is a BuildingConfig's JSON.
  explicit BuildingWorld(const std::vector<std::string_view>& configs = {}) {
    The::ResetForTesting();
    using platform::ScriptableObject;
    database = ScriptableObject::CreateInstance<SO_Database>();
    auto environment = ScriptableObject::CreateInstance<SO_Environments>();
    environment->_buildings = ScriptableObject::CreateInstance<SO_Buildings>();
    environment->_buildings->_resourcesPath = "No such folder";
    for (std::string_view text : configs) {
      auto config = BuildingConfig::DeserializeJson(
          std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text)));
      auto asset = ScriptableObject::CreateInstance<SO_Environment_Building>();
      asset->_type = config->buildingKind.value_or("");
      asset->SetBuildingConfig(config);
      environment->_buildings->_buildings.push_back(asset);
    }
    database->_environment = environment;
    database->_selectionColorPulse = ScriptableObject::CreateInstance<SO_Gradient>();
    platform::Gradient gradient;
    gradient.SetKeys({{platform::Color(0, 0, 0, 1), 0.0f}, {platform::Color(1, 1, 1, 1), 1.0f}}, {});
    database->_selectionColorPulse->SetValue(gradient);
    database->_selectionColorPulseSpeed = ScriptableObject::CreateInstance<SO_Float>();
    database->_selectionColorPulseSpeed->SetValue(0.5f);
    hub = std::make_unique<asset_test::AssetHub>(database);
    log.Clear();
  }
  ~BuildingWorld() { The::ResetForTesting(); }

  static std::shared_ptr<CityBuildingModel> Model(std::string type, std::int32_t level) {
    auto model = std::make_shared<CityBuildingModel>();
    model->type = std::move(type);
    model->level = level;
    return model;
  }

  testing_support::FramePump pump;
  std::shared_ptr<SO_Database> database;
  std::unique_ptr<asset_test::AssetHub> hub;
  testing_support::LogCapture log;
};

}  // namespace building_test
