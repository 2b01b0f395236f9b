#pragma once
// Value equality of server models that have it: the other model is of this class (or derives from it, so the
// relation is asymmetric across a hierarchy) and every field of the table, the model id included, is equal.

#include "foundation/wire/Wire.h"
#include "data/models/ServerModel.h"

template <class Self>
bool ModelFieldsEqual(const Self& self, const ServerModel& other) {
  const auto* same = dynamic_cast<const Self*>(&other);
  return same != nullptr && Wire::FieldsEqual(self, *same);
}
