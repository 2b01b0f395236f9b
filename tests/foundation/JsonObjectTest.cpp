#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/json/JsonValue.h"
#include "tests/support/LogCapture.h"

using Engine::JsonArray;
using Engine::JsonObject;
using Engine::JsonValue;
using Engine::JsonValueType;

namespace {

TEST(JsonValue, ConstructorsSetTheirFields) {
  const JsonValue u(std::uint64_t{0x8000000000000000ull});
  EXPECT_EQ(u.Type(), JsonValueType::Ulong);
  EXPECT_EQ(u.Long(), std::numeric_limits<std::int64_t>::min());  // the same bits read as negative
  const JsonValue l(std::int64_t{-1});
  EXPECT_EQ(l.Ulong(), 0xFFFFFFFFFFFFFFFFull);
  const JsonValue i(std::int32_t{-1});
  EXPECT_EQ(i.Type(), JsonValueType::Long);
  EXPECT_EQ(i.Ulong(), 0u);  // the int32 constructor leaves Ulong at 0 ...
  EXPECT_EQ(JsonValue::Of(-1)->Ulong(), 0xFFFFFFFFFFFFFFFFull);  // ... the conversion goes through int64
  EXPECT_EQ(JsonValue::Of(5u)->Type(), JsonValueType::Long);
  EXPECT_EQ(JsonValue::Of(std::uint64_t{5})->Type(), JsonValueType::Ulong);
  EXPECT_EQ(JsonValue::Of(1.5f)->Type(), JsonValueType::Number);
  EXPECT_EQ(JsonValue(Engine::JsonObjectPtr()).Type(), JsonValueType::Null);
  EXPECT_EQ(JsonValue(Engine::JsonArrayPtr()).Type(), JsonValueType::Array);
  const JsonValue absent(std::optional<std::string>{});
  EXPECT_EQ(absent.Type(), JsonValueType::String);
  EXPECT_FALSE(absent.Str().has_value());
  // A Number has no integer views.
  EXPECT_EQ(JsonValue(2.0).Long(), 0);
  EXPECT_EQ(JsonValue(2.0).Ulong(), 0u);
}

TEST(JsonObject, TypedGettersNeverConvert) {
  auto object = JsonObject::Parse("{\"a\":1.5,\"b\":\"x\",\"c\":7,\"t\":true}");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetLong("a"), 0);
  EXPECT_EQ(object->GetNumber("a"), 1.5);
  EXPECT_EQ(object->GetString("c"), "");
  EXPECT_EQ(object->GetNumber("b"), 0);
  EXPECT_EQ(object->GetLong("c"), 7);
  EXPECT_EQ(object->GetUlong("c"), 7u);
  EXPECT_TRUE(object->GetBoolean("t"));
  EXPECT_FALSE(object->GetBoolean("c"));
  EXPECT_EQ(object->GetObject("b"), nullptr);
  // A missing key.
  EXPECT_EQ(object->GetString("z"), "");
  EXPECT_TRUE(std::isnan(object->GetNumber("z")));
  EXPECT_EQ(object->GetLong("z"), 0);
  EXPECT_EQ(object->GetValue("z"), nullptr);
  EXPECT_EQ(object->GetArray("z"), nullptr);
}

TEST(JsonObject, Vectors) {
  auto object = JsonObject::Parse("{\"v\":[1.5,2,3,4],\"short\":[7],\"s\":\"x\"}");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetVector2("v"), (std::array<float, 2>{1.5f, 2.0f}));
  EXPECT_EQ(object->GetVector3("v"), (std::array<float, 3>{1.5f, 2.0f, 3.0f}));
  EXPECT_EQ(object->GetVector3("short"), (std::array<float, 3>{7.0f, 0.0f, 0.0f}));
  EXPECT_EQ(object->GetVector2("s"), (std::array<float, 2>{}));
  EXPECT_EQ(object->GetVector2("missing"), (std::array<float, 2>{}));
}

TEST(JsonObject, SharingAndCopying) {
  auto inner = JsonObject::Make();
  inner->Add("x", 1);
  JsonObject holder;
  holder.Add("inner", inner);
  inner->Add("y", 2);  // shared: the holder sees it
  EXPECT_EQ(holder.GetObject("inner")->GetLong("y"), 2);

  JsonObject copy(holder);  // deep
  inner->Add("z", 3);
  EXPECT_FALSE(copy.GetObject("inner")->ContainsKey("z"));
  EXPECT_NE(copy.GetObject("inner"), inner);
  EXPECT_EQ(JsonObject::CopyOf(nullptr)->Count(), 0u);

  auto value = JsonValue::Of(inner);
  JsonValue shared(*value);  // a copy shares the container ...
  EXPECT_EQ(shared.Obj(), inner);
  const JsonValue valueCopy = value->DeepCopy();  // ... a deep copy copies it
  EXPECT_NE(valueCopy.Obj(), inner);
  EXPECT_EQ(valueCopy.Obj()->GetLong("x"), 1);

  auto left = JsonArray::Parse("[{\"a\":1}]");
  auto right = JsonArray::Parse("[{\"b\":2}]");
  auto sum = left + right;
  ASSERT_EQ(sum->Length(), 2);
  EXPECT_NE((*sum)[0].ObjectPtr(), (*left)[0].ObjectPtr());   // left's items are copied
  EXPECT_EQ((*sum)[1].ObjectPtr(), (*right)[0].ObjectPtr());  // right's are shared
}

// True when `copy` holds the keys, items and values of `original` in their order, in containers of its own.
// Walks with its own stack, for trees of any depth.
bool IsSeparateCopy(const JsonValue& original, const JsonValue& copy) {
  std::vector<std::pair<const JsonValue*, const JsonValue*>> stack{{&original, &copy}};
  while (!stack.empty()) {
    const auto [a, b] = stack.back();
    stack.pop_back();
    if (a->Type() != b->Type()) return false;
    if (const JsonObject* o = a->ObjectPtr()) {
      const JsonObject* p = b->ObjectPtr();
      if (p == nullptr || p == o || p->Count() != o->Count()) return false;
      for (std::size_t i = 0; i < o->Count(); ++i) {
        if (o->values().EntryAt(i).first != p->values().EntryAt(i).first) return false;
        stack.push_back({&o->values().EntryAt(i).second, &p->values().EntryAt(i).second});
      }
    } else if (const JsonArray* x = a->ArrayPtr()) {
      const JsonArray* y = b->ArrayPtr();
      if (y == nullptr || y == x || y->values.size() != x->values.size()) return false;
      for (std::size_t i = 0; i < x->values.size(); ++i) stack.push_back({&x->values[i], &y->values[i]});
    } else if (a->ToString() != b->ToString()) {
      return false;
    }
  }
  return true;
}

// Every deep copy (the copy constructors, CopyOf, DeepCopy, the sum of arrays) of a 100,000-level document
// costs no call stack, holds containers of its own, and stands once the original is gone.
TEST(JsonObject, DeepCopiesOfDeepTreesCostNoStack) {
  constexpr int kDepth = 100000;
  const std::string arrays = "{\"a\":" + std::string(kDepth, '[') + "1" + std::string(kDepth, ']') + "}";
  std::string mixed;  // objects and arrays in turn
  for (int i = 0; i < kDepth / 2; ++i) mixed += "{\"a\":[";
  mixed += "\"a text longer than fourteen bytes\",{},[],null";
  for (int i = 0; i < kDepth / 2; ++i) mixed += "]}";
  for (const std::string& text : {arrays, mixed}) {
    JsonValue whole(JsonObject::Parse(text));
    ASSERT_NE(whole.ObjectPtr(), nullptr);
    JsonValue a = *whole.ObjectPtr()->FindValue("a");
    ASSERT_NE(a.ArrayPtr(), nullptr);
    // Copies of the whole document, then of its array.
    std::vector<JsonValue> copies;
    copies.emplace_back(JsonObject::CopyOf(whole.Obj()));
    copies.emplace_back(Engine::JsonObjectPtr::Adopt(new JsonObject(*whole.ObjectPtr())));
    copies.push_back(whole.DeepCopy());
    copies.emplace_back(Engine::JsonArrayPtr::Adopt(new JsonArray(*a.ArrayPtr())));
    copies.push_back(a.DeepCopy());
    copies.emplace_back(a.Array() + JsonArray::Make());
    for (std::size_t i = 0; i < copies.size(); ++i) {
      EXPECT_TRUE(IsSeparateCopy(i < 3 ? whole : a, copies[i])) << i;
    }

    whole = JsonValue();  // the original goes; each copy stands on its own
    a = JsonValue();
    const JsonValue again(JsonObject::Parse(text));
    const JsonValue againA = *again.ObjectPtr()->FindValue("a");
    for (std::size_t i = 0; i < copies.size(); ++i) {
      EXPECT_TRUE(IsSeparateCopy(i < 3 ? again : againA, copies[i])) << i;
    }
  }
}

TEST(JsonObject, MapConstructorRemoveAndManyKeys) {
  JsonObject texts({{"b", "1"}, {"a", "2"}});
  EXPECT_EQ(texts.GetKeys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(texts.GetValue("a")->Type(), JsonValueType::String);
  EXPECT_TRUE(texts.Remove("b"));
  EXPECT_FALSE(texts.Remove("b"));
  EXPECT_FALSE(texts.ContainsKey("b"));

  // Past the size where lookups go through the index: order, replacement and removal still hold.
  JsonObject many;
  for (int i = 0; i < 200; ++i) many.Add("k" + std::to_string(i), i);
  many.Add("k50", "replaced");
  EXPECT_EQ(many.GetKeys()[50], "k50");
  EXPECT_EQ(many.GetString("k50"), "replaced");
  EXPECT_TRUE(many.Remove("k10"));
  EXPECT_EQ(many.Count(), 199u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(many.ContainsKey("k" + std::to_string(i)), i != 10) << i;
  EXPECT_EQ(many.GetLong("k199"), 199);
  many.Clear();
  EXPECT_EQ(many.Count(), 0u);
  EXPECT_FALSE(many.ContainsKey("k1"));
}

TEST(JsonArray, RemoveOutOfRangeLogsAndKeepsTheArray) {
  JsonArray array;
  array.Add(1);
  array.Add(2);
  testing_support::LogCapture capture;
  array.Remove(5);
  array.Remove(-1);
  EXPECT_EQ(capture.Texts(platform::LogType::Error),
            (std::vector<std::string>{"index out of range: 5 (Expected 0 <= index < 2)",
                                      "index out of range: -1 (Expected 0 <= index < 2)"}));
  EXPECT_EQ(array.Length(), 2);
  array.Remove(0);
  EXPECT_EQ(array.ToString(), "[2]");
  EXPECT_THROW(array[1], std::out_of_range);
  EXPECT_THROW(array[-1], std::out_of_range);
}

}  // namespace

TEST(JsonObject, ParsedRepeatedKeyInALargeObjectKeepsItsPlace) {
  // Thirteen keys put the object past the size where the parser fills it through the index.
  std::string text = "{";
  for (int i = 0; i < 13; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  text += "\"k3\":\"again\"}";
  auto parsed = JsonObject::Parse(text);
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->Count(), 13u);
  EXPECT_EQ(parsed->GetKeys()[3], "k3");
  EXPECT_EQ(parsed->GetString("k3"), "again");
  EXPECT_EQ(parsed->GetLong("k12"), 12);
}
