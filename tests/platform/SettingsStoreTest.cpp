/*
 * Checks how settings are kept, both in a JSON file and in memory. The file tests write through
 * one store, let it go, and open a second one on the same path, so what they compare has come from
 * the disk and not from the first store's memory. Others put hand-written text in the file, or
 * stop a save halfway, and look at what a new store makes of it. The last ones use the in-memory
 * store to pin down how kinds, change tracking and the PlayerPrefs front behave. Every file test
 * works in its own temporary folder, so they share no settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/storage/FileSettingsStore.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using platform::FileSettingsStore;
using platform::SettingsStore;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

std::filesystem::path SettingsFile(const TempDir& dir) {
  return dir / "config/skarde-client/settings.json";
}

// Counts direct entries only, folders included. The iterator throws if the folder does not exist.
int CountFiles(const std::filesystem::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

}  // namespace

TEST(FileSettingsStore, SavedValuesReadBackAfterRestart) {
  TempDir dir;
  const auto path = SettingsFile(dir);
  {
    FileSettingsStore store(path);
    // The text mixes characters JSON must escape (quote, backslash, newline, tab, control code 1)
    // with UTF-8 of two and four bytes. The space after \x01 also ends the hex escape.
    store.SetString("PlayerLogin", "Ann \"the\" Bold\\\n\t\x01 Ødegård 😀");
    store.SetString("Empty", "");
    store.SetInt("Min", std::numeric_limits<std::int32_t>::min());
    store.SetInt("Max", std::numeric_limits<std::int32_t>::max());
    store.SetFloat("MusicVolume", 0.2f);
    store.SetFloat("Whole", 3.0f);  // must stay a float, not become an int
    // 1e-38 lies below the smallest normal float, about 1.18e-38, so this also covers the
    // reduced-precision range.
    store.SetFloat("Tiny", 1e-38f);
    // JSON has no number for infinity or NaN, so these two need a form of their own in the file.
    store.SetFloat("Inf", -std::numeric_limits<float>::infinity());
    store.SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Save());
  }
  FileSettingsStore reloaded(path);
  EXPECT_EQ(reloaded.GetString("PlayerLogin"), "Ann \"the\" Bold\\\n\t\x01 Ødegård 😀");
  EXPECT_TRUE(reloaded.HasKey("Empty"));
  // A stored empty string is a value, so the default must not replace it.
  EXPECT_EQ(reloaded.GetString("Empty", "default"), "");
  EXPECT_EQ(reloaded.GetInt("Min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(reloaded.GetInt("Max"), std::numeric_limits<std::int32_t>::max());
  // The default differs from the stored value, so a lost key would show here.
  EXPECT_EQ(reloaded.GetFloat("MusicVolume", 0.5f), 0.2f);
  EXPECT_EQ(reloaded.GetFloat("Whole"), 3.0f);
  EXPECT_EQ(reloaded.GetInt("Whole", -1), -1);
  EXPECT_EQ(reloaded.GetFloat("Tiny"), 1e-38f);
  EXPECT_EQ(reloaded.GetFloat("Inf"), -std::numeric_limits<float>::infinity());
  // NaN is unequal even to itself, so an equality check could not pass.
  EXPECT_TRUE(std::isnan(reloaded.GetFloat("NaN")));
  EXPECT_EQ(reloaded.Snapshot().size(), 9u);
  EXPECT_TRUE(reloaded.keptAsidePath().empty());
}

TEST(FileSettingsStore, UnsavedChangesAndDeletionsAreNotWritten) {
  TempDir dir;
  const auto path = SettingsFile(dir);
  {
    FileSettingsStore store(path);
    store.SetInt("Kept", 1);
    store.SetInt("Deleted", 2);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("Deleted");
    ASSERT_TRUE(store.Save());
    // No Save follows, and the store going out of scope must not write the change by itself.
    store.SetInt("NeverSaved", 3);
  }
  FileSettingsStore reloaded(path);
  EXPECT_EQ(reloaded.GetInt("Kept"), 1);
  EXPECT_FALSE(reloaded.HasKey("Deleted"));
  EXPECT_FALSE(reloaded.HasKey("NeverSaved"));
}

TEST(FileSettingsStore, CrashBeforeRenameLeavesTheOldFileIntact) {
  TempDir dir;
  const auto path = SettingsFile(dir);
  {
    FileSettingsStore store(path);
    store.SetString("PlayerLogin", "old");
    ASSERT_TRUE(store.Save());
  }
  const std::string before = dir.Read("config/skarde-client/settings.json");
  {
    FileSettingsStore store(path);
    store.SetString("PlayerLogin", "new");
    // The hook is asked at the steps of a save, and returning false abandons the save there. Here
    // the new text is already in the temporary file but has not replaced the real one.
    store.SetInterruptHook([](FileSettingsStore::SaveStep step) {
      return step != FileSettingsStore::SaveStep::TempFileWritten;  // the process dies here
    });
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(dir.Read("config/skarde-client/settings.json"), before);
  {
    FileSettingsStore afterCrash(path);
    EXPECT_EQ(afterCrash.GetString("PlayerLogin"), "old");
    EXPECT_TRUE(afterCrash.keptAsidePath().empty());
    // The half-finished temporary file of the crash does not stop the next save.
    afterCrash.SetString("PlayerLogin", "newer");
    ASSERT_TRUE(afterCrash.Save());
  }
  EXPECT_EQ(FileSettingsStore(path).GetString("PlayerLogin"), "newer");
}

TEST(FileSettingsStore, BadFileIsKeptAsideAndReported) {
  const char* cases[] = {
      "",                                                               // empty
      "not json at all",                                                // garbage
      "{\"format\": 1, \"ints\": {\"a\": 1}",                           // truncated
      "{\"format\": 1, \"ints\": {\"a\": \"one\"}}",                    // wrong kind
      "{\"format\": 1, \"ints\": {\"a\": 1.5}}",                        // not whole
      "{\"format\": 1, \"ints\": {\"a\": 2147483648}}",                 // out of 32-bit range
      "{\"ints\": {\"a\": 1}}",                                         // no format
      "{\"format\": 2, \"ints\": {}}",                                  // unknown format
      "{\"format\": 1, \"ints\": {\"a\": 1}, \"floats\": {\"a\": 2}}",  // one key twice
      "{\"format\": 1, \"strings\": {\"a\": \"\\ud800\"}}",             // broken escape
      "{\"format\": 1} trailing",                                       // text after the object
      "{\"format\": 1, \"strings\": {\"a\": \"tab\there\"}}",           // raw control character
  };
  for (const char* content : cases) {
    SCOPED_TRACE(content);
    TempDir dir;
    dir.Write("config/skarde-client/settings.json", content);
    // The capture must start before the store is made, because the constructor reads the file and
    // reports the damage.
    LogCapture log;
    FileSettingsStore store(SettingsFile(dir));
    EXPECT_TRUE(store.Snapshot().empty());
    ASSERT_FALSE(store.keptAsidePath().empty());
    // The kept path is made relative because Read takes paths below the temporary folder. The
    // content must be unchanged, so that nothing of the user's file is lost.
    EXPECT_EQ(dir.Read(store.keptAsidePath().lexically_relative(dir.path()).string()), content);
    EXPECT_NE(store.keptAsidePath().filename().string().find("settings.json.corrupt-"), std::string::npos);
    ASSERT_EQ(log.Texts(platform::LogType::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(store.keptAsidePath().string()));

    // Saving afterwards starts a new file and leaves the kept copy alone.
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FileSettingsStore(SettingsFile(dir)).GetInt("fresh"), 1);
    // Two entries are the new settings file and the kept copy, so no temporary file stays behind
    // either.
    EXPECT_EQ(CountFiles(SettingsFile(dir).parent_path()), 2);
  }
}

TEST(FileSettingsStore, UnknownMembersOfALaterVersionAreSkipped) {
  TempDir dir;
  // The unknown member is nested and stands before the ints, so the reader has to pass over the
  // whole of it to reach a.
  dir.Write("config/skarde-client/settings.json",
            "{\"format\": 1, \"future\": [1, {\"x\": null}, true], \"ints\": {\"a\": -7}}");
  FileSettingsStore store(SettingsFile(dir));
  EXPECT_TRUE(store.keptAsidePath().empty());
  EXPECT_EQ(store.GetInt("a"), -7);
}

TEST(FileSettingsStore, DefaultPathFollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/x/cfg", "/home/ann", "/x/cfg/skarde-client/settings.json"},
      {nullptr, "/home/ann", "/home/ann/.config/skarde-client/settings.json"},
      {"relative/cfg", "/home/ann", "/home/ann/.config/skarde-client/settings.json"},  // relative is ignored
  };
  // The values are copied into strings because a later setenv or unsetenv may invalidate the
  // pointer getenv returned. The flag beside it tells an unset variable from an empty one.
  std::string savedXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  bool hadXdg = std::getenv("XDG_CONFIG_HOME") != nullptr;
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const auto& c : cases) {
    if (c.xdg) {
      setenv("XDG_CONFIG_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    setenv("HOME", c.home, 1);
    // A failure here does not end the test, so the environment, which the whole process shares, is
    // still restored below.
    EXPECT_EQ(FileSettingsStore::DefaultPath(), c.expected);
  }
  if (hadXdg) {
    setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  setenv("HOME", savedHome.c_str(), 1);
}

TEST(SettingsStore, ReadingAKeyAsAnotherKindGivesTheDefault) {
  platform::MemorySettingsStore store;
  // The text looks like a number, but a read as an int does not parse it.
  store.SetString("s", "12");
  store.SetInt("i", 12);
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("i", "none"), "none");
  store.SetFloat("i", 0.5f);  // a key takes the kind last written
  EXPECT_EQ(store.GetFloat("i"), 0.5f);
  EXPECT_EQ(store.GetInt("i", -1), -1);
}

TEST(SettingsStore, SaveWritesOnlyWhenSomethingChanged) {
  platform::MemorySettingsStore store;
  EXPECT_TRUE(store.Save());
  // Save succeeds with nothing to do, and the count shows that nothing was written.
  EXPECT_EQ(store.saveCount, 0);
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Save());
  store.SetInt("a", 1);  // same value
  // Neither writing an equal value nor deleting an absent key counts as a change, so the next Save
  // leaves the count at 1.
  store.DeleteKey("missing");
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.saveCount, 1);
  store.DeleteAll();
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.saveCount, 2);
}

TEST(PlayerPrefs, UsesTheInstalledStoreAndStartsInMemory) {
  auto store = std::make_shared<platform::MemorySettingsStore>();
  platform::PlayerPrefs::SetStore(store);
  platform::PlayerPrefs::SetFloat("MusicVolume", 0.2f);
  // Reading from the store directly shows that PlayerPrefs passed the value on and did not keep it
  // to itself.
  EXPECT_EQ(store->GetFloat("MusicVolume"), 0.2f);
  EXPECT_TRUE(platform::PlayerPrefs::Save());
  EXPECT_EQ(store->saveCount, 1);

  // Taking the store away leaves PlayerPrefs usable: reads find no key and give the default. It
  // also keeps this test's values from reaching later tests.
  platform::PlayerPrefs::SetStore(nullptr);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("MusicVolume"));
  EXPECT_EQ(platform::PlayerPrefs::GetFloat("MusicVolume", 0.5f), 0.5f);
}
