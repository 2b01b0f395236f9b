// Schema sets: read from the JSON the server sends, installed by TaskUpdateSchemas, refused whole when
// they cannot be a registry, and written back with the same keys.

#include <gtest/gtest.h>

#include <string>

#include "content/RegisterAllDecoders.h"
#include "foundation/binary/TaskUpdateSchemas.h"
#include "foundation/binary/TovSerializer.h"
#include "foundation/json/FormValue.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TovWriter.h"

using namespace Engine;
using testing_support::ScopedSchemas;
using testing_support::TovByteWriter;

namespace {

// Both oversized numbers are 2^32 plus a small one: 4294967303 is 2^32 + 7 and 4294968298 is 2^32
// + 1002. CityModel refers to id 1001 before the record that defines it, so references must be
// resolved when a message is decoded and not while the set is read. The last record has no
// "fields" key at all.
constexpr const char* kSet = R"({"_t":"TovSchemasResponse","version":4294967303,"schemas":[
  {"_t":"TovSchemaObject","type_id":1000,"name":"CityModel","fields":[
    {"name":"id","type_name":"long","type_id":51},
    {"name":"tile","type_name":"CityTile","type_id":1001},
    {"name":"tags","type_name":"string[]","type_id":81,"isArray":true}]},
  {"_t":"TovSchemaEnum","type_id":1001,"name":"CityTile","values":["NONE","GRASS"]},
  {"_t":"TovSchemaObject","type_id":4294968298,"name":"Wrapped"}]})";

// Goes through the base class router, so the "_t" hint picks the concrete task. A refused document
// gives null here, not an exception.
std::shared_ptr<Task> TaskFromJson(const std::string& json) {
  return Task::decodeRouter.Deserialize(std::string_view(json));
}

// From here on the plain name Task in this namespace finds this function and hides the Engine
// class. TaskFromJson uses the class as a template argument and so has to stay above it.
std::string Task(const char* set) { return std::string(R"({"_t":"TaskUpdateSchemas","schemas":)") + set + "}"; }

class Schemas : public ::testing::Test {
 protected:
  void SetUp() override { RegisterAllDecoders(); }
  // Constructed before SetUp runs, so each test begins with no schema set installed and has to
  // install its own.
  ScopedSchemas restore_{nullptr};
};

TEST_F(Schemas, TheTaskInstallsItsSetAndMessagesDecodeAgainstIt) {
  auto task = std::dynamic_pointer_cast<TaskUpdateSchemas>(TaskFromJson(Task(kSet)));
  ASSERT_NE(task, nullptr);
  ASSERT_NE(task->schemas, nullptr);
  const auto& set = *task->schemas;
  EXPECT_EQ(set.version, 7);  // the low 32 bits
  ASSERT_EQ(set.schemas->size(), 3u);
  EXPECT_TRUE(set.ContainsSchema(1000));
  EXPECT_TRUE(set.ContainsSchema(1002));  // 4294968298: the low 32 bits are 1002
  EXPECT_EQ(set.GetSchema(1002)->name, "Wrapped");
  // A missing "fields" key leaves a null list, not an empty one, so code that walks the fields of
  // an object schema has to check the pointer first.
  EXPECT_EQ(std::dynamic_pointer_cast<TovSchemaObject>(set.GetSchema(1002))->fields, nullptr);
  std::shared_ptr<TovSchema> found;
  // The two-argument form reports a missing id through its return value and leaves the output
  // pointer null.
  EXPECT_FALSE(set.GetSchema(999, found));
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(set.GetSchema(1001, found));
  EXPECT_EQ(found->_t, "TovSchemaEnum");

  // Selected by kind, in the order mapped.
  const auto objects = set.GetAllObjectSchemas();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->name, "CityModel");
  EXPECT_EQ(objects[1]->name, "Wrapped");
  const auto enums = set.GetAllEnumSchemas();
  ASSERT_EQ(enums.size(), 1u);
  EXPECT_EQ(*enums[0]->values, (std::vector<std::string>{"NONE", "GRASS"}));
  const auto& field = (*objects[0]->fields)[2];
  EXPECT_EQ(field->name, "tags");
  EXPECT_EQ(field->type_name, "string[]");
  EXPECT_TRUE(field->isArray);

  // Reading the task only fills its schemas member; Update is the step that installs them. The
  // registry then shares the task's own set, which is why the pointers compare equal.
  EXPECT_EQ(task->Update(), TaskResult::Done);
  EXPECT_EQ(TovSerializer::schemaResponse(), task->schemas);
  // The bytes follow the field order of CityModel: message id 1000, then a presence byte of 1
  // before each field. id is the long -3, tile is index 1 into NONE and GRASS, and tags is a count
  // of 1 followed by "old".
  auto city = TovSerializer::DeserializeBinary(
      TovByteWriter().Int(1000).Byte(1).Long(-3).Byte(1).Int(1).Byte(1).Int(1).String("old").Bytes());
  EXPECT_EQ(city->GetLong("id"), -3);
  EXPECT_EQ(city->GetString("tile"), "GRASS");
  EXPECT_EQ(city->GetArray("tags")->Item(0)->Str(), "old");
  EXPECT_EQ(city->GetString("_t"), "CityModel");
}

TEST_F(Schemas, ASetThatCannotBeARegistryIsRefusedAndTheOldOneStays) {
  auto first = std::dynamic_pointer_cast<TaskUpdateSchemas>(TaskFromJson(Task(kSet)));
  first->Update();
  // Holds the installed set by shared pointer, so the loop can check by identity that a refusal
  // replaced nothing, not even with an equal copy.
  const auto installed = TovSerializer::schemaResponse();

  struct Case {
    const char* what;
    const char* set;
    const char* logged;
  };
  const Case cases[] = {
      {"a repeated type_id",
       R"({"schemas":[{"_t":"TovSchemaEnum","type_id":1000,"name":"A"},{"_t":"TovSchemaObject","type_id":1000,"name":"B"}]})",
       "TovSchemasResponse: schema set refused: type_id<1000> is mapped twice"},
      {"an unknown record kind", R"({"schemas":[{"_t":"TovSchemaUnion","type_id":1000}]})",
       "Unknown type hint TovSchemaUnion"},
      {"a record that is no object", R"({"schemas":[5]})", "entry 0 is not a schema"},
      {"a record of another family", R"({"schemas":[{"_t":"TovSchemasResponse"}]})", "entry 0 is not a schema"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::LogCapture capture;
    // Each bad set takes both ways in. Inside a task, the failure of the nested set makes the
    // whole task null, so there is no Update that could install half a set; handed over directly,
    // it makes SerializeSchemas return false.
    EXPECT_EQ(TaskFromJson(Task(c.set)), nullptr);
    EXPECT_TRUE(capture.Contains(c.logged)) << testing::PrintToString(capture.Texts());
    EXPECT_FALSE(TovSerializer::SerializeSchemas(c.set));
    EXPECT_EQ(TovSerializer::schemaResponse(), installed);
  }
}

TEST_F(Schemas, ATaskWithoutASetLeavesNoRegistry) {
  ASSERT_TRUE(TovSerializer::SerializeSchemas(kSet));
  // A valid CityModel message with its three fields absent: the id and three zero presence bytes.
  // It decodes under kSet first, so the later exceptions can only come from the changed registry.
  const auto message = TovByteWriter().Int(1000).Byte(0).Byte(0).Byte(0).Bytes();
  EXPECT_NO_THROW(TovSerializer::DeserializeBinary(message));

  auto task = std::dynamic_pointer_cast<TaskUpdateSchemas>(TaskFromJson(R"({"_t":"TaskUpdateSchemas"})"));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->schemas, nullptr);
  EXPECT_EQ(task->Update(), TaskResult::Done);
  // Update installs whatever the task holds, null included, so a task without a set takes the
  // current registry away.
  EXPECT_EQ(TovSerializer::schemaResponse(), nullptr);
  EXPECT_THROW(TovSerializer::DeserializeBinary(message), TovDecodeError);

  // A set without "schemas" is an empty registry.
  ASSERT_TRUE(TovSerializer::SerializeSchemas(R"({"version":1})"));
  // Unlike the null registry above, the set and its list exist here. The message still fails,
  // because id 1000 is not mapped.
  EXPECT_TRUE(TovSerializer::schemaResponse()->schemas->empty());
  EXPECT_THROW(TovSerializer::DeserializeBinary(message), TovDecodeError);
}

TEST_F(Schemas, WritersGiveTheSameKeysBack) {
  auto set = TovSchemasResponse::decodeRouter.Deserialize(std::string_view(kSet));
  ASSERT_NE(set, nullptr);
  // The expected text is parsed and printed again, so its line breaks do not matter. The large
  // numbers come back in their cut form, 7 and 1002, the missing field list stays missing, and
  // isArray appears only where it is true.
  EXPECT_EQ(set->Serialize(), JsonObject::Parse(R"({"_t":"TovSchemasResponse","version":7,"schemas":[
    {"_t":"TovSchemaObject","fields":[
      {"name":"id","type_name":"long","type_id":51},
      {"name":"tile","type_name":"CityTile","type_id":1001},
      {"name":"tags","type_name":"string[]","type_id":81,"isArray":true}],
     "type_id":1000,"name":"CityModel"},
    {"_t":"TovSchemaEnum","values":["NONE","GRASS"],"type_id":1001,"name":"CityTile"},
    {"_t":"TovSchemaObject","type_id":1002,"name":"Wrapped"}]})")->ToString());

  // The stored _t replaces the class name in place; empty names are written, zeros are not.
  TovSchemaEnum odd;
  odd._t = "Renamed";
  EXPECT_EQ(odd.Serialize(), JsonObject::Parse(R"({"_t":"Renamed"})")->ToString());
  EXPECT_EQ(TovSchemaField().Serialize(), JsonObject::Parse(R"({"name":"","type_name":""})")->ToString());
  TovSchemasResponse holes;
  // A null entry is written as null and keeps its place in the list instead of being skipped.
  holes.schemas->push_back(nullptr);
  EXPECT_EQ(holes.Serialize(), JsonObject::Parse(R"({"_t":"TovSchemasResponse","schemas":[null]})")->ToString());

  TaskUpdateSchemas task;
  EXPECT_EQ(task.Serialize(), JsonObject::Parse(R"({"_t":"TaskUpdateSchemas"})")->ToString());
  task.schemas = set;
  EXPECT_EQ(task.SerializeJson()->GetObject("schemas")->GetLong("version"), 7);
}

TEST_F(Schemas, MappingByHand) {
  TovSchemasResponse set;
  auto a = testing_support::MakeEnumSchema(1000, "A", {});
  set.AddSchema(a);
  // The throw must leave the first mapping in place, which the next line checks by identity.
  EXPECT_THROW(set.AddSchema(testing_support::MakeObjectSchema(1000, "B", {})), std::invalid_argument);
  EXPECT_EQ(set.GetSchema(1000), a);
  // AddSchema fills only the lookup by id; the list is separate. This push is the one entry that
  // the size check at the end finds after the lookup has been cleared.
  set.schemas->push_back(a);
  set.ClearSchemas();
  EXPECT_FALSE(set.ContainsSchema(1000));
  EXPECT_TRUE(set.GetAllEnumSchemas().empty());
  EXPECT_EQ(set.schemas->size(), 1u);  // the list stays
}

TEST_F(Schemas, TasksCompareTheirSetsByIdentity) {
  auto set = testing_support::SchemasFromJson(kSet);
  TaskUpdateSchemas a, b, c;
  a.schemas = set;
  b.schemas = set;
  // Same text, but parsed into a second object. The comparison looks at the pointer, so c differs
  // from a although the contents match.
  c.schemas = testing_support::SchemasFromJson(kSet);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  // Equal tasks must hash alike. Nothing is asked of c's hash, since unequal objects may collide.
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
}

TEST(DataType, NamesOfTheTypeIds) {
  // Besides the known ids, this covers a gap in the numbering (5), a negative id and 1000, the
  // kind of id the schema records use. All of them fall back to the same name as id 0.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "UNKNOWN"}, {1, "BYTE"},         {4, "BYTE_ARRAY_NULLABLE"}, {13, "BOOL_NULLABLE"},
      {31, "INT"},    {62, "DOUBLE_ARRAY"}, {74, "CHAR_ARRAY_NULLABLE"}, {82, "STRING_ARRAY"},
      {92, "CLASS_ARRAY"}, {101, "ENUM"},  {201, "MAP"},               {5, "UNKNOWN"},
      {-1, "UNKNOWN"},     {1000, "UNKNOWN"},
  };
  for (const auto& [id, name] : cases) EXPECT_EQ(DataType::GetName(id), name) << id;
}

}  // namespace
