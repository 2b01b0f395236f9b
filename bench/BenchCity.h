#pragma once
// What the city benchmarks share: a square city model, a client made ready for the City scene (with the
// shipped asset database behind a hub), and the city opened through its task until its view has started.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "city/CityView.h"
#include "city/TaskCityView.h"
#include "content/City.h"
#include "content/Templates.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/config/BuildingConfig.h"
#include "data/config/BuildingsSetup.h"
#include "data/models/CityModel.h"
#include "content/RegisterAllDecoders.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/resources/Resources.h"
#include "tests/data/AssetHub.h"

namespace bench_city {

// A city of side x side cells, each accessible grass bordered all round, which shape may then change.
inline std::shared_ptr<CityModel> SquareCity(int side, const std::function<void(CityCellModel&)>& shape = {}) {
  auto city = std::make_shared<CityModel>();
  auto id = std::make_shared<CityModelId>();
  id->id = 1;
  city->modelId = id;
  city->ownerAttitude = AttitudeKind::Owner;
  city->size = MapPosition::Create(side, side);
  city->cells = std::make_shared<std::vector<std::shared_ptr<CityCellModel>>>();
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      auto cell = std::make_shared<CityCellModel>();
      cell->position = MapPosition::Create(x, y);
      cell->tileLow = CityTile::GRASS;
      cell->borderMask = 255;
      cell->isAccessable = true;
      auto cellId = std::make_shared<CityCellModelId>();
      cellId->cityId = 1;
      cellId->x = x;
      cellId->y = y;
      cell->modelId = cellId;
      if (shape) shape(*cell);
      city->cells->push_back(cell);
    }
  }
  return city;
}

// The client's runtime and services cleared, its decoders, templates and City scene registered.
inline void PrepareClient() {
  platform::Runtime::Reset();
  The::ResetForTesting();
  Engine::RegisterAllDecoders();
  RegisterContentTemplates();
  RegisterCityScene();
}

inline std::unique_ptr<asset_test::AssetHub> LoadHub() {
  return std::make_unique<asset_test::AssetHub>(AssetTables::Load<SO_Database>("Tables/Database"));
}

inline void ResetClient() {
  platform::Runtime::Reset();
  The::ResetForTesting();
}

// Opens the city through its task and runs frames until it is the current view, then one for its start.
inline void ShowCity(const std::shared_ptr<CityModel>& city) {
  auto task = std::make_shared<TaskCityView>();
  task->model = city;
  task->Update();
  for (int frame = 0; frame < 30 && !CityView::IsCurrent(); ++frame) platform::Runtime::Step(1.0 / 60.0);
  platform::Runtime::Step(1.0 / 60.0);
}

// The client's decoders, templates, City scene, seeded random and a hub with the shipped asset database, as
// a scene object of its own; singleton slots cleared too.
inline void PrepareClientWithHubObject() {
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
  The::ResetForTesting();
  platform::Resources::SetRoot(std::filesystem::path(CLIENT_SOURCE_ROOT) / "assets");
  platform::Random::InitState(7);
  Engine::RegisterAllDecoders();
  RegisterContentTemplates();
  RegisterCityScene();
  platform::Template::Register("BenchHub", [] {
    platform::GameObject* object = platform::GameObject::Create("BenchHub");
    object->AddComponent<AppService>()->_database = AssetTables::Load<SO_Database>("Tables/Database");
    return object;
  });
  platform::Instantiate<AppService>(platform::Template("BenchHub"));
}

inline void FinishClientWithHubObject() {
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
  The::ResetForTesting();
}

// A building kind of one level of size x size cells; allowed empty leaves its terrains unset.
inline void AddBuildingConfig(const std::string& kind, int size, const std::vector<CityTile>& allowed = {}) {
  auto config = std::make_shared<BuildingConfig>();
  config->buildingKind = kind;
  auto level = std::make_shared<BuildingLevelConfig>();
  level->size = MapPosition::Create(size, size);
  config->levels = std::make_shared<std::vector<std::shared_ptr<BuildingLevelConfig>>>(1, level);
  if (!allowed.empty()) config->allowedTerrains = std::make_shared<std::vector<CityTile>>(allowed);
  The::buildingsSetup().AddBuildingConfig(config);
}

// Opens the city through its task and runs frames until its view, not the one before, has started.
inline CityView* OpenCity(const std::shared_ptr<CityModel>& city) {
  const View* before = The::viewManager().currentView();
  auto task = std::make_shared<TaskCityView>();
  task->model = city;
  task->Update();
  for (int frame = 0; frame < 30; ++frame) {
    platform::Runtime::Step(1.0 / 60.0);
    if (CityView::IsCurrent() && The::viewManager().currentView() != before) break;
  }
  platform::Runtime::Step(1.0 / 60.0);  // the view's start
  return CityView::IsCurrent() ? CityView::View() : nullptr;
}

}  // namespace bench_city
