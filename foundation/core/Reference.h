#pragma once
// A mutable box: a routine hands a result back to its caller through one (the tutorials pass a building
// found by a routine this way).

#include <utility>

template <typename T>
class Reference {
 public:
  T value{};

  Reference() = default;
  explicit Reference(T value) : value(std::move(value)) {}
};
