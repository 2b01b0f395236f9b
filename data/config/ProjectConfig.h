#pragma once
// The project configuration: the settings of one build that never come from the server (server addresses,
// version, quality cap, languages, build data, the outside services' ids). A component on an object made
// from the data file "ProjectConfig", which holds every value; The::config() loads it on first use and
// prepares it once. Apart from the server selection, nothing changes a field after preparation.
//
// The data file is the JSON form below plus the members that form leaves out ("Version", "bundleID",
// "googleWebClientId", "gameCenterMailDomain", "developMailDomain").
// The command line may override the two server addresses (OverrideServerAddresses) and any text, number or
// named value by its JSON key (OverrideValue), applied on every load.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "foundation/wire/Wire.h"
#include "foundation/utils/BuildTargetGroupTovrin.h"
#include "foundation/utils/ValueTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "data/config/Quality.h"

namespace Engine {

class ProjectConfig : public platform::Component {
 public:
  enum class Flag { None = 0, FacebookAndroid = 1, DebugStatistics = 2 };
  // The presentation's quality levels (a leaf header of the enumeration alone).
  using Quality = ::Quality;

  using TextList = Wire::List<std::string>;

  Wire::Text appName;
  TextList AudioLanguages;
  Wire::Text BuildDate;
  std::int32_t buildTime = 0;
  Wire::Text bundleID;  // no JSON form
  Wire::Text codename;
  Wire::Text debugFacebookId;
  Wire::Text defaultLanguage = std::string("English");
  Wire::Map<std::string, std::string> events = Wire::NewMap<std::string, std::string>();
  Wire::Text faqUrl;
  Wire::Text FBAppID;
  Wire::Text FBContactUsUrl;
  Wire::Text FBInviteImageUrl;
  Wire::Text FBInviteUrl;
  TextList featureList = Wire::NewList<std::string>();
  Wire::Text firebaseAPIKey;
  Wire::Text firebaseClientId;
  Wire::Text firebaseDatabaseURL;
  Wire::Text firebaseProjectId;
  Wire::Text firebaseStorageBucketId;
  Wire::List<Flag> flags = Wire::NewList<Flag>();
  std::optional<std::set<Flag>> flagsSet;  // no JSON form; none until Prepare
  Wire::Text gameGroup;
  Wire::Text gameId;
  Wire::Text gameTemplatesPath;
  Wire::Text googleAnalyticsKey;
  // The web client id of the game's Google sign-in project, for which the sign-in asks an ID token; empty as
  // shipped (no JSON form: read from the data file only).
  Wire::Text googleWebClientId;
  // The placeholder mail domains of accounts that bring no e-mail address: the game centre's players and the
  // developer logins (no JSON form: read from the data file only).
  Wire::Text gameCenterMailDomain = std::string("@gamecenter.skarde.invalid");
  Wire::Text developMailDomain = std::string("@develop.skarde.invalid");
  Wire::Text iOSAppID;
  TextList Languages;
  Wire::Text LastBuildMachine;
  Wire::Text LastBuildUser;
  std::int32_t LastBuildVersion = 0;
  Wire::List<std::shared_ptr<StringToStringPair>> leaderboardsGooglePlay =
      Wire::NewList<std::shared_ptr<StringToStringPair>>();
  Wire::Map<std::string, std::string> leaderboardsGooglePlayDict;  // no JSON form; built by Prepare
  Wire::Text lobbyServerAddress;
  Wire::Text lobbyServerAddressWebSocket;
  Wire::Text logsUrl;
  Quality MaxQuality = Quality::Fantastic;
  Wire::Text privacyPolicyUrl;
  TextList scenes = Wire::NewList<std::string>();
  Wire::Text supportEmail;
  BuildTargetGroupTovrin TargetPlatform = BuildTargetGroupTovrin::Unknown;
  Wire::Text termsUrl;
  Wire::Text Version;  // no JSON form
  Wire::Text serverSelector;

  WIRE_FIELDS(ProjectConfig, appName, AudioLanguages, BuildDate, buildTime, codename, debugFacebookId,
              defaultLanguage, events, faqUrl, FBAppID, FBContactUsUrl, FBInviteImageUrl, FBInviteUrl,
              featureList, firebaseAPIKey, firebaseClientId, firebaseDatabaseURL, firebaseProjectId,
              firebaseStorageBucketId, flags, gameGroup, gameId, gameTemplatesPath, googleAnalyticsKey,
              iOSAppID, Languages, LastBuildMachine, LastBuildUser, LastBuildVersion, leaderboardsGooglePlay,
              lobbyServerAddress, lobbyServerAddressWebSocket, logsUrl, MaxQuality, privacyPolicyUrl, scenes,
              supportEmail, TargetPlatform, termsUrl, serverSelector)

  // The configuration made from the data file "ProjectConfig", on an object that survives scene loads; none
  // when there is no such file or it does not parse (the reason is logged).
  static platform::Ref<ProjectConfig> LoadResource();
  // Addresses that replace the file's on every later load (the client's command line); none keeps the file's.
  static void OverrideServerAddresses(std::optional<std::string> lobbyServer,
                                      std::optional<std::string> lobbyServerWebSocket);
  // The lobby server address the command line gave; none when it gave none.
  static std::optional<std::string> LobbyServerOverride();

  // A value that replaces the file's on every later load, by the member's JSON key ("serverSelector"): a
  // text as it stands, a whole number, or a member name of the field's enumeration. False for an unknown
  // key, a list or map member, or a value of the wrong kind; the value itself is never logged.
  static bool OverrideValue(std::string_view key, std::string_view value);
  // Forgets every override (tests).
  static void ClearOverrides();

  // Builds the derived fields (the flag set, the leaderboard map) and sets the device id; runs once per
  // configuration however often it is called.
  void Prepare();
  bool prepared() const { return flagsSet.has_value(); }
  // Valid after Prepare.
  bool HasFlag(Flag flag) const { return flagsSet && flagsSet->contains(flag); }
  // Version, a full stop and the build number: "1.4.233".
  std::string FullVersion() const;

  // The JSON form (the data file uses it; nothing else in the client does).
  JsonObjectPtr SerializeJson() const;
  std::string Serialize() const;
  // Fill the existing `result` (nothing for a null source or result). Texts and integers are assigned
  // whether or not present; lists and maps only when the member holds an array / object.
  static void DeserializeJson(const ITovObjectPtr& source, ProjectConfig* result);
  static void Deserialize(std::string_view text, ProjectConfig* result);
  // The binary reader's decoding errors pass through.
  static void Deserialize(std::span<const std::uint8_t> bytes, ProjectConfig* result);
  // Merge into this configuration: only members present in the source are looked at; "events" adds or
  // replaces entries. `result` is not used (the merge target is always this configuration).
  void DeserializeJsonAppend(const ITovObjectPtr& source, ProjectConfig* result);
  void DeserializeAppend(std::string_view text, ProjectConfig* result);
  void DeserializeAppend(std::span<const std::uint8_t> bytes, ProjectConfig* result);
};

ENUM_NAMES(ProjectConfig::Flag, None, FacebookAndroid, DebugStatistics)

}  // namespace Engine
