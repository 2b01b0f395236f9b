// An object's key holds its text in place up to 14 bytes and elsewhere beyond, owned or (a parsed document's)
// in the document's arena. Whichever way it is held, it reads as its text, stays zero-terminated, and a copy
// owns its bytes: a copy of a parsed document's key outlives the document.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/json/JsonKey.h"
#include "foundation/json/JsonValue.h"

using Engine::JsonKey;
using Engine::JsonObject;

namespace {

// Lengths on both sides of the in-place limit, and a text with a zero byte inside.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = {"",
                                                 "a",
                                                 std::string(13, 'b'),
                                                 std::string(14, 'c'),
                                                 std::string(15, 'd'),
                                                 std::string(16, 'e'),
                                                 "a key of forty bytes, held outside it...",
                                                 std::string("zero\0inside", 11),
                                                 std::string("a long key with a zero\0inside", 29)};
  return texts;
}

void ExpectHolds(const JsonKey& key, const std::string& text) {
  EXPECT_EQ(key.size(), text.size());
  EXPECT_EQ(key.View(), text);
  EXPECT_EQ(std::string(key), text);
  EXPECT_EQ(key.c_str()[text.size()], '\0');
  EXPECT_EQ(key.IsInline(), text.size() <= JsonKey::kInline);
}

TEST(JsonKey, ReadsAsItsTextHoweverHeldAndCopiesOwnTheirBytes) {
  for (const std::string& text : Texts()) {
    SCOPED_TRACE(text.size());
    const JsonKey owned(text);
    ExpectHolds(owned, text);

    // A key pointing at bytes it does not own: its copies must not depend on them.
    std::string bytes = text;
    JsonKey borrowed = JsonKey::Borrowed(bytes);
    ExpectHolds(borrowed, text);
    JsonKey copy(borrowed);
    JsonKey assigned;
    assigned = borrowed;
    std::fill(bytes.begin(), bytes.end(), '#');
    ExpectHolds(copy, text);
    ExpectHolds(assigned, text);

    // A move keeps the text and leaves an empty key behind.
    JsonKey moved(std::move(copy));
    ExpectHolds(moved, text);
    ExpectHolds(copy, "");  // NOLINT: the moved-from key is read on purpose
    assigned = std::move(moved);
    ExpectHolds(assigned, text);
    const JsonKey& same = assigned;
    assigned = same;  // a self-assignment keeps the text
    ExpectHolds(assigned, text);
  }
}

TEST(JsonKey, ComparesAndJoinsAsAStringWould) {
  const JsonKey shortKey("abc");
  const JsonKey longKey("a key longer than fourteen");
  EXPECT_TRUE(shortKey == "abc");
  EXPECT_TRUE("abc" == shortKey);
  EXPECT_TRUE(shortKey == std::string("abc"));
  EXPECT_TRUE(shortKey != "abd");
  EXPECT_TRUE(shortKey != longKey);
  EXPECT_TRUE(longKey < shortKey);
  EXPECT_TRUE(JsonKey("ab") < "abc");
  EXPECT_EQ(shortKey + ".x", "abc.x");
  EXPECT_EQ("x." + longKey, "x.a key longer than fourteen");
  EXPECT_EQ(std::string("<") + shortKey + '>', "<abc>");
  EXPECT_EQ(longKey.substr(2, 3), "key");
  EXPECT_EQ(longKey.find("longer"), 6u);
  EXPECT_TRUE(longKey.starts_with("a key") && longKey.ends_with("fourteen"));
  EXPECT_EQ(testing::PrintToString(shortKey), "abc");
}

// A parsed document's keys of every length: found, printed and copied out of the document, which then goes.
TEST(JsonKey, AParsedDocumentsKeysOutliveItOnlyAsCopies) {
  std::string text = "{";
  for (std::size_t i = 0; i < Texts().size(); ++i) {
    if (i) text += ',';
    text += Engine::JsonValue::SerializeString(Texts()[i]) + ":" + std::to_string(i);
  }
  text += "}";
  std::vector<JsonKey> copies;
  {
    auto object = JsonObject::Parse(text);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->Count(), Texts().size());
    for (std::size_t i = 0; i < Texts().size(); ++i) {
      SCOPED_TRACE(i);
      const auto& [key, value] = object->values().EntryAt(i);
      ExpectHolds(key, Texts()[i]);
      EXPECT_EQ(object->GetLong(Texts()[i]), static_cast<std::int64_t>(i));
      copies.push_back(key);
    }
    EXPECT_EQ(JsonObject::Parse(object->ToString())->ToString(), object->ToString());
  }
  for (std::size_t i = 0; i < Texts().size(); ++i) ExpectHolds(copies[i], Texts()[i]);
}

}  // namespace
