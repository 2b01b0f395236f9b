#pragma once
// Job (action) buttons the server offers for an object, and two small records: a validation answer and the
// asset-table entry that pairs an army icon with its template. JobButtonDetails is the base of the tile,
// building, army and world-map job buttons, which share its fields, keys and reader.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/ResRequirements.h"
#include "foundation/core/TypeName.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"
#include "foundation/utils/EnumNames.h"
#include "platform/core/Template.h"

// Availability of a job; sent by name.
enum class CityServiceState { None = 0, Enabled = 1, Disabled = 2, Default = 3 };
ENUM_NAMES(CityServiceState, None, Enabled, Disabled, Default)

// Compared by identity (no Equals of its own): two buttons read from the same JSON are different buttons.
class JobButtonDetails : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(JobButtonDetails)

  CityServiceState state = CityServiceState::None;
  Wire::Text jobId;  // sent back when clicked; the key of the translated title
  Wire::Text icon;
  Wire::Text title;  // stored and written back; the shown title comes from the translations
  std::int32_t eventCount = 0;  // above 0 the button shows its activity marker
  bool isContextNeeded = false;
  WIRE_FIELDS(JobButtonDetails, state, jobId, icon, title, eventCount, isContextNeeded)

  JobButtonDetails() = default;
  explicit JobButtonDetails(Wire::Text jobId) : jobId(std::move(jobId)) {}

  // Null for a null source; a state text that is no name is logged and leaves None.
  static std::shared_ptr<JobButtonDetails> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<JobButtonDetails>(source);
  }
  // "_t" first, then the fields that are set.
  virtual Engine::JsonObjectPtr SerializeJson() const { return Wire::WriteTyped(*this, kTypeName); }
  virtual std::string Serialize() const { return Wire::Print(SerializeJson()); }

  // The translation of "action." + jobId (the key itself when untranslated).
  std::string GetTitle() const;
  // The runtime class name + "[" + jobId + "]".
  std::string ToString() const override;
};

// The answer to a validation: a result text and the requirements that are not met.
class ValidationResult {
 public:
  Wire::Text result;
  Wire::List<std::shared_ptr<ResourceRequirementModel>> missing;
  WIRE_FIELDS(ValidationResult, result, missing)

  static std::shared_ptr<ValidationResult> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<ValidationResult>(source);
  }
  // No "_t".
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  // Equal results and the very same list of missing requirements (or both none).
  bool Equals(const ValidationResult& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const ValidationResult& a, const ValidationResult& b) { return a.Equals(b); }
};

// An asset-table entry: the template drawn for an army icon key (or, for craft orders, a building type).
// Set by the asset data; it has no wire form.
struct UnitTemplateInfo {
  std::string armyIcon;
  platform::Template template_;  // "template" in the asset data (a keyword here)
};
