/*
 * Reads amount sets and requirement lines through their field tables and answers lookups and
 * comparisons on them. Sets are compared by which map object they hold, so two sets with like
 * amounts in separate maps are unequal. Requirement lines have a looser match, SameAs, beside
 * their field-by-field equality.
 */
#include "data/models/ResRequirements.h"

#include <utility>

#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"

std::shared_ptr<ResRequirements> ResRequirements::DeserializeJson(const Engine::ITovObjectPtr& source) {
  return Wire::ReadNew<ResRequirements>(source);
}

// A stored zero is an answer, not a gap: with {"GOLD": 0}, Get(GOLD, 5) gives 0, while Get(WOOD,
// 5) gives 5.
std::int32_t ResRequirements::Get(ResourceKind kind, std::int32_t defaultValue) const {
  if (!map) return defaultValue;
  const std::int32_t* amount = map->Find(kind);
  return amount ? *amount : defaultValue;
}

std::shared_ptr<ResRequirementsIncome> ResRequirementsIncome::DeserializeJson(
    const Engine::ITovObjectPtr& source) {
  return Wire::ReadNew<ResRequirementsIncome>(source);
}

// The class test comes on top of the map test: a plain set sharing this map is still unequal when
// asked from here.
bool ResRequirementsIncome::Equals(const ResRequirements& other) const {
  return dynamic_cast<const ResRequirementsIncome*>(&other) != nullptr && map == other.map;
}

ResourceRequirementModel::ResourceRequirementModel(RequirementType requirementType, Wire::Text buildingType,
                                                   std::int32_t buildingLevel, ResourceKind resourceType,
                                                   std::int32_t resourceAmount, Wire::Text getArtifactKey,
                                                   Wire::Text unitKey, Wire::Text allianceId,
                                                   float resourceAmountDouble, bool isMissing,
                                                   Wire::Text buttonKey)
    : requirementType(requirementType),
      buildingType(std::move(buildingType)),
      buildingLevel(buildingLevel),
      resourceType(resourceType),
      resourceAmount(resourceAmount),
      getArtifactKey(std::move(getArtifactKey)),
      unitKey(std::move(unitKey)),
      allianceId(std::move(allianceId)),
      resourceAmountDouble(resourceAmountDouble),
      isMissing(isMissing),
      buttonKey(std::move(buttonKey)) {}

std::shared_ptr<ResourceRequirementModel> ResourceRequirementModel::DeserializeJson(
    const Engine::ITovObjectPtr& source) {
  return Wire::ReadNew<ResourceRequirementModel>(source);
}

// Without a unitKey the lookup is made with the bare prefix "unit.title.".
std::string ResourceRequirementModel::LocalizedTitle() const {
  return The::localization().Get("unit.title." + unitKey.value_or(std::string()));
}

// Levels, amounts and unit keys are ignored. For the same requirement and resource, "farm" matches
// an absent building and so does "mill", yet "farm" does not match "mill"; the match therefore
// cannot serve as a key for grouping.
bool ResourceRequirementModel::SameAs(const ResourceRequirementModel& other) const {
  if (requirementType != other.requirementType || resourceType != other.resourceType) return false;
  const bool eitherEmpty =
      !buildingType || buildingType->empty() || !other.buildingType || other.buildingType->empty();
  return eitherEmpty || buildingType == other.buildingType;
}
