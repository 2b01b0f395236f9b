#pragma once
// The currency text of an amount: thousands grouped with ",", at least one integer digit and at most one
// decimal, shown only when the rounded value has one (999.96 gives 1,000; 12.34 gives 12.3; 0.04 gives 0).
// The culture is fixed (invariant) for every text of the client.

#include <cstdint>
#include <string>

namespace Engine {

std::string GetCurrencyString(std::int32_t value);
std::string GetCurrencyString(std::int64_t value);
std::string GetCurrencyString(std::uint64_t value);
std::string GetCurrencyString(double value);

}  // namespace Engine
