/*
 * Turns a resource folder into records that pair a document's base name, split at underscores,
 * with either a ready template or an index that finds one later. The building and obstacle tables
 * are read as references first; Initialize then has them prepare their looks, so it must run after
 * ReadFields. A document that yields no usable record is left out and the rest of the folder is
 * still read.
 */
#include "data/assets/SO_Environments.h"

#include "data/assets/AssetTables.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Obstacles.h"
#include "foundation/core/Logger.h"
#include "foundation/json/JsonValue.h"
#include "platform/resources/Resources.h"

namespace {

// Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is returned.
std::string BaseName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// Yields at least one piece and keeps empty ones: "a__b" gives "a", "", "b", and an empty name
// gives one empty piece. Callers can therefore rely on the piece count to check a name's format.
std::vector<std::string> Split(const std::string& name) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find('_', start);
    pieces.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return pieces;
    start = end + 1;
  }
}

}  // namespace

// Only a template that was found is kept; while the path is not registered, every call looks it up
// again.
const platform::Template& SO_TemplateIndex::Template() {
  if (!template_.name().empty()) return template_;
  if (platform::Template::Exists(templatePath)) template_ = platform::Template(templatePath);
  return template_;
}

void SO_TemplateIndex::ReadFields(AssetReader& reader) {
  templatePath = reader.Text("templatePath").value_or(std::string());
  template_ = reader.Template("template");
  // Either field alone is enough, since Template() prefers the direct template and falls back to
  // the path.
  if (templatePath.empty() && template_.name().empty())
    reader.Fail("templatePath", "an index needs a template path");
}

SO_Environments::TemplateData::TemplateData(std::string name, platform::Template tmpl,
                                            std::shared_ptr<SO_TemplateIndex> index)
    : _template(std::move(tmpl)), name(std::move(name)), index(std::move(index)) {
  // The parameter of the same name has been moved from by now, hence this->name.
  splits = Split(this->name);
  splitsLength = static_cast<int>(splits.size());
}

platform::Template SO_Environments::TemplateData::Template() const {
  if (!_template.name().empty()) return _template;
  return index ? index->Template() : platform::Template();
}

void SO_Environments::Initialize() {
  if (_buildings) _buildings->Initialize();
  if (_obstacles) _obstacles->LoadTemplates();
}

std::vector<SO_Environments::TemplateData> SO_Environments::LoadTemplatesData(std::string_view folder) {
  std::vector<TemplateData> records;
  for (const auto& asset : platform::Resources::LoadAll(folder)) {
    auto json = Engine::JsonObject::Parse(asset->text);
    if (!json) {
      Engine::Logger::e("AssetTables: " + asset->name + ": not a JSON object");
      continue;
    }
    AssetReader reader(asset->name, *json);
    platform::Template tmpl = reader.Template("template");
    if (tmpl.name().empty()) {
      reader.Fail("template", "a template document needs a template");
      continue;
    }
    records.emplace_back(BaseName(asset->name), std::move(tmpl), nullptr);
  }
  return records;
}

std::vector<SO_Environments::TemplateData> SO_Environments::LoadTemplateIndexes(std::string_view folder) {
  std::vector<TemplateData> records;
  for (const auto& name : platform::Resources::List(folder)) {
    auto index = AssetTables::Load<SO_TemplateIndex>(name);
    if (!index) continue;  // logged by the loader
    records.emplace_back(BaseName(name), platform::Template(), std::move(index));
  }
  return records;
}

void SO_Environments::ReadFields(AssetReader& reader) {
  _buildings = reader.Table<SO_Buildings>("buildings");
  _obstacles = reader.Table<SO_Obstacles>("obstacles");
}
