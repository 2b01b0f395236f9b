/*
 * Builds a two-level index of obstacle looks, kind then style, from the names of the template
 * documents in one folder, and picks random connection pieces for rock and tree cells. The folder
 * path comes from ReadFields or its default, so the table must be read before LoadTemplates runs.
 */
#include "data/assets/SO_Obstacles.h"

#include <charconv>

#include "data/assets/AssetTables.h"
#include "data/assets/SO_Environments.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/Format.h"
#include "platform/Random.h"

namespace {

// The number must fill the whole text: "12" passes, while "2b", "+2" and an empty text fail. On
// "2b" the 2 has already been written to style when false is returned.
bool ParseStyle(const std::string& text, std::int32_t& style) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, style);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

void SO_Obstacles::LoadTemplates() {
  // Without this, a second run would find every look already present and report it as a duplicate.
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
      // Needed because a failed parse can leave the leading digits behind, as with "2b".
      style = 0;
    }
    // A name without a style counts as style 0, so "x_rock" and "x_rock_0" collide and the first
    // in folder order is kept. A kind created here gets its first look at once, so no kind is left
    // empty.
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

platform::GameObject* SO_Obstacles::GetTileConnectionInstance(CityTile tile) const {
  const std::vector<platform::Template>* pieces = nullptr;
  if (tile == CityTile::ROCK) pieces = &_connectionsRock;
  if (tile == CityTile::TREE) pieces = &_connectionsTree;
  if (pieces == nullptr || pieces->empty()) return nullptr;
  // The upper bound has to be exclusive: with 3 pieces the valid indexes are 0 to 2. If the drawn
  // piece is empty the result is null, with no second draw.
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

void SO_Environment_Obstacle::ReadFields(AssetReader& reader) {
  _template = reader.Template("template");
}
