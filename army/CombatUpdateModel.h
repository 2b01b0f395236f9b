#pragma once
// One combat delta of a city: what changed in the city's combat since the last delta. Stand-in: it carries
// only the fog changes, which the city grid applies; the armies' parts come with the combat controller.

#include <memory>

#include "data/core/Wire.h"
#include "data/models/CityFogModel.h"
#include "data/models/ModelEquality.h"
#include "data/models/ServerModel.h"

class CombatUpdateModel : public ServerModelOf<CombatUpdateModel> {
 public:
  ENGINE_TYPE_NAME(CombatUpdateModel)

  std::shared_ptr<CityFogModel> updateFog;  // fog states of changed cells; may be absent
  WIRE_FIELDS_OF(CombatUpdateModel, ServerModel, updateFog)

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
};
