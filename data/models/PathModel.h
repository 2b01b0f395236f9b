#pragma once
// The route of a moving army or campaign: its cells in walking order, index 0 first. "No list" (never
// sent) and an empty list differ on the wire and are both kept.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/StepModel.h"

class PathModel {
 public:
  Wire::List<std::shared_ptr<StepModel>> steps;
  WIRE_FIELDS(PathModel, steps)

  static std::shared_ptr<PathModel> DeserializeJson(const Engine::ITovObjectPtr& source);
  // {} without a list, else {"steps": [...]} with JSON null for a null step.
  Engine::JsonObjectPtr SerializeJson() const;
  // The class-wide writer form gives no object, whatever it is given.
  static Engine::JsonObjectPtr SerializeJson(const std::shared_ptr<PathModel>& obj) { return nullptr; }
  std::string Serialize() const;

  std::int32_t Length() const { return steps ? static_cast<std::int32_t>(steps->size()) : 0; }
  bool IsEmpty() const { return !steps || steps->empty(); }
  // Null for a negative index, an index at or past the end, or without a list.
  std::shared_ptr<StepModel> GetStep(std::int32_t index) const;
  // The path must not be empty: std::out_of_range for an empty list, NullReferenceError without one.
  std::shared_ptr<StepModel> FirstStep() const;
  std::shared_ptr<StepModel> LastStep() const;

  // Equal when both have no list or both hold the very same list object.
  bool Equals(const PathModel& other) const;
  Wire::HashCode GetHashCode() const;
  friend bool operator==(const PathModel& a, const PathModel& b) { return a.Equals(b); }
};
