/*
 * Makes the city's combat views from templates: each CityTemplates method here passes its template
 * and two names to Create, which copies it, or logs what failed and returns null.
 */
#include "city/combat/CityCombatEntities.h"
#include "city/CityView.h"
#include "foundation/core/Logger.h"
#include "platform/core/Template.h"

namespace {

// A new view from the template, or null with an error naming the operation (and the template when unset).
template <class T>
T* Create(const platform::Template& source, std::string_view operation, std::string_view templateName) {
  // An unset template is reported by name before a copy is tried, which tells it from a failed
  // copy in the log: "CityTemplates.CreateCombatEntityGroup: combatEntityGroupObject is not set".
  if (!source) {
    Engine::Logger::LogError("CityTemplates." + std::string(operation) + ": " + std::string(templateName) +
                             " is not set");
    return nullptr;
  }
  T* view = platform::Instantiate<T>(source);
  // The null is still passed on, so callers have to check for it.
  if (view == nullptr) Engine::Logger::LogError("CityTemplates." + std::string(operation) + ": made nothing");
  return view;
}

}  // namespace

CityCombatEntityArmy* CityTemplates::CreateCombatEntityObject() const {
  return Create<CityCombatEntityArmy>(combatEntityObject, "CreateCombatEntityObject", "combatEntityObject");
}

CityCombatEntityGroup* CityTemplates::CreateCombatEntityGroup() const {
  return Create<CityCombatEntityGroup>(combatEntityGroupObject, "CreateCombatEntityGroup", "combatEntityGroupObject");
}

TemporaryCombatEntity* CityTemplates::CreateTemporaryCombatEntity() const {
  return Create<TemporaryCombatEntity>(temporaryCombatEntityObject, "CreateTemporaryCombatEntity",
                                       "temporaryCombatEntityObject");
}
