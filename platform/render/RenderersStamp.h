#pragma once
// A count that moves whenever a renderer is enabled or disabled or its visibility changes: while it stands,
// the enabled renderers are the same ones in the same order, each as visible as it was. The draw list
// compares it to skip the walk over every renderer that would set no visibility anew.

#include <cstdint>

namespace platform {

std::uint64_t RenderersStamp();

}  // namespace platform
