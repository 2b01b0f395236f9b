// The asset tables' copies that give a city component (SO_Database, SO_Buildings, SO_Obstacles declare
// them): they are made here, where the components' classes are, so the tables themselves need none.

#include <iterator>
#include <string>

#include "city/CityComponents.h"
#include "city/combat/ArmyComponents.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Obstacles.h"
#include "data/core/AppService.h"
#include "data/models/CombatEntity.h"
#include "data/models/MapPosition.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace {

// An empty name marks a template that is not set; it gives null instead of an attempt to copy.
platform::GameObject* Copy(const platform::Template& tmpl) {
  return tmpl.name().empty() ? nullptr : platform::Object::Instantiate(tmpl);
}

template <class T>
T* CopyOf(const platform::Template& tmpl) {
  platform::GameObject* copy = Copy(tmpl);
  return copy != nullptr ? copy->GetComponent<T>() : nullptr;
}

SO_Buildings* BuildingTable() {
  SO_Database* database = AppService::Database();
  if (database == nullptr || !database->Environment()) return nullptr;
  return database->Environment()->Buildings().get();
}

// Tile names are ASCII identifiers; the locale plays no part.
std::string LowerName(CityTile tile) {
  std::string name(Engine::EnumToString(tile));
  // Only A to Z is shifted, by the fixed distance between the cases: 'T' - 'A' + 'a' is 't'.
  // Digits and underscores pass unchanged.
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace

// ---- SO_Database ----

CityCell* SO_Database::GetCityCellInstance() const {
  return CopyOf<CityCell>(_templateCityCell);
}

LevelUpRenderer* SO_Database::GetLevelUpRenderer() const {
  return CopyOf<LevelUpRenderer>(_templateLevelUp);
}

ArrowRenderer* SO_Database::GetArrowInstance() const {
  return CopyOf<ArrowRenderer>(_templateArrow);
}

// Looks up the army's template by the model's icon name and falls back to the demo hero when there
// is no model, no icon or no entry for it. An entry that is found but yields no renderer returns
// null, not the demo hero.
ArmyRenderer* SO_Database::GetArmyInstance(const CombatEntity* model) {
  if (model != nullptr) {
    // Built once, on the first call with a model, and then kept: later edits of _unitTemplates do
    // not reach it. Of two entries with the same armyIcon the later one wins.
    if (!_unitTemplatesMap) {
      _unitTemplatesMap = std::make_unique<std::unordered_map<std::string, platform::Template>>();
      for (const auto& entry : _unitTemplates) (*_unitTemplatesMap)[entry.armyIcon] = entry.template_;
    }
    if (auto icon = model->GetIcon()) {
      if (auto it = _unitTemplatesMap->find(*icon); it != _unitTemplatesMap->end())
        return CopyOf<ArmyRenderer>(it->second);
    }
  }
  return CopyOf<ArmyRenderer>(_templateDemoHero);
}

void SO_Database::CreateCollectResourceRenderer(const platform::Vector3& position, ResourceKind resource,
                                                std::int32_t amount) const {
  if (_templateCollectResourceRenderer.name().empty()) return;
  platform::GameObject* copy = platform::Object::Instantiate(_templateCollectResourceRenderer, position,
                                                             platform::Quaternion::identity);
  if (copy == nullptr) return;
  if (auto* renderer = copy->GetComponent<CollectResourceRenderer>()) renderer->SetResource(resource, amount);
}

// ---- SO_Environment_Building and SO_Buildings ----

CityObjectBuilding* SO_Environment_Building::GetBuildingInstance(std::int32_t, std::int32_t) const {
  // Both arguments are ignored, so every call asks for a copy of the one building template.
  SO_Buildings* table = BuildingTable();
  return table != nullptr ? table->GetBuildingInstance() : nullptr;
}

CityObjectBuilding* SO_Buildings::GetBuildingInstance() const {
  return platform::Instantiate<CityObjectBuilding>(_templateBuilding);
}

// Picks the construction template by the footprint's x alone, so 2 by 3 gets the 2x2 one; widths
// outside 1 to 3 give null.
CityBuildingConstructionRenderer* SO_Buildings::GetBuildingConstructionInstance(
    const std::shared_ptr<MapPosition>& size) const {
  if (!size) return nullptr;
  const platform::Template* tmpl = nullptr;
  switch (size->x) {
    case 1:
      tmpl = &_templateConstruction1x1;
      break;
    case 2:
      tmpl = &_templateConstruction2x2;
      break;
    case 3:
      tmpl = &_templateConstruction3x3;
      break;
    default:
      return nullptr;
  }
  platform::GameObject* copy = Copy(*tmpl);
  // The component is added here, so the construction templates need not carry it.
  return copy != nullptr ? copy->AddComponent<CityBuildingConstructionRenderer>() : nullptr;
}

// ---- SO_Obstacles and SO_Environment_Obstacle ----

bool SO_Obstacles::GetObstacleInstance(CityTile type, CityObjectObstacle*& instance) const {
  // Keys of renderers have to be lower case to be found this way.
  return GetObstacleInstance(Wire::Text(LowerName(type)), instance);
}

// Finds the kind's styles, draws one at random for the looks and puts them on a new obstacle. On
// false, instance is null and looks already made are destroyed.
bool SO_Obstacles::GetObstacleInstance(const Wire::Text& type, CityObjectObstacle*& instance) const {
  instance = nullptr;
  if (!type || _template.name().empty()) return false;
  auto kind = renderers.find(*type);
  if (kind == renderers.end() || kind->second.empty()) return false;
  const auto& styles = kind->second;
  // This counts on the range leaving out its upper end: three styles draw 0, 1 or 2, while a 3
  // would step to end() and be read there.
  const int drawn = platform::Random::Range(0, static_cast<int>(styles.size()));
  const platform::Template& looksTemplate = std::next(styles.begin(), drawn)->second;
  if (looksTemplate.name().empty()) return false;
  platform::GameObject* looks = platform::Object::Instantiate(looksTemplate);
  if (looks == nullptr) return false;
  instance = platform::Instantiate<CityObjectObstacle>(_template);
  if (instance == nullptr) {
    platform::Object::Destroy(looks);  // no obstacle to carry them
    return false;
  }
  instance->AddDynamicRenderer(looks);
  // A quarter turn about y, drawn from 0 to 3: 0, 90, 180 or 270 degrees.
  const float angle = 90.0f * static_cast<float>(platform::Random::Range(0, 4));
  looks->transform()->SetLocalEulerAngles(platform::Vector3(0.0f, angle, 0.0f));
  return true;
}

// Gives the bare obstacle, without drawn looks or a turn.
CityObjectObstacle* SO_Environment_Obstacle::GetTemplateInstance() const {
  return platform::Instantiate<CityObjectObstacle>(_template);
}
