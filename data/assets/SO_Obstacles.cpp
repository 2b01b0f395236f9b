#include "data/assets/SO_Obstacles.h"

#include <charconv>
#include <iterator>

#include "city/CityComponents.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Environments.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/Format.h"
#include "platform/Random.h"
#include "platform/math/Vector3.h"

namespace {

bool ParseStyle(const std::string& text, std::int32_t& style) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, style);
  return ec == std::errc() && ptr == end && !text.empty();
}

std::string LowerName(CityTile tile) {
  std::string name(Engine::EnumToString(tile));
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace

void SO_Obstacles::LoadTemplates() {
  renderers.clear();
  const auto records = SO_Environments::LoadTemplatesData(_resourcesPath);
  int taken = 0;
  for (const auto& record : records) {
    if (record.splitsLength != 2 && record.splitsLength != 3) {
      Engine::Logger::w("SO_Obstacles.LoadTemplates: '" + record.name +
                        "' has an unknown name format (prefix_kind[_style]); skipped");
      continue;
    }
    const std::string& kind = record.splits[1];
    std::int32_t style = 0;
    if (record.splitsLength == 3 && !ParseStyle(record.splits[2], style)) {
      Engine::Logger::w("SO_Obstacles.LoadTemplates: kind '" + kind + "' has the style '" + record.splits[2] +
                        "', which is no number; style 0 is used");
      style = 0;
    }
    auto& styles = renderers[kind];
    if (styles.contains(style)) {
      Engine::Logger::w("SO_Obstacles.LoadTemplates: '" + record.name + "' is a duplicate; skipped");
      continue;
    }
    styles.emplace(style, record.Template());
    ++taken;
  }
  Engine::Logger::d(Engine::Format("SO_Obstacles.LoadTemplates: {0} of {1} obstacle templates taken", taken,
                                   static_cast<int>(records.size())));
}

bool SO_Obstacles::GetObstacleInstance(CityTile type, CityObjectObstacle*& instance) const {
  return GetObstacleInstance(Wire::Text(LowerName(type)), instance);
}

bool SO_Obstacles::GetObstacleInstance(const Wire::Text& type, CityObjectObstacle*& instance) const {
  instance = nullptr;
  if (!type || _template.name().empty()) return false;
  auto kind = renderers.find(*type);
  if (kind == renderers.end() || kind->second.empty()) return false;
  const auto& styles = kind->second;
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
  const float angle = 90.0f * static_cast<float>(platform::Random::Range(0, 4));
  looks->transform()->SetLocalEulerAngles(platform::Vector3(0.0f, angle, 0.0f));
  return true;
}

platform::GameObject* SO_Obstacles::GetTileConnectionInstance(CityTile tile) const {
  const std::vector<platform::Template>* pieces = nullptr;
  if (tile == CityTile::ROCK) pieces = &_connectionsRock;
  if (tile == CityTile::TREE) pieces = &_connectionsTree;
  if (pieces == nullptr || pieces->empty()) return nullptr;
  const auto& piece =
      (*pieces)[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(pieces->size())))];
  return piece.name().empty() ? nullptr : platform::Object::Instantiate(piece);
}

void SO_Obstacles::ReadFields(AssetReader& reader) {
  _template = reader.Template("template");
  _resourcesPath = reader.Text("resourcesPath").value_or(_resourcesPath);
  _connectionsRock = reader.Templates("connectionsRock");
  _connectionsTree = reader.Templates("connectionsTree");
}

CityObjectObstacle* SO_Environment_Obstacle::GetTemplateInstance() const {
  return platform::Instantiate<CityObjectObstacle>(_template);
}

void SO_Environment_Obstacle::ReadFields(AssetReader& reader) {
  _template = reader.Template("template");
}
