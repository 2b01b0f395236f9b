#pragma once
// The wire classes' insertion-ordered maps, with keys of any kind: texts, enumerations, or data objects
// compared by value (positions, ids) through the wire hash and equality.

#include "foundation/wire/WireHash.h"
#include "foundation/utils/OrderedDictionary.h"

namespace Wire {

template <class K, class V, class Hash = KeyHash<K>, class Equal = KeyEqual<K>>
using OrderedDictionary = Engine::OrderedDictionary<K, V, Hash, Equal>;

}  // namespace Wire
