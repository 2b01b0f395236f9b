// One frame of the hub's cell material fades over a 64 x 64 city: the twelve shared materials, the stripes,
// and the terraform overlay call on each of the 4096 cells. Steady: nothing fades; fading: the terraform
// materials fade out while every overlay stays on; switching: the fade starts or ends, so every cell's two
// overlays change.
//   bench_city_cell_fades --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <memory>

#include "city/CityGrid.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/Runtime.h"
#include "tests/support/FadingCity.h"

namespace {

constexpr int kSide = 64;

struct City {
  explicit City(testing_support::FadeSpeeds speeds) : fading(speeds), hub(fading.hub) {}
  testing_support::FadingCity fading;
  AppService* hub;
  CityGrid* grid = nullptr;
};

std::unique_ptr<City> OpenCity() {
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
  auto city = std::make_unique<City>(testing_support::FadeSpeeds{2.0f, 2.0f, 2.0f, 0.5f});
  city->grid = city->fading.OpenCity(kSide, kSide);
  platform::Runtime::Step(1.0 / 60.0);  // the frame time the fades read
  return city;
}

void Close() {
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
}

void BM_FadesSteady(benchmark::State& state) {
  auto city = OpenCity();
  for (auto _ : state) city->hub->Update_CurrentCityCellMaterialChanges();
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  Close();
}
BENCHMARK(BM_FadesSteady);

void BM_FadesTerraformFadingOut(benchmark::State& state) {
  auto city = OpenCity();
  for (auto _ : state) {
    city->hub->matAlphaCellTerraform = 0.5f;  // stays above 0: the overlays stay on
    city->hub->Update_CurrentCityCellMaterialChanges();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  Close();
}
BENCHMARK(BM_FadesTerraformFadingOut);

void BM_FadesOverlaysSwitching(benchmark::State& state) {
  auto city = OpenCity();
  bool entering = true;
  for (auto _ : state) {
    // Alternately the first frame of a fade in (overlays on) and the last of a fade out (overlays off).
    // The grid's mode field only: switching the cells' own mode is not the fades' work.
    city->grid->_cellMode = entering ? CellMode::Terraform : CellMode::Quad;
    city->hub->matAlphaCellTerraform = entering ? 0.0f : 0.001f;
    city->hub->Update_CurrentCityCellMaterialChanges();
    entering = !entering;
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  Close();
}
BENCHMARK(BM_FadesOverlaysSwitching);

}  // namespace

