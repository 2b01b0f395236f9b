#pragma once
// Resource amounts. ResRequirements is a set of amounts keyed by resource kind (a stock, a storage limit);
// ResRequirementsIncome the same read as income per hour; ResourceRequirementModel one requirement or cost
// line. Plain data classes without ids. Amounts never change on the client: a newer set from the server
// replaces the whole object (the client's counters do their own accrual).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/wire/Wire.h"
#include "data/models/ResourceKind.h"
#include "foundation/binary/DecodeRouter.h"
#include "foundation/binary/Deserializable.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"
#include "foundation/utils/EnumNames.h"

// What a requirement asks for; sent by name.
enum class RequirementType {
  RESOURCE = 0,
  BUILDING = 1,
  GLORY = 2,
  ARTIFACT = 3,
  UNIT = 4,
  NAVAL = 5,
  ALLIANCE = 6,
  NO_BUILDING = 7,
  ALLIANCE_REPUTATION = 8,
  MERCENARY_LOCATION_POINT = 9,
  NO_ENEMY_TROOPS = 10,
};
ENUM_NAMES(RequirementType, RESOURCE, BUILDING, GLORY, ARTIFACT, UNIT, NAVAL, ALLIANCE, NO_BUILDING,
           ALLIANCE_REPUTATION, MERCENARY_LOCATION_POINT, NO_ENEMY_TROOPS)

class ResRequirements {
 public:
  // {"map": {"GOLD": 120, "WOOD": 35}}; a new set starts with an empty map.
  Wire::Map<ResourceKind, std::int32_t> map = Wire::NewMap<ResourceKind, std::int32_t>();
  WIRE_FIELDS(ResRequirements, map)

  virtual ~ResRequirements() = default;

  // Null for a null source. A member name that is no kind (or is empty) counts as NONE; amounts are kept to
  // 32 bits; a later member of a kind replaces an earlier one.
  static std::shared_ptr<ResRequirements> DeserializeJson(const Engine::ITovObjectPtr& source);
  // No "_t"; {} without a map, else {"map": {...}} in the map's order.
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  // The very same map (or both none); amounts are not compared.
  virtual bool Equals(const ResRequirements& other) const { return map == other.map; }
  Wire::HashCode GetHashCode() const { return Wire::IdentityHash(map.get()); }
  friend bool operator==(const ResRequirements& a, const ResRequirements& b) {
    return &a == &b || a.Equals(b);
  }

  int Count() const { return map ? static_cast<int>(map->size()) : 0; }
  bool Contains(ResourceKind kind) const { return map && map->Contains(kind); }
  std::int32_t Get(ResourceKind kind, std::int32_t defaultValue) const;

  // Amounts change only by a newer set from the server: these change nothing and fire nothing.
  void Add(ResourceKind kind, std::int32_t amount) {}
  void Add(ResourceKind kind, float amount) {}
  void Add(const ResRequirements& income, float hours) {}
  virtual void FireEvent(ResourceKind kind, std::int32_t previousValue, std::int32_t newValue) {}
};

// The same set read as amounts per hour.
class ResRequirementsIncome : public ResRequirements {
 public:
  WIRE_FIELDS_OF(ResRequirementsIncome, ResRequirements)

  static std::shared_ptr<ResRequirementsIncome> DeserializeJson(const Engine::ITovObjectPtr& source);
  // Only an income set with the very same map.
  bool Equals(const ResRequirements& other) const override;
};

class ResourceRequirementModel : public Engine::Deserializable<ResourceRequirementModel> {
 public:
  static constexpr std::string_view kTypeName = "ResourceRequirementModel";

  RequirementType requirementType = RequirementType::RESOURCE;
  Wire::Text buildingType;
  std::int32_t buildingLevel = 0;
  ResourceKind resourceType = ResourceKind::NONE;
  std::int32_t resourceAmount = 0;
  Wire::Text getArtifactKey;
  Wire::Text unitKey;
  Wire::Text allianceId;
  float resourceAmountDouble = 0.0f;
  bool isMissing = false;
  Wire::Text buttonKey;  // translation key of a button offered with the requirement
  WIRE_FIELDS(ResourceRequirementModel, requirementType, buildingType, buildingLevel, resourceType,
              resourceAmount, getArtifactKey, unitKey, allianceId, resourceAmountDouble, isMissing, buttonKey)

  ResourceRequirementModel() = default;
  ResourceRequirementModel(const ResourceRequirementModel& other) = default;
  ResourceRequirementModel(RequirementType requirementType, Wire::Text buildingType,
                           std::int32_t buildingLevel, ResourceKind resourceType, std::int32_t resourceAmount,
                           Wire::Text getArtifactKey, Wire::Text unitKey, Wire::Text allianceId,
                           float resourceAmountDouble, bool isMissing, Wire::Text buttonKey);

  // Null for a null source; enumeration texts that do not parse are logged and leave the default.
  static std::shared_ptr<ResourceRequirementModel> DeserializeJson(const Engine::ITovObjectPtr& source);
  static constexpr Engine::DecodeRouter<ResourceRequirementModel> decodeRouter{
      &ResourceRequirementModel::DeserializeJson};
  // No "_t"; each field only when set.
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  bool Equals(const ResourceRequirementModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const ResourceRequirementModel& a, const ResourceRequirementModel& b) {
    return a.Equals(b);
  }

  // The translation of "unit.title." + unitKey.
  std::string LocalizedTitle() const;
  // The same requirement and resource kind, and building kinds equal or at least one absent or empty: finds
  // the server's entry of a displayed cost among the missing requirements.
  bool SameAs(const ResourceRequirementModel& other) const;
};
