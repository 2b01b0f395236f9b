/*
 * Builds a mixer from its JSON document in two passes, groups first and then exposed parameters,
 * because the second pass looks up groups made by the first. Faulty entries are skipped one by
 * one, so a partly wrong document still gives a mixer.
 */
#include "foundation/audio/AudioMixers.h"

#include <string>

#include "foundation/core/Logger.h"
#include "foundation/json/JsonValue.h"
#include "platform/resources/Resources.h"

namespace Engine {

std::shared_ptr<platform::AudioMixer> AudioMixers::Load(std::string_view name) {
  // A mixer already known by this name is returned without reading its document again.
  if (auto loaded = platform::AudioMixer::Find(name)) return loaded;
  const std::string document = "Mixers/" + std::string(name);
  auto text = platform::Resources::Load(document);
  JsonObjectPtr json = text ? JsonObject::Parse(text->text) : nullptr;
  if (!json) {
    Logger::LogError("AudioMixers: no mixer document " + document);
    return nullptr;
  }
  auto mixer = platform::AudioMixer::Create(name);
  if (JsonArrayPtr groups = json->GetArray("groups")) {
    for (const auto& value : *groups) {
      if (!value.ObjectPtr()) continue;
      const std::string groupName = value.ObjectPtr()->GetString("name");
      // Parents are looked up among the groups made so far, so a document must list a parent
      // before its children. An entry without "parent" goes under "Master".
      auto parent = mixer->FindGroup(value.ObjectPtr()->ContainsKey("parent") ? value.ObjectPtr()->GetString("parent") : "Master");
      if (groupName.empty() || !parent) {
        Logger::LogError("AudioMixers: " + document + ": a group has no name or an unknown parent");
        continue;
      }
      mixer->AddGroup(groupName, parent);
    }
  }
  if (JsonArrayPtr exposed = json->GetArray("exposed")) {
    for (const auto& value : *exposed) {
      if (!value.ObjectPtr()) continue;
      auto group = mixer->FindGroup(value.ObjectPtr()->GetString("group"));
      const std::string parameter = value.ObjectPtr()->GetString("name");
      if (!group || parameter.empty()) {
        Logger::LogError("AudioMixers: " + document + ": an exposed parameter has no name or an unknown group");
        continue;
      }
      mixer->ExposeParameter(parameter, group);
    }
  }
  return mixer;
}

}  // namespace Engine
