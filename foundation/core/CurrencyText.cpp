/*
 * Formats amounts of four numeric types through one shared pattern, so their texts look alike.
 */
#include "foundation/core/CurrencyText.h"

#include "foundation/utils/Format.h"

namespace Engine {
namespace {
// An optional digit is #, a forced one 0: 1234.5 gives "1,234.5" and 0 gives "0".
constexpr std::string_view FORMAT_CURRENCY = "{0:#,###0.#}";
}  // namespace

std::string GetCurrencyString(std::int32_t value) {
  return Format(FORMAT_CURRENCY, value);
}
std::string GetCurrencyString(std::int64_t value) {
  return Format(FORMAT_CURRENCY, value);
}
std::string GetCurrencyString(std::uint64_t value) {
  return Format(FORMAT_CURRENCY, value);
}
std::string GetCurrencyString(double value) {
  return Format(FORMAT_CURRENCY, value);
}

}  // namespace Engine
