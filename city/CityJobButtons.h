#pragma once
// The job buttons of the city's free cells and of its buildings: job-button records with the fields, keys
// and reader of JobButtonDetails. Stand-ins: records that the game data reads and writes, without
// behaviour.

#include <memory>

#include "data/core/Wire.h"
#include "data/models/JobButtonDetails.h"

// A job offered on free cells of one tile type.
class TileJobButtonDetails : public JobButtonDetails {
 public:
  ENGINE_TYPE_NAME(TileJobButtonDetails)

  Wire::Text tileType;
  WIRE_FIELDS_OF(TileJobButtonDetails, JobButtonDetails, tileType)

  static std::shared_ptr<TileJobButtonDetails> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<TileJobButtonDetails>(source);
  }
  // "_t" first, then the fields that are set.
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
};

// A job of a building kind, as the building configurations list them.
class BuildingJobButtonDetails : public JobButtonDetails {
 public:
  ENGINE_TYPE_NAME(BuildingJobButtonDetails)

  WIRE_FIELDS_OF(BuildingJobButtonDetails, JobButtonDetails)

  static std::shared_ptr<BuildingJobButtonDetails> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<BuildingJobButtonDetails>(source);
  }
  // The fields that are set, without "_t".
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::Write(*this); }
};
