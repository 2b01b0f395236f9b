// The held form of a decoded binary message: every value in its container, the whole message in one arena.
// What the layout must not change: parts of a message outlive it, a decoded container that is changed keeps
// its values and shows the change to every holder, large maps find every key, and nothing of a message
// stays behind once the last part of it goes (the sanitizer build runs these with LeakSanitizer on).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/binary/TovSerializer.h"
#include "foundation/json/DataValue.h"
#include "foundation/json/FormValue.h"
#include "tests/support/TovWriter.h"

using namespace Engine;
using testing_support::BinaryForm;

namespace {

constexpr const char* kMessage = R"({"_t":"Probe","name":"a text longer than fifteen bytes","n":7,"r":2.5,
  "flag":true,"inner":{"_t":"Inner","k":"v","list":[1,"two",{"_t":"Deep","d":3}]},"ids":[4,5,6]})";

TEST(DecodedMessage, PartsOutliveTheMessage) {
  ITovObjectPtr inner;
  ITovArrayPtr list;
  ITovValuePtr name;
  ITovObjectPtr deep;
  {
    auto root = BinaryForm(kMessage);
    inner = root->GetObject("inner");
    list = inner->GetArray("list");
    name = root->Get("name");
    deep = list->Item(2)->Obj();
  }  // the root and every other holder of the message are gone
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetString("k"), "v");
  EXPECT_EQ(inner->GetString("_t"), "Inner");
  ASSERT_EQ(list->Length(), 3);
  EXPECT_EQ(list->Item(0)->LongValue(), 1);
  EXPECT_EQ(list->Item(1)->Str(), "two");
  EXPECT_EQ(deep->GetLong("d"), 3);
  EXPECT_EQ(name->Str(), "a text longer than fifteen bytes");
  inner.reset();  // the message still lives through the list and the deep object
  EXPECT_EQ(list->Item(2)->Obj()->GetLong("d"), 3);
}

TEST(DecodedMessage, ReadsGiveTheViewsOfEachKind) {
  auto root = BinaryForm(kMessage);
  struct Case {
    const char* key;
    TovValueType type;
    std::optional<std::string> str;
    std::int64_t longValue;
    double number;
    bool boolean;
  };
  const Case cases[] = {
      {"name", TovValueType::String, "a text longer than fifteen bytes", 0, 0, false},
      {"n", TovValueType::Long, "7", 7, 7.0, false},
      {"r", TovValueType::Number, std::nullopt, 2, 2.5, false},  // a real's integer view rounds halves to even
      {"flag", TovValueType::Boolean, "True", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto value = root->Get(c.key);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Type(), c.type);
    EXPECT_EQ(value->Str(), c.str);
    EXPECT_EQ(value->LongValue(), c.longValue);
    EXPECT_EQ(value->Number(), c.number);
    EXPECT_EQ(value->Boolean(), c.boolean);
    // The typed getters read the same views in place.
    EXPECT_EQ(root->GetString(c.key), c.str.value_or(""));
    EXPECT_EQ(root->GetLong(c.key), c.longValue);
    EXPECT_EQ(root->GetNumber(c.key), c.number);
    EXPECT_EQ(root->GetBoolean(c.key), c.boolean);
  }
  // Enumeration in the message's order; the schema's name as "_t" after the fields.
  std::vector<std::string> keys;
  for (const auto& [key, value] : *root) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "n", "r", "flag", "inner", "ids", "_t"}));
  // The text form is the general form's.
  auto copy = std::make_shared<DataObject>();
  for (const auto& [key, value] : *root) copy->Add(key, value);
  EXPECT_EQ(root->toJson(), copy->toJson());
}

TEST(DecodedMessage, ChangedContainersKeepTheirValuesAndShowTheChange) {
  auto root = BinaryForm(kMessage);
  auto inner = root->GetObject("inner");
  auto heldBefore = root->GetObject("inner");
  // Each kind of change turns a decoded container into the general form in place.
  inner->Add("added", true);
  EXPECT_TRUE(heldBefore->GetBoolean("added"));
  EXPECT_TRUE(root->GetObject("inner")->GetBoolean("added"));
  EXPECT_EQ(inner->GetString("k"), "v");
  EXPECT_EQ(inner->GetArray("list")->Item(2)->Obj()->GetLong("d"), 3);

  auto ids = root->GetArray("ids");
  ids->Add(root->Get("n"));
  EXPECT_EQ(root->GetArray("ids")->Length(), 4);
  EXPECT_EQ(root->GetArray("ids")->Item(3)->LongValue(), 7);

  EXPECT_TRUE(root->Remove("r"));
  EXPECT_FALSE(root->ContainsKey("r"));
  root->GetMap()->Set("viaMap", std::make_shared<DataValue>(std::int32_t{9}));
  EXPECT_EQ(root->GetLong("viaMap"), 9);
  EXPECT_EQ(root->GetObject("inner")->GetString("k"), "v");

  // Values of the same message stored back into it: the message still goes when its holders do (the
  // sanitizer build's leak check holds this), and the stored values stay readable while it lives.
  root->Add("again", inner->ToValue());
  inner->Add("list2", inner->Get("list"));
  EXPECT_EQ(root->GetObject("again")->GetArray("list2")->Item(1)->Str(), "two");
  EXPECT_EQ(root->GetObject("again")->GetString("k"), "v");
  // And a part kept after the root goes still reads.
  auto list2 = root->GetObject("again")->GetArray("list2");
  root.reset();
  inner.reset();
  heldBefore.reset();
  ids.reset();
  EXPECT_EQ(list2->Item(0)->LongValue(), 1);
}

TEST(DecodedMessage, LargeMapsFindEveryKeyAndKeepTheLastOfARepeatedOne) {
  // A map (type 201) written by hand: 40 entries with text keys, the key "k7" repeated after entry `repeatAfter`
  // (at the end, or among the others, which then move up a place).
  auto schemas = testing_support::MakeSchemaSet(
      {testing_support::MakeObjectSchema(1000, "M", {{"m", DataType::MAP}})});
  testing_support::ScopedSchemas scoped(schemas);
  for (const int repeatAfter : {39, 20, 7}) {
    SCOPED_TRACE(repeatAfter);
    testing_support::TovByteWriter out;
    out.Int(1000).Byte(1).Int(41);
    for (int i = 0; i < 40; ++i) {
      out.Int(DataType::STRING).String("k" + std::to_string(i)).Int(DataType::INT).Int(i);
      if (i == repeatAfter) out.Int(DataType::STRING).String("k7").Int(DataType::STRING).String("last");
    }
    auto root = TovSerializer::DeserializeBinary(out.Bytes());
    auto map = root->GetObject("m");
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 40; ++i) {
      SCOPED_TRACE(i);
      if (i == 7) continue;
      EXPECT_TRUE(map->ContainsKey("k" + std::to_string(i)));
      EXPECT_EQ(map->GetLong("k" + std::to_string(i)), i);
    }
    EXPECT_EQ(map->GetString("k7"), "last");
    EXPECT_FALSE(map->ContainsKey("k40"));
    EXPECT_EQ(map->Get("absent"), nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *map) keys.push_back(key);
    ASSERT_EQ(keys.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(keys[i], "k" + std::to_string(i));  // k7 in its first place
  }
}

TEST(DecodedMessage, AnEntryWithoutValueIsPresentAndReadsAsMissing) {
  auto schemas = testing_support::MakeSchemaSet({testing_support::MakeObjectSchema(
      1000, "E", {{"none", DataType::UNKNOWN}, {"bytes", DataType::BYTE, true}, {"texts", DataType::STRING, true}})});
  testing_support::ScopedSchemas scoped(schemas);
  const auto bytes = testing_support::TovByteWriter()
                         .Int(1000)
                         .Byte(1)
                         .Byte(1)
                         .Int(3)
                         .SByte(-1)
                         .SByte(0)
                         .SByte(127)
                         .Byte(1)
                         .Int(2)
                         .String("x")
                         .String("")
                         .Bytes();
  auto root = TovSerializer::DeserializeBinary(bytes);
  EXPECT_TRUE(root->ContainsKey("none"));
  EXPECT_EQ(root->Get("none"), nullptr);
  EXPECT_EQ(root->GetString("none"), "");
  EXPECT_EQ(root->GetNumber("none"), 0.0);
  auto byteValue = root->Get("bytes");
  ASSERT_NE(byteValue->Bytes(), nullptr);
  EXPECT_EQ(*byteValue->Bytes(), (std::vector<std::int8_t>{-1, 0, 127}));
  EXPECT_EQ(byteValue->Array()->Item(0)->LongValue(), -1);
  auto texts = root->GetArray("texts");
  ASSERT_EQ(texts->Length(), 2);
  EXPECT_EQ(texts->Item(1)->Str(), "");  // an empty text, not a missing one
  EXPECT_THROW(texts->Item(2), std::out_of_range);
  EXPECT_NE(root->toJson().find("\"none\":null"), std::string::npos);
}

}  // namespace
