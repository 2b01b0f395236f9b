#pragma once
// Small plain value types of the reusable library: a text pair with its own wire form, an integer pair, a
// segment and a point along a level.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"
#include "platform/math/Vector3.h"

namespace Engine {

// A key and a value, both texts that may be absent. JSON form {"key": ..., "value": ...}; the project
// configuration keeps its leaderboard ids as such pairs.
class StringToStringPair {
 public:
  static constexpr std::string_view kTypeName = "StringToStringPair";
  std::optional<std::string> key;
  std::optional<std::string> value;

  StringToStringPair() = default;
  StringToStringPair(std::optional<std::string> k, std::optional<std::string> v)
      : key(std::move(k)), value(std::move(v)) {}

  // Null for a null source; a missing member reads as the value interface answers for it.
  static std::shared_ptr<StringToStringPair> DeserializeJson(const ITovObjectPtr& source);
  // Parse the JSON text / read the binary schema message first; null when that gives nothing.
  static std::shared_ptr<StringToStringPair> Deserialize(std::string_view text);
  static std::shared_ptr<StringToStringPair> Deserialize(std::span<const std::uint8_t> bytes);
  // "key" and "value", each only when set.
  JsonObjectPtr SerializeJson() const;
  std::string Serialize() const;

  friend bool operator==(const StringToStringPair&, const StringToStringPair&) = default;
};

struct IntPair {
  std::int32_t x = 0;
  std::int32_t y = 0;
  IntPair(std::int32_t px, std::int32_t py) : x(px), y(py) {}
  friend bool operator==(const IntPair&, const IntPair&) = default;
};

struct Line {
  platform::Vector3 StartPosition;
  platform::Vector3 EndPosition;
  Line() = default;
  Line(platform::Vector3 start, platform::Vector3 end) : StartPosition(start), EndPosition(end) {}
};

// A point of a level path; its vector is never below 0 (a negative one is stored as 0).
class LevelPoint {
 public:
  std::int32_t index = 0;
  platform::Vector3 position;

  LevelPoint() = default;
  LevelPoint(std::int32_t i, platform::Vector3 p, float v) : index(i), position(p) { SetVector(v); }

  float vector() const { return vector_; }
  void SetVector(float v) { vector_ = v < 0.0f ? 0.0f : v; }

 private:
  float vector_ = 0.0f;
};

}  // namespace Engine
