// Task trees from the wire: every generic kind decoded by its "_t" over both wire forms and written back,
// the absent-versus-empty rules, undecodable entries, the depth cut, value equality, and the whole-body
// paths of the task router (JSON text and a binary message).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/PlayerModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/json/FormValue.h"
#include "server/tasks/TaskError.h"
#include "server/tasks/TaskFlags.h"
#include "server/tasks/TaskModelUpdate.h"
#include "foundation/tasks/TaskProcess.h"
#include "server/tasks/TaskSequence.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TovWriter.h"

using testing_support::LogCapture;
using wire_test::Printed;
using wire_test::WireForm;

namespace {

// Each TEST_P body runs once for every wire form, so an expectation written here must hold for all
// of them. Texts are written as JSON and converted by the form's fromJson before decoding.
class TaskWireTest : public ::testing::TestWithParam<WireForm> {
 protected:
  void SetUp() override { Engine::RegisterAllDecoders(); }
  // This enters at the level of a single node. The plain TESTs further down go through
  // Task::decodeRouter instead, which takes a whole body.
  std::shared_ptr<Task> Decode(std::string_view json) { return Task::DeserializeJson(GetParam().fromJson(json)); }
  LogCapture log;
};

// The outer sequence has thirteen direct children; the two inside TaskParallel are not counted.
// The test below picks children by position (0, 9 and 10), so inserting an entry shifts those
// indices as well as the expected list of kinds.
constexpr const char* kTree = R"({"_t":"TaskSequence","tasks":[
  {"_t":"TaskWait","timeWait":2.5},
  {"_t":"TaskProcess","tillTime":1704067200000},
  {"_t":"TaskParallel","tasks":[{"_t":"TaskOk"},{"_t":"TaskNotImplemented"}]},
  {"_t":"TaskError","msg":"No gold","type":"RESOURCE"},
  {"_t":"TaskCommand","commandId":"reload"},
  {"_t":"TaskSetSessionId","sessionId":"s-1"},
  {"_t":"TaskFlagSet","flag":"TAP_DOWN"},
  {"_t":"TaskFlagUnset","flag":"JobBuilding.7.deny"},
  {"_t":"TaskFlagsClear"},
  {"_t":"TaskModelUpdate","model":{"_t":"PlayerModel","name":"Ann","modelId":{"_t":"PlayerModelId","id":3}}},
  {"_t":"TaskModelsUpdate","models":[{"_t":"PlayerModel","name":"Bob","modelId":{"_t":"PlayerModelId","id":4}}]},
  {"_t":"TaskRemoveModel","modelId":{"_t":"CampaignModelId","id":5}},
  {"_t":"TaskRemoveModels"}]})";

}  // namespace

TEST_P(TaskWireTest, ATreeOfEveryGenericKindDecodesAndWritesBackAsItCame) {
  // The cast gives null both when decoding failed and when the root is of another kind, so one
  // assertion covers both.
  auto root = std::dynamic_pointer_cast<TaskSequence>(Decode(kTree));
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->tasks->size(), 13u);
  std::vector<std::string> kinds;
  // An undecodable child would be a null entry; naming it "null" makes it show up in the
  // comparison instead of being dereferenced.
  for (const auto& child : *root->tasks) kinds.push_back(child ? std::string(child->TypeName()) : "null");
  EXPECT_EQ(kinds, (std::vector<std::string>{"TaskWait", "TaskProcess", "TaskParallel", "TaskError", "TaskCommand",
                                              "TaskSetSessionId", "TaskFlagSet", "TaskFlagUnset", "TaskFlagsClear",
                                              "TaskModelUpdate", "TaskModelsUpdate", "TaskRemoveModel",
                                              "TaskRemoveModels"}));
  auto wait = std::dynamic_pointer_cast<TaskWait>((*root->tasks)[0]);
  EXPECT_EQ(wait->timeWait, 2.5f);
  // The text carries no timeTill, so the field keeps its zero. The comparison of the whole tree
  // below also shows that this zero is not written back.
  EXPECT_EQ(wait->timeTill, 0.0f);
  auto model = std::dynamic_pointer_cast<TaskModelUpdate>((*root->tasks)[9]);
  ASSERT_NE(std::dynamic_pointer_cast<PlayerModel>(model->model), nullptr);
  EXPECT_EQ(model->ToString(), "TaskModelUpdate[PlayerModel[3]]");
  // The list form puts ", " after every model, the last one included, hence the trailing separator
  // before the bracket.
  EXPECT_EQ((*root->tasks)[10]->ToString(), "TaskModelsUpdate[PlayerModel[4], ]");
  // Key order and values must survive unchanged. The expected side goes through Printed because
  // kTree contains line breaks.
  EXPECT_EQ(root->Serialize(), Printed(kTree));
  EXPECT_EQ(log.Count(), 0u);
}

TEST_P(TaskWireTest, AbsentAndEmptyDifferAndMissingTextsStayAbsent) {
  // The written form and the display text are checked separately because they do not distinguish
  // the same things. An absent and an empty flag both print as "TaskFlagSet" but serialize
  // differently, while for TaskError an empty type shows as a trailing comma: "TaskError[m,]"
  // against "TaskError[m]".
  struct Case {
    const char* in;
    const char* out;
    const char* text;
  };
  const Case cases[] = {
      {R"({"_t":"TaskSequence"})", R"({"_t":"TaskSequence"})", "TaskSequence"},
      {R"({"_t":"TaskSequence","tasks":[]})", R"({"_t":"TaskSequence","tasks":[]})", "TaskSequence"},
      {R"({"_t":"TaskParallel","tasks":[]})", R"({"_t":"TaskParallel","tasks":[]})", "TaskParallel"},
      {R"({"_t":"TaskError","msg":"m"})", R"({"_t":"TaskError","msg":"m"})", "TaskError[m]"},
      {R"({"_t":"TaskError","msg":"m","type":""})", R"({"_t":"TaskError","msg":"m","type":""})", "TaskError[m,]"},
      {R"({"_t":"TaskError"})", R"({"_t":"TaskError"})", "TaskError[]"},
      {R"({"_t":"TaskWait"})", R"({"_t":"TaskWait"})", "TaskWait[0]"},
      {R"({"_t":"TaskProcess"})", R"({"_t":"TaskProcess"})", "TaskProcess[0]"},
      {R"({"_t":"TaskFlagSet"})", R"({"_t":"TaskFlagSet"})", "TaskFlagSet"},
      {R"({"_t":"TaskFlagSet","flag":""})", R"({"_t":"TaskFlagSet","flag":""})", "TaskFlagSet"},
      {R"({"_t":"TaskSetSessionId"})", R"({"_t":"TaskSetSessionId"})", "TaskSetSessionId"},
      {R"({"_t":"TaskModelsUpdate"})", R"({"_t":"TaskModelsUpdate"})", "TaskModelsUpdate[]"},
  };
  for (const Case& c : cases) {
    auto task = Decode(c.in);
    ASSERT_NE(task, nullptr) << c.in;
    EXPECT_EQ(task->Serialize(), Printed(c.out)) << c.in;
    EXPECT_EQ(task->ToString(), c.text) << c.in;
  }
  // A sequence whose list is absent, not just empty, must finish on its first update without
  // touching the list.
  EXPECT_EQ(Decode(R"({"_t":"TaskSequence"})")->Update(), TaskResult::Done);
}

// The round trip is deliberately one-sided: "a" and "b" can be read from the form data after
// decoding, but Serialize leaves them out. The id is moved to its own field and is not repeated in
// the form data.
TEST_P(TaskWireTest, ACommandKeepsItsOtherKeysAsFormDataAndWritesBackOnlyItsId) {
  auto command = std::dynamic_pointer_cast<TaskCommand>(Decode(R"({"_t":"TaskCommand","commandId":"c7","a":1,"b":"x"})"));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->commandId, "c7");
  ASSERT_NE(command->GetFormData(), nullptr);
  EXPECT_FALSE(command->GetFormData()->ContainsKey("commandId"));
  EXPECT_EQ(command->GetFormData()->GetLong("a"), 1);
  EXPECT_EQ(command->GetFormData()->GetString("b"), "x");
  EXPECT_EQ(command->Serialize(), Printed(R"({"_t":"TaskCommand","commandId":"c7"})"));
  EXPECT_EQ(command->ToString(), "TaskCommand[c7]");
  EXPECT_EQ(command->Update(), TaskResult::Done);
}

// A bad entry keeps its place, so the valid TaskOk is still at index 2 and its neighbours do not
// move up.
TEST_P(TaskWireTest, WhatCannotBeDecodedStandsAsANullEntry) {
  auto root = std::dynamic_pointer_cast<TaskSequence>(Decode(
      R"({"_t":"TaskSequence","tasks":[{"_t":"TaskNope"},{"_t":"TovSchemaEnum","type_id":1000,"name":"E"},{"_t":"TaskOk"}]})"));
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->tasks->size(), 3u);
  EXPECT_EQ((*root->tasks)[0], nullptr);
  EXPECT_EQ((*root->tasks)[1], nullptr) << "a class of the decoder that is no task";
  EXPECT_NE((*root->tasks)[2], nullptr);
  // Only the unknown name is logged. The known class that is not a task becomes null without a
  // message, so the list holds one line for two null entries.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Unknown type hint TaskNope"}));
  EXPECT_EQ(root->Serialize(), Printed(R"({"_t":"TaskSequence","tasks":[null,null,{"_t":"TaskOk"}]})"));
  EXPECT_EQ(root->Update(), TaskResult::Done) << "null heads are dropped, the TaskOk finishes";
}

// Without this instantiation none of the TEST_P bodies above would run.
INSTANTIATE_TEST_SUITE_P(Forms, TaskWireTest, ::testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

// Only msg is set here, so type stays null and its key is missing from the output, the same result
// as decoding a text without it.
TEST(TaskDecodingTest, KindsBuiltByCodeLeaveNullTextsOut) {
  TaskError error;
  error.msg = "m";
  EXPECT_EQ(error.ToString(), "TaskError[m]");
  EXPECT_EQ(error.Serialize(), Printed(R"({"_t":"TaskError","msg":"m"})"));
  EXPECT_EQ(TaskFlagSet().Serialize(), Printed(R"({"_t":"TaskFlagSet"})"));
  EXPECT_EQ(TaskOk().Serialize(), Printed(R"({"_t":"TaskOk"})"));
}

// Each decode call builds a new tree, so an equal result comes from comparing contents and not
// from both sides being one object.
TEST(TaskDecodingTest, KindsCompareByValueAndListsByIdentity) {
  Engine::RegisterAllDecoders();
  auto decode = [](const char* json) { return Task::decodeRouter.Deserialize(std::string_view(json)); };
  const char* error = R"({"_t":"TaskError","msg":"m","type":"t"})";
  EXPECT_TRUE(TaskEquals(decode(error), decode(error)));
  EXPECT_EQ(decode(error)->GetHashCode(), decode(error)->GetHashCode());
  // An absent type is not equal to one that is present, even though both messages are "m".
  EXPECT_FALSE(TaskEquals(decode(error), decode(R"({"_t":"TaskError","msg":"m"})")));
  // Two decoded lists are two objects, so even empty ones make their sequences unequal. When both
  // lists are absent, as on the next line, there is nothing to tell them apart.
  EXPECT_FALSE(TaskEquals(decode(R"({"_t":"TaskSequence","tasks":[]})"), decode(R"({"_t":"TaskSequence","tasks":[]})")));
  EXPECT_TRUE(TaskEquals(decode(R"({"_t":"TaskSequence"})"), decode(R"({"_t":"TaskSequence"})")));
  EXPECT_FALSE(TaskEquals(decode(R"({"_t":"TaskOk"})"), decode(R"({"_t":"TaskNotImplemented"})")));
  EXPECT_TRUE(TaskEquals(nullptr, nullptr));
  EXPECT_FALSE(TaskEquals(decode(R"({"_t":"TaskOk"})"), nullptr));
  EXPECT_EQ(TaskOk().GetHashCode(), 0) << "a kind without fields hashes to 0";
  // A derived timer equals the plain one with the same moment.
  class JobTimer : public TaskProcess {
   public:
    using TaskProcess::TaskProcess;
  };
  EXPECT_TRUE(TaskProcess(5).Equals(JobTimer(5)));
  EXPECT_FALSE(TaskProcess(5).Equals(TaskProcess(6)));
}

TEST(TaskDecodingTest, ATreeDeeperThanTheLimitIsCutThereInsteadOfExhaustingTheStack) {
  Engine::RegisterAllDecoders();
  LogCapture log;
  // With the limit of 256 named in the log text below, this nests 306 sequences around one TaskOk.
  constexpr int kDepth = Task::kMaxTreeDepth + 50;
  std::string json;
  for (int i = 0; i < kDepth; ++i) json += R"({"_t":"TaskSequence","tasks":[)";
  json += R"({"_t":"TaskOk"})";
  // Each level opened one object and one array, so each is closed by "]}".
  for (int i = 0; i < kDepth; ++i) json += "]}";
  auto root = Task::decodeRouter.Deserialize(std::string_view(json));
  ASSERT_NE(root, nullptr);
  // The root counts as level 1 and every step into a first child adds one. The walk ends at a
  // missing list, an empty list or a null first entry, so it does not depend on how the cut is
  // represented. An uncut tree would give 307: 306 sequences and the TaskOk.
  int depth = 1;
  auto node = std::dynamic_pointer_cast<TaskSequence>(root);
  while (node && node->tasks && !node->tasks->empty() && (*node->tasks)[0]) {
    node = std::dynamic_pointer_cast<TaskSequence>((*node->tasks)[0]);
    ++depth;
  }
  EXPECT_EQ(depth, Task::kMaxTreeDepth);
  // One message for the whole tree, not one per lost level. The text spells out 256, so a change
  // of kMaxTreeDepth needs a change here too, unlike the check above.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "Task.DeserializeJson: task tree deeper than 256 levels, cut at TaskSequence"}));
  EXPECT_EQ(root->Update(), TaskResult::Done) << "the cut branch runs as an empty one";
}

TEST(TaskDecodingTest, TheRouterDecodesAWholeBodyFromTextAndFromABinaryMessage) {
  Engine::RegisterAllDecoders();
  LogCapture log;
  const char* body = R"({"_t":"TaskSequence","tasks":[{"_t":"TaskError","msg":"boom","type":""},{"_t":"TaskOk"}]})";
  auto fromText = Task::decodeRouter.Deserialize(std::string_view(body));
  ASSERT_NE(fromText, nullptr);

  auto root = Engine::JsonObject::Parse(body);
  auto schemas = testing_support::InferSchemas(*root);
  // Writer and decoder must work from the same schemas, so the set used to write the bytes is
  // installed before they are decoded and stays in scope to the end of the test.
  testing_support::ScopedSchemas installed(schemas);
  const auto bytes = testing_support::TovWriter(schemas).Message(*root);
  auto fromBytes = Task::decodeRouter.Deserialize(std::span<const std::uint8_t>(bytes));
  ASSERT_NE(fromBytes, nullptr);
  EXPECT_EQ(fromBytes->Serialize(), fromText->Serialize());
  // The comma after "boom" shows that the empty type came through the binary form as empty and not
  // as absent. GetLog also lists the children, where ToString on a sequence gives just its name.
  EXPECT_EQ(fromBytes->GetLog(), "TaskSequence[TaskError[boom,], TaskOk]");
  EXPECT_EQ(log.Count(), 0u);
}
