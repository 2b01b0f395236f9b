/*
 * Pins down the results and the exact error texts of the conversion, enumeration, collection and
 * web argument helpers. The conversions are driven by tables: a Variant goes through Convert,
 * which captures the log around the call, and then both the result and the error lines are
 * compared. A conversion that fails gives the zero value of its type and logs one error. The tests
 * of random helpers check distributions, with a fixed seed where counts are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

#include "foundation/utils/Utils.h"
#include "tests/support/LogCapture.h"

using Engine::DateTime;
using Engine::Decimal;
using Engine::Utils;
using Engine::Variant;

namespace {

// The numbers have gaps and the type is 16 bits wide on purpose of the cases below: 5 fits but is
// not declared, and 40000 does not fit at all.
enum class Kind : int16_t { NONE = 0, IRON = 2, STONE = 3, GOLD = 8 };
ENUM_NAMES(Kind, NONE, IRON, STONE, GOLD)

// The error lines of one conversion, and its result.
template <typename F>
auto Convert(F convert, std::vector<std::string>& errors) {
  // The capture has to exist before the conversion runs, or its error lines would be missed. It is
  // local, so each call starts with an empty log.
  testing_support::LogCapture log;
  auto result = convert();
  errors = log.Texts(platform::LogType::Error);
  return result;
}

}  // namespace

// Null, an empty optional and "" give 0 silently, but " " is an error: blanks are trimmed around a
// number and do not stand for one. Floating values are rounded before the range check, so
// 2147483647.4 still fits while 2147483647.5 rounds to 2147483648 and fails.
TEST(UtilsConvert, ToInt32FallsBackToZeroAndLogsTheFailure) {
  struct Case {
    Variant value;
    int32_t expected;
    std::string_view error;  // empty: nothing logged
  } cases[] = {
      {nullptr, 0, ""},
      {"", 0, ""},
      {std::optional<std::string>(), 0, ""},
      {"42", 42, ""},
      {" 42 ", 42, ""},
      {"\t-17\n", -17, ""},
      {"+5", 5, ""},
      {"-2147483648", std::numeric_limits<int32_t>::min(), ""},
      {"abc", 0, "Utils.ToInt32: The input string 'abc' was not in a correct format."},
      {"1.5", 0, "Utils.ToInt32: The input string '1.5' was not in a correct format."},
      {"1,000", 0, "Utils.ToInt32: The input string '1,000' was not in a correct format."},
      {"4 2", 0, "Utils.ToInt32: The input string '4 2' was not in a correct format."},
      {" ", 0, "Utils.ToInt32: The input string ' ' was not in a correct format."},
      {"2147483648", 0, "Utils.ToInt32: Value was either too large or too small for an Int32."},
      {"99999999999999999999999", 0, "Utils.ToInt32: Value was either too large or too small for an Int32."},
      {2.5, 2, ""},  // halves to even
      {3.5, 4, ""},
      {-2.5, -2, ""},
      {2.6f, 3, ""},
      {2147483647.4, 2147483647, ""},
      {2147483647.5, 0, "Utils.ToInt32: Value was either too large or too small for an Int32."},
      {std::nan(""), 0, "Utils.ToInt32: Value was either too large or too small for an Int32."},
      {true, 1, ""},
      {int64_t{1} << 40, 0, "Utils.ToInt32: Value was either too large or too small for an Int32."},
      {uint32_t{4000000000u}, 0, "Utils.ToInt32: Value was either too large or too small for an Int32."},
      {*Decimal::FromDouble(7.5), 8, ""},
      {DateTime::FromCivil(2024, 1, 1), 0, "Utils.ToInt32: Invalid cast from 'DateTime' to 'Int32'."},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    // This line has to come before the comparison of the errors, because the call to Convert fills
    // them. The expected error text serves as the label of a failing case.
    EXPECT_EQ(Convert([&] { return Utils::ToInt32(c.value); }, errors), c.expected) << c.error;
    // Comparing the whole list demands exactly one error line, or none where the case has no error
    // text.
    EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(c.error)});
  }
}

// The limits are tried as text on both sides: 9223372036854775807 passes and one more fails. Among
// the doubles, 9.3e18 lies above the maximum of about 9.22e18, while -9.2e18 still fits.
TEST(UtilsConvert, ToInt64CoversTheWholeRange) {
  struct Case {
    Variant value;
    int64_t expected;
    std::string_view error;
  } cases[] = {
      {"9223372036854775807", std::numeric_limits<int64_t>::max(), ""},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min(), ""},
      {"9223372036854775808", 0, "Utils.ToInt64: Value was either too large or too small for an Int64."},
      {std::numeric_limits<uint64_t>::max(), 0, "Utils.ToInt64: Value was either too large or too small for an Int64."},
      {9.3e18, 0, "Utils.ToInt64: Value was either too large or too small for an Int64."},
      {-9.2e18, -9200000000000000000, ""},
      {"12x", 0, "Utils.ToInt64: The input string '12x' was not in a correct format."},
      {"", 0, ""},
      {int32_t{-7}, -7, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    EXPECT_EQ(Convert([&] { return Utils::ToInt64(c.value); }, errors), c.expected) << c.error;
    EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(c.error)});
  }
}

// The rules differ from those for integers: group commas are accepted, and a text out of range is
// no error. "1e400" becomes infinity and "1e-400" becomes 0, both without a log line. An exponent
// needs digits on both sides, so "e5" and "1e" fail.
TEST(UtilsConvert, ToDoubleParsesInvariantTexts) {
  struct Case {
    Variant value;
    double expected;
    std::string_view error;
  } cases[] = {
      {"1.5", 1.5, ""},
      {" -2.25e2 ", -225.0, ""},
      {"1,234.5", 1234.5, ""},  // groups are allowed in a floating text
      {".5", 0.5, ""},
      {"5.", 5.0, ""},
      {"1e400", std::numeric_limits<double>::infinity(), ""},
      {"1e-400", 0.0, ""},
      {"-Infinity", -std::numeric_limits<double>::infinity(), ""},
      {"1,5x", 0.0, "Utils.ToDouble: The input string '1,5x' was not in a correct format."},
      {"e5", 0.0, "Utils.ToDouble: The input string 'e5' was not in a correct format."},
      {"1e", 0.0, "Utils.ToDouble: The input string '1e' was not in a correct format."},
      {"0x10", 0.0, "Utils.ToDouble: The input string '0x10' was not in a correct format."},
      {int64_t{1} << 53, 9007199254740992.0, ""},
      {0.1f, static_cast<double>(0.1f), ""},
      {false, 0.0, ""},
      {DateTime{}, 0.0, "Utils.ToDouble: Invalid cast from 'DateTime' to 'Double'."},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    EXPECT_EQ(Convert([&] { return Utils::ToDouble(c.value); }, errors), c.expected) << c.error;
    EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(c.error)});
  }
  std::vector<std::string> errors;
  // NaN is unequal to itself, so it cannot be a row of the table, where results are compared with
  // EXPECT_EQ.
  EXPECT_TRUE(std::isnan(Convert([] { return Utils::ToDouble("NaN"); }, errors)));
}

// The largest decimal is 2^96 - 1, or 79228162514264337593543950335; one more fails instead of
// being rounded. A double is first cut to 15 significant digits, so 1.0 / 3.0 gives fifteen
// threes.
TEST(UtilsConvert, ToDecimalIsExact) {
  struct Case {
    Variant value;
    std::string_view expected;
    std::string_view error;
  } cases[] = {
      {"12.50", "12.50", ""},
      {" -0.001 ", "-0.001", ""},
      {"79228162514264337593543950335", "79228162514264337593543950335", ""},
      {"79228162514264337593543950336", "0", "Utils.ToDecimal: Value was either too large or too small for a Decimal."},
      {"1.2.3", "0", "Utils.ToDecimal: The input string '1.2.3' was not in a correct format."},
      {0.1, "0.1", ""},  // 15 significant digits, not the binary expansion
      {0.1f, "0.1", ""},
      {1.0 / 3.0, "0.333333333333333", ""},
      {1e30, "0", "Utils.ToDecimal: Value was either too large or too small for a Decimal."},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808", ""},
      {nullptr, "0", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    // The results are compared as text so that the scale counts too: "12.50" has to keep its last
    // zero, which a comparison of values could miss.
    EXPECT_EQ(Convert([&] { return Utils::ToDecimal(c.value); }, errors).ToString(), c.expected) << c.error;
    EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(c.error)});
  }
}

// Texts and numbers follow separate rules: the number -3 is true, but the text "1" is an error.
// The empty text is an error here as well, unlike in ToInt32 and ToInt64, while null is still a
// silent false.
TEST(UtilsConvert, ToBoolTakesTrueAndFalseInAnyCaseAndNumbers) {
  struct Case {
    Variant value;
    bool expected;
    std::string_view error;
  } cases[] = {
      {nullptr, false, ""},
      {"True", true, ""},
      {" tRUE ", true, ""},
      {"false", false, ""},
      {"", false, "Utils.ToBool: String '' was not recognized as a valid Boolean."},
      {"1", false, "Utils.ToBool: String '1' was not recognized as a valid Boolean."},
      {"yes", false, "Utils.ToBool: String 'yes' was not recognized as a valid Boolean."},
      {0, false, ""},
      {-3, true, ""},
      {0.0, false, ""},
      {0.5f, true, ""},
      {true, true, ""},
      {DateTime{}, false, "Utils.ToBool: Invalid cast from 'DateTime' to 'Boolean'."},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    EXPECT_EQ(Convert([&] { return Utils::ToBool(c.value); }, errors), c.expected) << c.error;
    EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(c.error)});
  }
}

TEST(UtilsEnums, ToEnumByNameIsExact) {
  EXPECT_EQ(Utils::ToEnum("GOLD", Kind::NONE), Kind::GOLD);
  // The fallback is IRON and not NONE, to show that the caller's value comes back and not simply
  // the member with number 0.
  EXPECT_EQ(Utils::ToEnum("Gold", Kind::IRON), Kind::IRON);
  EXPECT_EQ(Utils::ToEnum("", Kind::IRON), Kind::IRON);
  EXPECT_EQ(Utils::ToEnum("8", Kind::IRON), Kind::IRON);  // a number as text is not a name
  EXPECT_EQ(Utils::ToEnum(std::string("STONE"), Kind::NONE), Kind::STONE);
}

TEST(UtilsEnums, ToEnumByNumberKeepsUndeclaredValues) {
  testing_support::LogCapture log;
  EXPECT_EQ(Utils::ToEnum(3, Kind::NONE), Kind::STONE);
  // 5 lies in the gap between STONE and GOLD. It is kept as it is and not replaced by the
  // fallback, so callers can receive a value that has no name.
  EXPECT_EQ(static_cast<int>(Utils::ToEnum(5, Kind::NONE)), 5);
  EXPECT_EQ(static_cast<int>(Utils::ToEnum(int64_t{-7}, Kind::GOLD)), -7);
  EXPECT_EQ(log.Count(), 0u);
  // A number the enumeration's type cannot hold is the one failure.
  EXPECT_EQ(Utils::ToEnum(int64_t{40000}, Kind::GOLD), Kind::GOLD);
  // This has to be an ASSERT, since the next line reads the first entry of the log.
  ASSERT_EQ(log.Count(), 1u);
  // rfind with position 0 matches only at the start, so the prefix is fixed and the rest of the
  // message is left open.
  EXPECT_EQ(log.Texts()[0].rfind("Utils.ToEnum(long): ", 0), 0u) << log.Texts()[0];
}

TEST(UtilsEnums, GetRandomEnumGivesEveryDeclaredMember) {
  // The fixed seed makes the counts the same on each run, so the tolerance below cannot fail by
  // chance.
  platform::Random::InitState(7);
  std::map<Kind, int> seen;
  for (int i = 0; i < 4000; ++i) ++seen[Utils::GetRandomEnum<Kind>()];
  // Four keys mean that every declared member was drawn and that no number from the gaps was.
  ASSERT_EQ(seen.size(), 4u);
  // 4000 draws over 4 members give 1000 each on average. The standard deviation is about 27, so
  // 150 leaves ample room while still showing a biased choice.
  for (const auto& [kind, count] : seen) EXPECT_NEAR(count, 1000, 150) << Engine::EnumToString(kind);
}

// Covers the first index past the end (3 of 3), one further out and a negative one. The flag
// decides only whether an error is logged; the returned default is the same either way.
TEST(UtilsCollections, GuardedElementAccessLogsOnlyWhenAsked) {
  const std::vector<std::string> three = {"a", "b", "c"};
  struct Case {
    const std::vector<std::string>* array;
    int index;
    std::string_view expected;
    std::string_view error;
  } cases[] = {
      {&three, 1, "b", ""},
      {&three, 3, "", "Index 3 is greater than array length: 3"},
      {&three, 7, "", "Index 7 is greater than array length: 3"},
      {&three, -1, "", "Index is negative: -1"},
  };
  static const std::vector<std::string> empty;
  for (const auto& c : cases) {
    for (bool doAssert : {true, false}) {
      testing_support::LogCapture log;
      EXPECT_EQ(Utils::GetArrayElement(*c.array, c.index, doAssert), c.expected);
      EXPECT_EQ(Utils::GetListElement(*c.array, c.index, doAssert), c.expected);
      // Both accessors run under the same capture, so an expected error appears twice, once from
      // each.
      const auto expected = doAssert && !c.error.empty() ? std::vector<std::string>(2, std::string(c.error))
                                                         : std::vector<std::string>{};
      EXPECT_EQ(log.Texts(platform::LogType::Error), expected) << c.index;
    }
  }
  testing_support::LogCapture log;
  EXPECT_EQ(Utils::GetArrayElement(empty, 0, true), "");
  EXPECT_EQ(Utils::GetArrayElement(empty, -1, true), "");  // emptiness is checked first
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Empty array", "Empty array"}));
  log.Clear();
  // Pointers come back null.
  const std::vector<std::shared_ptr<int>> objects = {std::make_shared<int>(1)};
  // The default of the element type is returned, which for a shared_ptr is null, so callers have
  // to test the pointer before using it.
  EXPECT_EQ(Utils::GetArrayElement(objects, 1, false), nullptr);
  EXPECT_EQ(log.Count(), 0u);
}

TEST(UtilsCollections, RandomElements) {
  testing_support::LogCapture log;
  const std::vector<int> empty;
  // With nothing to choose from, the result is a default int. A caller cannot tell this 0 from a
  // stored 0 by the value alone.
  EXPECT_EQ(Utils::GetRandomListElement(empty), 0);
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Empty array"});
  log.Clear();
  EXPECT_EQ(Utils::GetRandomArrayElement(empty, false), 0);
  EXPECT_EQ(log.Count(), 0u);
  const std::vector<int> values = {10, 20, 30};
  std::set<int> seen;
  // With three values, the chance that 200 even draws miss one of them is about 3 * (2/3)^200, so
  // the test needs no seed.
  for (int i = 0; i < 200; ++i) seen.insert(Utils::GetRandomArrayElement(values, true));
  EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
  EXPECT_EQ(log.Count(), 0u);
}

TEST(UtilsCollections, ShuffleMakesEveryPermutationAlike) {
  platform::Random::InitState(11);
  std::map<std::vector<int>, int> permutations;
  for (int i = 0; i < 6000; ++i) {
    // The list is built anew in each round so that each shuffle starts from the same order.
    // Shuffling the previous result again could hide a bias.
    std::vector<int> list = {1, 2, 3};
    Utils::Shuffle(list);
    ++permutations[list];
  }
  ASSERT_EQ(permutations.size(), 6u);
  // Three elements have 3! = 6 orders, so 6000 rounds give about 1000 for each.
  for (const auto& [order, count] : permutations) EXPECT_NEAR(count, 1000, 150);
  std::vector<int> one = {5}, none;
  Utils::Shuffle(one);
  // An empty list has no last element to start from, so this call checks that the shuffle copes
  // with it.
  Utils::Shuffle(none);
  EXPECT_EQ(one, std::vector<int>{5});
}

TEST(UtilsCollections, SwapAndForEach) {
  std::string a = "a", b = "b";
  Utils::Swap(a, b);
  EXPECT_EQ(a + b, "ba");
  std::string joined;
  Utils::ForEach(std::vector<std::string>{"x", "y", "z"}, [&](const std::string& s) { joined += s; });
  EXPECT_EQ(joined, "xyz");
  int calls = 0;
  // An exception from the action reaches the caller and ends the loop: it is thrown at 2, so the
  // count stays at 2 and element 3 is never visited.
  EXPECT_THROW(Utils::ForEach(std::vector<int>{1, 2, 3},
                              [&](int v) {
                                ++calls;
                                if (v == 2) throw std::runtime_error("stop");
                              }),
               std::runtime_error);
  EXPECT_EQ(calls, 2);
}

TEST(UtilsWebArguments, SplitsTheStartAddressWithoutUnescaping) {
  using Table = std::map<std::string, std::string>;
  // Only the first "=" divides name from value, so "c=x=y" gives "x=y". A name without "=" is kept
  // with an empty value.
  EXPECT_EQ(Utils::ParseWebArguments("page?a=1&b&c=x=y"), (Table{{"a", "1"}, {"b", ""}, {"c", "x=y"}}));
  EXPECT_EQ(Utils::ParseWebArguments("page"), Table{});
  EXPECT_EQ(Utils::ParseWebArguments(""), Table{});
  // Empty pieces between separators are dropped, and "%20" and "+" stay as written, so decoding is
  // left to the caller.
  EXPECT_EQ(Utils::ParseWebArguments("p?&&a=%20+b&"), (Table{{"a", "%20+b"}}));
  // A second "?" separates arguments just as "&" does.
  EXPECT_EQ(Utils::ParseWebArguments("p?x=1?y=2"), (Table{{"x", "1"}, {"y", "2"}}));
  // For a repeated name the first value wins.
  EXPECT_EQ(Utils::ParseWebArguments("p?k=1&k=2"), (Table{{"k", "1"}}));
  // This client is never started from a web page.
  EXPECT_TRUE(Utils::GetWebArguments().empty());
  // Equal addresses show that both calls return the same table and not a fresh copy.
  EXPECT_EQ(&Utils::GetWebArguments(), &Utils::GetWebArguments());
  // An absent name gives nullopt, which keeps it apart from a name present with an empty value.
  EXPECT_EQ(Utils::GetWebArgument("a"), std::nullopt);
}
