// The typed stored settings: keys are the kinds' names, optionally followed by the configured version;
// values survive a reload of the store once saved; protected texts pass through the local protection.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/core/Prefs.h"
#include "foundation/core/The.h"
#include "foundation/utils/Utils.h"
#include "platform/resources/Resources.h"
#include "platform/storage/FileSettingsStore.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using Engine::Prefs;
using Engine::PrefsKind;

class PrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    assets_.Write("ProjectConfig.json", R"({"Version": "1.2"})");
    platform::Resources::SetRoot(assets_.path());
    UseFileStore();
  }
  void TearDown() override {
    The::ResetForTesting();
    platform::Resources::SetRoot({});
    platform::PlayerPrefs::SetStore(nullptr);
  }
  // A new store object over the same file: what the next start of the client sees.
  void UseFileStore() {
    platform::PlayerPrefs::SetStore(
        std::make_shared<platform::FileSettingsStore>(settings_ / "settings.json"));
  }

  testing_support::FramePump pump_;
  testing_support::TempDir assets_;
  testing_support::TempDir settings_;
};

TEST_F(PrefsTest, KeysAreTheKindNamesWithTheVersionWhenScoped) {
  struct Case {
    PrefsKind kind;
    bool byVersion;
    const char* key;
  };
  for (const Case& c :
       {Case{PrefsKind::SelectedQualityLevel, false, "SelectedQualityLevel"},
        Case{PrefsKind::Language, true, "Language1.2"}, Case{PrefsKind::VoicesVolume, false, "VoicesVolume"},
        Case{PrefsKind::GenericVolume, true, "GenericVolume1.2"}}) {
    EXPECT_EQ(Prefs::GetKey(c.kind, c.byVersion), c.key);
  }
}

TEST_F(PrefsTest, ValuesReadTheirDefaultsFreshAndSurviveAReloadOnceSaved) {
  EXPECT_EQ(Prefs::GetFloat(PrefsKind::MusicVolume, 0.5f), 0.5f);
  EXPECT_EQ(Prefs::GetInt(PrefsKind::AutotuneQuality, 1), 1);
  EXPECT_EQ(Prefs::GetString(PrefsKind::Language, "English"), "English");

  Prefs::SetFloat(PrefsKind::MusicVolume, 0.2f);
  Prefs::SetInt(PrefsKind::SelectedQualityLevel, 4);
  Prefs::SetString(PrefsKind::Language, "Deutsch");
  Prefs::SetString(PrefsKind::Language, "Polski", false, true);
  EXPECT_EQ(Prefs::GetFloat(PrefsKind::MusicVolume, 0.5f), 0.2f);
  Prefs::Save();

  UseFileStore();
  EXPECT_EQ(Prefs::GetFloat(PrefsKind::MusicVolume, 0.5f), 0.2f);
  EXPECT_EQ(Prefs::GetInt(PrefsKind::SelectedQualityLevel, -1), 4);
  EXPECT_EQ(Prefs::GetString(PrefsKind::Language, ""), "Deutsch");
  EXPECT_EQ(Prefs::GetString(PrefsKind::Language, "", false, true), "Polski");
  EXPECT_EQ(platform::PlayerPrefs::GetString("Language1.2"), "Polski");
}

TEST_F(PrefsTest, AnUnsavedChangeIsLostOnReload) {
  Prefs::SetFloat(PrefsKind::GenericVolume, 0.3f);
  UseFileStore();
  EXPECT_EQ(Prefs::GetFloat(PrefsKind::GenericVolume, 1.0f), 1.0f);
}

TEST_F(PrefsTest, DeleteKeyLeavesTheVersionScopedCopy) {
  Prefs::SetString(PrefsKind::Language, "plain");
  Prefs::SetString(PrefsKind::Language, "scoped", false, true);
  Prefs::DeleteKey(PrefsKind::Language);
  EXPECT_EQ(Prefs::GetString(PrefsKind::Language, "gone"), "gone");
  EXPECT_EQ(Prefs::GetString(PrefsKind::Language, "gone", false, true), "scoped");
}

TEST_F(PrefsTest, ProtectedTextsAreStoredProtectedAndReadBackOnlyWhenTheProtectionCanReadThem) {
  Prefs::SetString(PrefsKind::Language, "plain text", true);
  EXPECT_NE(platform::PlayerPrefs::GetString("Language"), "plain text");
  // The local protection gives back only the texts it recognises ("/*json*/..." and the empty text).
  EXPECT_EQ(Prefs::GetString(PrefsKind::Language, "", true), std::nullopt);
  Prefs::SetString(PrefsKind::Language, "/*json*/{}", true);
  EXPECT_EQ(Prefs::GetString(PrefsKind::Language, "", true), "/*json*/{}");

  // A stored text that is not the protected form is logged and reads as none, never a crash.
  platform::PlayerPrefs::SetString("Language", "%%% not base64");
  testing_support::LogCapture log;
  EXPECT_EQ(Prefs::GetString(PrefsKind::Language, "", true), std::nullopt);
  EXPECT_TRUE(log.Contains("Prefs.GetString: Language"));
}

// The protection is set at start-up; should it be missing, a protected text must never reach the store in
// the clear, nor a stored one be handed out unread.
TEST_F(PrefsTest, WithoutTheLocalProtectionProtectedTextsAreNeitherStoredNorRead) {
  struct Restore {
    decltype(Prefs::ProtectLocal) protect = Prefs::ProtectLocal;
    decltype(Prefs::UnprotectLocal) unprotect = Prefs::UnprotectLocal;
    ~Restore() {
      Prefs::ProtectLocal = protect;
      Prefs::UnprotectLocal = unprotect;
    }
  } restore;
  Prefs::ProtectLocal = nullptr;
  Prefs::UnprotectLocal = nullptr;
  testing_support::LogCapture log;

  Prefs::SetString(PrefsKind::Language, "secret", true);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("Language"));
  platform::PlayerPrefs::SetString("Language", "/*json*/{}");
  EXPECT_EQ(Prefs::GetString(PrefsKind::Language, "", true), std::nullopt);
  EXPECT_TRUE(log.Contains("Prefs.SetString: Language"));
  EXPECT_TRUE(log.Contains("Prefs.GetString: Language"));
}

}  // namespace
