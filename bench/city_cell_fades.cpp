// One frame of the hub's cell material fades over a 64 x 64 city: the twelve shared materials, the stripes,
// and the terraform overlay call on each of the 4096 cells. Steady: nothing fades; fading: the terraform
// materials fade out while every overlay stays on; switching: the fade starts or ends, so every cell's two
// overlays change.
//   bench_city_cell_fades --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <memory>

#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Materials.h"
#include "data/assets/SO_Values.h"
#include "data/models/CityCellModel.h"
#include "data/models/CityModel.h"
#include "data/models/MapPosition.h"
#include "foundation/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/resources/ScriptableObject.h"

namespace {

using platform::GameObject;

constexpr int kSide = 64;

std::shared_ptr<SO_Float> Value(float value) {
  auto asset = platform::ScriptableObject::CreateInstance<SO_Float>();
  asset->SetValue(value);
  return asset;
}

struct City {
  AppService* hub = nullptr;
  CityGrid* grid = nullptr;
};

City OpenCity() {
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
  auto database = platform::ScriptableObject::CreateInstance<SO_Database>();
  auto materials = platform::ScriptableObject::CreateInstance<SO_Materials>();
  auto& m = *materials;
  for (auto* slot : {&m._cellHexEmpty, &m._cellHexAllySelected, &m._cellHexAllyUnselected, &m._cellHexEnemy,
                     &m._cellHexMixed, &m._cellHexLocked, &m._cellHexFogFull, &m._cellHexFogSemi,
                     &m._cellTerraformAvailableContent, &m._cellTerraformAvailableOutline,
                     &m._cellTerraformUnavailableContent, &m._cellTerraformUnavailableOutline})
    *slot = std::make_shared<platform::Material>("Unlit/Transparent");
  database->_materials = materials;
  database->_hexMainFadeSpeed = Value(2.0f);
  database->_hexFogFadeSpeed = Value(2.0f);
  database->_cityCellTerraformFadeInOutSpeed = Value(2.0f);
  database->_cityCellTerraformLinesOffsetSpeed = Value(0.5f);
  platform::Template::Register("BenchCell", [] {
    GameObject* object = GameObject::Create("Cell");
    auto* cell = object->AddComponent<CityCell>();
    for (auto* overlay : {&cell->_terraformContent, &cell->_terraformOutline}) {
      GameObject* child = GameObject::Create("Overlay");
      child->transform()->SetParent(object->transform(), false);
      *overlay = child->AddComponent<platform::MeshRenderer>();
    }
    return object;
  });
  database->_templateCityCell = platform::Template("BenchCell");
  platform::Template::Register("BenchHub", [database] {
    GameObject* object = GameObject::Create("Hub");
    object->AddComponent<AppService>()->_database = database;
    return object;
  });

  City city;
  city.hub = platform::Instantiate<AppService>(platform::Template("BenchHub"));
  auto model = std::make_shared<CityModel>();
  model->size = MapPosition::Create(kSide, kSide);
  model->cellsMap = Wire::NewMap<std::shared_ptr<MapPosition>, std::shared_ptr<CityCellModel>>();
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y) {
      auto cell = std::make_shared<CityCellModel>();
      cell->position = MapPosition::Create(x, y);
      cell->isAccessable = true;
      model->cellsMap->Set(cell->position, cell);
    }
  GameObject* scene = GameObject::Create("City");
  scene->SetActive(false);
  city.grid = scene->AddComponent<CityGrid>();
  scene->AddComponent<CityView>()->_cityGrid = city.grid;
  scene->SetActive(true);
  city.grid->Initialize(model);
  platform::Runtime::Step(1.0 / 60.0);  // the frame time the fades read
  return city;
}

void Close() {
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
}

void BM_FadesSteady(benchmark::State& state) {
  City city = OpenCity();
  for (auto _ : state) city.hub->Update_CurrentCityCellMaterialChanges();
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  Close();
}
BENCHMARK(BM_FadesSteady);

void BM_FadesTerraformFadingOut(benchmark::State& state) {
  City city = OpenCity();
  for (auto _ : state) {
    city.hub->matAlphaCellTerraform = 0.5f;  // stays above 0: the overlays stay on
    city.hub->Update_CurrentCityCellMaterialChanges();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  Close();
}
BENCHMARK(BM_FadesTerraformFadingOut);

void BM_FadesOverlaysSwitching(benchmark::State& state) {
  City city = OpenCity();
  bool entering = true;
  for (auto _ : state) {
    // Alternately the first frame of a fade in (overlays on) and the last of a fade out (overlays off).
    // The grid's mode field only: switching the cells' own mode is not the fades' work.
    city.grid->_cellMode = entering ? CellMode::Terraform : CellMode::Quad;
    city.hub->matAlphaCellTerraform = entering ? 0.0f : 0.001f;
    city.hub->Update_CurrentCityCellMaterialChanges();
    entering = !entering;
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  Close();
}
BENCHMARK(BM_FadesOverlaysSwitching);

}  // namespace

BENCHMARK_MAIN();
