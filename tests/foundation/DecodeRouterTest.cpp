/*
 * Checks how JSON becomes typed objects: the "_t" text picks a decoder from a registry, and the
 * result is kept only if it belongs to the family that was asked for. Two probe classes are
 * registered around each fixture test, because the registries are shared and outlive it. Decoding
 * can start from an object, a value or raw text, and the tests compare what each path returns,
 * logs and does to the held factory. Failures come back as null or an empty alternative, so the
 * captured log is what tells their causes apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/binary/AutoJsonDecoder.h"
#include "foundation/binary/DecodeRouter.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/TovFactoryHolder.h"
#include "foundation/json/FormValue.h"
#include "server/requests/ErrorException.h"
#include "foundation/tasks/Task.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

// Stand-ins for a composite task and a model id: the real classes come with their subsystems.
class ProbeSequence : public Task {
 public:
  // The name given here is also the registry key: it is what "_t" must contain and what TearDown
  // passes to Unregister.
  ENGINE_TYPE_NAME(ProbeSequence)
  TaskResult Update() override { return TaskResult::Done; }
  static std::shared_ptr<ProbeSequence> DeserializeJson(const ITovObjectPtr& json) {
    if (!json) return nullptr;
    auto task = std::make_shared<ProbeSequence>();
    // Each child goes back through the task router, so nesting is decoded by recursion. A child
    // that fails to decode is still pushed as null, which keeps positions in line with the JSON
    // list. A missing "tasks" key simply leaves children empty.
    if (auto tasks = json->GetArray("tasks"))
      for (const auto& item : *tasks) task->children.push_back(Task::decodeRouter.Deserialize(item));
    return task;
  }
  std::vector<std::shared_ptr<Task>> children;
};

class ProbeModelId : public TypedObject {
 public:
  ENGINE_TYPE_NAME(ProbeModelId)
  static std::shared_ptr<ProbeModelId> DeserializeJson(const ITovObjectPtr& json) {
    if (!json) return nullptr;
    auto id = std::make_shared<ProbeModelId>();
    id->id = json->GetLong("id");
    return id;
  }
  // The lambda captures nothing, which lets the router be a compile-time constant. It looks hints
  // up in the model table, while Task uses the task table, so a class must be registered in each
  // table it should be found in.
  static constexpr DecodeRouter<ProbeModelId> decodeRouter{
      [](const ITovObjectPtr& json) { return ReadFamily<ProbeModelId, AutoJsonDecoderModels>(json); }};
  std::int64_t id = 0;
};

class Decoders : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllDecoders();
    AutoJsonDecoderTasks::Registry().Register<ProbeSequence>();
    AutoJsonDecoderModels::Registry().Register<ProbeModelId>();
    // A task placed in the model table, the mirror image of the registration below. With both in
    // place a lookup can succeed and still give the wrong family.
    AutoJsonDecoderModels::Registry().Register<ProbeSequence>();
    // A model id named in the task table: decodes, but is not a Task.
    AutoJsonDecoderTasks::Registry().Register<ProbeModelId>();
  }
  // All four registrations are undone, so no probe stays behind in the shared tables for tests
  // that run later.
  void TearDown() override {
    AutoJsonDecoderTasks::Registry().Unregister("ProbeSequence");
    AutoJsonDecoderTasks::Registry().Unregister("ProbeModelId");
    AutoJsonDecoderModels::Registry().Unregister("ProbeModelId");
    AutoJsonDecoderModels::Registry().Unregister("ProbeSequence");
  }
  static ITovObjectPtr Form(const char* text) { return std::make_shared<FormObject>(JsonObject::Parse(text)); }
};

TEST_F(Decoders, TaskTreeDecodesByTypeKey) {
  testing_support::LogCapture capture;
  auto task = Task::DeserializeJson(Form(
      "{\"_t\":\"ProbeSequence\",\"tasks\":[{\"_t\":\"ProbeSequence\",\"tasks\":[]},{\"_t\":\"ProbeSequence\"}]}"));
  auto sequence = std::dynamic_pointer_cast<ProbeSequence>(task);
  ASSERT_NE(sequence, nullptr);
  ASSERT_EQ(sequence->children.size(), 2u);
  EXPECT_NE(std::dynamic_pointer_cast<ProbeSequence>(sequence->children[0]), nullptr);
  EXPECT_EQ(sequence->TypeName(), "ProbeSequence");
  EXPECT_EQ(capture.Count(), 0u);
}

// Hints are matched exactly, including case. A missing "_t" and one that is not text both read as
// an empty string, hence the messages that end after "hint ". The capture is renewed for each
// case, so the comparison also proves that there was exactly one error.
TEST_F(Decoders, UnknownMissingAndWrongCaseHintsLogOnce) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"{\"_t\":\"NoSuchTask\"}", "Unknown type hint NoSuchTask"},
      {"{\"x\":1}", "Unknown type hint "},
      {"{\"_t\":\"probesequence\"}", "Unknown type hint probesequence"},
      {"{\"_t\":5}", "Unknown type hint "},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture capture;
    EXPECT_EQ(Task::DeserializeJson(Form(c.text)), nullptr) << c.text;
    EXPECT_EQ(capture.Texts(platform::LogType::Error), std::vector<std::string>{c.message}) << c.text;
  }
}

// Here the hint is known and decoding works, but the object is not of the requested family. That
// gives null without any log entry, unlike an unknown hint.
TEST_F(Decoders, FamilyFilterDropsOtherFamiliesSilently) {
  testing_support::LogCapture capture;
  EXPECT_EQ(Task::DeserializeJson(Form("{\"_t\":\"ProbeModelId\",\"id\":5}")), nullptr);
  EXPECT_EQ(ProbeModelId::decodeRouter.Deserialize(Form("{\"_t\":\"ProbeSequence\"}")), nullptr);
  EXPECT_EQ(capture.Count(), 0u);
  auto id = ProbeModelId::decodeRouter.Deserialize(Form("{\"_t\":\"ProbeModelId\",\"id\":5}"));
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->id, 5);
  EXPECT_EQ(Task::DeserializeJson(nullptr), nullptr);
}

TEST_F(Decoders, RouterValuePathNeedsAnObject) {
  JsonFormFactory factory;
  testing_support::LogCapture capture;
  EXPECT_EQ(ProbeModelId::decodeRouter.Deserialize(factory.CreateValue("text")), nullptr);
  EXPECT_EQ(Task::decodeRouter.Deserialize(factory.CreateValue(3)), nullptr);
  // Three calls but only two messages: a null value is passed over quietly, while a value of
  // another kind is reported with the router's type and the kind it found.
  EXPECT_EQ(Task::decodeRouter.Deserialize(ITovValuePtr()), nullptr);
  EXPECT_EQ(capture.Texts(platform::LogType::Error),
            (std::vector<std::string>{"DecodeRouter<ProbeModelId>.Deserialize: not ITovObject, but String",
                                      "DecodeRouter<Task>.Deserialize: not ITovObject, but Long"}));
  auto value = Form("{\"_t\":\"ProbeModelId\",\"id\":9}")->ToValue();
  EXPECT_EQ(ProbeModelId::decodeRouter.Deserialize(value)->id, 9);
}

TEST_F(Decoders, OnlyTheTextPathLeavesAJsonFactory) {
  // A factory of the same class is installed first, so the checks below must compare pointers to
  // notice a replacement.
  auto other = std::make_shared<JsonFormFactory>();
  TovFactoryHolder::Set(other);
  EXPECT_NE(Task::decodeRouter.Deserialize(Form("{\"_t\":\"ProbeSequence\"}")), nullptr);
  EXPECT_EQ(TovFactoryHolder::Get(), other);  // the object path leaves it alone

  testing_support::LogCapture capture;
  EXPECT_EQ(Task::decodeRouter.Deserialize(std::string_view("{\"_t\":")), nullptr);
  EXPECT_EQ(TovFactoryHolder::Get(), other);  // nor does text that fails to parse
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Unexpected end of string"});

  auto task = Task::decodeRouter.Deserialize(std::string_view("{\"_t\":\"ProbeSequence\"}"));
  EXPECT_NE(std::dynamic_pointer_cast<ProbeSequence>(task), nullptr);
  auto now = TovFactoryHolder::Get();
  // The text path put a new JsonFormFactory in place of the installed one, and did so only once
  // the text had parsed.
  EXPECT_NE(now, other);
  EXPECT_NE(std::dynamic_pointer_cast<JsonFormFactory>(now), nullptr);
  // The holder is global, so it is cleared to keep this test's factory from leaking into others.
  TovFactoryHolder::Set(nullptr);
}

// The result is a variant: a JSON object with a known hint becomes a TypedObject, and a list
// becomes a PlainList of plain values. get_if is used because it gives null on the wrong
// alternative, which the assertion can report.
TEST_F(Decoders, ObjectConversionBuildsErrorsAndPlainLists) {
  auto decoded = JsonObject::Deserialize("{\"_t\":\"Error\",\"code\":42,\"error\":\"bad\",\"HResult\":-2}");
  auto* object = std::get_if<std::shared_ptr<TypedObject>>(&decoded);
  ASSERT_NE(object, nullptr);
  auto error = std::dynamic_pointer_cast<ErrorException>(*object);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code, 42);
  EXPECT_EQ(error->error, "bad");
  EXPECT_EQ(error->HResult, -2);
  EXPECT_STREQ(error->what(), "bad");

  testing_support::LogCapture capture;
  // Whole numbers split by sign, 7 to uint64 and -7 to int64, so a reader must handle both
  // alternatives. The object with the unknown hint is logged and becomes an empty entry, so the
  // list still has all 8 items.
  auto list = JsonObject::Deserialize(" [\"s\", 1.5, 7, -7, true, null, [1, [2]], {\"_t\":\"Nope\"}]");
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Unknown type hint Nope"});
  auto* items = std::get_if<PlainList>(&list);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->size(), 8u);
  EXPECT_EQ(std::get<std::string>((*items)[0]), "s");
  EXPECT_EQ(std::get<double>((*items)[1]), 1.5);
  EXPECT_EQ(std::get<std::uint64_t>((*items)[2]), 7u);
  EXPECT_EQ(std::get<std::int64_t>((*items)[3]), -7);
  EXPECT_TRUE(std::get<bool>((*items)[4]));
  EXPECT_TRUE(std::holds_alternative<std::monostate>((*items)[5]));
  const auto& nested = std::get<PlainList>((*items)[6]);
  ASSERT_EQ(nested.size(), 2u);
  EXPECT_EQ(std::get<std::uint64_t>(std::get<PlainList>(nested[1])[0]), 2u);
  EXPECT_TRUE(std::holds_alternative<std::monostate>((*items)[7]));
  // Text that does not parse gives the same empty alternative that stands for null inside a list.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(JsonObject::Deserialize("[1,")));
}

TEST(Serializable, BaseWritersGiveNothing) {
  // Plain overrides nothing, so the calls reach the base versions, which return empty results
  // instead of failing.
  struct Plain : Serializable<Plain> {};
  Plain plain;
  EXPECT_EQ(plain.Serialize(), "");
  EXPECT_EQ(plain.SerializeJson(), nullptr);
  EXPECT_EQ(Deserializable<Plain>::DeserializeJson(nullptr, "Plain"), nullptr);
}

}  // namespace
