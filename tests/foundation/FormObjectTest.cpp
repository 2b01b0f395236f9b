/*
 * Checks the JSON-backed objects, arrays and values, which are thin wrappers around parsed nodes.
 * Several wrappers can share one node, so a change made through one shows up in the others, and
 * much of the code below tests where that sharing ends. The getters stick to the JSON kind, and
 * the path and item helpers return null where a step cannot be taken.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/json/FormValue.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

std::shared_ptr<FormObject> Form(const char* text) {
  auto json = JsonObject::Parse(text);
  // ASSERT_NE cannot be used in a function that returns a value, so a bad literal is reported here
  // but the test goes on with a wrapper around null.
  EXPECT_NE(json, nullptr) << text;
  return std::make_shared<FormObject>(json);
}

TEST(FormObject, GettersFollowTheContract) {
  auto form = Form("{\"a\":1.5,\"b\":\"x\",\"c\":7}");
  const ITovObject& object = *form;
  // The getters are stricter than those of DataObject: a real read as a long gives 0 rather than a
  // rounded number, and a number read as a string gives an empty one.
  EXPECT_EQ(object.GetLong("a"), 0);
  EXPECT_EQ(object.GetNumber("a"), 1.5);
  EXPECT_EQ(object.GetString("c"), "");
  EXPECT_EQ(object.GetLong("c"), 7);
  EXPECT_EQ(object.GetNumber("c"), 7.0);
  EXPECT_EQ(object.GetObject("b"), nullptr);
  EXPECT_EQ(object.GetArray("b"), nullptr);

  testing_support::LogCapture capture;
  // A missing number is NaN here, whereas DataObject answers 0. NaN fails every ordinary
  // comparison, so callers have to test for it with isnan.
  EXPECT_TRUE(std::isnan(object.GetNumber("z")));
  EXPECT_EQ(object.GetString("z"), "");
  EXPECT_EQ(object.GetLong("z"), 0);
  EXPECT_FALSE(object.GetBoolean("z"));
  EXPECT_FALSE(object.ContainsKey("z"));
  EXPECT_EQ(object.Get("z"), nullptr);
  EXPECT_EQ(object.GetValue("z"), nullptr);
  EXPECT_EQ(capture.Count(), 0u);

  // Item of a missing key: an empty wrapper, one warning, and zero answers.
  auto empty = object.Item("z");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(capture.Texts(platform::LogType::Warning), std::vector<std::string>{"Null value"});
  EXPECT_EQ(empty->Type(), TovValueType::Null);
  EXPECT_EQ(empty->LongValue(), 0);
  EXPECT_EQ(empty->Number(), 0);
  EXPECT_FALSE(empty->Boolean());
  EXPECT_FALSE(empty->Str().has_value());
  EXPECT_EQ(empty->Obj(), nullptr);
  EXPECT_EQ(empty->Array(), nullptr);
  EXPECT_EQ(empty->toJson(), "null");
}

// The kind of a whole number depends on its sign: 5 is Ulong and -5 is Long. Code that expects
// integers must accept both. The second check maps each kind back to the type of the underlying
// node.
TEST(FormValue, KindsOfParsedNumbers) {
  auto form = Form("{\"u\":5,\"l\":-5,\"n\":5.5,\"s\":\"t\",\"o\":{},\"a\":[],\"b\":false,\"z\":null}");
  const std::pair<const char*, TovValueType> cases[] = {
      {"u", TovValueType::Ulong},  {"l", TovValueType::Long},  {"n", TovValueType::Number},
      {"s", TovValueType::String}, {"o", TovValueType::Object}, {"a", TovValueType::Array},
      {"b", TovValueType::Boolean}, {"z", TovValueType::Null},
  };
  for (const auto& [key, type] : cases) {
    EXPECT_EQ(form->Get(key)->Type(), type) << key;
    EXPECT_EQ(FormValueTypeExtension::ToJson(type), form->GetInternal()->GetValue(key)->Type()) << key;
  }
}

TEST(FormObject, AddStoresNodesInPlace) {
  JsonFormFactory factory;
  auto form = Form("{\"a\":1,\"b\":2}");
  // Replacing "a" changes its kind from number to string but keeps it first in the text, ahead of
  // the untouched "b".
  form->Add("a", factory.CreateValue("x"));
  form->Add("c", factory.CreateValue(-1));
  form->Add("d", factory.CreateValue(0.5f));
  form->Add("e", factory.CreateValue(0.1f));
  form->Add("f", true);
  ITovObject& object = *form;
  object.Add("g", factory.CreateValue(false));
  EXPECT_EQ(form->toJson(),
            "{\n\t\"a\":\"x\",\n\t\"b\":2,\n\t\"c\":-1,\n\t\"d\":0.5,\n\t\"e\":0.100000001490116,\n\t\"f\":true,"
            "\n\t\"g\":false\n}");
  EXPECT_EQ(form->Get("c")->Type(), TovValueType::Long);

  // Values of another form are refused.
  struct Alien : ITovValue {
    bool Boolean() const override { return false; }
    double Number() const override { return 0; }
    ITovObjectPtr Obj() const override { return nullptr; }
    ITovArrayPtr Array() const override { return nullptr; }
    std::optional<std::string> Str() const override { return std::nullopt; }
    std::int64_t LongValue() const override { return 0; }
    TovBytes Bytes() const override { return nullptr; }
    TovValueType Type() const override { return TovValueType::Null; }
    ITovFactoryPtr GetFactory() const override { return nullptr; }
    void DoAppendJson(std::string& out) const override { out += "null"; }
  };
  // Only values backed by a JSON node can be stored. Both the foreign value and the null pointer
  // are refused with an exception, and since "h" is absent afterwards, a refused Add leaves the
  // object unchanged. DataObject, in contrast, accepts both.
  EXPECT_THROW(form->Add("h", std::make_shared<Alien>()), std::invalid_argument);
  EXPECT_THROW(form->Add("h", ITovValuePtr()), std::invalid_argument);
  EXPECT_FALSE(form->ContainsKey("h"));
}

TEST(FormObject, WrappersShareTheirNodes) {
  auto form = Form("{\"inner\":{\"x\":1}}");
  // ToValue, then Obj, then an entry added through it: the first object sees it.
  auto viaValue = form->ToValue()->Obj();
  std::dynamic_pointer_cast<FormObject>(viaValue)->Add("added", 5);
  EXPECT_EQ(form->GetLong("added"), 5);
  // Two wrappers of one nested object.
  auto first = form->GetObject("inner");
  auto second = form->GetObject("inner");
  // Each call to GetObject makes a new wrapper, so pointer comparison cannot tell whether two
  // results are the same JSON object.
  EXPECT_NE(first, second);
  std::dynamic_pointer_cast<FormObject>(first)->Add("y", 2);
  EXPECT_EQ(second->GetLong("y"), 2);
  // GetMap is a new map: changing it leaves the object alone.
  auto map = form->GetMap();
  map->Set("extra", JsonFormFactory().CreateValue(1));
  EXPECT_FALSE(form->ContainsKey("extra"));
  // The three entries are "inner", "added" and "extra", of which the last exists only in this map.
  EXPECT_EQ(map->size(), 3u);
  // Setting a wrapper's text replaces its node, not the tree's.
  auto value = std::dynamic_pointer_cast<FormValue>(form->Get("added"));
  value->SetStr("t");
  EXPECT_EQ(value->Str(), "t");
  // SetStr gave the wrapper a new node, so the tree keeps 5. To change the tree, the value has to
  // be stored through the object, for example with Add.
  EXPECT_EQ(form->GetLong("added"), 5);
}

TEST(FormObject, EnumeratesInOrder) {
  auto form = Form("{\"b\":1,\"a\":\"x\",\"c\":[1,2]}");
  std::vector<std::string> keys;
  for (const auto& [key, value] : *form) {
    keys.push_back(key);
    EXPECT_NE(value, nullptr);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
  auto array = form->GetArray("c");
  std::int64_t sum = 0;
  for (const auto& item : *array) sum += item->LongValue();
  EXPECT_EQ(sum, 3);
}

TEST(FormArray, ItemsAndConstruction) {
  JsonFormFactory factory;
  auto array = std::dynamic_pointer_cast<FormArray>(factory.CreateArray());
  array->Add(factory.CreateValue(1));
  array->Add(factory.CreateValue("two"));
  EXPECT_EQ(array->Length(), 2);
  EXPECT_EQ(array->Item(1)->Str(), "two");
  // Item throws when the index equals the length, so valid indexes here are 0 and 1.
  EXPECT_THROW(array->Item(2), std::out_of_range);
  array->SetItem(0, factory.CreateValue(true));
  EXPECT_EQ(array->ToValue()->toJson(), "[true,\"two\"]");
  auto built = array->ConstructArray({factory.CreateValue(3), factory.CreateValue(4)});
  EXPECT_EQ(built->ToValue()->toJson(), "[3,4]");
  EXPECT_EQ(array->ConstructArray()->Length(), 0);
  EXPECT_NE(dynamic_cast<JsonFormFactory*>(array->GetFactory().get()), nullptr);

  auto json = JsonObject::Parse("{\"k\":{\"m\":1}}");
  // The factory wraps the given JSON, so the entry added next lands in the caller's tree.
  // TovDataFactory's function of the same name builds a separate tree.
  auto wrapped = factory.CreateObjectFromJson(json);
  wrapped->Add("n", factory.CreateValue(2));
  EXPECT_EQ(json->GetLong("n"), 2);  // shared, not copied
}

// A path is followed one key at a time and ends in null as soon as a key is missing or the value
// reached is no object, as with "n", which holds 5. An empty path takes no step and returns the
// very value passed in.
TEST(ITovValueExtension, PathsAndArrayItems) {
  auto root = Form("{\"a\":{\"b\":3},\"n\":5,\"arr\":[10,20]}")->ToValue();
  EXPECT_EQ(ITovValueExtension::GetValueByPath(root, {"a", "b"})->LongValue(), 3);
  EXPECT_EQ(ITovValueExtension::GetValueByPath(root, {"n", "b"}), nullptr);
  EXPECT_EQ(ITovValueExtension::GetValueByPath(root, {"missing", "b"}), nullptr);
  EXPECT_EQ(ITovValueExtension::GetValueByPath(root, {}), root);
  auto array = root->Obj()->Get("arr");
  EXPECT_EQ(ITovValueExtension::GetArrayItem(array, 1)->LongValue(), 20);
  // GetArrayItem answers null for an index out of range, a value that is no array, or a null
  // value, where the array's own Item would throw on a bad index.
  EXPECT_EQ(ITovValueExtension::GetArrayItem(array, 2), nullptr);
  EXPECT_EQ(ITovValueExtension::GetArrayItem(array, -1), nullptr);
  EXPECT_EQ(ITovValueExtension::GetArrayItem(root, 0), nullptr);
  EXPECT_EQ(ITovValueExtension::GetArrayItem(nullptr, 0), nullptr);
}

}  // namespace
