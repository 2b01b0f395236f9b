// The activity log with 500 rows across its containers (world terraforming and campaigns of both sides):
// 200 rows changing in one frame, each recounting its container and refreshing the tabs, with the frame
// after; and one frame of 300 running terraforming rows counting down.
//   bench_activity_log --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ActivityLog.h"
#include "data/models/CampaignModel.h"
#include "data/models/WorldMapTerraformCellModel.h"
#include "data/models/ids/WorldMapIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "platform/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "social/ActivityContainers.h"
#include "social/ActivityLogElements.h"
#include "social/UIActivityLog.h"

namespace {

// Builds terraforming and campaign models by hand, registers them as if received from the server,
// and times the log that lists them. ShownLog opens a scene holding the log, steps frames until
// the log exists, and only then registers the models. One frame later it gathers the row elements
// out of the containers, and the benchmarks work on those rows or on whole frames.
std::shared_ptr<WorldMapTerraformCellModel> Cell(int i) {
  auto cell = std::make_shared<WorldMapTerraformCellModel>();
  // Tiles are numbered in rows of 100, so index 249 becomes x 49, y 2 and no two cells share an id
  // or a position.
  cell->modelId = std::make_shared<WorldMapTileModelId>(i % 100, i / 100, 1);
  auto position = std::make_shared<MapPosition>();
  position->x = i % 100;
  position->y = i / 100;
  cell->position = position;
  cell->action = "FOREST";
  // With at most 300 cells the time left runs from 600 to 899, which stays below the maximum of
  // 1200.
  cell->seconds = 600 + i;
  cell->secondsMax = 1200;
  // The model is filled in code and not decoded, so the step that follows decoding has to be
  // called here.
  cell->OnDeserialized(nullptr);
  return cell;
}

std::shared_ptr<CampaignModel> Campaign(int i) {
  auto campaign = std::make_shared<CampaignModel>();
  auto id = std::make_shared<CampaignModelId>();
  id->id = i;
  campaign->modelId = id;
  campaign->type = CampaignType::ATTACK;
  campaign->state = CampaignState::MOVE_TO;
  // Ids 1 to 250 alternate between the sides: 125 even ones are own campaigns and 125 odd ones are
  // enemy campaigns.
  campaign->attitude = i % 2 == 0 ? AttitudeKind::Owner : AttitudeKind::Enemy;
  campaign->sourceName = "Alderbrook";
  campaign->targetName = "Greyfen";
  campaign->timeLeft = 300 + i;
  campaign->totalTime = 900;
  campaign->OnDeserialized(nullptr);
  return campaign;
}

class ShownLog {
 public:
  ShownLog(int terraforms, int campaigns) {
    platform::Runtime::Reset();
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
    platform::SceneManager::RegisterScene("ActivityLogBench", [] {
      platform::Canvas* canvas = platform::ui::CreateCanvas("LogCanvas", {1280.0f, 720.0f});
      AddActivityLog(canvas->transform(), {495.0f, 40.0f});
    });
    platform::SceneManager::LoadSceneAsync("ActivityLogBench");
    // The wait is bounded, so a log that never appears ends it after 30 frames.
    for (int frame = 0; frame < 30 && !UIActivityLog::Exists(); ++frame) platform::Runtime::Step(1.0 / 60.0);
    platform::Runtime::Step(1.0 / 60.0);
    log = UIActivityLog::Singleton();
    for (int i = 0; i < terraforms; ++i) Cell(i)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    for (int i = 0; i < campaigns; ++i) Campaign(i + 1)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    platform::Runtime::Step(1.0 / 60.0);
    for (IActivityContainer* container : log->Containers()) {
      // A container that does not derive from ActivityContainerBase gives null here and adds no
      // rows.
      if (auto* base = dynamic_cast<ActivityContainerBase*>(container))
        rows.insert(rows.end(), base->renderers.begin(), base->renderers.end());
    }
  }
  ~ShownLog() {
    platform::Runtime::Reset();
    The::ResetForTesting();
  }

  // Neither the log nor the rows are owned here; they must not be used once the runtime has been
  // reset.
  UIActivityLog* log = nullptr;
  std::vector<UIActivityLogElement*> rows;
};

void BM_200Of500RowsChangeInOneFrame(benchmark::State& state) {
  ShownLog shown(250, 250);
  // An error set before the loop keeps its body from running, which also keeps the modulo below
  // from dividing by an empty row list.
  if (shown.rows.size() != 500) state.SkipWithError("the log does not hold 500 rows");
  for (auto _ : state) {
    for (std::size_t i = 0; i < 200; ++i) {
      UIActivityLogElement* row = shown.rows[(i * 5) % shown.rows.size()];
      if (row->container != nullptr) row->container->UpdateAmount();
    }
    platform::Runtime::Step(1.0 / 60.0);
  }
}
BENCHMARK(BM_200Of500RowsChangeInOneFrame)->Unit(benchmark::kMillisecond);

void BM_FrameOf300RunningRows(benchmark::State& state) {
  ShownLog shown(300, 0);
  // The terraforming tab, so its rows run.
  for (const auto& tab : shown.log->_tabButtons) {
    const ActivityTypeList& types = tab->GetActivityTypes();
    // The empty test has to come first, because front() on an empty list is undefined.
    if (!types.empty() && types.front() == ActivityType::Terraforming) shown.log->OnTabButton(types);
  }
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
}
BENCHMARK(BM_FrameOf300RunningRows)->Unit(benchmark::kMicrosecond);

}  // namespace

