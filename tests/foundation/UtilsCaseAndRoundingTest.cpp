// The invariant lower case and the rounding of halves to the even neighbour.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/utils/Utils.h"

namespace {

TEST(UtilsText, LowerCaseIsInvariantAndCoversLatinGreekAndCyrillic) {
  EXPECT_EQ(Engine::Utils::ToLowerInvariant("ÉCLAIR Abc"), "éclair abc");
  EXPECT_EQ(Engine::Utils::ToLowerInvariant("ΣΟΦΙΑ Москва"), "σοφια москва");
  // "I" must become a dotted "i" whatever the locale, so Turkish rules must not apply.
  EXPECT_EQ(Engine::Utils::ToLowerInvariant("I S Ÿ"), "i s ÿ");
  // The emoji has no lower case and keeps its four bytes.
  EXPECT_EQ(Engine::Utils::ToLowerInvariant("😀x"), "😀x");
}

TEST(UtilsNumbers, RoundToEvenSendsHalvesToTheEvenNeighbour) {
  struct Case {
    double value;
    std::int32_t rounded;
  };
  // Values out of range stop at the nearest int32 limit and NaN gives 0, whereas Utils::ToInt32
  // gives 0 for both.
  for (const Case& c : std::vector<Case>{{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4, 2}, {2.6, 3}, {1e12, INT32_MAX},
                                         {-1e12, INT32_MIN}, {std::nan(""), 0}}) {
    EXPECT_EQ(Engine::Utils::RoundToEven(c.value), c.rounded) << c.value;
  }
}

}  // namespace
