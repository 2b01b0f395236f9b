// The chat window with a channel of 5,000 lines: selecting it (every view made again), one more line filed
// into it while it is shown (with the frame that lays the list out), a frame with nothing new, composing the text of 5,000 lines, and
// decoding 5,000 lines pushed as one binary frame.
//   bench_chat --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/Chat.h"
#include "data/models/ChatModel.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/binary/TaskUpdateSchemas.h"
#include "foundation/core/The.h"
#include "foundation/json/JsonValue.h"
#include "foundation/translations/TextPack.h"
#include "platform/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "social/ChatContainer.h"
#include "social/ChatMessages.h"
#include "tests/support/TovWriter.h"

namespace {

// Measures a chat channel at three levels: the shown window, the composing of text, and the
// decoding of a pushed frame. ShownChat builds a scene with the chat panel, registers the channel
// and files the lines through their own Update, as the window benchmarks need. Composing and
// decoding work without a scene and set up only the translations or the decoders. They all share
// the global state behind The, so each setup resets it first and each teardown resets it again.
constexpr int kLines = 5000;

std::shared_ptr<PlayerModel> Player(const std::string& name, std::int64_t id) {
  auto player = std::make_shared<PlayerModel>();
  player->name = name;
  player->modelId = std::make_shared<PlayerModelId>(id);
  return player;
}

// Makes line number id for channel 1, the id ShownChat gives its model. The type has to match the
// end of the key chat.msg.PLAYER in Translations, and each line is dated 1000 after the one before
// it.
std::shared_ptr<TaskChatMessage> Line(std::int64_t id) {
  auto line = std::make_shared<TaskChatMessage>();
  line->id = id;
  line->chatId = 1;
  line->type = "PLAYER";
  line->date = 1704067200000 + id * 1000;
  // The typed text holds markup and a literal [TARGET], the same token the template uses, so
  // composing has to deal with both inside a player's own words.
  line->msg = "line " + std::to_string(id) + " with <b>markup</b> and [TARGET] typed";
  line->author = Player("Brana", 7);
  line->target = Player("Osric", 8);
  return line;
}

// Installs a single template with four tokens, enough for the one line type used here. The table
// must be in place before a text is composed, so both setups call this before they make lines.
void Translations() {
  auto table = Wire::NewMap<std::string, Wire::Text>();
  table->Set("chat.msg.PLAYER", std::string("[AUTHOR] to [TARGET] at [DATE]: [TEXT]"));
  auto languages = Wire::NewList<Wire::Text>();
  languages->push_back(std::string("en"));
  The::localization().Init(std::string("en"), table, languages);
}

// The chat panel in a scene of its own, with a channel of kLines lines, shown.
class ShownChat {
 public:
  ShownChat() {
    platform::Runtime::Reset();
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
    Translations();
    platform::SceneManager::RegisterScene("ChatBench", [] {
      platform::Canvas* canvas = platform::ui::CreateCanvas("ChatCanvas", {1280.0f, 720.0f});
      AddChatPanel(canvas->transform(), {-330.0f, -55.0f});
    });
    platform::SceneManager::LoadSceneAsync("ChatBench");
    // The scene loads asynchronously, so frames are run until the container exists, at most 30 of
    // them so that a failed load cannot loop forever. One more frame follows before the window is
    // used.
    for (int frame = 0; frame < 30 && !ChatContainer::Exists(); ++frame) platform::Runtime::Step(1.0 / 60.0);
    platform::Runtime::Step(1.0 / 60.0);
    window = ChatContainer::Singleton();
    chat = std::make_shared<ChatModel>();
    chat->modelId = std::make_shared<ChatModelId>(1);
    chat->settingsId = "GLOBAL";
    chat->title = "World";
    // The channel is registered before the lines are filed, since they refer to it only by chatId.
    chat->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    for (int i = 1; i <= kLines; ++i) Line(i)->Update();
    platform::Runtime::Step(1.0 / 60.0);
  }
  ~ShownChat() {
    platform::Runtime::Reset();
    The::ResetForTesting();
  }
  // Counts the children of the scroll content, so views that were replaced but not yet removed
  // would be counted too.
  int Shown() const { return window->uiChat->_scrollContent->childCount(); }

  // Belongs to the scene and is gone after Runtime::Reset, while chat is shared and lives as long
  // as this object.
  ChatContainer* window = nullptr;
  std::shared_ptr<ChatModel> chat;
};

void BM_SelectChatOf5000Lines(benchmark::State& state) {
  ShownChat shown;
  for (auto _ : state) {
    shown.window->SelectChat(shown.chat);
    state.PauseTiming();
    platform::Runtime::Step(1.0 / 60.0);  // the views replaced go at the end of the frame
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  // Checked after the untimed step of the last iteration. Without that step the replaced views
  // could still be there, giving up to 10,000 children instead of 5,000.
  if (shown.Shown() != kLines) state.SkipWithError("the list does not show every line");
}
BENCHMARK(BM_SelectChatOf5000Lines)->Unit(benchmark::kMillisecond);

void BM_OneMoreLineIntoAShownChatOf5000(benchmark::State& state) {
  ShownChat shown;
  std::int64_t id = kLines;
  for (auto _ : state) {
    state.PauseTiming();
    // The line is made with the clock stopped; only filing it and the frame that follows are
    // timed. Ids go on from 5001, and the list grows by one each iteration, so long runs measure a
    // slightly longer list.
    auto line = Line(++id);
    state.ResumeTiming();
    line->Update();
    platform::Runtime::Step(1.0 / 60.0);
  }
  // Ids have no gaps, so the last id is also the number of lines: after 300 iterations both should
  // be 5300.
  if (shown.Shown() != id) state.SkipWithError("a filed line is not shown");
}
BENCHMARK(BM_OneMoreLineIntoAShownChatOf5000)->Unit(benchmark::kMicrosecond);

// For comparison: a frame with the 5,000 lines shown and nothing new.
void BM_FrameWithAShownChatOf5000(benchmark::State& state) {
  ShownChat shown;
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithAShownChatOf5000)->Unit(benchmark::kMicrosecond);

void BM_Compose5000Lines(benchmark::State& state) {
  The::ResetForTesting();
  Translations();
  // The lines are made ahead, so the loop times only TextMessage and not the building of models.
  std::vector<std::shared_ptr<TaskChatMessage>> lines;
  for (int i = 1; i <= kLines; ++i) lines.push_back(Line(i));
  for (auto _ : state) {
    for (const auto& line : lines) benchmark::DoNotOptimize(ChatTexts::TextMessage(*line));
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  The::ResetForTesting();
}
BENCHMARK(BM_Compose5000Lines)->Unit(benchmark::kMillisecond);

void BM_Decode5000PushedLines(benchmark::State& state) {
  The::ResetForTesting();
  Engine::RegisterAllDecoders();
  auto tasks = Engine::JsonArray::Make();
  // The pushed lines come from the models' own SerializeJson, so the frame has the fields the
  // decoders know.
  for (int i = 1; i <= kLines; ++i) tasks->values.push_back(Engine::JsonValue::From(Line(i)->SerializeJson()));
  auto frame = Engine::JsonObject::Make();
  frame->Add("_t", "TaskSequence");
  frame->Add("tasks", tasks);
  // The same schemas go to the decoder, through the update task, and to the writer below. They
  // must be installed before the first Deserialize, and a different set on either side would make
  // the bytes unreadable.
  auto schemas = testing_support::InferSchemas(*frame);
  auto update = std::make_shared<TaskUpdateSchemas>();
  update->schemas = schemas;
  update->Update();
  const std::vector<std::uint8_t> bytes = testing_support::TovWriter(schemas).Message(*frame);
  for (auto _ : state) {
    auto tree = Task::decodeRouter.Deserialize(std::span<const std::uint8_t>(bytes));
    if (!tree) {
      // The loop has to be left after SkipWithError, or the rest of the body would go on with an
      // empty tree.
      state.SkipWithError("the frame does not decode");
      break;
    }
    benchmark::DoNotOptimize(tree);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  The::ResetForTesting();
}
BENCHMARK(BM_Decode5000PushedLines)->Unit(benchmark::kMillisecond);

}  // namespace

