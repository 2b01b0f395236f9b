#pragma once
// The arrangement of an army's troops in rows, as the server sends it: per row, the keys of the unit kinds
// placed in it, front to back. The army panels look it up by the army's formation id and ask it for the row
// of a unit kind. It has no writer.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/wire/Wire.h"
#include "data/models/ModelEquality.h"
#include "data/models/ServerModel.h"

// Id: a FormationModelId {name}.
class FormationModel : public ServerModelOf<FormationModel> {
 public:
  ENGINE_TYPE_NAME(FormationModel)

  using Row = std::vector<Wire::Text>;

  Wire::List<Row> rows;
  WIRE_FIELDS_OF(FormationModel, ServerModel, rows)

  // Null for a null source. Every element of "rows" must be an array: any other element fails the whole
  // read (Wire::DecodeError), as a formation with a row missing would put units in the wrong rows.
  static std::shared_ptr<FormationModel> DeserializeJson(const Engine::ITovObjectPtr& source);

  // The index of the first row holding the key (exact text); -1 when none does or there are no rows.
  std::int32_t GetRowForUnit(std::string_view key) const;

  // The row list by identity, and the id.
  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const FormationModel& a, const FormationModel& b) { return &a == &b || a.Equals(b); }
};
