// Control, error and flag tasks: the error shown on the current view, the error records a request learns
// before its tree runs, the session id handed to the sender, and the flag set.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/ModelManager.h"
#include "data/models/PlayerModel.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "presentation/views/View.h"
#include "presentation/views/ViewManager.h"
#include "server/FlagManager.h"
#include "server/requests/ErrorContainer.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskError.h"
#include "server/tasks/TaskFlags.h"
#include "server/tasks/TaskManager.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using testing_support::LogCapture;

namespace {

// Decodes control, error and flag tasks from JSON text and checks what they leave behind in the
// current view, the error container, the request sender, the flag manager and the log. A view that
// records its errors in a list stands for the real display. The fixture resets the shared services
// and the sender before and after each test, and registers the decoders that the JSON type names
// need. Some trees are updated directly; others go through the task manager, which takes their
// first step as they are added.
class ShownErrors : public View {
 public:
  ENGINE_TYPE_NAME(ShownErrors)
  ViewKind GetViewKind() const override { return ViewKind::City; }
  void ShowError(const std::string& error) override { shown.push_back(error); }
  std::vector<std::string> shown;
};

class ControlTasksTest : public ::testing::Test {
 protected:
  ControlTasksTest() {
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  ~ControlTasksTest() override {
    The::ResetForTesting();
    RequestSender::ResetForTesting();
  }
  static std::shared_ptr<Task> Decode(const char* json) { return Task::decodeRouter.Deserialize(std::string_view(json)); }

  testing_support::FramePump pump;
  LogCapture log;
};

}  // namespace

TEST_F(ControlTasksTest, AnErrorIsLoggedAndShownOnTheCurrentViewOrOnlyLoggedWithoutOne) {
  // No view is current yet, so the log is the only place where the error appears, and the task
  // still finishes.
  EXPECT_EQ(Decode(R"({"_t":"TaskError","msg":"No gold"})")->Update(), TaskResult::Done);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"TaskError: No gold"}));

  auto* view = platform::GameObject::Create("City")->AddComponent<ShownErrors>();
  The::viewManager().SetCurrentView(view);
  log.Clear();
  // Add takes the first step itself, so both errors reach the view without an Update of the
  // manager.
  The::taskManager().Add(Decode(R"({"_t":"TaskError","msg":"Too far"})"));
  // A missing message counts as an empty one: it is still shown, and the log line ends after the
  // colon and space.
  The::taskManager().Add(Decode(R"({"_t":"TaskError"})"));
  EXPECT_EQ(view->shown, (std::vector<std::string>{"Too far", ""}));
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"TaskError: Too far", "TaskError: "}));
  EXPECT_EQ(The::taskManager().Count(), 0) << "one-step trees never enter the queue";

  // The view is destroyed without telling the manager, which must then answer null and not hand
  // out a dead view.
  platform::Object::DestroyImmediate(view->gameObject());
  EXPECT_EQ(The::viewManager().currentView(), nullptr) << "a destroyed view is no current view";
}

TEST_F(ControlTasksTest, ARequestLearnsTheErrorsOfItsTreeBeforeTheTreeRuns) {
  auto tree = Decode(R"({"_t":"TaskSequence","tasks":[
      {"_t":"TaskError","msg":"Partly done","type":"WARN"},
      {"_t":"TaskModelUpdate","model":{"_t":"PlayerModel","name":"Ann","modelId":{"_t":"PlayerModelId","id":1}}},
      {"_t":"TaskNotImplemented"}]})");
  ErrorContainer errors;
  tree->CollectErrorMessages(errors);
  // GetAll puts a line break after every message, the last included, and leaves out types such as
  // WARN. The model update adds no record.
  EXPECT_EQ(errors.GetAll(), "Partly done\nThis functionality is not fully implemented yet.\n");
  const auto id = std::make_shared<PlayerModelId>(1);
  EXPECT_EQ(The::modelManager().Get<PlayerModel>(id), nullptr) << "collecting runs nothing";

  The::taskManager().Add(tree);
  // Add has already run the error child. The next two updates run the model update and the
  // unimplemented task, one child per step, so three updates are enough to empty the queue.
  for (int frame = 0; frame < 3; ++frame) The::taskManager().Update();
  EXPECT_NE(The::modelManager().Get<PlayerModel>(id), nullptr) << "the model is registered all the same";
  EXPECT_EQ(The::taskManager().Count(), 0);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"TaskError: Partly done", "TaskNotImplemented"}));
}

TEST_F(ControlTasksTest, TheSessionIdGoesToTheSenderAndOnlyTheFirstIsAnnounced) {
  // Only the session lines: the web socket the sender logs in may report its own attempts meanwhile.
  auto sessionLines = [this] {
    std::vector<std::string> lines;
    for (auto& text : log.Texts())
      if (text.starts_with("Session: ")) lines.push_back(text);
    return lines;
  };
  EXPECT_EQ(Decode(R"({"_t":"TaskSetSessionId","sessionId":"ABCDEF0123456789"})")->Update(), TaskResult::Done);
  EXPECT_EQ(RequestSender::sessionId(), "ABCDEF0123456789");
  Decode(R"({"_t":"TaskSetSessionId","sessionId":"FEDCBA9876543210"})")->Update();
  EXPECT_EQ(RequestSender::sessionId(), "FEDCBA9876543210") << "a later id replaces the held one";
  // The log line holds the first four characters and an ellipsis. The second id is stored but adds
  // no line, since one was already held.
  EXPECT_EQ(sessionLines(), (std::vector<std::string>{"Session: ABCD\u2026"})) << "the credential is never logged whole";

  RequestSender::ResetForTesting();
  log.Clear();
  RequestSender::SetSession(std::string());
  // The empty id before did not count as held, so this one is announced too. With three characters
  // a four-character prefix would show it whole, so only the ellipsis is written.
  RequestSender::SetSession(std::string("abc"));
  EXPECT_EQ(sessionLines(), (std::vector<std::string>{"Session: \u2026", "Session: \u2026"}))
      << "an empty id counts as none";
}

TEST_F(ControlTasksTest, FlagTasksSwitchExactCaseSensitiveFlags) {
  FlagManager& flags = The::flagManager();
  auto set = Decode(R"({"_t":"TaskFlagSet","flag":"TAP_DOWN"})");
  EXPECT_EQ(set->Update(), TaskResult::Done);
  // The second update sets the same flag again. Flags are not counted, so the single unset below
  // is enough to clear it.
  set->Update();
  EXPECT_TRUE(flags.IsActiveFlag("TAP_DOWN"));
  EXPECT_FALSE(flags.IsActiveFlag("tap_down"));
  EXPECT_EQ(Decode(R"({"_t":"TaskFlagUnset","flag":"TAP_DOWN"})")->Update(), TaskResult::Done);
  EXPECT_FALSE(flags.IsActiveFlag("TAP_DOWN")) << "set twice, unset once: unset";

  Decode(R"({"_t":"TaskFlagSet","flag":"JobBuilding.7.deny"})")->Update();
  // One flag comes from a task and one straight from the manager; the clear has to remove both.
  flags.Set("other");
  EXPECT_EQ(Decode(R"({"_t":"TaskFlagsClear"})")->Update(), TaskResult::Done);
  EXPECT_FALSE(flags.IsActiveFlag("JobBuilding.7.deny"));
  EXPECT_FALSE(flags.IsActiveFlag("other"));
  // Unsetting a flag that was not set does nothing, and like every flag call above it leaves the
  // log empty.
  flags.Unset("never set");
  EXPECT_EQ(log.Count(), 0u);
}
