// The binary schema reader: the worked message, every value encoding, and the failures that must end a
// message whole (never a partial object, never a read past the end or a giant allocation).

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "foundation/binary/DecodeRouter.h"
#include "foundation/binary/NetworkDebug.h"
#include "foundation/binary/TovSerializer.h"
#include "foundation/core/TovFactoryHolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TovWriter.h"

using namespace Engine;
using testing_support::MakeEnumSchema;
using testing_support::MakeObjectSchema;
using testing_support::MakeSchemaSet;
using testing_support::ScopedSchemas;
using testing_support::TovByteWriter;

namespace {

// Keeps the iteration order of the object, so the comparisons below check where a key stands as
// well as that it is there.
std::vector<std::string> Keys(const ITovObject& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object) keys.push_back(key);
  return keys;
}

// The message schema id 1000 with one field "v" of the given type id, plus an object schema 1001 {n:31},
// an enum 1002 {A, B} and a schema 1003 without a field list.
std::shared_ptr<TovSchemasResponse> OneField(std::int32_t typeId, bool isArray = false) {
  auto noFields = MakeObjectSchema(1003, "NoFields", {});
  // The builder was given an empty list, which is a valid schema without fields. Only the null
  // pointer set here produces the "has no field list" failure.
  noFields->fields = nullptr;
  return MakeSchemaSet({MakeObjectSchema(1000, "Msg", {{"v", typeId, isArray}, {"after", DataType::INT}}),
                        MakeObjectSchema(1001, "Inner", {{"n", DataType::INT}}), MakeEnumSchema(1002, "Kind", {"A", "B"}),
                        noFields});
}

// A message of schema 1000 whose field "v" is present with the given value bytes, and "after" = 77.
std::vector<std::uint8_t> WithValue(const TovByteWriter& value) {
  TovByteWriter out;
  // The id takes bytes 0 to 3 and the presence byte is byte 4, so the value of "v" starts at
  // offset 5; that is the offset the failure texts below name. The trailing 77 is a marker: if the
  // value's reader took a byte too many or too few, "after" would not come out right.
  out.Int(1000).Byte(1).Raw(value.Bytes()).Byte(1).Int(77);
  return out.Bytes();
}

TEST(TovSerializer, DecodesTheWorkedMessage) {
  ScopedSchemas schemas(MakeSchemaSet({MakeObjectSchema(1000, "Pair", {{"a", DataType::INT}, {"b", DataType::STRING}})}));
  // Little-endian, 16 bytes: E8 03 00 00 is 1000, the schema id; 01 marks "a" present and 2A 00 00
  // 00 is 42; 01 marks "b" present, 02 00 00 00 is its length in bytes, and 68 69 is "hi".
  const std::vector<std::uint8_t> bytes = {0xE8, 0x03, 0x00, 0x00, 0x01, 0x2A, 0x00, 0x00,
                                           0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x68, 0x69};
  auto object = TovSerializer::DeserializeBinary(bytes);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(Keys(*object), (std::vector<std::string>{"a", "b", "_t"}));
  EXPECT_EQ(object->GetLong("a"), 42);
  // The 32-bit wire value is held as the one integer kind, Long, so callers read it with GetLong
  // whatever its width was in the message.
  EXPECT_EQ(object->Get("a")->Type(), TovValueType::Long);
  EXPECT_EQ(object->GetString("b"), "hi");
  EXPECT_EQ(object->GetString("_t"), "Pair");

  // Every shorter prefix runs out of bytes somewhere and fails whole.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    // n runs from 0 to 15, so the cut falls at each place once: inside the id, before a presence
    // byte, inside the integer, inside the length and inside the text.
    const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(TovSerializer::DeserializeBinary(prefix), TovDecodeError) << n << " bytes";
  }
}

TEST(TovSerializer, PresenceBytesAndTheTypeKey) {
  // The first schema has a field that is itself called "_t", which competes with the type key the
  // decoder adds.
  ScopedSchemas schemas(MakeSchemaSet({MakeObjectSchema(1000, "Rec", {{"a", DataType::INT}, {"_t", DataType::STRING}}),
                                       MakeObjectSchema(1001, "Empty", {})}));
  // No fields: exactly four bytes, only "_t".
  auto empty = TovSerializer::DeserializeBinary(TovByteWriter().Int(1001).Bytes());
  EXPECT_EQ(Keys(*empty), std::vector<std::string>{"_t"});
  EXPECT_EQ(empty->GetString("_t"), "Empty");
  // All fields absent: "_t" holds the schema name.
  auto absent = TovSerializer::DeserializeBinary(TovByteWriter().Int(1000).Byte(0).Byte(0).Bytes());
  EXPECT_EQ(Keys(*absent), std::vector<std::string>{"_t"});
  EXPECT_EQ(absent->GetString("_t"), "Rec");
  // Any non-zero presence byte means present; a present "_t" field wins over the schema name.
  for (std::uint8_t presence : {1, 2, 255}) {
    auto object = TovSerializer::DeserializeBinary(
        TovByteWriter().Int(1000).Byte(presence).Int(5).Byte(presence).String("Own").Bytes());
    EXPECT_EQ(object->GetLong("a"), 5) << int(presence);
    EXPECT_EQ(object->GetString("_t"), "Own");
    // The schema name is not added a second time: "_t" appears once, as the field's own value.
    EXPECT_EQ(Keys(*object), (std::vector<std::string>{"a", "_t"}));
  }
}

TEST(TovSerializer, FieldNamesOfASchemaThatRepeatOrAreMany) {
  // Distinct names, and a repeated one, which keeps the place of its first present field and takes the
  // later value; in a small object and in one large enough to be indexed (14 fields and more); as the
  // message's own schema and nested in another. The other names are all found, "_t" comes last.
  for (const int extra : {0, 12}) {
    for (const bool repeated : {false, true}) {
      for (const bool nested : {false, true}) {
        SCOPED_TRACE(testing::Message() << extra << " more fields, repeated " << repeated << ", nested "
                                        << nested);
        // With 12 extra fields the object has 14 distinct names before "_t" is added, and with
        // none it has two, so both ways of finding a key are covered.
        std::vector<testing_support::SchemaFieldSpec> fields = {{"a", DataType::INT}, {"b", DataType::INT}};
        for (int i = 0; i < extra; ++i) fields.push_back({"f" + std::to_string(i), DataType::INT});
        // The repeated name goes at the very end, so its later value arrives after all the other
        // fields have been stored.
        if (repeated) fields.push_back({"a", DataType::INT});
        ScopedSchemas schemas(MakeSchemaSet(
            {MakeObjectSchema(1000, "Rep", fields), MakeObjectSchema(1001, "Outer", {{"inner", 1000}})}));
        // One expected list serves every combination: a repeated "a" must neither add a key nor
        // move the first one.
        std::vector<std::string> keys = {"a", "b"};
        for (int i = 0; i < extra; ++i) keys.push_back("f" + std::to_string(i));
        keys.push_back("_t");
        // This flag changes the bytes only when a name is repeated; otherwise both rounds decode
        // the same message.
        for (const bool lastPresent : {true, false}) {
          TovByteWriter out;
          // A nested object has no id of its own in the bytes, because the field's type id already
          // names its schema. The outer message therefore adds only its id, 1001, and one presence
          // byte before the same body.
          out.Int(nested ? 1001 : 1000);
          if (nested) out.Byte(1);
          out.Byte(1).Int(1).Byte(1).Int(2);
          for (int i = 0; i < extra; ++i) out.Byte(1).Int(100 + i);
          if (repeated && lastPresent) out.Byte(1).Int(3);
          if (repeated && !lastPresent) out.Byte(0);
          auto message = TovSerializer::DeserializeBinary(out.Bytes());
          const ITovObjectPtr object = nested ? message->GetObject("inner") : message;
          ASSERT_NE(object, nullptr);
          EXPECT_EQ(Keys(*object), keys);
          // An absent repeat must not erase what the first one stored: the result is 3 if the last
          // field is present and 1 if it is not.
          EXPECT_EQ(object->GetLong("a"), repeated && lastPresent ? 3 : 1);
          EXPECT_EQ(object->GetLong("b"), 2);
          for (int i = 0; i < extra; ++i) EXPECT_EQ(object->GetLong("f" + std::to_string(i)), 100 + i);
          EXPECT_EQ(object->GetString("_t"), "Rep");
          // A name that was never stored must be reported as missing by the indexed lookup too,
          // and not be mistaken for a neighbour.
          EXPECT_FALSE(object->ContainsKey("g"));
        }
      }
    }
  }
}

TEST(TovSerializer, ReadsEveryValueEncoding) {
  struct Case {
    const char* what;
    std::int32_t typeId;
    bool isArray;
    TovByteWriter value;
    std::string expected;  // the value's text form; "<none>" when the key holds no value
  };
  // Values are compared in their printed form, where a bool is a quoted word and text is followed
  // by a line break. The float shows 0.1f after widening to double, hence the extra digits. E2 82
  // is a three-byte character cut short; it becomes a single replacement character and reading
  // goes on at the space after it. The map writes five entries but prints four, because the number
  // 7 and the text "7" give the same key.
  const Case cases[] = {
      {"byte, signed", DataType::BYTE, false, TovByteWriter().Byte(0xFF), "-1"},
      {"bool 0", DataType::BOOL, false, TovByteWriter().Byte(0), "\"False\""},
      {"bool 2 is true", DataType::BOOL, false, TovByteWriter().Byte(2), "\"True\""},
      {"short", DataType::SHORT, false, TovByteWriter().Short(-2), "-2"},
      {"int", DataType::INT, false, TovByteWriter().Int(-123456), "-123456"},
      {"float widened", DataType::FLOAT, false, TovByteWriter().Float(0.1f), "0.100000001490116"},
      {"long, all 64 bits", DataType::LONG, false, TovByteWriter().Long(std::numeric_limits<std::int64_t>::max()),
       "9223372036854775807"},
      {"double", DataType::DOUBLE, false, TovByteWriter().Double(-2.5), "-2.5"},
      {"char is a number", DataType::CHAR, false, TovByteWriter().Char(u'\u00E9'), "233"},
      {"empty text", DataType::STRING, false, TovByteWriter().String(""), "\"\"\n"},
      {"UTF-8 text", DataType::STRING, false, TovByteWriter().String("\xC3\xA9t\xC3\xA9"), "\"\xC3\xA9t\xC3\xA9\"\n"},
      {"malformed UTF-8", DataType::STRING, false, TovByteWriter().String("a\xFF"), "\"a\xEF\xBF\xBD\"\n"},
      {"UTF-8 after a long ASCII run", DataType::STRING, false, TovByteWriter().String("sixteen plain by\xC3\xA9"),
       "\"sixteen plain by\xC3\xA9\"\n"},
      {"malformed UTF-8 after a long ASCII run", DataType::STRING, false,
       TovByteWriter().String("eight by\xE2\x82 and more"), "\"eight by\xEF\xBF\xBD and more\"\n"},
      {"no value", DataType::UNKNOWN, false, TovByteWriter(), "<none>"},
      {"class", DataType::CLASS, false, TovByteWriter().Int(DataType::INT).Int(9), "9"},
      {"class of class", DataType::CLASS, false,
       TovByteWriter().Int(DataType::CLASS).Int(DataType::STRING).String("x"), "\"x\"\n"},
      {"class holding nothing", DataType::CLASS, false, TovByteWriter().Int(DataType::UNKNOWN), "<none>"},
      {"list with an empty slot", DataType::CLASS_ARRAY, false,
       TovByteWriter().Int(3).Int(DataType::INT).Int(1).Int(DataType::UNKNOWN).Int(DataType::BOOL).Byte(1),
       "[\n1,null,\"True\"]\n"},
      {"list flagged as array", DataType::CLASS_ARRAY, true, TovByteWriter().Int(1).Int(DataType::INT).Int(4),
       "[\n4]\n"},
      {"byte array", DataType::BYTE, true, TovByteWriter().Int(2).Byte(0x80).Byte(7), "[\n-128,7]\n"},
      {"bool array", DataType::BOOL, true, TovByteWriter().Int(2).Byte(0).Byte(9), "[\n\"False\",\"True\"]\n"},
      {"text array", DataType::STRING, true, TovByteWriter().Int(2).String("a").String(""), "[\n\"a\"\n,\"\"\n]\n"},
      {"object schema", 1001, false, TovByteWriter().Byte(1).Int(3), "{\n\"n\":3,\"_t\":\"Inner\"\n}\n"},
      {"object schema flagged as array: one body", 1001, true, TovByteWriter().Byte(0),
       "{\n\"_t\":\"Inner\"\n}\n"},
      {"enum", 1002, false, TovByteWriter().Int(1), "\"B\"\n"},
      {"enum flagged as array: one index", 1002, true, TovByteWriter().Int(0), "\"A\"\n"},
      {"enum index -1", 1002, false, TovByteWriter().Int(-1), "\"\"\n"},
      {"map: keys by their text, a repeated key keeps the later value", DataType::MAP, false,
       TovByteWriter()
           .Int(5)
           .Int(DataType::INT).Int(7).Int(DataType::STRING).String("seven")
           .Int(DataType::BOOL).Byte(1).Int(DataType::INT).Int(1)
           .Int(DataType::BOOL).Byte(0).Int(DataType::INT).Int(0)
           .Int(1002).Int(0).Int(DataType::UNKNOWN)
           .Int(DataType::STRING).String("7").Int(DataType::STRING).String("later"),
       "{\n\"7\":\"later\"\n,\"True\":1,\"False\":0,\"A\":null}\n"},
  };
  testing_support::LogCapture capture;  // the map's empty entry logs as it prints
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a set of its own, since the type of "v" is part of the schema and not of the
    // message. The object and enum cases flagged as array show that the flag has no effect on
    // those two kinds.
    ScopedSchemas schemas(OneField(c.typeId, c.isArray));
    auto object = TovSerializer::DeserializeBinary(WithValue(c.value));
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->ContainsKey("v"));
    auto value = object->Get("v");
    EXPECT_EQ(value ? value->toJson() : "<none>", c.expected);
    EXPECT_EQ(object->GetLong("after"), 77);  // the value took exactly its own bytes
  }
}

TEST(TovSerializer, RawBytesStayBesideAByteArray) {
  ScopedSchemas schemas(OneField(DataType::BYTE, true));
  auto object = TovSerializer::DeserializeBinary(WithValue(TovByteWriter().Int(3).Byte(1).Byte(0xFE).Byte(3)));
  // Besides the list of values, the array keeps its elements as signed bytes, so 0xFE comes back
  // as -2. The four count bytes are not part of it.
  auto bytes = object->Get("v")->Bytes();
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(*bytes, (std::vector<std::int8_t>{1, -2, 3}));
}

TEST(TovSerializer, AnEnumIndexBeyondItsValuesIsLoggedAndLeavesTheFieldEmpty) {
  ScopedSchemas schemas(OneField(1002));
  testing_support::LogCapture capture;
  // Kind has the values A and B, so indexes 0 and 1 are valid and 2 is the first one beyond them.
  // Index -1 is a different case: it gives empty text, as the table of encodings shows.
  auto object = TovSerializer::DeserializeBinary(WithValue(TovByteWriter().Int(2)));
  EXPECT_TRUE(object->ContainsKey("v"));
  // This is the one bad value that does not end the message: the key is stored without a value,
  // one error is logged and decoding continues with the next field.
  EXPECT_EQ(object->Get("v"), nullptr);
  EXPECT_EQ(object->GetLong("after"), 77);  // the next presence byte follows the index
  ASSERT_EQ(capture.Texts(platform::LogType::Error).size(), 1u);
  EXPECT_TRUE(capture.Contains("TovSerializer.ReadValueByTypeId: reading enum 2 in Kind. Error: "));
}

TEST(TovSerializer, FailsWholeWithTheReasonAndTheOffset) {
  struct Case {
    const char* what;
    std::shared_ptr<TovSchemasResponse> schemas;
    std::vector<std::uint8_t> bytes;
    std::string fragment;
  };
  // Builds a set and a message whose only defect is in "v". Cases that need a broken id or a
  // message that ends early spell out their bytes instead.
  auto bad = [](std::int32_t typeId, bool isArray, const TovByteWriter& value) {
    return std::make_pair(OneField(typeId, isArray), WithValue(value));
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, std::pair<std::shared_ptr<TovSchemasResponse>, std::vector<std::uint8_t>> c,
                 std::string fragment) { cases.push_back({what, c.first, c.second, std::move(fragment)}); };
  add("unknown message id", {OneField(DataType::INT), TovByteWriter().Int(5000).Bytes()},
      "TovSerializer schema with id<5000> does not exist");
  // The id is mapped, so the lookup succeeds. The failure comes from the rule that a message must
  // start with an object schema.
  add("message id of an enum", {OneField(DataType::INT), TovByteWriter().Int(1002).Int(0).Bytes()},
      "not an object schema");
  add("object schema without field list", {OneField(DataType::INT), TovByteWriter().Int(1003).Bytes()},
      "has no field list");
  // Offset 5 is the start of the value, so the unknown type is refused before any of the value's
  // bytes are taken.
  add("unmapped schema id in a field", bad(4242, false, TovByteWriter().Int(1)),
      "No schema with id: 4242 field:v in schema:Msg at byte offset 5");
  // The id has a name in DataType but is no encoding of its own in a field: a byte array is
  // written as the element type BYTE with the array flag set.
  add("unknown non-array id", bad(DataType::BYTE_ARRAY, false, TovByteWriter().Int(1)),
      "unknown non-array type_id<2> for field v in schema Msg at byte offset 5");
  add("negative id", bad(-1, false, TovByteWriter().Int(1)), "unknown non-array type_id<-1>");
  // An enum field carries the id of its own schema, such as 1002. The general id 101 does not say
  // which list of values to use.
  add("enum id 101 is not readable", bad(DataType::ENUM, false, TovByteWriter().Int(1)),
      "unknown non-array type_id<101>");
  // TovByteDecoder can read an int array, as the last test shows, but the schema reader does not
  // accept INT with the array flag.
  add("unknown array id", bad(DataType::INT, true, TovByteWriter().Int(1)),
      "unknown array type_id<31> for field v in schema Msg at byte offset 5");
  add("unknown id inside a list", bad(DataType::CLASS_ARRAY, false, TovByteWriter().Int(1).Int(DataType::STRING_ARRAY)),
      "unknown non-array type_id<82>");
  // The offset names where the count begins, not the position after it.
  add("negative text length", bad(DataType::STRING, false, TovByteWriter().Int(-1)),
      "negative count -1 at byte offset 5");
  // After the length, 7 bytes are left: the two letters, the presence byte of "after" and its
  // four-byte value. The count of 100 is compared with these.
  add("text longer than the message", bad(DataType::STRING, false, TovByteWriter().Int(100).Raw({'a', 'b'})),
      "count 100 exceeds");
  // The largest 32-bit count, with only the 5 bytes of "after" behind it. It has to be refused
  // from the count alone, since reserving room for that many elements is the giant allocation to
  // be avoided.
  add("huge list", bad(DataType::CLASS_ARRAY, false, TovByteWriter().Int(0x7FFFFFFF)), "count 2147483647 exceeds");
  add("huge map", bad(DataType::MAP, false, TovByteWriter().Int(0x7FFFFFFF)), "count 2147483647 exceeds");
  add("huge byte array", bad(DataType::BYTE, true, TovByteWriter().Int(0x7FFFFFFF)), "count 2147483647 exceeds");
  // 0x40000000 is 1073741824. Each text needs at least its four-byte length, and four times this
  // count is exactly 2^32, which would wrap to 0 in 32-bit arithmetic, so the size check must be
  // done in a wider type.
  add("huge text array", bad(DataType::STRING, true, TovByteWriter().Int(0x40000000)), "count 1073741824 exceeds");
  // A key of type 0 takes no further bytes and yields no value. Map keys are stored as text, so
  // there is nothing to file the entry under.
  add("map key of no value", bad(DataType::MAP, false, TovByteWriter().Int(1).Int(0).Int(DataType::INT).Int(1)),
      "map key has no text (no value)");
  // Whole numbers, bools, enums and text can serve as keys, as the map among the encodings shows.
  // A real number is refused even when, as here, it is exactly 1.
  add("map key that is a real",
      bad(DataType::MAP, false, TovByteWriter().Int(1).Int(DataType::DOUBLE).Double(1).Int(DataType::INT).Int(1)),
      "map key has no text (Number)");
  add("map key that is an object",
      bad(DataType::MAP, false, TovByteWriter().Int(1).Int(1001).Byte(0).Int(DataType::INT).Int(1)),
      "map key has no text (Object)");
  // The message has 9 bytes: the id, a presence byte and an int. The long needs 8 from offset 5
  // and only 4 are there; the text gives both the size and the position.
  add("read past the end", {OneField(DataType::LONG), TovByteWriter().Int(1000).Byte(1).Int(1).Bytes()},
      "read of 8 bytes runs past the end of the 9 bytes at byte offset 5");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedSchemas schemas(c.schemas);
    try {
      TovSerializer::DeserializeBinary(c.bytes);
      // Reached only if nothing was thrown. It records a failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "decoded";
    } catch (const TovDecodeError& error) {
      // Only a fragment is compared, so a message may carry more context than the case names. The
      // full text is printed if the fragment is missing.
      EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
    }
  }
}

TEST(TovSerializer, FailsWithoutARegistry) {
  ScopedSchemas none(nullptr);
  EXPECT_THROW(TovSerializer::DeserializeBinary(TovByteWriter().Int(1000).Bytes()), TovDecodeError);
}

TEST(TovSerializer, ANullFieldRecordFailsOnlyWhenItsFieldIsPresent) {
  auto schema = MakeObjectSchema(1000, "Holes", {{"a", DataType::INT}, {"b", DataType::INT}});
  (*schema->fields)[0] = nullptr;
  ScopedSchemas schemas(MakeSchemaSet({schema}));
  // The null record still owns its presence byte. The 0 is read for it first, and only then the 1
  // and the value that belong to "b".
  auto object = TovSerializer::DeserializeBinary(TovByteWriter().Int(1000).Byte(0).Byte(1).Int(2).Bytes());
  EXPECT_EQ(object->GetLong("b"), 2);
  EXPECT_THROW(TovSerializer::DeserializeBinary(TovByteWriter().Int(1000).Byte(1).Int(1).Byte(0).Bytes()),
               TovDecodeError);
}

TEST(TovSerializer, RefusesNestingThatWouldExhaustTheStack) {
  // A schema that holds itself, nested far deeper than any real answer.
  ScopedSchemas schemas(MakeSchemaSet({MakeObjectSchema(1000, "Node", {{"child", 1000}})}));
  // Every 1 says that the child is present and opens another body, so a level costs a single byte.
  // The message is only 100,005 bytes long and every read in it is valid, so the checks on counts
  // and on the end of the data cannot stop it; the depth has to be limited separately.
  TovByteWriter deep;
  deep.Int(1000);
  for (int i = 0; i < 100000; ++i) deep.Byte(1);
  deep.Byte(0);
  try {
    TovSerializer::DeserializeBinary(deep.Bytes());
    ADD_FAILURE() << "decoded";
  } catch (const TovDecodeError& error) {
    // Must be an ordinary decode error that the caller can catch. The limit itself is left out of
    // the comparison, so it can change as long as it stays at or above the depth of the second
    // half.
    EXPECT_NE(std::string(error.what()).find("nesting deeper than"), std::string::npos) << error.what();
  }
  // Nesting within the limit decodes.
  TovByteWriter fine;
  fine.Int(1000);
  // 100 present children below the root and a final 0 for the absent one make 101 objects, which
  // is the depth counted below.
  for (int i = 0; i < 100; ++i) fine.Byte(1);
  fine.Byte(0);
  auto object = TovSerializer::DeserializeBinary(fine.Bytes());
  int depth = 0;
  // GetObject gives null for the absent child of the innermost node, and that ends the walk.
  for (ITovObjectPtr node = object; node; node = node->GetObject("child")) ++depth;
  EXPECT_EQ(depth, 101);
}

TEST(TovSerializer, AMessageDecodesAgainstTheSetItStartedWith) {
  auto oldSet = MakeSchemaSet({MakeObjectSchema(1000, "Outer", {{"inner", 1001}}),
                               MakeObjectSchema(1001, "Old", {{"x", DataType::INT}})});
  // The two sets differ only in schema 1001, in its name and in the type of "x", so the result
  // shows which of them was used for the nested object.
  auto newSet = MakeSchemaSet({MakeObjectSchema(1000, "Outer", {{"inner", 1001}}),
                               MakeObjectSchema(1001, "New", {{"x", DataType::STRING}})});
  ScopedSchemas schemas(newSet);
  // No message id, because the schema is passed in directly: "inner" present, "x" present, then 5.
  // Under the new set the 5 would be read as the length of a text with nothing behind it, and the
  // decoding would fail.
  const auto bytes = TovByteWriter().Byte(1).Byte(1).Int(5).Bytes();
  // The decoder carries the old set; the registry already holds the new one.
  TovByteDecoder decoder(bytes, oldSet);
  auto object = TovSerializer::DeserializeBinary(decoder, *oldSet->GetSchema(1000)->AsObject());
  // The nested schema must come from the decoder's set. Looking up 1001 in the registry halfway
  // through a message would mix two versions of the schemas.
  EXPECT_EQ(object->GetObject("inner")->GetString("_t"), "Old");
  EXPECT_EQ(object->GetObject("inner")->GetLong("x"), 5);
  EXPECT_EQ(decoder.Index(), bytes.size());
}

TEST(TovSerializer, ReadsABodyOrOneValueOnItsOwn) {
  auto set = OneField(DataType::INT);
  ScopedSchemas schemas(set);
  // This overload takes the schema from the caller, so the bytes start at the first presence byte;
  // a leading id would be misread as field data.
  const auto body = TovByteWriter().Byte(1).Int(3).Bytes();
  auto inner = TovSerializer::DeserializeBinary(body, *set->GetSchema(1001)->AsObject());
  EXPECT_EQ(inner->GetLong("n"), 3);

  const auto bytes = TovByteWriter().Int(1).Byte(0).Bytes();
  // This decoder is given no set, so the ids below are found through the set installed above.
  TovByteDecoder decoder(bytes);
  // Both calls share one decoder and continue where the last one stopped: the enum takes the
  // four-byte index 1, and the object takes the single 0 that marks "n" absent. The field name and
  // the schema passed along are the ones that failure texts quote.
  auto value = TovSerializer::ReadValueByTypeId(decoder, 1002, false, "f", *set->GetSchema(1000));
  EXPECT_EQ(value->Str(), "B");
  value = TovSerializer::ReadValueByTypeId(decoder, 1001, false, "f", *set->GetSchema(1000));
  EXPECT_EQ(value->Obj()->GetString("_t"), "Inner");
  EXPECT_EQ(decoder.Remaining(), 0u);
}

TEST(TovSerializer, LogsTheMessageWhenTheReceiveSwitchIsOn) {
  ScopedSchemas schemas(OneField(DataType::INT));
  const auto bytes = WithValue(TovByteWriter().Int(1));
  testing_support::LogCapture capture;
  NetworkDebug::SetReceive(false);  // an application hub of an earlier test may have published its switch
  TovSerializer::DeserializeBinary(bytes);
  // With the switch off a decoded message leaves no trace in the log, so the single entry expected
  // at the end belongs to the second call.
  EXPECT_EQ(capture.Count(), 0u);
  NetworkDebug::SetReceive(true);
  TovSerializer::DeserializeBinary(bytes);
  // The switch is static and outlives this test, so it is turned off again before the next one
  // decodes anything.
  NetworkDebug::SetReceive(false);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Received: {\n\"v\":1,\"after\":77,\"_t\":\"Msg\"\n}\n"});
}

struct Pair : TypedObject {
  ENGINE_TYPE_NAME(Pair)
  std::int64_t a = 0;
  // Reads through the general object interface, so the same function serves binary and text input.
  // Null input is passed on as null.
  static std::shared_ptr<Pair> DeserializeJson(const ITovObjectPtr& json) {
    if (!json) return nullptr;
    auto pair = std::make_shared<Pair>();
    pair->a = json->GetLong("a");
    return pair;
  }
};

TEST(DecodeRouter, BytesPathReadsTheMessageAndLeavesTheFactoryAlone) {
  ScopedSchemas schemas(MakeSchemaSet({MakeObjectSchema(1000, "Pair", {{"a", DataType::LONG}})}));
  constexpr DecodeRouter<Pair> router{&Pair::DeserializeJson};
  // Decoding text replaces the registered factory, while the bytes path must not. The current one
  // is therefore kept for comparison, whatever earlier tests left there.
  auto before = TovFactoryHolder::Get();
  // The span views a temporary that lives until the end of this statement, so the result must not
  // refer back to the bytes. 2^40 does not fit in 32 bits, so a value cut on the way would show.
  auto pair = router.Deserialize(std::span<const std::uint8_t>(TovByteWriter().Int(1000).Byte(1).Long(1LL << 40).Bytes()));
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->a, 1LL << 40);
  EXPECT_EQ(TovFactoryHolder::Get(), before);
  // A failure on the bytes path reaches the caller as an exception; the router does not turn it
  // into a null result.
  EXPECT_THROW(router.Deserialize(std::span<const std::uint8_t>(TovByteWriter().Int(7).Bytes())), TovDecodeError);
}

TEST(TovSerializer, DebugTexts) {
  // The colour is written as eight hexadecimal digits, leading zeros included.
  EXPECT_EQ(TovSerializer::ColorString("x", 0x0000FFFF), "<color=#0000FFFF>x</color>");
  EXPECT_EQ(TovSerializer::GetDebug("n", nullptr), "<color=#0000FFFF>n</color>: <<null>>");
  // The value was made from a 32-bit integer but is labelled Long, the same single integer kind
  // that a decoded message gives.
  EXPECT_EQ(TovSerializer::GetDebug("n", std::make_shared<DataValue>(std::int32_t{4})),
            "<color=#0000FFFF>n</color>(<color=#000000FF>Long</color>): <color=#FF0000FF>4</color>");
  // An array shows its element count in brackets first, followed by each element in the value
  // colour.
  EXPECT_EQ(TovSerializer::GetDebug("l", std::make_shared<DataValue>(std::vector<std::string>{"a", "b"})),
            "<color=#0000FFFF>l</color>(<color=#000000FF>Array</color>): <color=#0000FFFF>[2]: </color>"
            "<color=#FF0000FF>a</color>, <color=#FF0000FF>b</color>");
}

TEST(TovByteDecoder, ReadsLittleEndianPrimitivesAndArrays) {
  // One short, then six arrays, each preceded by its own four-byte count. The reads below must
  // follow this order exactly, because the bytes carry no type marks and a swapped read would take
  // wrong values without noticing.
  const auto bytes = TovByteWriter()
                         .Short(-300)
                         .Int(2)
                         .Short(1)
                         .Short(-1)
                         .Int(2)
                         .Long(-5)
                         .Long(6)
                         .Int(1)
                         .Double(0.5)
                         .Int(2)
                         .Char(u'a')
                         .Char(u'\u20AC')
                         .Int(1)
                         .Float(1.5f)
                         .Int(1)
                         .Int(-9)
                         .Bytes();
  TovByteDecoder decoder(bytes);
  EXPECT_EQ(decoder.GetShort(), -300);
  EXPECT_EQ(decoder.GetShortArray(), (std::vector<std::int16_t>{1, -1}));
  EXPECT_EQ(decoder.GetLongArray(), (std::vector<std::int64_t>{-5, 6}));
  EXPECT_EQ(decoder.GetDoubleArray(), std::vector<double>{0.5});
  EXPECT_EQ(decoder.GetCharArray(), (std::vector<char16_t>{u'a', u'\u20AC'}));
  EXPECT_EQ(decoder.GetFloatArray(), std::vector<float>{1.5f});
  EXPECT_EQ(decoder.GetIntArray(), std::vector<std::int32_t>{-9});
  // Nothing is left over, so every array took exactly its count times its element size, and the
  // next read, even of one byte, has to fail.
  EXPECT_EQ(decoder.Remaining(), 0u);
  EXPECT_THROW(decoder.GetByte(), TovDecodeError);
  // A count the remaining bytes cannot hold fails before anything is reserved.
  const auto lying = TovByteWriter().Int(3).Long(1).Bytes();
  TovByteDecoder short_(lying);
  // Three longs need 24 bytes and only 8 follow the count.
  EXPECT_THROW(short_.GetLongArray(), TovDecodeError);
}

}  // namespace
