/*
 * Builds the project configuration from a JSON resource and lays overrides over it. LoadResource
 * fills a new component in stages: the JSON form, the extra texts, the overrides by key, then the
 * two lobby addresses, with later stages winning. The overrides live in one process-wide record,
 * so they must be set before loading and do not reach a configuration already made. Prepare
 * afterwards derives the flag set and the leaderboard map. The other conversions either fill a
 * given target or merge into the configuration they are called on.
 */
#include "data/config/ProjectConfig.h"

#include <charconv>
#include <type_traits>
#include <utility>

#include "foundation/binary/TovSerializer.h"
#include "foundation/core/CommonScript.h"
#include "foundation/json/FormValue.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"

namespace Engine {

namespace {

// Kept apart from any configuration, so overrides can be given before one exists and apply again
// at each load. An address without a value leaves the loaded one in place.
struct AddressOverrides {
  std::optional<std::string> lobbyServer;
  std::optional<std::string> lobbyServerWebSocket;
  // By JSON key, in the JSON form the data file uses.
  JsonObjectPtr values = JsonObject::Make();
};
AddressOverrides& Overrides() {
  static AddressOverrides overrides;
  return overrides;
}

ITovObjectPtr ParseObject(std::string_view text) {
  auto json = JsonObject::Parse(text);
  if (!json) return nullptr;
  return std::make_shared<FormObject>(std::move(json));
}

// A text the JSON form leaves out, read from the data file only when present.
void ReadExtraText(const ITovObject& source, std::string_view key, Wire::Text& out) {
  if (source.ContainsKey(key)) out = source.GetString(key);
}

}  // namespace

platform::Ref<ProjectConfig> ProjectConfig::LoadResource() {
  auto asset = platform::Resources::Load("ProjectConfig");
  if (!asset) return nullptr;
  ITovObjectPtr source = ParseObject(asset->text);
  // Tested before the object is created, so a file that does not parse leaves no empty component
  // behind.
  if (!source) {
    platform::Log::Error("ProjectConfig.LoadResource: the resource \"ProjectConfig\" is not a JSON object");
    return nullptr;
  }
  auto* holder = platform::GameObject::Create("ProjectConfig");
  platform::Object::DontDestroyOnLoad(holder);
  auto* config = holder->AddComponent<ProjectConfig>();
  DeserializeJson(source, config);
  // These five members are not in WIRE_FIELDS, so DeserializeJson neither clears nor reads them.
  // When a key is absent, the two mail domains keep their defaults from the class and the other
  // three stay unset.
  ReadExtraText(*source, "Version", config->Version);
  ReadExtraText(*source, "bundleID", config->bundleID);
  ReadExtraText(*source, "googleWebClientId", config->googleWebClientId);
  ReadExtraText(*source, "gameCenterMailDomain", config->gameCenterMailDomain);
  ReadExtraText(*source, "developMailDomain", config->developMailDomain);
  const AddressOverrides& overrides = Overrides();
  if (overrides.values->Count() > 0)
    config->DeserializeJsonAppend(std::make_shared<FormObject>(JsonObject::CopyOf(overrides.values)), config);
  // Applied last, so an address given here wins over one given through OverrideValue for the same
  // field.
  if (overrides.lobbyServer) config->lobbyServerAddress = overrides.lobbyServer;
  if (overrides.lobbyServerWebSocket) config->lobbyServerAddressWebSocket = overrides.lobbyServerWebSocket;
  return config;
}

void ProjectConfig::OverrideServerAddresses(std::optional<std::string> lobbyServer,
                                            std::optional<std::string> lobbyServerWebSocket) {
  Overrides().lobbyServer = std::move(lobbyServer);
  Overrides().lobbyServerWebSocket = std::move(lobbyServerWebSocket);
}

std::optional<std::string> ProjectConfig::LobbyServerOverride() { return Overrides().lobbyServer; }

bool ProjectConfig::OverrideValue(std::string_view key, std::string_view value) {
  // Stays null until a field matches and its value is accepted, so it serves both as the result
  // and as the sign that the search is over.
  JsonValuePtr json;
  Wire::ForEachField<ProjectConfig>([&](const auto& field) {
    if (json || field.key != key) return;
    using Member = std::remove_cvref_t<decltype(std::declval<ProjectConfig&>().*field.member)>;
    if constexpr (std::is_same_v<Member, Wire::Text>) {
      json = JsonValue::Of(std::string(value));
    } else if constexpr (std::is_same_v<Member, std::int32_t>) {
      std::int32_t number = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
      // The parser stops at the first character it cannot use, so the end test is what refuses
      // 12abc. The error code refuses empty text and numbers outside int32, such as 3000000000.
      if (ec == std::errc() && end == value.data() + value.size()) json = JsonValue::Of(number);
    } else if constexpr (NamedEnum<Member>) {
      // Checking the name now makes a wrong one fail in this call instead of surfacing at a later
      // load.
      if (EnumFromName<Member>(value)) json = JsonValue::Of(std::string(value));
    }
  });
  // Null here means an unknown key, a refused value, or a list or map member, for which there is
  // no branch above.
  if (!json) return false;
  Overrides().values->Add(std::string(key), json);
  return true;
}

void ProjectConfig::ClearOverrides() {
  // The fresh record brings its own empty values object, so that pointer is not null for the next
  // load or override.
  Overrides() = AddressOverrides{};
}

void ProjectConfig::Prepare() {
  if (flagsSet) return;
  CommonScript::SetDeviceID();
  // Emplaced even when flags is null, because the presence of the set, not its content, marks the
  // configuration as prepared.
  flagsSet.emplace();
  if (flags) flagsSet->insert(flags->begin(), flags->end());
  leaderboardsGooglePlayDict = Wire::NewMap<std::string, std::string>();
  if (leaderboardsGooglePlay) {
    for (const auto& pair : *leaderboardsGooglePlay) {
      // The file is expected to hold no empty entries; one is skipped rather than read through null.
      if (!pair) continue;
      leaderboardsGooglePlayDict->Set(pair->key.value_or(std::string()), pair->value.value_or(std::string()));
    }
  }
}

std::string ProjectConfig::FullVersion() const {
  // Without a version the text still begins with the full stop, as in .233 for build 233.
  return Version.value_or(std::string()) + "." + std::to_string(LastBuildVersion);
}

JsonObjectPtr ProjectConfig::SerializeJson() const {
  return Wire::WriteTyped(*this, "ProjectConfig");
}

std::string ProjectConfig::Serialize() const {
  return Wire::Print(SerializeJson());
}

void ProjectConfig::DeserializeJson(const ITovObjectPtr& source, ProjectConfig* result) {
  if (!source || result == nullptr) return;
  // Filling a configuration assigns every text, an absent one as "" (the shared reader leaves it alone).
  Wire::ForEachField<ProjectConfig>([&](const auto& field) {
    using Member = std::remove_cvref_t<decltype(result->*field.member)>;
    if constexpr (std::is_same_v<Member, Wire::Text>) result->*field.member = std::string();
  });
  // Must follow the clearing above, which would otherwise wipe the texts just read. The clearing
  // also removes defaults, so defaultLanguage ends up empty rather than English when its key is
  // absent.
  Wire::ReadFields(*result, *source);
}

void ProjectConfig::Deserialize(std::string_view text, ProjectConfig* result) {
  DeserializeJson(ParseObject(text), result);
}

void ProjectConfig::Deserialize(std::span<const std::uint8_t> bytes, ProjectConfig* result) {
  DeserializeJson(TovSerializer::DeserializeBinary(bytes), result);
}

void ProjectConfig::DeserializeJsonAppend(const ITovObjectPtr& source, ProjectConfig* /*result*/) {
  if (!source) return;
  Wire::ForEachField<ProjectConfig>([&](const auto& field) {
    // LoadResource depends on this test: its overrides carry just the keys that were given, and
    // filling through DeserializeJson instead would empty the other texts.
    if (!source->ContainsKey(field.key)) return;
    auto& member = this->*field.member;
    using Member = std::remove_reference_t<decltype(member)>;
    if constexpr (std::is_same_v<Member, Wire::Map<std::string, std::string>>) {
      // The map is merged: named entries are set, the others stay.
      auto object = source->GetObject(field.key);
      if (!object) return;
      // Made only once there is an object to merge, so a null map stays null when the key holds
      // none.
      if (!member) member = Wire::NewMap<std::string, std::string>();
      for (const auto& [name, value] : *object) member->Set(name, Wire::ReadElement<std::string>(value));
    } else {
      Wire::ReadMember(*source, field.key, member);
    }
  });
}

void ProjectConfig::DeserializeAppend(std::string_view text, ProjectConfig* result) {
  DeserializeJsonAppend(ParseObject(text), result);
}

void ProjectConfig::DeserializeAppend(std::span<const std::uint8_t> bytes, ProjectConfig* result) {
  DeserializeJsonAppend(TovSerializer::DeserializeBinary(bytes), result);
}

}  // namespace Engine
