// The city templates' combat entity views and walker.

#include <string>

#include "army/CityCombatEntities.h"
#include "city/CityView.h"
#include "foundation/core/Logger.h"
#include "platform/core/Template.h"

using Engine::Logger;

namespace {

// Turns the combat templates held by CityTemplates into scene objects. Each creating method hands
// its own template, the caller's parent and a label to one shared helper, which instantiates the
// template as the wanted component type.
template <class T>
T* Make(const platform::Template& original, platform::Transform* parent, const char* what) {
  T* made = platform::Instantiate<T>(original, parent);
  // The failure is only logged and the null still goes back, so a caller has to test the result
  // before use.
  if (made == nullptr) Logger::LogError(std::string("CityTemplates: the ") + what + " template '" + original.name() + "' gives no object");
  return made;
}

}  // namespace

CityCombatEntityArmy* CityTemplates::CreateCombatEntityObject(platform::Transform* parent) const {
  return Make<CityCombatEntityArmy>(combatEntityArmy, parent, "army view");
}

CityCombatEntityGroup* CityTemplates::CreateCombatEntityGroup(platform::Transform* parent) const {
  return Make<CityCombatEntityGroup>(combatEntityGroup, parent, "group view");
}

TemporaryCombatEntity* CityTemplates::CreateTemporaryCombatEntity(platform::Transform* parent) const {
  return Make<TemporaryCombatEntity>(temporaryCombatEntity, parent, "walker");
}
