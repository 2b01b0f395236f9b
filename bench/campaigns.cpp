// Campaigns on the world map: 500 campaigns of 40 steps each drawn by the world map's renderer template; one
// frame of their own walk (every renderer steps on game time), and one server change of one campaign
// (its arrows rebuilt and its token placed again).
//   bench_campaigns --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "content/WorldMap.h"
#include "data/models/CampaignModel.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/core/The.h"
#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/resources/Resources.h"
#include "worldmap/CampaignRenderer.h"

namespace {

constexpr int kCampaigns = 500;
constexpr int kSteps = 40;

// A staircase of kSteps tiles, so half the arrows bend.
std::shared_ptr<CampaignModel> Campaign(int id, int currentStep) {
  auto model = std::make_shared<CampaignModel>();
  auto modelId = std::make_shared<CampaignModelId>();
  modelId->id = id;
  model->modelId = modelId;
  model->path = std::make_shared<PathModel>();
  model->path->steps = std::make_shared<std::vector<std::shared_ptr<StepModel>>>();
  for (int i = 0; i < kSteps; ++i)
    model->path->steps->push_back(
        std::make_shared<StepModel>(std::make_shared<MapPosition>(id + (i + 1) / 2, i / 2), 1.0f));
  model->currentStep = currentStep;
  model->movementSpeed = 2.0f;
  return model;
}

struct Campaigns {
  Campaigns() {
    platform::Resources::SetRoot(std::filesystem::path(CLIENT_SOURCE_ROOT) / "assets");
    RegisterWorldMapContent();
    for (int i = 0; i < kCampaigns; ++i) {
      auto* r = platform::Instantiate<CampaignRenderer>(platform::Template("CampaignRenderer"), nullptr);
      r->SetData(Campaign(i, 1 + i % (kSteps - 2)), nullptr);
      renderers.push_back(r);
    }
  }
  ~Campaigns() { platform::Runtime::Reset(); }
  std::vector<CampaignRenderer*> renderers;
};

void BM_FrameOfWalks(benchmark::State& state) {
  Campaigns scene;
  platform::Time::BeginFrame(1.0 / 60.0);
  for (auto _ : state) {
    for (CampaignRenderer* r : scene.renderers) r->UpdateSteps();
  }
  state.SetItemsProcessed(state.iterations() * kCampaigns);
}
BENCHMARK(BM_FrameOfWalks)->Unit(benchmark::kMicrosecond);

void BM_RebuildOnAChange(benchmark::State& state) {
  Campaigns scene;
  CampaignRenderer* r = scene.renderers[kCampaigns / 2];
  int step = 1;
  for (auto _ : state) {
    r->ModelChanged(Campaign(kCampaigns / 2, step));
    step = step % (kSteps - 2) + 1;
    // The old arrows go at the end of the frame, as in the game.
    state.PauseTiming();
    platform::Runtime::Step(1.0 / 60.0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RebuildOnAChange)->Unit(benchmark::kMicrosecond);

}  // namespace

