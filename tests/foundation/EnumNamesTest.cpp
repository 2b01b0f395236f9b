/*
 * Checks the tables that tie enum values to their names, in both directions and at compile time. A
 * table comes from ENUM_NAMES or from a hand-written function, and the lookup, printing and
 * parsing helpers all work from it. Name lookup is strict, while parsing wire text also takes
 * numbers and explains why it failed.
 */
#include "foundation/utils/EnumNames.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/utils/BuildTargetGroupTovrin.h"

namespace {

// Values with gaps, a negative one, and a nested enum whose table lives at namespace scope.
enum class Sample : int16_t { NONE = 0, IRON = 2, Gold = 8, Minus = -3 };
ENUM_NAMES(Sample, NONE, IRON, Gold, Minus)

struct Holder {
  enum class Inner { A = 1, B = 2 };
};
ENUM_NAMES(Holder::Inner, A, B)

// A hand-written table for a name that cannot be a C++ identifier.
enum class Odd { Dash = 1 };
// The unnamed parameter is only a tag that ties the function to its enum. It has to stand in the
// enum's own namespace so that argument-dependent lookup can find it from the Engine templates.
constexpr auto EngineEnumEntries(Odd) { return std::to_array<Engine::EnumEntry<Odd>>({{Odd::Dash, "with-dash"}}); }

}  // namespace

using Engine::BuildTargetGroupTovrin;

TEST(EnumNames, EveryDeclaredMemberRoundTripsByName) {
  for (const auto& entry : Engine::EnumEntries<BuildTargetGroupTovrin>()) {
    EXPECT_EQ(Engine::EnumFromName<BuildTargetGroupTovrin>(entry.name), entry.value) << entry.name;
    EXPECT_EQ(Engine::EnumToString(entry.value), entry.name);
  }
  // The count is pinned, so adding or removing a member means changing this number too.
  EXPECT_EQ(Engine::EnumEntries<BuildTargetGroupTovrin>().size(), 15u);
  EXPECT_EQ(Engine::EnumEntries<Sample>()[3].value, Sample::Minus);  // declared order kept
}

// EnumFromName compares whole names only: no trimming, no case folding and no numbers, so "2"
// fails although IRON has that value. For Odd the table's text counts, not the C++ identifier.
TEST(EnumNames, LookupsAreExactAndCaseSensitive) {
  struct Case {
    std::string_view text;
    std::optional<Sample> expected;
  } cases[] = {
      {"IRON", Sample::IRON}, {"Iron", std::nullopt}, {"iron", std::nullopt}, {" IRON", std::nullopt},
      {"", std::nullopt},     {"2", std::nullopt},    {"Gold", Sample::Gold},
  };
  for (const auto& c : cases) EXPECT_EQ(Engine::EnumFromName<Sample>(c.text), c.expected) << c.text;
  EXPECT_EQ(Engine::EnumFromName<Holder::Inner>("B"), Holder::Inner::B);
  EXPECT_EQ(Engine::EnumFromName<Odd>("with-dash"), Odd::Dash);
  EXPECT_EQ(Engine::EnumFromName<Odd>("Dash"), std::nullopt);
}

TEST(EnumNames, UndeclaredValuesPrintAsTheirNumber) {
  EXPECT_EQ(Engine::EnumToString(static_cast<BuildTargetGroupTovrin>(8)), "8");
  EXPECT_EQ(Engine::EnumToString(static_cast<Sample>(-7)), "-7");
  EXPECT_FALSE(Engine::IsDeclared(static_cast<BuildTargetGroupTovrin>(13)));
  EXPECT_TRUE(Engine::IsDeclared(BuildTargetGroupTovrin::Tizen));
}

// Sample is stored in int16_t, whose largest value is 32767, so 40000 is a well-formed number that
// does not fit and gets its own message. "5x" is no number, so it is treated as an unknown name.
TEST(EnumNames, WireParseAcceptsNamesAndNumbersAndExplainsFailures) {
  struct Case {
    std::string_view text;
    bool ok;
    int value;
    std::string_view error;
  } cases[] = {
      {"Gold", true, 8, ""},
      {"5", true, 5, ""},  // a number is the value itself, declared or not
      {"-3", true, -3, ""},
      {"+2", true, 2, ""},
      {"gold", false, 0, "Requested value 'gold' was not found."},
      {"5x", false, 0, "Requested value '5x' was not found."},
      {"-", false, 0, "Requested value '-' was not found."},
      {"40000", false, 0, "Value was either too large or too small for the enumeration's underlying type: '40000'."},
  };
  for (const auto& c : cases) {
    // Reset for each case, so that a failed parse can be seen to leave it unchanged.
    Sample out = Sample::NONE;
    std::string error;
    EXPECT_EQ(Engine::EnumTryParse(c.text, out, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(static_cast<int>(out), c.value) << c.text;
    } else {
      EXPECT_EQ(out, Sample::NONE) << "a failed parse leaves the target alone: " << c.text;
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST(EnumNames, TablesAreUsableAtCompileTime) {
  static_assert(Engine::EnumFromName<BuildTargetGroupTovrin>("Android") == BuildTargetGroupTovrin::Android);
  static_assert(*Engine::EnumName(BuildTargetGroupTovrin::iPhone) == "iPhone");
  static_assert(Engine::NamedEnum<Sample>);
  static_assert(!Engine::NamedEnum<int>);
  // A set drops duplicates, so two members sharing a name would make it smaller than the table.
  std::set<std::string_view> names;
  for (const auto& e : Engine::EnumEntries<BuildTargetGroupTovrin>()) names.insert(e.name);
  EXPECT_EQ(names.size(), Engine::EnumEntries<BuildTargetGroupTovrin>().size()) << "names are distinct";
}
