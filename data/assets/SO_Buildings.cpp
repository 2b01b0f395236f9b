#include "data/assets/SO_Buildings.h"

#include <charconv>

#include "data/assets/AssetTables.h"
#include "data/assets/SO_Audio.h"
#include "data/assets/SO_Database.h"
#include "data/config/BuildingConfig.h"
#include "data/core/AppService.h"
#include "data/models/MapPosition.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/Format.h"

namespace {

// Building kinds are ASCII identifiers; the locale plays no part.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool ParseLevel(const std::string& text, std::int32_t& level) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, level);
  return ec == std::errc() && ptr == end && !text.empty();
}

SO_Buildings* BuildingTable() {
  SO_Database* database = AppService::Database();
  if (database == nullptr || !database->Environment()) return nullptr;
  return database->Environment()->Buildings().get();
}

platform::GameObject* Copy(const platform::Template& tmpl) {
  return tmpl.name().empty() ? nullptr : platform::Object::Instantiate(tmpl);
}

}  // namespace

// ---- SO_Environment_Building ----

platform::GameObject* SO_Environment_Building::GetBuildingRendererInstance(std::int32_t level,
                                                                           const Wire::Text& style) const {
  SO_Buildings* table = BuildingTable();
  return table != nullptr ? table->GetBuildingRendererInstance(_type, level, style) : nullptr;
}

void SO_Environment_Building::ReadFields(AssetReader& reader) {
  _type = reader.Text("type").value_or(std::string());
  _grass = reader.Bool("grass", _grass);
  _audioPickup = reader.Table<SO_Audio>("audioPickup");
  _audioPlace = reader.Table<SO_Audio>("audioPlace");
}

// ---- SO_Buildings ----

void SO_Buildings::LoadTemplates() {
  templates.clear();
  levelsByKind_.clear();
  const auto records = SO_Environments::LoadTemplateIndexes(_resourcesPath);
  int taken = 0;
  for (const auto& record : records) {
    if (record.splitsLength != 3 && record.splitsLength != 4) {
      Engine::Logger::w("SO_Buildings.LoadTemplates: '" + record.name +
                        "' has an unknown name format (prefix_kind_level[_style]); skipped");
      continue;
    }
    const std::string& kind = record.splits[1];
    std::int32_t level = 0;
    if (!ParseLevel(record.splits[2], level)) {
      Engine::Logger::w("SO_Buildings.LoadTemplates: kind '" + kind + "' has the level '" + record.splits[2] +
                        "', which is no number; level 0 is used");
      level = 0;
    }
    const std::string style = record.splitsLength == 4 ? record.splits[3] : std::string();
    StyleMap& styles = templates[Key{kind, level}];
    if (styles.contains(style)) {
      Engine::Logger::w("SO_Buildings.LoadTemplates: '" + record.name + "' is a duplicate; skipped");
      continue;
    }
    styles.emplace(style, record);
    levelsByKind_[kind].insert(level);
    ++taken;
  }
  Engine::Logger::d(Engine::Format("SO_Buildings.LoadTemplates: {0} of {1} building templates taken", taken,
                                   static_cast<int>(records.size())));
}

bool SO_Buildings::GetBuildingRendererInstance(const Wire::Text& type, std::int32_t level,
                                               const Wire::Text& style,
                                               platform::GameObject*& instance) const {
  instance = nullptr;
  const std::string kind = Lower(type.value_or(std::string()));
  const std::string wanted = style.value_or(std::string());
  auto levels = levelsByKind_.find(kind);
  if (levels == levelsByKind_.end() || level < 0) return false;
  // The nearest level at or below the one asked for.
  auto at = levels->second.upper_bound(level);
  if (at == levels->second.begin()) return false;
  const std::int32_t found = *std::prev(at);
  const StyleMap& styles = templates.at(Key{kind, found});
  auto record = styles.find(wanted);
  if (record == styles.end()) {
    Engine::Logger::e(
        Engine::Format("SO_Buildings.GetBuildingRendererInstance: type<{0}> level<{1}> has no style<{2}>",
                       kind, level, wanted));
    return false;
  }
  const platform::Template tmpl = record->second.Template();
  if (tmpl.name().empty()) {
    Engine::Logger::e("SO_Buildings.GetBuildingRendererInstance: the looks '" + record->second.name +
                      "' have no template");
    return false;
  }
  instance = platform::Object::Instantiate(tmpl);
  if (found != level) {
    Engine::Logger::w(Engine::Format(
        "SO_Buildings.GetBuildingRendererInstance: type<{0}> level<{1}> has no looks; level<{2}> is drawn",
        kind, level, found));
  }
  return instance != nullptr;
}

platform::GameObject* SO_Buildings::GetBuildingRendererInstance(const Wire::Text& type, std::int32_t level,
                                                                const Wire::Text& style) const {
  platform::GameObject* instance = nullptr;
  GetBuildingRendererInstance(type, level, style, instance);
  return instance;
}

platform::GameObject* SO_Buildings::GetCraftOrderRenderer(const Wire::Text& buildingType) const {
  const platform::Template* chosen = &_templateCraftOrderTroops;
  if (buildingType) {
    for (const auto& entry : _templatesCraftOrderTroops)
      if (entry.armyIcon == *buildingType) chosen = &entry.template_;
  }
  return Copy(*chosen);
}

const std::unordered_map<std::string, std::shared_ptr<SO_Environment_Building>>& SO_Buildings::Map() {
  if (!_Map) {
    _Map = std::make_unique<std::unordered_map<std::string, std::shared_ptr<SO_Environment_Building>>>();
    for (const auto& building : _buildings) {
      if (!building || building->type().empty()) continue;
      (*_Map)[building->type()] = building;
    }
  }
  return *_Map;
}

std::shared_ptr<SO_Environment_Building> SO_Buildings::GetBuildingSO(const Wire::Text& type) {
  if (!type) return nullptr;
  const auto& map = Map();
  auto it = map.find(*type);
  return it != map.end() ? it->second : nullptr;
}

bool SO_Buildings::GetBuildingSO(const Wire::Text& type, std::shared_ptr<SO_Environment_Building>& so) {
  so = GetBuildingSO(type);
  return so != nullptr;
}

void SO_Buildings::ReadFields(AssetReader& reader) {
  _resourcesPath = reader.Text("resourcesPath").value_or(_resourcesPath);
  _templateBuilding = reader.Template("templateBuilding");
  _templateConstruction1x1 = reader.Template("templateConstruction1x1");
  _templateConstruction2x2 = reader.Template("templateConstruction2x2");
  _templateConstruction3x3 = reader.Template("templateConstruction3x3");
  _templateCraftOrderTroops = reader.Template("templateCraftOrderTroops");
  _templatesCraftOrderTroops = reader.UnitTemplates("templatesCraftOrderTroops");
  _buildings.clear();
  if (auto list = reader.Array("buildings")) {
    for (int i = 0; i < list->Length(); ++i) {
      const auto& value = (*list)[i];
      _buildings.push_back(
          !value.IsMissing() ? reader.TableValue<SO_Environment_Building>(value, "buildings[" + std::to_string(i) + "]")
                : nullptr);
    }
  }
  _Map.reset();
}
