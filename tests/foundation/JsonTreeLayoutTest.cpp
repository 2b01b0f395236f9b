// What the tree's layout (values held inside their containers, containers and long texts shared and
// counted) must not change: parts outlive the document they came from, values move between documents,
// texts keep every byte at the boundary of what is held in place, and containers with no value left print
// as they did.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/json/JsonArena.h"
#include "foundation/json/JsonValue.h"

using Engine::JsonArray;
using Engine::JsonObject;
using Engine::JsonValue;
using Engine::JsonValueType;

namespace {

TEST(JsonTreeLayout, PartsOfADocumentOutliveIt) {
  auto document = JsonObject::Parse(
      R"({"a":{"b":[1,"a text longer than fourteen bytes",{"c":true}]},"s":"another long text value"})");
  ASSERT_NE(document, nullptr);
  auto inner = document->GetObject("a");
  auto list = inner->GetArray("b");
  auto text = document->GetValue("s");
  const JsonValue* deep = &(*list)[2];
  auto deepObject = deep->Obj();
  document = nullptr;  // the document's own reference goes first

  EXPECT_EQ(inner->ToString(), "{\n\t\"b\":[1,\"a text longer than fourteen bytes\",\n\t{\n\t\t\"c\":true\n\t}]\n}");
  EXPECT_EQ(list->Length(), 3);
  EXPECT_EQ((*list)[1].StrView(), "a text longer than fourteen bytes");
  EXPECT_EQ(text->Str(), "another long text value");
  inner = nullptr;
  list = nullptr;
  EXPECT_TRUE(deepObject->GetBoolean("c"));
}

TEST(JsonTreeLayout, AValueMovedBetweenDocumentsIsSharedAndKeptAlive) {
  auto from = JsonObject::Parse(R"({"part":{"x":1},"list":[1,2],"t":"a text of more than fourteen"})");
  auto to = JsonObject::Parse(R"({"y":2})");
  to->Add("part", from->GetObject("part"));
  to->Add("list", from->GetValue("list"));
  to->Add("t", from->GetValue("t"));
  from->GetObject("part")->Add("z", 3);  // shared: both documents see it
  EXPECT_EQ(to->GetObject("part")->GetLong("z"), 3);
  from = nullptr;
  EXPECT_EQ(to->ToString(),
            "{\n\t\"y\":2,\n\t\"part\":\n\t{\n\t\t\"x\":1,\n\t\t\"z\":3\n\t},\n\t\"list\":[1,2],\n\t\"t\":\"a text of "
            "more than fourteen\"\n}");

  // An array that holds itself is a cycle; clearing it gives the reference back.
  auto holder = JsonObject::Make();
  auto child = JsonArray::Make();
  holder->Add("c", child);
  child->Add(holder->GetValue("c"));
  EXPECT_EQ(child.use_count(), 3);
  child->Clear();
  EXPECT_EQ(child.use_count(), 2);
}

TEST(JsonTreeLayout, TextsKeepEveryByteAtTheInlineBoundary) {
  for (std::size_t length : {0u, 1u, 13u, 14u, 15u, 16u, 64u}) {
    std::string text(length, 'x');
    if (length > 2) text[length / 2] = '\0';  // an embedded NUL is a byte like any other
    const JsonValue value(text);
    EXPECT_EQ(value.StrView(), text) << length;
    const JsonValue copy = value;
    EXPECT_EQ(copy.Str(), text) << length;
    auto object = JsonObject::Make();
    object->Add("k", text);
    auto back = JsonObject::Parse(object->ToString());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetString("k"), text) << length;
  }
  EXPECT_FALSE(JsonValue(static_cast<const char*>(nullptr)).HasStr());
  EXPECT_EQ(JsonValue(static_cast<const char*>(nullptr)).ToString(), "null");
  EXPECT_TRUE(JsonValue(std::string()).HasStr());
}

TEST(JsonTreeLayout, AnEntryWithoutValuePrintsNullAndGivesNoNode) {
  auto object = JsonObject::Make();
  object->Add("none", Engine::JsonValuePtr());
  object->Add("null", JsonValue());
  EXPECT_TRUE(object->ContainsKey("none"));
  EXPECT_EQ(object->GetValue("none"), nullptr);
  EXPECT_EQ(object->FindValue("none"), nullptr);
  ASSERT_NE(object->GetValue("null"), nullptr);
  EXPECT_EQ(object->GetValue("null")->Type(), JsonValueType::Null);
  EXPECT_EQ(object->ToString(), "{\n\t\"none\":null,\n\t\"null\":null\n}");
  auto array = JsonArray::Make();
  array->Add(Engine::JsonValuePtr());
  EXPECT_TRUE((*array)[0].IsMissing());
  EXPECT_EQ(array->ToString(), "[null]");
}

TEST(JsonTreeLayout, CopiesOfOneTreeDropOnManyThreads) {
  auto document = JsonObject::Parse(R"({"a":[{"b":"a text longer than fourteen bytes"},[1,2,3]],"c":{"d":4}})");
  ASSERT_NE(document, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([document] {
      for (int i = 0; i < 2000; ++i) {
        JsonValue copy(document);
        auto a = copy.Obj()->GetArray("a");
        EXPECT_EQ((*a)[0].Obj()->GetString("b"), "a text longer than fourteen bytes");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(document.use_count(), 1);
}

// A parsed document's containers share one block of memory: changing them after the parse (lists grown
// past their parsed size, entries removed, a container of another document put in) must keep every value,
// and the changed parts must outlive the document.
TEST(JsonTreeLayout, ContainersChangedAfterTheParseKeepTheirValuesAndOutliveTheDocument) {
  auto document = JsonObject::Parse(R"({"list":[1,2],"map":{"k":"a text longer than fourteen bytes"},"x":0})");
  ASSERT_NE(document, nullptr);
  auto list = document->GetArray("list");
  for (int i = 3; i <= 200; ++i) list->Add(i);  // grows several times
  list->Remove(0);
  auto map = document->GetObject("map");
  for (int i = 0; i < 40; ++i) map->Add("key number " + std::to_string(i), JsonValue::From(i));  // gains an index
  EXPECT_TRUE(map->Remove("key number 7"));
  auto other = JsonObject::Parse(R"({"y":[true,"another text, longer than fourteen"]})");
  map->Add("y", other->GetArray("y"));
  other = nullptr;
  document->Remove("x");
  document = nullptr;

  ASSERT_EQ(list->Length(), 199);
  EXPECT_EQ((*list)[0].Long(), 2);
  EXPECT_EQ((*list)[198].Long(), 200);
  EXPECT_EQ(map->Count(), 41u);
  EXPECT_EQ(map->GetString("k"), "a text longer than fourteen bytes");
  EXPECT_EQ(map->GetLong("key number 39"), 39);
  EXPECT_FALSE(map->ContainsKey("key number 7"));
  EXPECT_EQ(map->GetArray("y")->ToString(), R"([true,"another text, longer than fourteen"])");
  list = nullptr;
  EXPECT_EQ(map.use_count(), 1);
}

// An array's list behaves as a vector whether its items lie right behind a parsed array (in the arena) or on
// the heap: each operation is run on a parsed array, an array made by hand and a list moved out of a parsed
// array, against a plain vector of the same numbers. Long texts among the items check that the values move
// with what they hold.
TEST(JsonTreeLayout, AnArraysListActsAsAVectorWhereverItsItemsLie) {
  const auto text = [](long i) { return "item number " + std::to_string(i) + " of a list, held as a long text"; };
  const auto check = [&](const Engine::detail::JsonItems& items, const std::vector<long>& model, const char* step) {
    ASSERT_EQ(items.size(), model.size()) << step;
    for (std::size_t i = 0; i < model.size(); ++i) {
      const JsonValue& item = items[i];
      if (model[i] % 2 == 0) {
        EXPECT_EQ(item.Long(), model[i]) << step << " at " << i;
      } else {
        EXPECT_EQ(item.StrView(), text(model[i])) << step << " at " << i;
      }
    }
  };
  const auto value = [&](long i) { return i % 2 == 0 ? JsonValue::From(i) : JsonValue::From(text(i)); };

  for (int kind = 0; kind < 3; ++kind) {
    std::string source = "{\"a\":[";
    for (long i = 0; i < 6; ++i) source += (i ? "," : "") + value(i).ToString();
    source += "]}";
    auto document = JsonObject::Parse(source);
    ASSERT_NE(document, nullptr);
    auto parsed = document->GetArray("a");
    auto made = JsonArray::Make();
    for (long i = 0; i < 6; ++i) made->Add(value(i));
    Engine::detail::JsonItems movedOut = std::move(parsed->values);
    EXPECT_TRUE(parsed->values.empty());
    Engine::detail::JsonItems& items = kind == 0 ? parsed->values : kind == 1 ? made->values : movedOut;
    if (kind == 0) {
      items = movedOut;  // back into the parsed array, whose room behind it fits them
      document = nullptr;  // the array outlives its document
    }
    std::vector<long> model{0, 1, 2, 3, 4, 5};
    check(items, model, "start");

    items.insert(items.begin() + 2, value(7));
    model.insert(model.begin() + 2, 7);
    check(items, model, "insert one");
    items.insert(items.begin() + 1, items.begin() + 3, items.end());  // a range out of the list itself
    const std::vector<long> range(model.begin() + 3, model.end());
    for (std::size_t k = 0; k < range.size(); ++k) model.insert(model.begin() + 1 + static_cast<long>(k), range[k]);
    check(items, model, "insert own range");
    items.erase(items.begin() + 2, items.begin() + 5);
    model.erase(model.begin() + 2, model.begin() + 5);
    check(items, model, "erase range");
    for (long i = 8; i < 40; ++i) {
      items.push_back(value(i));
      model.push_back(i);
    }
    check(items, model, "grown");
    items.pop_back();
    model.pop_back();
    items.resize(3);
    model.resize(3);
    check(items, model, "shrunk");
    Engine::detail::JsonItems copy = items;
    items.clear();
    EXPECT_TRUE(items.empty());
    check(copy, model, "copy");
    EXPECT_THROW((void)copy.at(3), std::out_of_range);
  }
}

// What the reader drops while it reads (the earlier value of a repeated key, the containers of a text that
// turns out invalid) goes without taking the rest of the document with it.
TEST(JsonTreeLayout, WhatTheReaderDropsMidReadLeavesTheRestIntact) {
  auto document = JsonObject::Parse(R"({"a":{"old":[1,{"deep":[]}]},"b":[2],"a":{"new":[3]}})");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->ToString(), "{\n\t\"a\":\n\t{\n\t\t\"new\":[3]\n\t},\n\t\"b\":[2]\n}");
  auto b = document->GetArray("b");
  document = nullptr;
  EXPECT_EQ((*b)[0].Long(), 2);

  for (const char* invalid : {R"({"a":[{"b":[1,2]},{"c":{}}],"d":)", R"({"a":[[[[{"b":1}]]]],"c":[1,}])",
                              R"({"a":{"x":1},"b":{"y":"a text longer than fourteen bytes"},"c":)",
                              R"({"l":[{"a":1},{"b":"a text longer than fourteen bytes"},}])"})
    EXPECT_EQ(JsonObject::Parse(invalid), nullptr) << invalid;
}

#ifdef JSON_ARENA_ASAN
// A parsed container's memory stays allocated until its document's arena goes; the sanitizer must still
// report a use of it after the container itself went.
TEST(JsonTreeLayoutDeathTest, AContainerUsedAfterItWentIsReportedWhileItsArenaLives) {
  auto document = JsonObject::Parse(R"({"list":[1,2,3],"keep":[4]})");
  ASSERT_NE(document, nullptr);
  const JsonArray* gone = document->GetArray("list").get();
  ASSERT_TRUE(document->Remove("list"));  // the array goes; "keep" keeps the arena
  EXPECT_DEATH((void)gone->Length(), "use-after-poison");
  EXPECT_EQ(document->GetArray("keep")->Length(), 1);
}

// The room behind a parsed array is given up when its items move to the heap.
TEST(JsonTreeLayoutDeathTest, ItemsLeftBehindAParsedArrayAreReported) {
  auto document = JsonObject::Parse(R"({"list":[1,2,3]})");
  ASSERT_NE(document, nullptr);
  auto list = document->GetArray("list");
  const JsonValue* first = &list->values[0];
  for (int i = 0; i < 10; ++i) list->Add(i);
  EXPECT_DEATH((void)first->Long(), "use-after-poison");
  EXPECT_EQ(list->values[0].Long(), 1);
}
#endif

}  // namespace
