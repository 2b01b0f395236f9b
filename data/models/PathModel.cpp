/*
 * Converts, compares and hashes a path through its field table, and offers one lenient step getter
 * beside two strict ones.
 */
#include "data/models/PathModel.h"

#include <stdexcept>

std::shared_ptr<PathModel> PathModel::DeserializeJson(const Engine::ITovObjectPtr& source) {
  return Wire::ReadNew<PathModel>(source);
}

Engine::JsonObjectPtr PathModel::SerializeJson() const { return Wire::Write(*this); }

std::string PathModel::Serialize() const { return Wire::Print(SerializeJson()); }

std::shared_ptr<StepModel> PathModel::GetStep(std::int32_t index) const {
  // With 3 steps, index 2 gives the last one and index 3 gives null; a null step stored in range
  // also comes back as null.
  if (!steps || index < 0 || index >= Length()) return nullptr;
  return (*steps)[static_cast<std::size_t>(index)];
}

std::shared_ptr<StepModel> PathModel::FirstStep() const {
  if (!steps) throw NullReferenceError("PathModel.FirstStep: no steps");
  return steps->at(0);
}

std::shared_ptr<StepModel> PathModel::LastStep() const {
  if (!steps) throw NullReferenceError("PathModel.LastStep: no steps");
  // back() does not check for an empty list, whereas at(0) in FirstStep throws by itself.
  if (steps->empty()) throw std::out_of_range("PathModel.LastStep: no steps");
  return steps->back();
}

bool PathModel::Equals(const PathModel& other) const { return Wire::FieldsEqual(*this, other); }

Wire::HashCode PathModel::GetHashCode() const { return Wire::FieldsHash(*this); }
