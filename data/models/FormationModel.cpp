/*
 * Builds a formation's rows from nested JSON arrays and finds a unit key's row by searching them
 * from the first row on.
 */
#include "data/models/FormationModel.h"

#include <string>

std::shared_ptr<FormationModel> FormationModel::DeserializeJson(const Engine::ITovObjectPtr& source) {
  if (!source) return nullptr;
  auto formation = std::make_shared<FormationModel>();
  // Without the array rows stays null, while an empty array gives an empty list; GetRowForUnit
  // answers -1 for both.
  if (auto array = source->GetArray("rows")) {
    auto rows = Wire::NewList<Row>();
    const int length = array->Length();
    rows->reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
      auto item = array->Item(i);
      auto members = item ? item->Array() : nullptr;
      if (!members) throw Wire::DecodeError("FormationModel: row " + std::to_string(i) + " is not an array");
      Row& row = rows->emplace_back();
      row.reserve(static_cast<std::size_t>(members->Length()));
      // A null member still takes its place in the row, as an empty text that the lookup passes
      // over.
      for (const auto& member : *members) row.push_back(member ? member->Str() : std::nullopt);
    }
    formation->rows = std::move(rows);
  }
  Wire::ReadMember(*source, "modelId", formation->modelId);
  formation->OnDeserialized();
  return formation;
}

std::int32_t FormationModel::GetRowForUnit(std::string_view key) const {
  if (!rows) return -1;
  // With rows [a], [b, a] the key a gives 0 and b gives 1.
  for (std::size_t i = 0; i < rows->size(); ++i)
    for (const auto& unit : (*rows)[i])
      if (unit && *unit == key) return static_cast<std::int32_t>(i);
  return -1;
}
