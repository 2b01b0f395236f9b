// The wire-class pattern on a probe class that has a field of every kind, read through the value
// interfaces of each wire form and written back as JSON.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/StepModel.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

// One member name is not an identifier, so the table is written by hand.
enum class ProbeKind { None = 0, Plain = 1, Umlaut = 2, Big = 7 };
// The unnamed parameter serves only to select this overload by its type; its value is never used.
// Big is 7 rather than 3, so a number read from the wire has to be matched against the values here
// and not against a place in the table.
constexpr auto EngineEnumEntries(ProbeKind) {
  return std::to_array<Engine::EnumEntry<ProbeKind>>(
      {{ProbeKind::None, "None"}, {ProbeKind::Plain, "Plain"}, {ProbeKind::Umlaut, "Zürich"}, {ProbeKind::Big, "Big"}});
}

// The base has a field table of its own, so that the tests can tell inherited fields from own
// ones: baseId is read like the others but written after the fields of Probe.
class ProbeBase {
 public:
  std::int64_t baseId = 0;
  WIRE_FIELDS(ProbeBase, baseId)
};

// The containers and object fields start as null pointers, and a read leaves them null when the
// member is absent. That is what keeps "no list" apart from "empty list". A field added here takes
// part in reading, writing, equality and hashing once it is also named in the field table below.
class Probe : public ProbeBase {
 public:
  std::int64_t big = 0;
  std::int32_t small = 0;
  float ratio = 0.0f;
  double precise = 0.0;
  bool flag = false;
  ProbeKind kind = ProbeKind::None;
  // An optional text: std::nullopt means absent and "" means present but empty. The two are
  // written differently, so code must not fold one into the other.
  Wire::Text name;
  std::shared_ptr<StepModel> step;
  std::shared_ptr<ModelId> owner;
  // A shared pointer to a vector, so both the list and each element can be null, and copying the
  // field shares the list.
  Wire::List<std::shared_ptr<StepModel>> steps;
  Wire::List<Wire::Text> names;
  Wire::List<std::int64_t> numbers;
  Wire::List<ProbeKind> kinds;
  Wire::Map<std::string, std::int32_t> byText;
  Wire::Map<ProbeKind, Wire::Text> byKind;
  // Keys are pointers but are looked up by value: Find with a freshly created position (3, -2)
  // finds the entry read from "3:-2".
  Wire::Map<std::shared_ptr<MapPosition>, std::shared_ptr<StepModel>> byPosition;
  Wire::Map<std::shared_ptr<ModelId>, std::int64_t> byId;
  // The order of the names here is the order in which they are written, and the first test pins
  // it. hookCalls and hookSource are left out on purpose: they are the test's own bookkeeping and
  // must not reach the wire or the equality.
  WIRE_FIELDS_OF(Probe, ProbeBase, big, small, ratio, precise, flag, kind, name, step, owner, steps, names, numbers,
                 kinds, byText, byKind, byPosition, byId)

  int hookCalls = 0;
  Engine::ITovObjectPtr hookSource;

  // A null source gives a null probe and not a default one; the hook test checks this.
  static std::shared_ptr<Probe> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<Probe>(source);
  }
  // Counts its calls and keeps the very pointer it was given, so that a test can prove both that
  // the hook ran once and that it saw the original source.
  void OnDeserialized(const Engine::ITovObjectPtr& source) {
    ++hookCalls;
    hookSource = source;
  }
  // The name passed here becomes the "_t" member, which is written even when every field has its
  // default.
  Engine::JsonObjectPtr SerializeJson() const { return Wire::WriteTyped(*this, "Probe"); }
  // Goes over the listed fields: numbers, texts and pointed-to objects count by value, lists and
  // maps by whether they are the same container.
  bool Equals(const Probe& other) const { return Wire::FieldsEqual(*this, other); }
  // Has to follow the same rules as Equals, since equal probes must give equal hashes.
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
};

// Runs each test once per wire form. The tests state their input as JSON text, and the form under
// test decides which value interfaces the reader sees.
class WirePattern : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  // gtest calls this before each test, so the registration runs many times in one process and has
  // to bear repetition.
  void SetUp() override { Engine::RegisterAllDecoders(); }
  // The one place where the forms differ: the parameter turns the text into a source object, and
  // from there on the reading code is the same.
  std::shared_ptr<Probe> Read(std::string_view json) const { return Probe::DeserializeJson(GetParam().fromJson(json)); }
};

// The members stand in another order than the fields are declared, with byId first and baseId near
// the front, so the written order cannot simply be the source's order carried over. The steps list
// also holds a number and a null among its objects.
constexpr const char* kFull = R"({
  "_t": "Probe", "baseId": -9, "byId": {}, "flag": true, "big": 9007199254740993, "small": 4294967297,
  "ratio": 1.5, "precise": 0.25, "kind": "Big", "name": "Ann",
  "step": {"position": {"x": 2, "y": 3}, "moveFactor": 0.5},
  "owner": {"_t": "CityModelId", "id": 5},
  "steps": [{"moveFactor": 2}, 5, null],
  "names": ["a", null, ""], "numbers": [1, -2, 4294967296], "kinds": ["Plain", "Big"],
  "byText": {"b": 0, "a": 2},
  "byKind": {"Big": "x", "Plain": "y"},
  "byPosition": {"3:-2": {"moveFactor": 1}, "0:0": {}}
})";

TEST_P(WirePattern, ReadsEveryFieldKindAndWritesInMemberOrder) {
  // Created before the read so that it catches whatever the read logs.
  testing_support::LogCapture capture;
  auto probe = Read(kFull);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->baseId, -9);
  EXPECT_EQ(probe->big, 9007199254740993);  // 2^53 + 1 stays exact
  EXPECT_EQ(probe->small, 1);               // 2^32 + 1: the low 32 bits
  EXPECT_EQ(probe->ratio, 1.5f);
  EXPECT_EQ(probe->precise, 0.25);
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->kind, ProbeKind::Big);
  EXPECT_EQ(probe->name, "Ann");
  ASSERT_NE(probe->step, nullptr);
  EXPECT_EQ(*probe->step, StepModel(MapPosition::Create(2, 3), 0.5f));
  ASSERT_NE(probe->owner, nullptr);
  EXPECT_EQ(*probe->owner, CityModelId(5));
  ASSERT_NE(probe->steps, nullptr);
  ASSERT_EQ(probe->steps->size(), 3u);
  EXPECT_EQ((*probe->steps)[0]->moveFactor, 2.0f);
  EXPECT_EQ((*probe->steps)[1], nullptr);  // not an object: kept as null
  EXPECT_EQ((*probe->steps)[2], nullptr);
  // A null element and an empty text stay different inside a list too.
  EXPECT_EQ(*probe->names, (std::vector<Wire::Text>{"a", std::nullopt, ""}));
  EXPECT_EQ(*probe->numbers, (std::vector<std::int64_t>{1, -2, 4294967296}));
  EXPECT_EQ(*probe->kinds, (std::vector<ProbeKind>{ProbeKind::Plain, ProbeKind::Big}));
  ASSERT_EQ(probe->byText->size(), 2u);
  EXPECT_EQ(probe->byText->EntryAt(0).first, "b");  // the source's order
  EXPECT_EQ(*probe->byKind->Find(ProbeKind::Plain), "y");
  ASSERT_NE(probe->byPosition->Find(MapPosition::Create(3, -2)), nullptr);
  EXPECT_EQ((*probe->byPosition->Find(MapPosition::Create(3, -2)))->moveFactor, 1.0f);
  EXPECT_TRUE(probe->byId->empty());
  // Nothing is logged for the whole input, not even for the number among the steps or the value
  // too wide for small: both are accepted quietly by rule.
  EXPECT_EQ(capture.Count(), 0u);

  // "_t" first, own fields in declaration order, the base's last; map values of 0 are written.
  EXPECT_EQ(Printed(probe->SerializeJson()), Printed(R"({
    "_t": "Probe", "big": 9007199254740993, "small": 1, "ratio": 1.5, "precise": 0.25, "flag": true,
    "kind": "Big", "name": "Ann",
    "step": {"position": {"x": 2, "y": 3}, "moveFactor": 0.5},
    "owner": {"_t": "CityModelId", "id": 5},
    "steps": [{"moveFactor": 2}, null, null],
    "names": ["a", null, ""], "numbers": [1, -2, 4294967296], "kinds": ["Plain", "Big"],
    "byText": {"b": 0, "a": 2},
    "byKind": {"Big": "x", "Plain": "y"},
    "byPosition": {"3:-2": {"moveFactor": 1}, "0:0": {}},
    "byId": {},
    "baseId": -9
  })"));
}

TEST_P(WirePattern, DefaultsAreLeftOutButEmptyTextsAndListsAreWritten) {
  // A probe that was never read writes its type name and nothing else.
  EXPECT_EQ(Printed(Probe().SerializeJson()), Printed(R"({"_t": "Probe"})"));

  // Zero, false, enumeration 0 and null are left out; an empty text and an empty list are written.
  auto zeros = Read(R"({"big": 0, "small": 0, "ratio": 0, "flag": false, "kind": "None", "step": null,
                        "name": "", "steps": [], "byText": {}})");
  // Of the nine members given, the three that survive are the empty text, the empty list and the
  // empty map; the other six equal their defaults.
  EXPECT_EQ(Printed(zeros->SerializeJson()), Printed(R"({"_t": "Probe", "name": "", "steps": [], "byText": {}})"));

  // Absent members keep their defaults, the text too: an absent key is no empty text.
  auto empty = Read("{}");
  EXPECT_EQ(empty->steps, nullptr);
  EXPECT_EQ(empty->byPosition, nullptr);
  EXPECT_EQ(empty->step, nullptr);
  EXPECT_EQ(empty->name, std::nullopt);
  EXPECT_EQ(Printed(empty->SerializeJson()), Printed(R"({"_t": "Probe"})"));
}

TEST_P(WirePattern, ATextIsPresentExactlyWhenItsKeyCarriesAValue) {
  struct Case {
    const char* json;
    Wire::Text name;
    const char* writtenBack;
  };
  // An explicit null counts as absent, so it is not written back as null but dropped. The last row
  // shows that an unknown member is ignored and does not disturb the name.
  const Case cases[] = {
      {"{}", std::nullopt, R"({"_t": "Probe"})"},
      {R"({"name": null})", std::nullopt, R"({"_t": "Probe"})"},
      {R"({"name": ""})", "", R"({"_t": "Probe", "name": ""})"},
      {R"({"name": "Ann"})", "Ann", R"({"_t": "Probe", "name": "Ann"})"},
      {R"({"other": "Ann"})", std::nullopt, R"({"_t": "Probe"})"},
  };
  for (const Case& c : cases) {
    auto probe = Read(c.json);
    EXPECT_EQ(probe->name, c.name) << c.json;
    EXPECT_EQ(Printed(probe->SerializeJson()), Printed(c.writtenBack)) << c.json;
    // And the written form reads back the same way.
    EXPECT_EQ(Read(Printed(probe->SerializeJson()))->name, c.name) << c.json;
  }
}

TEST_P(WirePattern, AbsentAndEmptyListsStayApartThroughARoundTrip) {
  auto absent = Read("{}");
  auto present = Read(R"({"steps": []})");
  ASSERT_NE(present->steps, nullptr);
  EXPECT_TRUE(present->steps->empty());
  // Both probes go through text and the wire form again, because the difference must survive in
  // what is written and not just in memory.
  auto absentAgain = Read(absent->SerializeJson()->ToString());
  auto presentAgain = Read(present->SerializeJson()->ToString());
  EXPECT_EQ(absentAgain->steps, nullptr);
  ASSERT_NE(presentAgain->steps, nullptr);
  EXPECT_TRUE(presentAgain->steps->empty());
}

TEST_P(WirePattern, MapsOfEveryKeyKindRoundTrip) {
  Probe probe;
  probe.name = "maps";  // an absent text would read back as the empty text
  probe.byText = Wire::NewMap<std::string, std::int32_t>();
  probe.byText->Set("with \"quote\"", 1);
  probe.byText->Set("", 2);
  probe.byKind = Wire::NewMap<ProbeKind, Wire::Text>();
  probe.byKind->Set(ProbeKind::Umlaut, "u");
  probe.byKind->Set(ProbeKind::Plain, std::nullopt);  // a null value is not written
  probe.byPosition = Wire::NewMap<std::shared_ptr<MapPosition>, std::shared_ptr<StepModel>>();
  // The smallest 32-bit integer, built by subtraction because 2147483648 does not fit an int and
  // so cannot be negated as one.
  probe.byPosition->Set(MapPosition::Create(-2147483647 - 1, 7), std::make_shared<StepModel>(nullptr, 3.0f));
  // A step with nothing but defaults is still an object: its entry is written as {} and its key
  // survives, unlike the null value in byKind.
  probe.byPosition->Set(MapPosition::Create(0, 0), std::make_shared<StepModel>());
  probe.byId = Wire::NewMap<std::shared_ptr<ModelId>, std::int64_t>();
  // Key texts with quotes, backslashes and the printer's line feeds and tabs must survive as member names.
  probe.byId->Set(std::make_shared<DefaultModelId>("Ci\"ty", "a\\b"), 10);
  probe.byId->Set(std::make_shared<CityCellModelId>(4, 5, 6), 20);
  probe.byId->Set(std::make_shared<CityModelId>(5), 30);

  auto written = probe.SerializeJson();
  EXPECT_TRUE(written->GetObject("byPosition")->ContainsKey("-2147483648:7"));
  EXPECT_TRUE(written->GetObject("byPosition")->ContainsKey("0:0"));
  EXPECT_FALSE(written->GetObject("byKind")->ContainsKey("Plain"));

  auto back = Read(written->ToString());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(*back->byText->Find("with \"quote\""), 1);
  EXPECT_EQ(*back->byText->Find(""), 2);
  // Two entries were set and one comes back, since the null text under Plain was never written.
  EXPECT_EQ(back->byKind->size(), 1u);
  EXPECT_EQ(*back->byKind->Find(ProbeKind::Umlaut), "u");
  ASSERT_EQ(back->byPosition->size(), 2u);
  // Looks each original key up by value, so this loop does not depend on the order of the entries.
  // The one for byId below compares index by index and therefore checks the order as well.
  for (const auto& [key, value] : *probe.byPosition) {
    const auto* found = back->byPosition->Find(key);
    ASSERT_NE(found, nullptr) << key->ToString();
    EXPECT_TRUE(Wire::NullSafeEquals(*found, value)) << key->ToString();
  }
  ASSERT_EQ(back->byId->size(), 3u);
  for (std::size_t i = 0; i < probe.byId->size(); ++i) {
    const auto& [key, value] = probe.byId->EntryAt(i);
    // The keys are shared pointers to different objects after the round trip, so == would compare
    // addresses; NullSafeEquals compares the ids themselves.
    EXPECT_TRUE(Wire::NullSafeEquals(back->byId->EntryAt(i).first, key)) << key->ToString();
    EXPECT_EQ(back->byId->EntryAt(i).second, value) << key->ToString();
  }
  // Writing what was read must give the same text again, which also covers the members not checked
  // one by one above.
  EXPECT_EQ(Printed(back->SerializeJson()), Printed(written));
}

TEST_P(WirePattern, ALaterEqualKeyReplacesTheEarlierInItsPlace) {
  // "1:2" and "01:2" are different member names but parse to the same position (1, 2). Three
  // members thus give two entries: the value with moveFactor 2 lands in slot 0, and "5:5" stays
  // behind it in slot 1.
  auto probe = Read(R"({"byPosition": {"1:2": {"moveFactor": 1}, "5:5": {}, "01:2": {"moveFactor": 2}}})");
  ASSERT_EQ(probe->byPosition->size(), 2u);
  EXPECT_EQ(probe->byPosition->EntryAt(0).second->moveFactor, 2.0f);
  EXPECT_EQ(*probe->byPosition->EntryAt(0).first, MapPosition(1, 2));
}

TEST_P(WirePattern, AMemberNameThatGivesNoKeyFailsTheWholeObject) {
  // The keys are, in turn, one with three parts after a good one, an empty one, a text that is not
  // JSON, and JSON whose "_t" names no known id class. The good "1:2" does not rescue its map: no
  // partly filled object is returned.
  const char* cases[] = {
      R"({"byPosition": {"1:2": {}, "1:2:3": {}}})",
      R"({"byPosition": {"": {}}})",
      R"({"byId": {"not json": 1}})",
      R"({"byId": {"{\"_t\": \"NoSuchId\"}": 1}})",
  };
  for (const char* text : cases) {
    testing_support::LogCapture capture;
    EXPECT_THROW(Read(text), Wire::DecodeError) << text;
  }
}

TEST_P(WirePattern, EnumerationsReadByNameOrNumberAndFailuresLeaveZero) {
  struct Case {
    const char* text;
    ProbeKind kind;
    bool logged;
  };
  // The text is pasted into JSON, so it is unescaped twice: the compiler turns four backslashes
  // into two, and the JSON reader turns these into one. The enumeration reader then gets a literal
  // backslash followed by u00fc and has to decode it to ü itself before it looks the name up.
  const Case cases[] = {
      {"Plain", ProbeKind::Plain, false},
      {"7", ProbeKind::Big, false},
      {"42", static_cast<ProbeKind>(42), false},  // a number without a name is kept
      {"", ProbeKind::None, false},
      {"Z\\\\u00fcrich", ProbeKind::Umlaut, false},  // the escaped name as it travels
      {"Zürich", ProbeKind::Umlaut, false},
      {"plain", ProbeKind::None, true},  // case-sensitive
      {"Plain ", ProbeKind::None, true},
      {"\\\\uZZZZ", ProbeKind::None, true},  // an escape that is no hex number
  };
  for (const auto& c : cases) {
    // One capture per row, so the count of errors below belongs to this row alone.
    testing_support::LogCapture capture;
    // The member after the enumeration is still read when the enumeration fails.
    auto probe = Read(std::string(R"({"kind": ")") + c.text + R"(", "name": "after"})");
    EXPECT_EQ(probe->kind, c.kind) << c.text;
    EXPECT_EQ(probe->name, "after") << c.text;
    const auto errors = capture.Texts(platform::LogType::Error);
    if (c.logged) {
      // Exactly one error per failure; the assertion also guards the indexing on the next line.
      ASSERT_EQ(errors.size(), 1u) << c.text;
      // rfind with start position 0 can match only at the beginning, so this is a test for a
      // prefix.
      EXPECT_EQ(errors[0].rfind("Enum parse error ", 0), 0u) << errors[0];
    } else {
      EXPECT_TRUE(errors.empty()) << c.text;
    }
  }
}

TEST_P(WirePattern, EnumerationNamesAreWrittenWithTheirNonAsciiEscapes) {
  Probe probe;
  probe.kind = ProbeKind::Umlaut;
  probe.kinds = Wire::NewList<ProbeKind>();
  probe.kinds->push_back(ProbeKind::Umlaut);
  auto written = probe.SerializeJson();
  // The value itself holds a backslash and the letters u00fc, not the character ü. The printer
  // then escapes that backslash again, which is the doubled form the reading test above feeds in.
  EXPECT_EQ(written->GetString("kind"), "Z\\u00fcrich");
  EXPECT_EQ(Read(written->ToString())->kind, ProbeKind::Umlaut);
  EXPECT_EQ(*Read(written->ToString())->kinds, (std::vector<ProbeKind>{ProbeKind::Umlaut}));
}

TEST_P(WirePattern, NumbersKeepTheirDefaultsWhereTheWireGivesNone) {
  // A number given as text is not converted: ratio stays 0 rather than becoming 1.5.
  auto absent = Read(R"({"ratio": "1.5", "precise": null})");  // not numbers
  EXPECT_EQ(absent->ratio, 0.0f);
  EXPECT_EQ(absent->precise, 0.0);
  // 1e300 lies beyond the range of float and becomes infinity. -2147483649 keeps its low 32 bits:
  // adding 2^32 gives 2147483647, so the sign flips.
  auto huge = Read(R"({"ratio": 1e300, "small": -2147483649})");
  EXPECT_EQ(huge->ratio, std::numeric_limits<float>::infinity());
  EXPECT_EQ(huge->small, 2147483647);
}

TEST_P(WirePattern, EqualityComparesContainersByIdentityAndObjectsByValue) {
  // Holds no list or map on purpose, since two separate reads could then never be equal. The step
  // and the owner are distinct objects in a and b and must compare by their contents.
  constexpr const char* kScalars =
      R"({"big": 3, "name": "n", "step": {"position": {"x": 1}}, "owner": {"_t": "ChatModelId", "chatId": 8}})";
  auto a = Read(kScalars);
  auto b = Read(kScalars);
  EXPECT_TRUE(a->Equals(*b));
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  b->owner = std::make_shared<ChatModelId>(9);
  EXPECT_FALSE(a->Equals(*b));

  // Equal contents in different containers make the owners unequal; the very same container does not.
  auto withList = Read(R"({"numbers": [1, 2]})");
  auto withSameContent = Read(R"({"numbers": [1, 2]})");
  EXPECT_FALSE(withList->Equals(*withSameContent));
  // Now both probes point to one list, and equality and hash agree again.
  withSameContent->numbers = withList->numbers;
  EXPECT_TRUE(withList->Equals(*withSameContent));
  EXPECT_EQ(withList->GetHashCode(), withSameContent->GetHashCode());

  std::shared_ptr<Probe> none;
  // Two nulls are equal, and a null on either side of a real object is not; neither case may
  // dereference the null.
  EXPECT_TRUE(Wire::NullSafeEquals(none, std::shared_ptr<Probe>()));
  EXPECT_FALSE(Wire::NullSafeEquals(a, none));
  EXPECT_FALSE(Wire::NullSafeEquals(none, a));
  // The assignment inside the call makes b point to the probe of a, so this is the case of one
  // object compared with itself.
  EXPECT_TRUE(Wire::NullSafeEquals(a, b = a));
}

TEST_P(WirePattern, TheAfterReadHookSeesTheSourceOnce) {
  auto source = GetParam().fromJson(R"({"big": 1})");
  auto probe = Probe::DeserializeJson(source);
  EXPECT_EQ(probe->hookCalls, 1);
  // Compares pointers: the hook gets the source itself, not a copy.
  EXPECT_EQ(probe->hookSource, source);
  EXPECT_EQ(Probe::DeserializeJson(nullptr), nullptr);
}

// Without this line the tests above would have no parameters to run with. The form's name becomes
// part of each test's name, so it has to be unique and made of characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Forms, WirePattern, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
