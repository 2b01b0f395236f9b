#pragma once
// Value hashing and null-safe value equality of the wire classes. Hashes are 32-bit, as the classes'
// GetHashCode gives them; they never leave the process, so only "equal objects hash alike" matters.
//
// Two references to data objects compare with NullSafeEquals, never with shared_ptr's ==, which compares
// identity: the same object or two nulls are equal, exactly one null is unequal, otherwise the class's own
// Equals decides (identity for classes without one). KeyHash / KeyEqual bring the same rules to hashed
// containers keyed by data objects (an id, a position).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Wire {

using HashCode = std::int32_t;

// A 64-bit value folds to the XOR of its two halves.
constexpr HashCode HashInt64(std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  return static_cast<HashCode>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}

inline HashCode HashText(std::string_view text) {
  return HashInt64(static_cast<std::int64_t>(std::hash<std::string_view>{}(text)));
}

// The IEEE bit pattern; plus and minus zero hash alike, as they compare equal.
inline HashCode HashFloat(float value) { return value == 0.0f ? 0 : std::bit_cast<HashCode>(value); }
inline HashCode HashDouble(double value) { return value == 0.0 ? 0 : HashInt64(std::bit_cast<std::int64_t>(value)); }

// Containers and classes without value equality hash by identity; null gives 0.
inline HashCode IdentityHash(const void* object) {
  return HashInt64(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(object)));
}

template <class T>
concept HasValueHash = requires(const T& t) {
  { t.GetHashCode() } -> std::convertible_to<HashCode>;
};
template <class T, class U>
concept HasValueEquals = requires(const T& t, const U& u) {
  { t.Equals(u) } -> std::convertible_to<bool>;
};

template <class T>
HashCode ObjectHash(const std::shared_ptr<T>& object) {
  if (!object) return 0;
  if constexpr (HasValueHash<T>) {
    return object->GetHashCode();
  } else {
    return IdentityHash(object.get());
  }
}

template <class A, class B>
bool NullSafeEquals(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  if constexpr (HasValueEquals<A, B>) {
    return a->Equals(*b);
  } else {
    return false;
  }
}

// Hash and equality for keys of hashed containers: data objects by value, everything else as usual.
template <class K>
struct KeyHash {
  std::size_t operator()(const K& key) const {
    if constexpr (std::is_enum_v<K>) {
      return static_cast<std::size_t>(static_cast<std::underlying_type_t<K>>(key));
    } else {
      return std::hash<K>{}(key);
    }
  }
};
template <class T>
struct KeyHash<std::shared_ptr<T>> {
  std::size_t operator()(const std::shared_ptr<T>& key) const {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(ObjectHash(key)));
  }
};

template <class K>
struct KeyEqual {
  bool operator()(const K& a, const K& b) const { return a == b; }
};
template <class T>
struct KeyEqual<std::shared_ptr<T>> {
  bool operator()(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) const { return NullSafeEquals(a, b); }
};

}  // namespace Wire
