// The binary-backed values: their kinds and number conversions, the getters of DataObject, and the text
// form, which is the body of panel submits and so must stay exact and parse as JSON.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/json/DataValue.h"
#include "foundation/json/FormValue.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

// The argument's exact C++ type selects the DataValue constructor and so the kind, which is why
// the cases spell out std::int32_t{...} or std::string(...). A bare literal would arrive here as
// const char* rather than as a std::string.
ITovValuePtr V(auto value) { return std::make_shared<DataValue>(value); }

// Each row is run through every getter, so it pins both what a kind answers and the neutral result
// of the getters that do not fit it: zero, false, null or no text. Integers and booleans have a
// text, reals have none, and booleans do not read as 0 or 1 but as 0 in both number getters.
TEST(DataValue, KindsAndTheirFields) {
  struct Case {
    const char* what;
    ITovValuePtr value;
    TovValueType type;
    std::optional<std::string> str;
    double number;
    std::int64_t longValue;
    bool boolean;
  };
  // For reals, LongValue rounds halves to the even neighbour (2.5 gives 2, 3.5 gives 4) and clamps
  // to the int32 range although it returns 64 bits, so 1e12 becomes 2147483647. Integers are
  // returned whole: 9007199254740993 is 2^53 + 1, which LongValue keeps, while Number must settle
  // for the double 9007199254740992.
  const Case cases[] = {
      {"text", V(std::string("hi")), TovValueType::String, "hi", 0, 0, false},
      {"int32", V(std::int32_t{-42}), TovValueType::Long, "-42", -42, -42, false},
      {"int64 beyond double", V(std::int64_t{9007199254740993}), TovValueType::Long, "9007199254740993",
       9007199254740992.0, 9007199254740993, false},
      {"real 2.5 rounds to even", V(2.5), TovValueType::Number, std::nullopt, 2.5, 2, false},
      {"real 3.5 rounds to even", V(3.5), TovValueType::Number, std::nullopt, 3.5, 4, false},
      {"real -2.5", V(-2.5), TovValueType::Number, std::nullopt, -2.5, -2, false},
      {"real beyond int32", V(1e12), TovValueType::Number, std::nullopt, 1e12, 2147483647, false},
      {"real below int32", V(-1e300), TovValueType::Number, std::nullopt, -1e300, -2147483648LL, false},
      // Narrowed to float first: 16777217 is not a float, so it becomes 16777216.
      {"real narrowed to float", V(16777217.0), TovValueType::Number, std::nullopt, 16777217.0, 16777216, false},
      {"NaN", V(std::nan("")), TovValueType::Number, std::nullopt, std::nan(""), 0, false},
      {"true", V(true), TovValueType::Boolean, "True", 0, 0, true},
      {"false", V(false), TovValueType::Boolean, "False", 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.value->Type(), c.type);
    EXPECT_EQ(c.value->Str(), c.str);
    // NaN is unequal even to itself, so the plain comparison below would fail on a correct result.
    if (std::isnan(c.number)) {
      EXPECT_TRUE(std::isnan(c.value->Number()));
    } else {
      EXPECT_EQ(c.value->Number(), c.number);
    }
    EXPECT_EQ(c.value->LongValue(), c.longValue);
    EXPECT_EQ(c.value->Boolean(), c.boolean);
    EXPECT_EQ(c.value->Obj(), nullptr);
    EXPECT_EQ(c.value->Array(), nullptr);
    EXPECT_EQ(c.value->Bytes(), nullptr);
  }
  // A float becomes a real holding the double nearest to the float.
  EXPECT_EQ(V(0.1f)->Number(), static_cast<double>(0.1f));
  // Reals print with at most 15 significant digits. The double nearest to 0.1f starts
  // 0.10000000149011612, so the float's error shows in the text instead of a plain 0.1.
  EXPECT_EQ(V(0.1f)->toJson(), "0.100000001490116");
}

// A byte vector is readable in two ways: whole through Bytes, or item by item as signed Long
// values, so the byte -1 stays -1 and does not become 255.
TEST(DataValue, ArraysMadeFromBytesBoolsAndTexts) {
  auto bytes = V(std::vector<std::int8_t>{-1, 0, 127});
  ASSERT_EQ(bytes->Type(), TovValueType::Array);
  ASSERT_NE(bytes->Bytes(), nullptr);
  EXPECT_EQ(*bytes->Bytes(), (std::vector<std::int8_t>{-1, 0, 127}));
  EXPECT_EQ(bytes->Array()->Length(), 3);
  EXPECT_EQ(bytes->Array()->Item(0)->LongValue(), -1);
  EXPECT_EQ(bytes->Array()->Item(0)->Type(), TovValueType::Long);
  // The array writes "[" and a newline, joins the items with commas, then writes "]" and a
  // newline. The further line breaks in the text case below belong to the strings, whose own text
  // form ends in a newline, while booleans add none.
  EXPECT_EQ(V(std::vector<bool>{true, false})->toJson(), "[\n\"True\",\"False\"]\n");
  EXPECT_EQ(V(std::vector<std::string>{"a", ""})->toJson(), "[\n\"a\"\n,\"\"\n]\n");
  // Bytes is null for an array made from booleans, so a null result does not mean that the value
  // is no array.
  EXPECT_EQ(V(std::vector<bool>{})->Bytes(), nullptr);
}

// Strings end in a newline, while numbers and booleans do not. Reals are cut to 15 significant
// digits: 123456789012345 has exactly 15 and prints plainly, but 1234567890123456 has 16, so it is
// rounded to 1.23456789012346 and takes an exponent. An absent optional text prints as an empty
// string, not as null.
TEST(DataValue, TextFormOfEachKind) {
  const std::pair<ITovValuePtr, const char*> cases[] = {
      {V(std::string("x")), "\"x\"\n"},
      {V(std::optional<std::string>()), "\"\"\n"},
      // Standard escapes for the quote, the backslash and control characters; other text stays as it is.
      {V(std::string("a\"b\\c\n\x01\xC3\xA9")), "\"a\\\"b\\\\c\\n\\u0001\xC3\xA9\"\n"},
      {V(std::int32_t{-7}), "-7"},
      {V(std::int64_t{std::numeric_limits<std::int64_t>::min()}), "-9223372036854775808"},
      {V(2.5), "2.5"},
      {V(1e20), "1E+20"},
      {V(0.00001), "1E-05"},
      {V(123456789012345.0), "123456789012345"},
      {V(1234567890123456.0), "1.23456789012346E+15"},
      {V(true), "\"True\""},
      {V(false), "\"False\""},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(value->toJson(), text) << text;

  // The value is built as a text and then relabelled, which shows that toJson goes by the kind
  // alone: Null writes nothing at all, not the word null, and a kind without a text form throws.
  auto null = std::make_shared<DataValue>(std::string());
  null->SetType(TovValueType::Null);
  EXPECT_EQ(null->toJson(), "");
  null->SetType(static_cast<TovValueType>(9));
  EXPECT_THROW(null->toJson(), std::out_of_range);
}

// GetString follows the value's own Str, so the integer and the boolean give text while the real
// and the object give an empty string. In the other direction text is not parsed: "12" reads as 0
// through GetLong.
TEST(DataObject, GettersOfMissingPresentAndEmptyEntries) {
  DataObject object;
  object.Add("i", V(std::int32_t{42}));
  object.Add("r", V(2.5));
  object.Add("b", true);
  object.Add("s", V(std::string("12")));
  object.Add("empty", ITovValuePtr());  // present, holding no value
  auto inner = std::make_shared<DataObject>();
  object.Add("o", inner->ToValue());

  // No getter converts between kinds.
  EXPECT_EQ(object.GetString("i"), "42");
  EXPECT_EQ(object.GetString("b"), "True");
  EXPECT_EQ(object.GetString("r"), "");
  EXPECT_EQ(object.GetString("o"), "");
  EXPECT_EQ(object.GetLong("s"), 0);
  // 2.5 lies halfway between 2 and 3 and goes to the even one.
  EXPECT_EQ(object.GetLong("r"), 2);
  EXPECT_FALSE(object.GetBoolean("i"));
  EXPECT_EQ(object.GetObject("i"), nullptr);
  // The getter hands back the very object that ToValue wrapped, not a copy, so changes made
  // through either pointer are shared.
  EXPECT_EQ(object.GetObject("o"), inner);
  EXPECT_EQ(object.GetArray("o"), nullptr);

  // An entry holding a null pointer reads just like a missing key through every getter here. Only
  // ContainsKey and Remove tell the two apart, so code that cares about presence must ask them.
  for (const char* key : {"missing", "empty"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(object.GetNumber(key), 0.0);
    EXPECT_EQ(object.GetString(key), "");
    EXPECT_EQ(object.GetLong(key), 0);
    EXPECT_FALSE(object.GetBoolean(key));
    EXPECT_EQ(object.GetObject(key), nullptr);
    EXPECT_EQ(object.GetArray(key), nullptr);
    EXPECT_EQ(object.GetValue(key), nullptr);
    EXPECT_EQ(object.Get(key), nullptr);
    EXPECT_EQ(object.Item(key), nullptr);
  }
  EXPECT_TRUE(object.ContainsKey("empty"));
  EXPECT_FALSE(object.ContainsKey("missing"));
  EXPECT_TRUE(object.Remove("empty"));
  // Remove reports whether the key was there, so the second call on the same key returns false.
  EXPECT_FALSE(object.Remove("empty"));
}

TEST(DataObject, ReplacingKeepsTheKeysPlaceAndTheMapIsLive) {
  auto object = std::make_shared<DataObject>(4);
  object->Add("a", V(std::int32_t{1}));
  object->Add("b", V(std::string("x")));
  object->Add("a", 0.5f);  // replaces in place
  object->SetItem("c", V(false));
  std::vector<std::string> keys;
  for (const auto& [key, value] : *object) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
  // 0.5 is exact in binary, so the float survives widening to double and can be compared with
  // plain equality.
  EXPECT_EQ(object->GetNumber("a"), 0.5);

  // GetMap exposes the object's own storage, so an entry set in the map is at once visible through
  // the getters. FormObject::GetMap differs: it builds a separate map.
  object->GetMap()->Set("d", V(std::int32_t{4}));
  EXPECT_EQ(object->GetLong("d"), 4);
  // ToValue wraps this very object.
  EXPECT_EQ(object->ToValue()->Obj(), object);
  EXPECT_EQ(object->ToValue()->Type(), TovValueType::Object);
  EXPECT_NE(dynamic_cast<TovDataFactory*>(object->GetFactory().get()), nullptr);
}

// The first check fixes the exact bytes, the second feeds the text to the JSON parser and compares
// members. Both matter, since a changed line break would still parse but would alter the text that
// is sent.
TEST(DataObject, TextFormParsesBackToTheSameMembers) {
  DataObject object;
  object.Add("a", V(std::int32_t{1}));
  object.Add("b", V(std::string("x")));
  EXPECT_EQ(object.toJson(), "{\n\"a\":1,\"b\":\"x\"\n}\n");

  auto nested = std::make_shared<DataObject>();
  nested->Add("flag", true);
  auto list = std::make_shared<DataArray>();
  list->Add(V(std::string("t")));
  // A null pointer in a list is written as null and keeps its place, so the items after it do not
  // shift. This is unlike a DataValue of kind Null, which writes nothing.
  list->Add(nullptr);
  list->Add(V(std::int32_t{3}));
  EXPECT_EQ(list->ToValue()->toJson(), "[\n\"t\"\n,null,3]\n");

  DataObject outer;
  outer.Add("key \"q\"\n", nested->ToValue());  // keys are escaped, so the text stays JSON
  outer.Add("list", list->ToValue());
  outer.Add("big", V(std::int64_t{9007199254740993}));
  outer.Add("real", V(0.25));
  // The capture starts before both the null entry is added and the text is built, so the warning
  // is caught whichever of the two steps logs it.
  testing_support::LogCapture capture;
  outer.Add("none", ITovValuePtr());
  const std::string text = outer.toJson();
  EXPECT_TRUE(capture.Contains("Null value with key: none"));

  auto parsed = JsonObject::Parse(text);
  ASSERT_NE(parsed, nullptr) << text;
  EXPECT_EQ(parsed->GetObject("key \"q\"\n")->GetString("flag"), "True");  // booleans travel as texts
  EXPECT_EQ(parsed->GetArray("list")->Length(), 3);
  EXPECT_EQ((*parsed->GetArray("list"))[1].Type(), JsonValueType::Null);
  // 2^53 + 1 comes back unchanged only because it is written as integer digits. A detour through
  // double would return 9007199254740992.
  EXPECT_EQ(parsed->GetLong("big"), 9007199254740993);
  EXPECT_EQ(parsed->GetNumber("real"), 0.25);
  EXPECT_TRUE(parsed->ContainsKey("none"));
  // The warning does not drop the entry: it is written as a null member, so the receiver still
  // sees the key.
  EXPECT_EQ(parsed->GetValue("none")->Type(), JsonValueType::Null);
}

// A DataObject accepts any ITovValue and stores the pointer, so one tree can mix both forms. The
// getters then answer by the rules of the stored value.
TEST(DataObject, StoresValuesOfTheJsonFormAsTheyAre) {
  auto json = JsonObject::Parse(R"({"n":5,"t":true})");
  DataObject object;
  object.Add("form", std::make_shared<FormObject>(json)->ToValue());
  object.Add("five", std::make_shared<FormObject>(json)->Get("n"));
  EXPECT_EQ(object.GetObject("form")->GetLong("n"), 5);
  EXPECT_EQ(object.GetLong("five"), 5);
  // Each value prints in its own form.
  auto parsed = JsonObject::Parse(object.toJson());
  ASSERT_NE(parsed, nullptr);
  // The flag arrives as a real JSON boolean because the form value wrote itself. A DataValue would
  // have written the text "True", which GetString reads in the round-trip test above.
  EXPECT_TRUE(parsed->GetObject("form")->GetBoolean("t"));
}

TEST(DataArray, ItemsConstructionAndRange) {
  TovDataFactory factory;
  auto array = std::dynamic_pointer_cast<DataArray>(factory.CreateArray());
  array->Add(factory.CreateValue(1));
  array->Add(factory.CreateValue("two"));
  EXPECT_EQ(array->Length(), 2);
  EXPECT_EQ(array->Item(1)->Str(), "two");
  EXPECT_THROW(array->Item(2), std::out_of_range);
  EXPECT_THROW(array->Item(-1), std::out_of_range);
  // ConstructArray starts a new array and takes nothing from the one it is called on, which still
  // holds two items here.
  EXPECT_EQ(array->ConstructArray()->Length(), 0);
  auto built = array->ConstructArray({factory.CreateValue(3), nullptr});
  EXPECT_EQ(built->Length(), 2);
  // Null items are allowed and count towards the length, so callers must check an item before
  // using it.
  EXPECT_EQ(built->Item(1), nullptr);
  EXPECT_EQ(array->ToValue()->Array(), array);
  // Values returns the live storage, so clearing it empties the array itself.
  array->Values().clear();
  EXPECT_EQ(array->Length(), 0);
}

TEST(TovDataFactory, CreatesValuesOfThisForm) {
  TovDataFactory factory;
  // A string literal converts to bool more readily than to std::string, so without an overload for
  // const char* this call would yield a boolean. The check guards the overload set.
  EXPECT_EQ(factory.CreateValue("t")->Type(), TovValueType::String);
  EXPECT_EQ(factory.CreateValue(std::int32_t{7})->Str(), "7");
  EXPECT_EQ(factory.CreateValue(0.5f)->Type(), TovValueType::Number);
  EXPECT_EQ(factory.CreateValue(0.1)->Number(), 0.1);  // a double stays a double
  EXPECT_EQ(factory.CreateValue(true)->Str(), "True");
  EXPECT_NE(std::dynamic_pointer_cast<DataObject>(factory.CreateObject()), nullptr);
}

// Conversion builds a new tree of DataValues in the key order of the JSON. Integers that fit int64
// become Long whatever their sign, and only larger ones fall back to a real.
TEST(TovDataFactory, ConvertsJsonKeepingIntegersExact) {
  auto json = JsonObject::Parse(
      R"({"id":33554435,"big":9007199254740993,"neg":-5,"huge":18446744073709551615,"r":1.5,"s":"x",)"
      R"("b":false,"n":null,"o":{"k":[1,null,"y"]}})");
  TovDataFactory factory;
  auto object = factory.CreateObjectFromJson(json);
  std::vector<std::string> keys;
  for (const auto& [key, value] : *object) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "big", "neg", "huge", "r", "s", "b", "n", "o"}));

  // 2^25 + 3 is not a float: it must not come out as 2^25 + 4.
  EXPECT_EQ(object->GetLong("id"), 33554435);
  EXPECT_EQ(object->Get("id")->Type(), TovValueType::Long);
  EXPECT_EQ(object->GetString("id"), "33554435");
  EXPECT_EQ(object->GetLong("big"), 9007199254740993);
  EXPECT_EQ(object->GetLong("neg"), -5);
  EXPECT_EQ(object->Get("huge")->Type(), TovValueType::Number);  // beyond int64: its magnitude as a real
  // The literal is itself rounded to 2^64 as a double, so both sides hold 18446744073709551616 and
  // the comparison is exact.
  EXPECT_EQ(object->GetNumber("huge"), 18446744073709551615.0);
  EXPECT_EQ(object->Get("r")->Type(), TovValueType::Number);
  EXPECT_EQ(object->GetString("s"), "x");
  EXPECT_EQ(object->GetString("b"), "False");
  EXPECT_TRUE(object->ContainsKey("n"));
  // JSON null turns into a present key with a null pointer, not a value of kind Null, so the
  // result of Get must be checked even when ContainsKey is true.
  EXPECT_EQ(object->Get("n"), nullptr);
  auto list = object->GetObject("o")->GetArray("k");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Length(), 3);
  EXPECT_EQ(list->Item(1), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<DataArray>(list), nullptr);
  // Null JSON yields an empty object, so the result can be used without a null check.
  EXPECT_EQ(factory.CreateObjectFromJson(nullptr)->GetMap()->size(), 0u);
}

TEST(TovDataFactory, RefusesTreesNestedBeyondTheLimit) {
  std::string text;
  // The loop runs from 0 through kMaxDepth + 1, which opens kMaxDepth + 2 objects: a limit of 10
  // would give 12. The parser accepts this depth, as the check on json shows, so the exception
  // comes from the conversion.
  for (int i = 0; i <= TovDataFactory::kMaxDepth + 1; ++i) text += "{\"a\":";
  text += "1";
  for (int i = 0; i <= TovDataFactory::kMaxDepth + 1; ++i) text += "}";
  auto json = JsonObject::Parse(text);
  ASSERT_NE(json, nullptr);
  EXPECT_THROW(TovDataFactory().CreateObjectFromJson(json), std::length_error);
}

}  // namespace
