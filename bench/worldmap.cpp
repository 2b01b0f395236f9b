// The world map's hot paths: decoding an answer of 16 chunks of 16 x 16 tiles (JSON and binary), filling a
// segment from a chunk, one frame of panning the camera tile by tile over the demo-sized map, and building
// the draw list of the visible segments.
//   bench_worldmap --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/WorldMap.h"
#include "data/models/WorldMapModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/binary/TovSerializer.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "platform/Runtime.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "presentation/views/ViewManager.h"
#include "worldmap/TaskWorldMapView.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapSegment.h"
#include "worldmap/WorldMapView.h"
// The writer is test infrastructure; compiled in here so the benchmark needs no test library.
#include "tests/support/TovWriter.cpp"

namespace {

const char* const kTiles[] = {"Tree1", "Rock1111", "Water0101", "Deep0000", "Wall1111"};

// Writes one chunk with inclusive bounds, so origin 0 gives 0 to 15. Only every other x gets a
// cell, keyed "x:y": 128 entries for 256 tiles, the rest having nothing but the chunk's
// defaultTile.
std::string ChunkText(int ox, int oy) {
  std::string text = R"({"minX":)" + std::to_string(ox) + R"(,"maxX":)" + std::to_string(ox + 15) + R"(,"minY":)" +
                     std::to_string(oy) + R"(,"maxY":)" + std::to_string(oy + 15) + R"(,"cells":{)";
  bool first = true;
  for (int y = oy; y < oy + 16; ++y)
    for (int x = ox; x < ox + 16; x += 2) {
      if (!first) text += ',';
      first = false;
      // Adding 1000 keeps the index from going negative, since % keeps the sign of its left side
      // in C++. The lowest origin, x = -32 and y = -32, gives -224 - 96 + 1000 = 680, which is
      // index 0. As 1000 is a multiple of 5, the pattern is not shifted.
      text += "\"" + std::to_string(x) + ":" + std::to_string(y) + R"(":{"_t":"WorldMapCellModel","tile":")" +
              kTiles[(x * 7 + y * 3 + 1000) % 5] + "\"}";
    }
  text += R"(},"defaultTile":"Default","terraformingInfo":[{"pos1":{"x":)" + std::to_string(ox + 2) + R"(,"y":)" +
          std::to_string(oy + 2) + R"(},"pos2":{"x":)" + std::to_string(ox + 9) + R"(,"y":)" + std::to_string(oy + 9) +
          "}}]}";
  return text;
}

// The text is built on the first call and kept, so the later calls inside a timed loop cost only
// the return of a reference.
const std::string& AnswerText() {
  static const std::string text = [] {
    std::string t = R"({"_t":"TaskWorldMapView","worldMapModel":{"_t":"WorldMapModel","worldMapMinX":-64,)"
                    R"("worldMapMaxX":63,"worldMapMinY":-64,"worldMapMaxY":63,"chunks":[)";
    for (int i = 0; i < 16; ++i) {
      if (i) t += ',';
      // Four chunks by four, covering -32 to 31 on both axes, inside the map's -64 to 63. Chunk 6
      // starts at x = 0, y = -16.
      t += ChunkText((i % 4) * 16 - 32, (i / 4) * 16 - 32);
    }
    return t + R"(],"modelId":{"_t":"WorldMapModelId","worldMapId":1}}})";
  }();
  return text;
}

void BM_DecodeAnswerJson(benchmark::State& state) {
  Engine::RegisterAllDecoders();
  for (auto _ : state) {
    // Parsing the text is part of the measured work, as it is when an answer arrives as JSON.
    auto task = TaskWorldMapView::DeserializeJson(
        std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(AnswerText())));
    benchmark::DoNotOptimize(task);
  }
  // 16 chunks of 256 tiles: the rate counts tiles, including those without a cell entry. The
  // binary benchmark counts the same way, so the two rates compare directly.
  state.SetItemsProcessed(state.iterations() * 16 * 256);
}
BENCHMARK(BM_DecodeAnswerJson)->Unit(benchmark::kMillisecond);

void BM_DecodeAnswerBinary(benchmark::State& state) {
  Engine::RegisterAllDecoders();
  auto json = Engine::JsonObject::Parse(AnswerText());
  // The schemas are derived from the parsed answer itself. The writer and the reader must be given
  // the same set, or the bytes would not be read back as they were written.
  auto schemas = testing_support::InferSchemas(*json);
  testing_support::TovWriter writer(schemas);
  const std::vector<std::uint8_t> bytes = writer.Message(*json);
  // Must come before the loop: the decoder gets only the bytes there, and the schemas reach it
  // through this shared setting.
  Engine::TovSerializer::SetSchemaResponse(schemas);
  for (auto _ : state) {
    auto task = TaskWorldMapView::DeserializeJson(Engine::TovSerializer::DeserializeBinary(bytes));
    benchmark::DoNotOptimize(task);
  }
  state.SetItemsProcessed(state.iterations() * 16 * 256);
}
BENCHMARK(BM_DecodeAnswerBinary)->Unit(benchmark::kMillisecond);

// The "WorldMap" scene opened with the 16-chunk answer on a headless backend.
struct Scene {
  // As a member, the backend exists before the constructor body runs and is destroyed after the
  // destructor body has reset the runtime.
  platform::HeadlessBackend backend{platform::BackendOptions{1600, 900}};
  Scene() {
    Engine::RegisterAllDecoders();
    RegisterWorldMapContent();
    auto task = TaskWorldMapView::DeserializeJson(
        std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(AnswerText())));
    The::viewManager().GotoView(ViewKind::WorldMap, task->worldMapModel);
    // The view change may take several frames, so frames are stepped until the map is current. The
    // cap of 600, ten seconds of game time, keeps a failed change from looping forever.
    for (int i = 0; i < 600 && !WorldMapView::IsCurrent(); ++i) platform::Runtime::Step(1.0 / 60.0);
    platform::Runtime::Step(1.0 / 60.0);
  }
  ~Scene() { platform::Runtime::Reset(); }
  WorldMap& map() { return *WorldMapView::View()->uiValleyMap.get(); }
};

void BM_FillSegment(benchmark::State& state) {
  Scene scene;
  auto chunk = WorldMapDataChunk::DeserializeJson(
      std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(ChunkText(0, 0))));
  WorldMapSegment* segment = scene.map().GetValleyMapChunk(0, 0);
  for (auto _ : state) {
    // The same chunk goes into the same segment each time, so this measures refilling an existing
    // segment; decoding the chunk is done before the loop.
    segment->Fill(*chunk);
    benchmark::DoNotOptimize(segment->uv.data());
  }
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_FillSegment)->Unit(benchmark::kMicrosecond);

// One frame per iteration, the camera one tile further each frame, sweeping 100 x 100 tiles row by row.
void BM_PanFrameByFrame(benchmark::State& state) {
  Scene scene;
  platform::Camera* camera = platform::Camera::main();
  camera->orthographicSize = 8.0f;
  int step = 0;
  for (auto _ : state) {
    // x runs from -50 to 49, y moves on once per 100 steps, and the sweep repeats after 10,000.
    // Step 250 gives x = 0 and y = -48; y is negated below, so the camera goes to (0, 48).
    const int x = step % 100 - 50, y = (step / 100) % 100 - 50;
    camera->transform()->SetPosition(platform::Vector3(static_cast<float>(x), static_cast<float>(-y), -2.0f));
    platform::Runtime::Step(1.0 / 60.0);
    ++step;
  }
  // Read once the panning is over: how many segments the map holds after the sweep.
  state.counters["segments"] = static_cast<double>(scene.map().chunkMaps.size());
}
BENCHMARK(BM_PanFrameByFrame)->Unit(benchmark::kMicrosecond);

void BM_VisibleSegmentsDrawList(benchmark::State& state) {
  Scene scene;
  platform::Runtime::Step(1.0 / 60.0);
  platform::DrawList list;
  for (auto _ : state) {
    // No frame is stepped in the loop, so the scene stands still and only the list building is
    // timed.
    list.Build();
    benchmark::DoNotOptimize(list.commands.data());
  }
  state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_VisibleSegmentsDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

