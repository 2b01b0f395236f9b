// The project configuration: loaded once from the data file and prepared once, the shipped file, the
// command-line address override, the derived fields, and the JSON form in both wire forms.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "data/config/Setup.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "foundation/core/DeviceUniqueIdentifier.h"
#include "tests/data/WireForms.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/SourceTree.h"

namespace {

using Engine::ProjectConfig;
using Flag = Engine::ProjectConfig::Flag;

// Loads the project configuration through The::config(), or builds a bare component, and checks
// overrides, derived fields and JSON reading, merging and writing. The loaded object, the
// overrides and the resource root are shared by the whole process, so a test puts overrides and
// root in place before its first The::config() call, and TearDown clears them. The JSON form tests
// work on bare components and repeat for each wire form. For the shipped file, the folder named by
// the CLIENT_ASSETS environment variable is used, or else "assets" under the source root.
std::filesystem::path ShippedAssets() {
  if (const char* env = std::getenv("CLIENT_ASSETS")) return env;
  return testing_support::SourceRoot() / "assets";
}

class ProjectConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    platform::PlayerPrefs::SetStore(nullptr);
    Engine::DeviceUniqueIdentifier::ResetForTesting();
  }
  void TearDown() override {
    The::ResetForTesting();
    // Overrides are static and applied on every load, so one left behind would change the
    // configuration of the next test.
    ProjectConfig::ClearOverrides();
    // The root may point into this test's temporary folder, which is removed along with the
    // fixture.
    platform::Resources::SetRoot({});
    Engine::DeviceUniqueIdentifier::ResetForTesting();
  }
  // File and root must be in place before The::config() runs, because that call does the loading.
  // A configuration already loaded is handed back as it is, so a second call within a test would
  // not pick up new text unless the old object is destroyed first. The result is null if the file
  // holds no JSON object.
  ProjectConfig* LoadFrom(std::string_view json) {
    assets_.Write("ProjectConfig.json", json);
    platform::Resources::SetRoot(assets_.path());
    return The::config();
  }
  // A configuration that is not loaded through The, for the JSON form.
  ProjectConfig* Fresh() { return platform::GameObject::Create("config")->AddComponent<ProjectConfig>(); }

  testing_support::FramePump pump_;
  // Members are destroyed after TearDown, so the folder still exists while the resource root is
  // being taken off it.
  testing_support::TempDir assets_;
};

TEST_F(ProjectConfigTest, TwoReadsLoadAndPrepareOnce) {
  ProjectConfig* config = LoadFrom(R"({"flags": ["DebugStatistics"], "Version": "3.1"})");
  ASSERT_NE(config, nullptr);
  ASSERT_TRUE(Engine::GlobalSetup::deviceID.has_value());
  EXPECT_EQ(*Engine::GlobalSetup::deviceID, Engine::DeviceUniqueIdentifier::Get());

  // The second read neither loads nor prepares again: the device id is not set again, the set is kept.
  Engine::GlobalSetup::deviceID = "marker";
  // This goes into the list after preparation has built the set. HasFlag answers from the set, so
  // the late flag stays invisible to it, even after the explicit Prepare() below.
  config->flags->push_back(Flag::FacebookAndroid);
  EXPECT_EQ(The::config(), config);
  // A direct call is no way to force a refresh: preparation done once is not repeated, which the
  // untouched marker shows.
  config->Prepare();
  EXPECT_EQ(Engine::GlobalSetup::deviceID, "marker");
  EXPECT_TRUE(config->HasFlag(Flag::DebugStatistics));
  EXPECT_FALSE(config->HasFlag(Flag::FacebookAndroid));
  EXPECT_EQ(config->Version, "3.1");
}

TEST_F(ProjectConfigTest, TheShippedFilePointsAtTheLocalServerAndCarriesNoOutsideServiceIds) {
  platform::Resources::SetRoot(ShippedAssets());
  ProjectConfig* config = The::config();
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(config->lobbyServerAddress->starts_with("http://127.0.0.1:"));
  EXPECT_TRUE(config->lobbyServerAddress->ends_with("/"));  // request paths are appended as they stand
  EXPECT_TRUE(config->lobbyServerAddressWebSocket->starts_with("ws://127.0.0.1:"));
  EXPECT_TRUE(config->serverSelector->starts_with("http://127.0.0.1:"));
  EXPECT_FALSE(config->Version.value_or("").empty());
  EXPECT_EQ(config->MaxQuality, ProjectConfig::Quality::Fantastic);
  // The list holds pointers to the fields of the loaded object. Each is compared with a text that
  // is set but empty, so a field without any value would fail as well as a filled one.
  for (const auto* field :
       {&config->FBAppID, &config->firebaseAPIKey, &config->firebaseClientId, &config->firebaseDatabaseURL,
        &config->firebaseProjectId, &config->firebaseStorageBucketId, &config->googleAnalyticsKey,
        &config->debugFacebookId, &config->iOSAppID, &config->bundleID, &config->googleWebClientId}) {
    EXPECT_EQ(*field, std::optional<std::string>("")) << "an outside-service id or key is filled in";
  }
  EXPECT_EQ(The::setup().LobbyServerAddress(), config->lobbyServerAddress);
}

TEST_F(ProjectConfigTest, CommandLineAddressesReplaceTheFilesOnEveryLoad) {
  // The second argument has no value, which leaves the WebSocket address to the file; the two
  // addresses are overridden independently.
  ProjectConfig::OverrideServerAddresses("http://10.0.0.5:9000/", std::nullopt);
  ProjectConfig* config =
      LoadFrom(R"({"lobbyServerAddress": "http://file/", "lobbyServerAddressWebSocket": "ws://file"})");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->lobbyServerAddress, "http://10.0.0.5:9000/");
  EXPECT_EQ(config->lobbyServerAddressWebSocket, "ws://file");

  // With its object destroyed, the configuration is loaded from the file again on the next
  // The::config(). The override is kept outside the object and so survives this.
  platform::Object::DestroyImmediate(config->gameObject());
  EXPECT_EQ(The::config()->lobbyServerAddress, "http://10.0.0.5:9000/");
}

TEST_F(ProjectConfigTest, CommandLineValuesByKeyReplaceTheFilesOnEveryLoadAndKeepTheirKind) {
  testing_support::LogCapture log;
  // The value arrives as text and is converted to the kind of the field: "42" becomes a number,
  // "Simple" a quality. An empty text is a valid value too and replaces the name in the file.
  EXPECT_TRUE(ProjectConfig::OverrideValue("serverSelector", "https://list.example/servers?token=s3cret"));
  EXPECT_TRUE(ProjectConfig::OverrideValue("LastBuildVersion", "42"));
  EXPECT_TRUE(ProjectConfig::OverrideValue("MaxQuality", "Simple"));
  EXPECT_TRUE(ProjectConfig::OverrideValue("appName", ""));
  // The reasons differ: a key in the wrong case, an unknown key, a fraction and a word for a whole
  // number, a digit and an unknown name for a quality, and two fields, a list and a map, that
  // cannot be set this way.
  const std::pair<const char*, const char*> refused[] = {
      {"serverselector", "x"},        {"nonsense", "x"},   {"LastBuildVersion", "4.2"},
      {"LastBuildVersion", "forty"},  {"MaxQuality", "3"}, {"MaxQuality", "Ultra"},
      {"featureList", "[\"a\"]"},    {"events", "{}"},
  };
  for (const auto& [key, value] : refused) EXPECT_FALSE(ProjectConfig::OverrideValue(key, value)) << key << "=" << value;
  // The capture was opened before the first override, so the count covers the accepted values too,
  // among them the address with a token in it.
  EXPECT_EQ(log.Count(), 0u) << "a refused value is never echoed";

  // The address shorthand still wins over a value of the same key.
  ProjectConfig::OverrideValue("lobbyServerAddress", "http://by-key/");
  ProjectConfig::OverrideServerAddresses("http://by-option/", std::nullopt);
  // The file gives other values for the overridden keys and no lobbyServerAddress at all, so the
  // results below can only come from the overrides. It also shows that an override fills a field
  // the file lacks.
  ProjectConfig* config = LoadFrom(R"({"serverSelector": "http://file/servers", "appName": "Skarde",
                                       "LastBuildVersion": 7, "MaxQuality": "Good"})");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->serverSelector, "https://list.example/servers?token=s3cret");
  EXPECT_EQ(config->LastBuildVersion, 42);
  EXPECT_EQ(config->MaxQuality, ProjectConfig::Quality::Simple);
  EXPECT_EQ(config->appName, "");
  EXPECT_EQ(config->lobbyServerAddress, "http://by-option/");

  platform::Object::DestroyImmediate(config->gameObject());
  EXPECT_EQ(The::config()->serverSelector, "https://list.example/servers?token=s3cret") << "applied on every load";
  // The overridden value has already been written into the loaded object, so clearing is followed
  // by another destroy. Only the load after that shows the value of the file.
  ProjectConfig::ClearOverrides();
  platform::Object::DestroyImmediate(The::config()->gameObject());
  EXPECT_EQ(The::config()->serverSelector, "http://file/servers");
}

TEST_F(ProjectConfigTest, AFileThatIsNotAnObjectGivesNoConfiguration) {
  // Opened before the load, because the message is logged while The::config() runs.
  testing_support::LogCapture log;
  // An array is valid JSON but no object. The::config() then answers null, so a caller has to
  // check it before use.
  EXPECT_EQ(LoadFrom("[1, 2]"), nullptr);
  EXPECT_TRUE(log.Contains("No config found!"));
}

TEST_F(ProjectConfigTest, PreparationCollapsesRepeatedFlagsAndMapsTheLeaderboards) {
  ProjectConfig* config = LoadFrom(R"({
    "flags": ["FacebookAndroid", "FacebookAndroid"],
    "leaderboardsGooglePlay": [{"key": "wins", "value": "CgkI1"}, {"key": "glory", "value": "CgkI2"}]
  })");
  ASSERT_NE(config, nullptr);
  // The list names the flag twice, the set built from it holds it once.
  EXPECT_EQ(config->flagsSet->size(), 1u);
  EXPECT_TRUE(config->HasFlag(Flag::FacebookAndroid));
  EXPECT_FALSE(config->HasFlag(Flag::DebugStatistics));
  ASSERT_NE(config->leaderboardsGooglePlayDict, nullptr);
  EXPECT_EQ(config->leaderboardsGooglePlayDict->size(), 2u);
  // Preparation turns the list of key and value objects into a lookup by "key", so "glory" leads
  // to "CgkI2".
  EXPECT_EQ(*config->leaderboardsGooglePlayDict->Find("glory"), "CgkI2");
}

TEST_F(ProjectConfigTest, FullVersionIsVersionDotBuildNumber) {
  struct Case {
    const char* version;
    int build;
    const char* full;
  };
  // One object serves both cases, so the full version has to be put together from the current
  // fields on each call; a cached text would fail the second case.
  ProjectConfig* config = Fresh();
  // A build number of 0 is still appended: "2.0" and 0 give "2.0.0", not "2.0".
  for (const Case& c : {Case{"2.0", 0, "2.0.0"}, Case{"1.4", 233, "1.4.233"}}) {
    config->Version = c.version;
    config->LastBuildVersion = c.build;
    EXPECT_EQ(config->FullVersion(), c.full);
  }
}

TEST_F(ProjectConfigTest, AFreshConfigurationWritesItsNonEmptyDefaultsOnly) {
  // Lists and maps that exist are written even when empty, while members without a value leave no
  // key. The language and the quality appear because they start out with a value.
  EXPECT_EQ(Fresh()->Serialize(), wire_test::Printed(R"({"_t": "ProjectConfig", "defaultLanguage": "English",
      "events": {}, "featureList": [], "flags": [], "leaderboardsGooglePlay": [], "MaxQuality": "Fantastic",
      "scenes": []})"));
}

TEST_F(ProjectConfigTest, SetupFollowsTheConfiguredAddress) {
  ProjectConfig* config = LoadFrom(R"({"lobbyServerAddress": ""})");
  ASSERT_NE(config, nullptr);
  // A Setup made directly answers an empty address with "", whereas the one from The turns it into
  // no value. Code that tests only for a missing value gets different results from the two.
  Engine::Setup plain;
  EXPECT_EQ(The::setup().LobbyServerAddress(), std::nullopt);
  EXPECT_EQ(plain.LobbyServerAddress(), "");
  // The address is looked up in the live configuration on each call, so a change to the field
  // shows at once. No value and an empty text give the same answer here.
  config->lobbyServerAddress = std::nullopt;
  EXPECT_EQ(The::setup().LobbyServerAddress(), std::nullopt);
  config->lobbyServerAddress = "http://chosen:8080/";  // as the server selection stores it
  EXPECT_EQ(The::setup().LobbyServerAddress(), "http://chosen:8080/");
}

// ---- The JSON form, over both wire forms --------------------------------------------------------------

class ProjectConfigFormTest : public ProjectConfigTest,
                              public testing::WithParamInterface<wire_test::WireForm> {
 protected:
  Engine::ITovObjectPtr Form(std::string_view json) { return GetParam().fromJson(json); }
};

TEST_P(ProjectConfigFormTest, ReadingFillsTheGivenConfigurationAndKeepsListsTheSourceLacks) {
  ProjectConfig* config = Fresh();
  config->appName = "old";
  // Keeps the list object itself. The later comparison is by address, so it shows that the list
  // was left in place and not replaced by an equal one.
  auto scenes = config->scenes;
  scenes->push_back("Login");
  // Fills the object passed as the second argument. The source has no "appName" and no "scenes",
  // and the two are treated differently: the text is emptied, the list stays.
  ProjectConfig::DeserializeJson(
      Form(
          R"({"buildTime": 4294967297, "MaxQuality": "Good", "TargetPlatform": "Android", "events": {"a": "1"},
              "Languages": ["English", "Polski"], "leaderboardsGooglePlay": [{"key": "k", "value": "v"}]})"),
      config);
  EXPECT_EQ(config->appName, "");  // a text is assigned whether present or not
  EXPECT_EQ(config->scenes, scenes);
  // 4294967297 is 2^32 + 1, which leaves 1.
  EXPECT_EQ(config->buildTime, 1);  // low 32 bits
  EXPECT_EQ(config->MaxQuality, ProjectConfig::Quality::Good);
  EXPECT_EQ(config->TargetPlatform, Engine::BuildTargetGroupTovrin::Android);
  EXPECT_EQ(*config->events->Find("a"), "1");
  EXPECT_EQ(*config->Languages, (std::vector<std::string>{"English", "Polski"}));
  ASSERT_EQ(config->leaderboardsGooglePlay->size(), 1u);
  EXPECT_EQ(*config->leaderboardsGooglePlay->front(), Engine::StringToStringPair("k", "v"));

  ProjectConfig::DeserializeJson(nullptr, config);  // changes nothing
  EXPECT_EQ(config->buildTime, 1);
}

TEST_P(ProjectConfigFormTest, ABadFlagIsLoggedAndReadAsNone) {
  testing_support::LogCapture log;
  ProjectConfig* config = Fresh();
  ProjectConfig::DeserializeJson(Form(R"({"flags": ["Bogus", "DebugStatistics"], "appName": "after"})"),
                                 config);
  // The unknown name keeps its place as Flag::None instead of being dropped, so two names give two
  // flags and the second keeps its index.
  EXPECT_EQ(*config->flags, (std::vector<Flag>{Flag::None, Flag::DebugStatistics}));
  // A bad flag does not end the reading: the other members are still filled in.
  EXPECT_EQ(config->appName, "after");
  EXPECT_TRUE(log.Contains("Enum parse error "));
}

TEST_P(ProjectConfigFormTest, MergingTouchesOnlyThePresentMembersAndMergesTheEvents) {
  ProjectConfig* config = Fresh();
  config->appName = "kept";
  config->LastBuildVersion = 9;
  config->events->Set("a", "1");
  config->events->Set("b", "2");
  // Unlike DeserializeJson, which empties a text the source lacks, merging leaves absent members
  // alone. The events are merged key by key: "a" stays, "b" goes from "2" to "20" and "c" is
  // added, which makes three.
  config->DeserializeJsonAppend(Form(R"({"events": {"b": "20", "c": "3"}})"), nullptr);
  EXPECT_EQ(config->appName, "kept");
  EXPECT_EQ(config->LastBuildVersion, 9);
  EXPECT_EQ(config->defaultLanguage, "English");
  EXPECT_EQ(config->events->size(), 3u);
  EXPECT_EQ(*config->events->Find("a"), "1");
  EXPECT_EQ(*config->events->Find("b"), "20");
  EXPECT_EQ(*config->events->Find("c"), "3");

  // This source has no events, so the three entries from the first merge must remain.
  config->DeserializeJsonAppend(Form(R"({"appName": "new", "MaxQuality": "Simple"})"), nullptr);
  EXPECT_EQ(config->appName, "new");
  EXPECT_EQ(config->MaxQuality, ProjectConfig::Quality::Simple);
  EXPECT_EQ(config->events->size(), 3u);
}

TEST_P(ProjectConfigFormTest, WhatIsWrittenReadsBack) {
  ProjectConfig* source = Fresh();
  source->appName = "Skarde";
  source->buildTime = 77;
  source->flags->push_back(Flag::DebugStatistics);
  source->events->Set("e", "x");
  source->leaderboardsGooglePlay->push_back(std::make_shared<Engine::StringToStringPair>("k", "v"));
  source->TargetPlatform = Engine::BuildTargetGroupTovrin::Standalone;
  // The writer leaves this field out and the copy ends up without a value, although loading the
  // data file does fill it, as TwoReadsLoadAndPrepareOnce shows.
  source->Version = "no JSON form";
  const std::string text = source->Serialize();
  // A plain text search: it would also hit a longer key such as "LastBuildVersion", so giving
  // source a build number could make this fail.
  EXPECT_EQ(text.find("Version"), std::string::npos);

  // Texts the writer left out read back as the value interface's answer for a missing member (empty),
  // so the copy is compared field by field rather than as text.
  ProjectConfig* copy = Fresh();
  ProjectConfig::DeserializeJson(Form(text), copy);
  EXPECT_EQ(copy->appName, "Skarde");
  EXPECT_EQ(copy->buildTime, 77);
  // Compares the contents, since source and copy each own a separate list.
  EXPECT_EQ(*copy->flags, *source->flags);
  EXPECT_EQ(*copy->events->Find("e"), "x");
  ASSERT_EQ(copy->leaderboardsGooglePlay->size(), 1u);
  EXPECT_EQ(*copy->leaderboardsGooglePlay->front(), Engine::StringToStringPair("k", "v"));
  EXPECT_EQ(copy->TargetPlatform, Engine::BuildTargetGroupTovrin::Standalone);
  EXPECT_EQ(copy->MaxQuality, ProjectConfig::Quality::Fantastic);
  EXPECT_EQ(copy->Version, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Forms, ProjectConfigFormTest, testing::ValuesIn(wire_test::WireForms()),
                         wire_test::FormName);

}  // namespace
