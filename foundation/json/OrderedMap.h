#pragma once
// The members of a JSON object (and of the value interfaces' maps): text keys in the order they were first
// added, looked up by std::string_view.

#include <string>

#include "foundation/utils/OrderedDictionary.h"

namespace Engine {

template <class V>
using OrderedMap = OrderedDictionary<std::string, V, TextKeyHash, TextKeyEqual>;

}  // namespace Engine
