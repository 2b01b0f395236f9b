// One contract over both forms of the value interfaces: the same JSON document read as JSON text and as
// its binary twin (encoded by the test writer, decoded by the schema reader). What the two must agree on
// runs once per form; where the forms differ, each form's own answer is pinned, so a reader that relies on
// the behaviour of only one form shows up here.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/json/DataValue.h"
#include "foundation/json/FormValue.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TovWriter.h"

using namespace Engine;

namespace {

// One row of the test parameter. Both readers fit the same plain function pointer, and the flag
// selects which column of the differences table applies.
struct Form {
  const char* name;
  ITovObjectPtr (*read)(std::string_view json);
  bool binary;
};

ITovObjectPtr ReadJson(std::string_view json) { return std::make_shared<FormObject>(JsonObject::Parse(json)); }

// The value of "big" is 2^53 + 1, which a double cannot hold: a reader passing integers through
// double would return 9007199254740992. "text" holds digits so that a getter which converts texts
// to numbers would show itself.
constexpr const char* kDocument = R"({"_t":"Probe","text":"12","int":42,"neg":-7,"big":9007199254740993,
  "real":2.5,"flag":true,"off":false,"obj":{"inner":"x","n":3},"list":[1,"two",null,{"k":1}],
  "nothing":null,"empty":""})";

class TwoForms : public testing::TestWithParam<Form> {
 protected:
  // Reads the document anew on each call, so a test may change its copy without touching another.
  ITovObjectPtr Doc() const { return GetParam().read(kDocument); }
};

TEST_P(TwoForms, TypedGettersAgree) {
  auto doc = Doc();
  EXPECT_EQ(doc->GetString("text"), "12");
  EXPECT_EQ(doc->GetString("empty"), "");
  EXPECT_EQ(doc->GetLong("text"), 0);  // no getter converts between kinds
  EXPECT_EQ(doc->GetLong("int"), 42);
  EXPECT_EQ(doc->GetLong("neg"), -7);
  EXPECT_EQ(doc->GetLong("big"), 9007199254740993);
  EXPECT_EQ(doc->GetNumber("real"), 2.5);
  // An integer may be read as a real number, but the line for "int" below shows that a nonzero
  // integer does not count as true.
  EXPECT_EQ(doc->GetNumber("int"), 42.0);
  EXPECT_TRUE(doc->GetBoolean("flag"));
  EXPECT_FALSE(doc->GetBoolean("off"));
  EXPECT_FALSE(doc->GetBoolean("int"));
  // Asking for the wrong kind of container gives null and does not throw, so callers have to test
  // the result.
  EXPECT_EQ(doc->GetObject("text"), nullptr);
  EXPECT_EQ(doc->GetArray("obj"), nullptr);
  EXPECT_EQ(doc->GetString("_t"), "Probe");

  auto obj = doc->GetObject("obj");
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->GetString("inner"), "x");
  EXPECT_EQ(obj->GetLong("n"), 3);
  auto list = doc->GetArray("list");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Length(), 4);
  EXPECT_EQ(list->Item(0)->LongValue(), 1);
  EXPECT_EQ(list->Item(1)->Str(), "two");
  EXPECT_EQ(list->Item(3)->Obj()->GetLong("k"), 1);
  // The list has four items, so index 4 is the first one outside. Lists throw there, whereas a
  // missing key in an object gives a default.
  EXPECT_THROW(list->Item(4), std::out_of_range);
  // A key holding null counts as present in both forms, although Get answers differently for it;
  // see the pinned differences.
  EXPECT_TRUE(doc->ContainsKey("nothing"));
}

TEST_P(TwoForms, MissingKeysAgree) {
  auto doc = Doc();
  // Installed after the document is read, so the count at the end covers the lookups alone: a
  // missing key must be silent. GetNumber and Item are not asked here because the two forms answer
  // them differently.
  testing_support::LogCapture capture;
  EXPECT_EQ(doc->GetString("zz"), "");
  EXPECT_EQ(doc->GetLong("zz"), 0);
  EXPECT_FALSE(doc->GetBoolean("zz"));
  EXPECT_EQ(doc->Get("zz"), nullptr);
  EXPECT_EQ(doc->GetValue("zz"), nullptr);
  EXPECT_EQ(doc->GetObject("zz"), nullptr);
  EXPECT_EQ(doc->GetArray("zz"), nullptr);
  EXPECT_FALSE(doc->ContainsKey("zz"));
  EXPECT_EQ(capture.Count(), 0u);
}

TEST_P(TwoForms, MembersKeepTheSourceOrder) {
  std::vector<std::string> keys;
  auto doc = Doc();
  // The type key is passed over because its place depends on the form: it comes first in the JSON
  // form but not in the binary one.
  for (const auto& [key, value] : *doc)
    if (key != "_t") keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"text", "int", "neg", "big", "real", "flag", "off", "obj", "list",
                                            "nothing", "empty"}));
}

TEST_P(TwoForms, AddedValuesReadBackThroughTheObjectsOwnFactory) {
  auto doc = Doc();
  // Each form has its own factory, and values to be added are made by the factory of the object
  // that receives them.
  auto factory = doc->GetFactory();
  doc->Add("added", factory->CreateValue(5));
  doc->Add("flag", false);  // replaces in place
  auto child = factory->CreateObject();
  child->Add("t", factory->CreateValue("v"));
  // Add takes a value, so the child object is wrapped by ToValue first.
  doc->Add("child", child->ToValue());
  EXPECT_EQ(doc->GetLong("added"), 5);
  EXPECT_FALSE(doc->GetBoolean("flag"));
  EXPECT_EQ(doc->GetObject("child")->GetString("t"), "v");
  // The text form parses back with the new members.
  auto parsed = JsonObject::Parse(doc->toJson());
  ASSERT_NE(parsed, nullptr);
  // Only a number and a text are compared after the round trip. The binary form writes a boolean
  // as the text "True", so "flag" would not come back as a boolean.
  EXPECT_EQ(parsed->GetLong("added"), 5);
  EXPECT_EQ(parsed->GetObject("child")->GetString("t"), "v");
}

// Where the forms differ: each row gives the JSON form's answer, then the binary form's.
TEST_P(TwoForms, DifferencesArePinned) {
  struct Row {
    const char* what;
    std::function<std::string(const ITovObjectPtr&)> probe;
    std::string json;
    std::string binary;
  };
  // Keeps a null pointer apart from a value whose type is Null, the distinction several rows turn
  // on.
  auto kind = [](const ITovValuePtr& v) { return v ? std::string(ToString(v->Type())) : std::string("no value"); };
  // The probes turn their answers into text, so one comparison serves results of different types.
  // LongValue of 2.5 shows the pattern: the JSON form does not convert and gives 0, while the
  // binary form gives 2.
  const Row rows[] = {
      {"GetNumber of a missing key", [](auto& d) { return std::isnan(d->GetNumber("zz")) ? "NaN" : "number"; },
       "NaN", "number"},
      {"Item of a missing key", [&](auto& d) { return kind(d->Item("zz")); }, "Null", "no value"},
      {"a member holding null", [&](auto& d) { return kind(d->Get("nothing")); }, "Null", "no value"},
      {"a null list item", [&](auto& d) { return kind(d->GetArray("list")->Item(2)); }, "Null", "no value"},
      {"kind of a positive integer", [&](auto& d) { return kind(d->Get("int")); }, "Ulong", "Long"},
      {"GetString of an integer", [](auto& d) { return d->GetString("int"); }, "", "42"},
      {"GetString of a boolean", [](auto& d) { return d->GetString("flag"); }, "", "True"},
      {"LongValue of a real", [](auto& d) { return std::to_string(d->Get("real")->LongValue()); }, "0", "2"},
      {"text form of a boolean", [](auto& d) { return d->Get("flag")->toJson(); }, "true", "\"True\""},
      {"text form of a text", [](auto& d) { return d->Get("text")->toJson(); }, "\"12\"", "\"12\"\n"},
      {"where the type key stands", [](auto& d) { return (*d->begin()).first; }, "_t", "text"},
      {"GetMap is the live map",
       [](auto& d) {
         // The value goes into the map only and the object is then asked for it, so the key is
         // found just when GetMap hands out the map the object itself uses.
         d->GetMap()->Set("viaMap", d->GetFactory()->CreateValue(1));
         return d->ContainsKey("viaMap") ? "live" : "copy";
       },
       "copy", "live"},
      {"the factory", [](auto& d) { return dynamic_cast<TovDataFactory*>(d->GetFactory().get()) ? "data" : "json"; },
       "json", "data"},
  };
  testing_support::LogCapture capture;  // the JSON form warns about the empty wrapper
  for (const auto& row : rows) {
    // Each row probes a fresh document, so the member added by the GetMap row cannot affect the
    // factory row after it.
    EXPECT_EQ(row.probe(Doc()), GetParam().binary ? row.binary : row.json) << row.what;
  }
}

// The last argument names the runs after the form instead of a number. GoogleTest accepts only
// letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Forms, TwoForms,
                         testing::Values(Form{"Json", &ReadJson, false},
                                         Form{"Binary", &testing_support::BinaryFormObject, true}),
                         [](const testing::TestParamInfo<Form>& info) { return std::string(info.param.name); });

}  // namespace
