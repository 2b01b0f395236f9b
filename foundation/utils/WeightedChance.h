#pragma once
// A weighted random choice with pacing rules: an entry may wait for a number of draws before it is first
// eligible (offset), sit out draws after being chosen (interval) and be chosen a limited number of times
// (limit). Draws use the shared random generator, so a seeded generator gives a repeatable sequence.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/core/Logger.h"
#include "foundation/utils/Format.h"
#include "platform/Random.h"

namespace Engine {

template <class T>
struct WeightedChanceParam {
  T value{};
  float weight = 0.0f;
  std::int32_t offset = 0;    // eligible once the generation has reached it
  std::int32_t interval = 0;  // draws to sit out after being chosen
  std::int32_t limit = 0;     // most times it may be chosen; 0 or less: no limit
  std::int32_t timesSelected = 0;
  std::int32_t previousSelection = 0;  // generation of the last choice; 0 when never chosen
  float from = 0.0f;                   // its slice [from, to) of the active total
  float to = 0.0f;
};

template <class T>
class WeightedChance {
 public:
  using Param = WeightedChanceParam<T>;

  std::optional<T> defaultValue;  // given when nothing can be chosen
  std::vector<std::shared_ptr<Param>> chances;
  std::vector<std::shared_ptr<Param>> activeChances;  // the same entries, in the order added
  std::int32_t generation = 0;                        // draws so far
  float sum = 0.0f;                                   // total weight of the active entries

  WeightedChance() = default;
  explicit WeightedChance(T defaultVal) : defaultValue(std::move(defaultVal)) {}

  void Add(T value, float weight, std::int32_t offset = 0, std::int32_t interval = 0,
           std::int32_t limit = 0) {
    auto entry = std::make_shared<Param>();
    entry->value = std::move(value);
    entry->weight = weight;
    entry->offset = offset;
    entry->interval = interval;
    entry->limit = limit;
    chances.push_back(std::move(entry));
    Recalculate();
  }

  void Recalculate() {
    sum = 0.0f;
    activeChances.clear();
    for (const auto& entry : chances) {
      if (generation < entry->offset) continue;
      if (entry->limit > 0 && entry->timesSelected >= entry->limit) continue;
      if (entry->previousSelection <= 0 || generation >= entry->previousSelection + entry->interval) {
        entry->from = sum;
        entry->to = sum + entry->weight;
        sum += entry->weight;
        activeChances.push_back(entry);
      }
    }
  }

  // Draws from the entries made active by the last recalculation; the default value (with a warning) when
  // none is active, the total is 0, or the draw lands on the very top of the range.
  std::optional<T> GetValue() {
    ++generation;
    if (activeChances.empty() || sum == 0.0f) return GiveDefault();
    const float r = platform::Random::Range(0.0f, sum);
    for (const auto& entry : activeChances) {
      if (entry->from <= r && r < entry->to) {
        ++entry->timesSelected;
        entry->previousSelection = generation;
        Recalculate();
        return entry->value;
      }
    }
    return GiveDefault();
  }

  std::string ToString() const {
    std::string text;
    for (const auto& entry : chances) text += " chances: " + Format("{0}", entry->weight);
    text += " activeChances: ";
    for (const auto& entry : activeChances) text += " activeChances: " + Format("{0}", entry->weight);
    return text;
  }

 private:
  std::optional<T> GiveDefault() {
    Logger::LogWarning("Poor item generator config - Weighted chance returned default value: " +
                       DefaultText());
    Recalculate();
    return defaultValue;
  }

  std::string DefaultText() const {
    if (!defaultValue) return std::string();
    if constexpr (std::is_convertible_v<const T&, std::string>) {
      return std::string(*defaultValue);
    } else if constexpr (std::is_arithmetic_v<T>) {
      return Format("{0}", *defaultValue);
    } else if constexpr (requires(const T& v) { v.ToString(); }) {
      return defaultValue->ToString();
    } else {
      return std::string();
    }
  }
};

}  // namespace Engine
