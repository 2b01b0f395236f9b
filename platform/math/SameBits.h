#pragma once
// Bitwise equality of plain float data: conservative (a -0 for a 0 counts as a change), never a false match,
// so a reader that kept a copy knows by it that nothing it derived from the value can differ. A value with
// padding must have been zeroed before it was filled, so its padding compares too.

#include <cstring>
#include <type_traits>
#include <vector>

namespace platform {

template <typename T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The same for two lists of such values: the same length, element for element the same bits.
template <typename T>
bool SameListBits(const std::vector<T>& a, const std::vector<T>& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace platform
