#pragma once
// A small city for the city tests: the shipped asset database on an application hub, the code-built
// templates and City scene, building configurations for a castle and a farm, and a model maker that lays
// out a grid from a picture of text rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "city/TaskCityView.h"
#include "content/City.h"
#include "content/Templates.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/config/BuildingConfig.h"
#include "data/config/BuildingsSetup.h"
#include "data/models/CityModel.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "tests/data/AssetHub.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace city_test {

// One row of text per grid row y, from y = 0 down the picture; per cell: '.' grass, 's' sand, 'w' water
// (not accessible), 'T' a tree, 'R' a rock, 'S' a sand obstacle (a kind without connection pieces),
// 'x' a grass cell that is not accessible.
inline std::shared_ptr<CityModel> MakeCity(const std::vector<std::string>& rows, AttitudeKind owner = AttitudeKind::Owner,
                                           std::int64_t cityId = 1) {
  auto city = std::make_shared<CityModel>();
  auto id = std::make_shared<CityModelId>();
  id->id = cityId;
  city->modelId = id;
  city->name = std::string("Testburg");
  city->ownerAttitude = owner;
  const auto height = static_cast<std::int32_t>(rows.size());
  const auto width = height > 0 ? static_cast<std::int32_t>(rows[0].size()) : 0;
  city->size = MapPosition::Create(width, height);
  city->cells = std::make_shared<std::vector<std::shared_ptr<CityCellModel>>>();
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      auto cell = std::make_shared<CityCellModel>();
      cell->position = MapPosition::Create(x, y);
      cell->tileLow = c == 's' || c == 'S' ? CityTile::SAND : c == 'w' ? CityTile::WATER : CityTile::GRASS;
      cell->tileHigh = c == 'T' ? CityTile::TREE : c == 'R' ? CityTile::ROCK : c == 'S' ? CityTile::SAND : CityTile::NONE;
      cell->borderMask = 255;
      cell->isAccessable = c != 'w' && c != 'x';
      auto cellId = std::make_shared<CityCellModelId>();
      cellId->cityId = cityId;
      cellId->x = x;
      cellId->y = y;
      cell->modelId = cellId;
      city->cells->push_back(cell);
    }
  }
  return city;
}

inline std::shared_ptr<CityBuildingModel> MakeBuilding(std::int64_t buildingId, const std::string& type, int x, int y,
                                                       std::int32_t level = 1) {
  auto building = std::make_shared<CityBuildingModel>();
  building->type = type;
  building->level = level;
  building->health = 100;
  building->position = MapPosition::Create(x, y);
  auto id = std::make_shared<BuildingModelId>();
  id->buildingId = buildingId;
  id->cityId = 1;
  building->modelId = id;
  return building;
}

class CityTest : public ::testing::Test {
 protected:
  CityTest() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
    RegisterContentTemplates();
    RegisterCityScene();
    platform::Random::InitState(7);
    hub = std::make_unique<asset_test::AssetHub>(AssetTables::Load<SO_Database>("Tables/Database"));
    AddConfig("CASTLE", 3);
    AddConfig("foodfarm", 2);
  }
  ~CityTest() override {
    hub.reset();
    testing_support::ResetClientState();
  }

  static void AddConfig(const std::string& kind, int size) {
    auto config = std::make_shared<BuildingConfig>();
    config->buildingKind = kind;
    auto level = std::make_shared<BuildingLevelConfig>();
    level->size = MapPosition::Create(size, size);
    config->levels = std::make_shared<std::vector<std::shared_ptr<BuildingLevelConfig>>>();
    config->levels->push_back(level);
    config->allowedTerrains = std::make_shared<std::vector<CityTile>>(std::vector<CityTile>{CityTile::GRASS});
    The::buildingsSetup().AddBuildingConfig(config);
  }

  // A camera tagged as the main one, straight above the world origin.
  static platform::Camera* TopCamera() {
    platform::GameObject* object = platform::GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->transform()->SetPosition(platform::Vector3(0.0f, 20.0f, 0.0f));
    object->transform()->SetEulerAngles(platform::Vector3(90.0f, 0.0f, 0.0f));
    return object->AddComponent<platform::Camera>();
  }

  // A grid built from the city on its own object (the city registered first, as the view does).
  CityGrid* MakeGrid(const std::shared_ptr<CityModel>& city) {
    city->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    auto* grid = platform::GameObject::Create("CityGrid")->AddComponent<CityGrid>();
    grid->Initialize(city);
    return grid;
  }

  // Opens the City scene with the model through its task and runs frames until the view has started.
  CityView* OpenCity(const std::shared_ptr<CityModel>& city, std::shared_ptr<TaskSequence> after = nullptr) {
    auto task = std::make_shared<TaskCityView>();
    task->model = city;
    task->after = std::move(after);
    const View* before = The::viewManager().currentView();
    EXPECT_EQ(task->Update(), TaskResult::Done);
    auto opened = [before] { return CityView::IsCurrent() && The::viewManager().currentView() != before; };
    for (int frame = 0; frame < 30 && !opened(); ++frame) pump.Step();
    pump.Step();  // the view's start runs in its first frame
    return opened() ? CityView::View() : nullptr;
  }

  testing_support::FramePump pump;
  testing_support::LogCapture log;
  std::unique_ptr<asset_test::AssetHub> hub;
};

// An army view as the cells see it, counting its renderer refreshes and showing its count on a banner.
class TestArmyView : public CityCombatEntityArmy {
 public:
  void RendererStateRefresh() override {
    ++rendererStateRefreshes;
    CityCombatEntityArmy::RendererStateRefresh();
  }
  // The count the banner shows.
  int bannerArmyCount() const { return std::stoi(_banner->_textCount->text); }
  int rendererStateRefreshes = 0;
};

// A combat entity view standing on a cell, as the army views register themselves.
inline TestArmyView* MakeEntity(std::int64_t armyId, AttitudeKind attitude, bool selected = false) {
  platform::GameObject* object = platform::GameObject::Create("Army" + std::to_string(armyId));
  auto* view = object->AddComponent<TestArmyView>();
  auto* banner = platform::GameObject::Create("Banner")->AddComponent<BannerArmyCount>();
  banner->transform()->SetParent(object->transform(), false);
  banner->_textCount = banner->gameObject()->AddComponent<platform::Text>();
  banner->SetCount(1);
  view->_banner = banner;
  auto model = std::make_shared<CombatEntityArmy>();
  auto id = std::make_shared<CombatEntityArmyId>();
  id->armyId = armyId;
  model->modelId = id;
  model->attitude = attitude;
  view->_model = model;
  view->_data = model;
  if (selected) view->INTERNAL_OnSelected();
  return view;
}

}  // namespace city_test
