#pragma once
// The city's job-button records: the terraform services of a tile kind, the jobs of a building kind and the
// city's own. They share the fields, keys and reader of JobButtonDetails; only the tile's record writes a
// type key, and its "tileType" comes before the shared keys.

#include <memory>
#include <utility>

#include "foundation/wire/Wire.h"
#include "data/models/JobButtonDetails.h"

// A job offered on free cells of one tile type.
class TileJobButtonDetails : public JobButtonDetails {
 public:
  ENGINE_TYPE_NAME(TileJobButtonDetails)

  Wire::Text tileType;
  WIRE_FIELDS_OF(TileJobButtonDetails, JobButtonDetails, tileType)

  TileJobButtonDetails() = default;
  explicit TileJobButtonDetails(Wire::Text jobId) : JobButtonDetails(std::move(jobId)) {}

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

  BuildingJobButtonDetails() = default;
  explicit BuildingJobButtonDetails(Wire::Text jobId) : JobButtonDetails(std::move(jobId)) {}

  static std::shared_ptr<BuildingJobButtonDetails> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<BuildingJobButtonDetails>(source);
  }
  // The fields that are set, without "_t".
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::Write(*this); }
};

// A job of the city itself; read and written as a building's job is.
class CityJobButtonDetails : public JobButtonDetails {
 public:
  ENGINE_TYPE_NAME(CityJobButtonDetails)

  WIRE_FIELDS_OF(CityJobButtonDetails, JobButtonDetails)

  CityJobButtonDetails() = default;
  explicit CityJobButtonDetails(Wire::Text jobId) : JobButtonDetails(std::move(jobId)) {}

  static std::shared_ptr<CityJobButtonDetails> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CityJobButtonDetails>(source);
  }
  // The fields that are set, without "_t".
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::Write(*this); }
};
