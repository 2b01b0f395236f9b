// How a parsed document goes: at once with its arena when nothing of it is kept and nothing was changed,
// part by part otherwise. Either way a kept part (a container, a long text, items moved out) must stay
// whole after the document went, and what a changed document holds of the heap must go with it (the
// sanitizer build's leak check sees what would be left).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/json/JsonArena.h"
#include "foundation/json/JsonValue.h"

using Engine::JsonArray;
using Engine::JsonArrayPtr;
using Engine::JsonObject;
using Engine::JsonObjectPtr;
using Engine::JsonValue;
using Engine::JsonValuePtr;

namespace {

// Long keys and texts (held outside the values), an indexed object, arrays of objects and nested arrays.
std::string DocumentText() {
  // The cases below reach into this text by key and by position (item 1 of the list is the long
  // text, item 2 the object), so a change here has to be followed there.
  std::string text =
      R"({"a key longer than fifteen bytes":"a text longer than fourteen bytes",)"
      R"("list":[1,"another text, longer than fourteen",{"inner key, long as well":[true,null,2.5]}],"index":{)";
  // The keys fall on both sides of the 14 bytes a key holds in place: "entry number 9" has 14,
  // "entry number 10" has 15.
  for (int i = 0; i < 20; ++i) text += (i ? ",\"entry number " : "\"entry number ") + std::to_string(i) + "\":" + std::to_string(i);
  text += R"(},"short":"abc","nested":{"deeper":{"deepest":["a long text at the bottom of the tree"]}}})";
  return text;
}

// What a case keeps of the document beyond it.
struct Kept {
  JsonObjectPtr object;
  JsonArrayPtr array;
  JsonValuePtr value;
  // Items taken out of an array, with no array around them: they alone must keep alive what they
  // refer to.
  Engine::detail::JsonItems items;
};

// One way of treating a freshly parsed document. The act may read it, change it or put parts into
// Kept; the test then lets the document go and compares the count of whole drops with atOnce. The
// check runs after that and may be null when nothing was kept.
struct Case {
  const char* name;
  std::function<void(const JsonObjectPtr& document, Kept& kept)> act;
  // True expects the count to rise by one at the moment the document is let go, false expects it
  // not to move then. What happens later, when the kept part goes too, is not counted.
  bool atOnce;
  // Checks what was kept against a document parsed afresh.
  std::function<void(const Kept& kept, const JsonObject& fresh)> check;
};

// Each case gets a document of its own, so what one case changes or keeps cannot reach the next.
// The rows expecting true only read, copy or let go in time; those expecting false keep a part or
// change something.
TEST(JsonDocumentRelease, GoesAtOnceOnlyWhenNothingIsKeptOrChangedAndKeptPartsStayWhole) {
  const std::string text = DocumentText();
  // Shared by the deep copy and the sub-object rows. A failed ASSERT_NE leaves only this lambda,
  // which is enough to keep the null pointer from being read on the next line.
  const auto nested = [](const Kept& kept, const JsonObject& fresh) {
    ASSERT_NE(kept.object, nullptr);
    EXPECT_EQ(kept.object->ToString(), fresh.GetObject("nested")->ToString());
  };
  const std::vector<Case> cases = {
      {"read through values and temporaries",
       [](const JsonObjectPtr& document, Kept&) {
         EXPECT_EQ(document->GetString("a key longer than fifteen bytes"), "a text longer than fourteen bytes");
         EXPECT_EQ(document->GetObject("index")->GetLong("entry number 19"), 19);
         const JsonArrayPtr list = document->GetArray("list");
         // The const overload makes this a plain read. Writing through the other one is a change,
         // which a later row expects to prevent the drop at once.
         EXPECT_EQ(std::as_const(*list)[1].StrView(), "another text, longer than fourteen");
         EXPECT_EQ(document->GetValue("short")->Str(), "abc");
         JsonValue copy(document);  // another reference to the root, gone before it
         EXPECT_EQ(copy.Obj()->GetValue("a key longer than fifteen bytes")->StrView().size(), 33u);
       },
       true, nullptr},
      {"a part kept and let go before the document",
       [](const JsonObjectPtr& document, Kept&) {
         // This Kept is local to the act, so both references are gone before the document is.
         // Having been shared for a while must not count against dropping it whole.
         Kept early;
         early.object = document->GetObject("nested");
         early.value = document->GetValue("a key longer than fifteen bytes");
       },
       true, nullptr},
      {"a short text kept (a copy of its own)",
       [](const JsonObjectPtr& document, Kept& kept) { kept.value = document->GetValue("short"); }, true,
       [](const Kept& kept, const JsonObject&) { EXPECT_EQ(kept.value->Str(), "abc"); }},
      {"a deep copy of a part kept",
       [](const JsonObjectPtr& document, Kept& kept) { kept.object = JsonObject::CopyOf(document->GetObject("nested")); },
       true, nested},
      {"a sub-object kept",
       [](const JsonObjectPtr& document, Kept& kept) { kept.object = document->GetObject("nested"); }, false, nested},
      {"an array kept",
       [](const JsonObjectPtr& document, Kept& kept) { kept.array = document->GetArray("list"); }, false,
       [](const Kept& kept, const JsonObject& fresh) {
         EXPECT_EQ(kept.array->ToString(), fresh.GetArray("list")->ToString());
       }},
      {"a long text kept",
       [](const JsonObjectPtr& document, Kept& kept) { kept.value = document->GetValue("a key longer than fifteen bytes"); },
       false, [](const Kept& kept, const JsonObject&) { EXPECT_EQ(kept.value->Str(), "a text longer than fourteen bytes"); }},
      {"an item's long text kept by a value of its own",
       [](const JsonObjectPtr& document, Kept& kept) {
         // The value is a new one on the heap, but its long text is still the document's, so the
         // arena has to stay. The short text above differs in just this: it is copied with the
         // value.
         kept.value = std::make_shared<JsonValue>(std::as_const(*document->GetArray("list"))[1]);
       },
       false, [](const Kept& kept, const JsonObject&) { EXPECT_EQ(kept.value->StrView(), "another text, longer than fourteen"); }},
      {"a part moved into a tree of the heap",
       [](const JsonObjectPtr& document, Kept& kept) {
         // The new tree refers to the parsed part rather than copying it, so that part must
         // outlive its document inside a tree that came from elsewhere.
         kept.object = JsonObject::Make();
         kept.object->Add("moved", document->GetObject("nested"));
       },
       false,
       [](const Kept& kept, const JsonObject& fresh) {
         EXPECT_EQ(kept.object->GetObject("moved")->ToString(), fresh.GetObject("nested")->ToString());
       }},
      {"a part moved into another parsed document",
       [](const JsonObjectPtr& document, Kept& kept) {
         // Two parsed documents are involved here: the second takes in a part of the first, and
         // the check reads both its own array and the one moved in.
         kept.object = JsonObject::Parse(R"({"other":[1,2,3]})");
         kept.object->Add("moved", document->GetArray("list"));
       },
       false,
       [](const Kept& kept, const JsonObject& fresh) {
         EXPECT_EQ(kept.object->GetArray("moved")->ToString(), fresh.GetArray("list")->ToString());
         EXPECT_EQ(kept.object->GetArray("other")->Length(), 3);
       }},
      {"items moved out of a parsed array",
       [](const JsonObjectPtr& document, Kept& kept) { kept.items = std::move(document->GetArray("list")->values); },
       false,
       [](const Kept& kept, const JsonObject&) {
         // The document and the array's own handle are gone by now, so these reads depend on the
         // items alone, down to a container nested inside the last one.
         ASSERT_EQ(kept.items.size(), 3u);
         EXPECT_EQ(kept.items[1].StrView(), "another text, longer than fourteen");
         EXPECT_EQ(kept.items[2].Obj()->GetArray("inner key, long as well")->ToString(), "[true,null,2.5]");
       }},
      {"an entry of the heap added",
       [](const JsonObjectPtr& document, Kept&) {
         // Nothing is kept, yet the document may not go at once: the added key, text and object
         // belong to the heap, and dropping the arena without visiting them would leak them.
         document->Add("an added key, long enough for the heap", "an added text, long enough for the heap");
         document->GetObject("index")->Add("entry number 20", JsonObject::Make());  // grows an indexed map
       },
       false, nullptr},
      {"entries removed",
       [](const JsonObjectPtr& document, Kept&) {
         // Removing adds nothing from the heap, but it is still a change, so the document goes
         // part by part. One entry leaves the small root map, the other the indexed one.
         EXPECT_TRUE(document->Remove("short"));
         EXPECT_TRUE(document->GetObject("index")->Remove("entry number 3"));
       },
       false, nullptr},
      {"an item of the heap written through a reference",
       [](const JsonObjectPtr& document, Kept&) {
         // Two ways of writing that bypass Add and Remove: through the items directly and through
         // the array's index operator. Both put heap-owned values where parsed ones were, so both
         // must rule out the drop at once.
         document->GetArray("list")->values[0] = JsonValue(JsonArray::Make());
         (*document->GetArray("list"))[1] = JsonValue("a text of the heap written over a parsed one");
       },
       false, nullptr},
      {"a kept part changed",
       [](const JsonObjectPtr& document, Kept& kept) {
         // The change is made one level below the kept part while the document is still alive.
         // Afterwards the added heap text and the parsed array beside it must both be readable.
         kept.object = document->GetObject("nested");
         kept.object->GetObject("deeper")->Add("added", "a text added to a kept part of the document");
       },
       false,
       [](const Kept& kept, const JsonObject&) {
         EXPECT_EQ(kept.object->GetObject("deeper")->GetString("added"), "a text added to a kept part of the document");
         EXPECT_EQ(kept.object->GetObject("deeper")->GetArray("deepest")->ToString(),
                   "[\"a long text at the bottom of the tree\"]");
       }},
  };
  // Parsed once and never handed to an act, so the expected texts come from an unchanged document.
  // It lives through the whole loop and adds nothing to the counts taken there.
  const auto fresh = JsonObject::Parse(text);
  ASSERT_NE(fresh, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kept kept;
    {
      auto document = JsonObject::Parse(text);
      ASSERT_NE(document, nullptr);
      c.act(document, kept);
      // Read after the act, because the act may let go of documents or parts itself. The
      // difference then belongs to the one statement that follows.
      const auto before = Engine::detail::JsonArena::WholeDrops();
      document = nullptr;
      EXPECT_EQ(Engine::detail::JsonArena::WholeDrops() - before, c.atOnce ? 1u : 0u);
    }
    // Runs with the document already gone, so a part left pointing into a released arena would be
    // read here.
    if (c.check) c.check(kept, *fresh);
  }
}

// A document of 100,000 levels goes at once; with a part in its middle kept, the rest goes part by part, and
// the kept half later, both without a call stack per level.
TEST(JsonDocumentRelease, DeepTreesGoWithoutAStackPerLevel) {
  // Even levels are objects with the one key "k", odd levels are arrays of one item. Level 99,999
  // is therefore an array, and it holds the text.
  constexpr int kLevels = 100'000;
  std::string text;
  for (int i = 0; i < kLevels; ++i) text += i % 2 ? "[" : "{\"k\":";
  text += "\"the text at the bottom of a deep tree\"";
  for (int i = kLevels - 1; i >= 0; --i) text += i % 2 ? "]" : "}";

  auto document = JsonObject::Parse(text);
  ASSERT_NE(document, nullptr);
  auto before = Engine::detail::JsonArena::WholeDrops();
  document = nullptr;
  // Nothing refers into the tree any more, so all its levels must go as a single drop.
  EXPECT_EQ(Engine::detail::JsonArena::WholeDrops() - before, 1u);

  document = JsonObject::Parse(text);
  ASSERT_NE(document, nullptr);
  JsonValue middle(document);
  // Each step replaces the value with a child of what it held. The document still owns the whole
  // tree meanwhile, so the child cannot vanish during the assignment. After 50,000 steps the value
  // holds the object at level 50,000.
  for (int i = 0; i < kLevels / 2; ++i) middle = i % 2 ? std::as_const(*middle.Array())[0] : *middle.ObjectPtr()->FindValue("k");
  before = Engine::detail::JsonArena::WholeDrops();
  document = nullptr;
  // The upper half goes here, part by part, while the lower half stays because of the value in the
  // middle.
  EXPECT_EQ(Engine::detail::JsonArena::WholeDrops() - before, 0u);
  const JsonValue* at = &middle;
  // The index carries on from the middle instead of starting at 0, because its parity says whether
  // a level is an array or an object. Walking by pointer takes no further references; the lower
  // half goes with the middle value when the test ends.
  for (int i = kLevels / 2; i < kLevels; ++i) at = i % 2 ? &std::as_const(*at->Array())[0] : at->ObjectPtr()->FindValue("k");
  EXPECT_EQ(at->StrView(), "the text at the bottom of a deep tree");
}

// Parts kept and let go on other threads while the document goes on this one: the last reference, wherever
// it goes, takes the arena, and no part goes before its last reference.
TEST(JsonDocumentRelease, PartsLetGoOnOtherThreadsKeepTheArenaUntilTheLast) {
  const std::string text = DocumentText();
  // Which reference goes last depends on timing, so the rounds repeat the race and check only that
  // the contents stay readable.
  for (int round = 0; round < 50; ++round) {
    auto document = JsonObject::Parse(text);
    ASSERT_NE(document, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
      // The captures are evaluated on this thread before the new one starts, so each thread works
      // on references of its own and never touches the document variable.
      threads.emplace_back([part = document->GetObject("nested"), list = document->GetArray("list"),
                            textValue = document->GetValue("a key longer than fifteen bytes")] {
        for (int i = 0; i < 200; ++i) {
          // Taking and dropping a reference on every turn makes the counts change on several
          // threads at the same time.
          auto deeper = part->GetObject("deeper");
          EXPECT_EQ(deeper->GetArray("deepest")->Length(), 1);
          EXPECT_EQ(std::as_const(*list)[1].StrView(), "another text, longer than fourteen");
        }
        EXPECT_EQ(textValue->StrView(), "a text longer than fourteen bytes");
      });
    }
    // Let go while the threads may still be reading; from here on their captures alone keep the
    // parts alive.
    document = nullptr;
    // Every thread has to be joined before the vector goes, since destroying a joinable
    // std::thread ends the program.
    for (auto& thread : threads) thread.join();
  }
}

}  // namespace
