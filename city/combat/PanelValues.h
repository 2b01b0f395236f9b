#pragma once
// How the army and hero panels read numbers from a popup's values, whatever form they came in: the JSON
// form reads 5 as an Ulong and -5 as a Long, the binary form has Long and Number only.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "foundation/json/ITovValue.h"
#include "foundation/utils/Utils.h"

namespace panel_values {

inline bool IsInteger(const Engine::ITovValuePtr& value) {
  return value && (value->Type() == Engine::TovValueType::Long || value->Type() == Engine::TovValueType::Ulong);
}

inline bool IsNumeric(const Engine::ITovValuePtr& value) {
  return IsInteger(value) || (value && value->Type() == Engine::TovValueType::Number);
}

// A number of any numeric kind; none for other kinds and no value.
inline std::optional<double> NumberOf(const Engine::ITovValuePtr& value) {
  if (!IsNumeric(value)) return std::nullopt;
  if (value->Type() == Engine::TovValueType::Long) return static_cast<double>(value->LongValue());
  return value->Number();
}

// A number as a 32-bit integer: a real rounded (halves to the even one), every value kept within the range;
// 0 for other kinds and no value.
inline std::int32_t IntOf(const Engine::ITovValuePtr& value) {
  if (value && value->Type() == Engine::TovValueType::Long) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value->LongValue(), INT32_MIN, INT32_MAX));
  }
  const std::optional<double> number = NumberOf(value);
  return number ? Engine::Utils::RoundToEven(*number) : 0;
}

// An integer of at least 0 of either form; none otherwise.
inline std::optional<std::int32_t> UnsignedIntOf(const Engine::ITovValuePtr& value) {
  if (!IsInteger(value)) return std::nullopt;
  if (value->Type() == Engine::TovValueType::Long && value->LongValue() < 0) return std::nullopt;
  return IntOf(value);
}

// A difference of two 32-bit values, kept within the range (server values may lie anywhere in it).
inline std::int32_t Difference(std::int64_t a, std::int64_t b) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(a - b, INT32_MIN, INT32_MAX));
}

inline std::int32_t IntAt(const Engine::ITovObjectPtr& object, std::string_view key) {
  return object ? IntOf(object->Get(key)) : 0;
}

}  // namespace panel_values
