#pragma once
// The fog of war over a city grid: the state of the cells the server lists, and the state of every other
// cell. Arrives inside the city as its part; later fog models may come on their own.

#include <memory>

#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/ModelEquality.h"
#include "data/models/ServerModel.h"
#include "foundation/utils/EnumNames.h"

// Sent by name.
enum class CityFogState { None = 0, WasHere = 1, SeeNow = 2 };
ENUM_NAMES(CityFogState, None, WasHere, SeeNow)

// Id: a CityFogModelId {cityId}.
class CityFogModel : public ServerModelOf<CityFogModel> {
 public:
  ENGINE_TYPE_NAME(CityFogModel)

  // Keyed by the position's text form "x:y". A member name that gives no position fails the whole fog
  // (Wire::DecodeError); an empty state counts as None, a state that is no name is logged and counts as None.
  Wire::Map<std::shared_ptr<MapPosition>, CityFogState> cells;
  CityFogState defaultState = CityFogState::None;  // the state of every cell not in `cells`
  WIRE_FIELDS_OF(CityFogModel, ServerModel, cells, defaultState)

  // Every entry of the map is written, None entries too.
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  // The cell map by identity: two fogs read apart that both carry cells are never equal.
  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CityFogModel& a, const CityFogModel& b) { return &a == &b || a.Equals(b); }
};
