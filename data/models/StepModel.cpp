/*
 * Reads and writes a route step and resolves its position to a cell of the city view on show. The
 * cell is looked up anew on each call and not kept, so the answer follows the current view.
 */
#include "data/models/StepModel.h"

std::shared_ptr<StepModel> StepModel::DeserializeJson(const Engine::ITovObjectPtr& source) {
  return Wire::ReadNew<StepModel>(source);
}

Engine::JsonObjectPtr StepModel::SerializeJson() const { return Wire::Write(*this); }

std::string StepModel::Serialize() const { return Wire::Print(SerializeJson()); }

CityCell* StepModel::Cell() const {
  if (!position) throw NullReferenceError("StepModel.Cell: no position");
  ICityCellGrid* grid = ICityCellGrid::Current();
  if (grid == nullptr) throw NullReferenceError("StepModel.Cell: no city view");
  return grid->GetCell(position->x, position->y);
}

platform::Vector3 StepModel::CellPosition() const {
  // Cell() throws without a position or a grid, so both are used below without another test.
  CityCell* cell = Cell();
  if (cell == nullptr) throw NullReferenceError("StepModel.CellPosition: no cell at " + position->ToString());
  return ICityCellGrid::Current()->GetCellWorldPosition(*cell);
}

bool StepModel::Equals(const StepModel& other) const { return this == &other || Wire::FieldsEqual(*this, other); }

Wire::HashCode StepModel::GetHashCode() const { return Wire::FieldsHash(*this); }
