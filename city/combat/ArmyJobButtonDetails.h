#pragma once
// The job button of an army job. It has no type key of its own and is not read by "_t": it is built only
// where its class is named.

#include <memory>
#include <utility>

#include "foundation/wire/Wire.h"
#include "data/models/JobButtonDetails.h"

class ArmyJobButtonDetails : public JobButtonDetails {
 public:
  ENGINE_TYPE_NAME(ArmyJobButtonDetails)
  WIRE_FIELDS_OF(ArmyJobButtonDetails, JobButtonDetails)

  ArmyJobButtonDetails() = default;
  explicit ArmyJobButtonDetails(Wire::Text jobId) : JobButtonDetails(std::move(jobId)) {}

  static std::shared_ptr<ArmyJobButtonDetails> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<ArmyJobButtonDetails>(source);
  }
  // The base's keys without "_t".
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::Write(*this); }
};
