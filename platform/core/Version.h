#pragma once
// Version numbers for content that readers keep copies of (a mesh, a material, an object's name): every
// write takes the next number of one process-wide count, so two versions are equal only when nothing was
// written in between, and a new object at a freed address never starts at a number someone saw.

#include <atomic>
#include <cstdint>

namespace platform {

inline std::uint64_t NextVersion() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform
