/*
 * Exercises the lookup of text assets by name below a root folder. The fixture fills two temporary
 * folders and makes the first one the root, while the second stays outside it, so a name that
 * finds nothing can be told from a name that leaves the root. The root is state shared by the
 * whole process, so it is set before a test body runs and cleared afterwards. Loads are judged by
 * their result and by the number of errors logged.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/resources/Resources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using platform::Resources;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// An assets folder with a few files, installed as the root for the test.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_.Write("ProjectConfig.json", "{\"Version\": \"1.2\"}");
    assets_.Write("Tables/Sprites.json", "[1]");
    assets_.Write("Tables/Sounds.txt", "beep");
    assets_.Write("Tables/readme", "plain");
    assets_.Write("Tables/Deeper/Hidden.json", "{}");
    outside_.Write("secret.json", "top secret");
    Resources::SetRoot(assets_.path());
  }
  void TearDown() override { Resources::SetRoot({}); }

  TempDir assets_;
  TempDir outside_;
};

}  // namespace

TEST_F(ResourcesTest, LoadsByBareNameOrWithItsExtension) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"ProjectConfig", "{\"Version\": \"1.2\"}"},
      {"ProjectConfig.json", "{\"Version\": \"1.2\"}"},
      {"Tables/Sprites", "[1]"},
      {"Tables/Sounds", "beep"},
      {"Tables/readme", "plain"},
      {"Tables/Deeper/Hidden", "{}"},
      {"./Tables/Sprites", "[1]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto asset = Resources::Load(c.name);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->text, c.text);
    // The asset keeps the name as requested: "./Tables/Sprites" is not shortened to
    // "Tables/Sprites".
    EXPECT_EQ(asset->name, c.name);
  }
}

TEST_F(ResourcesTest, MissingAssetsAreNone) {
  LogCapture log;
  // "Tables" is a folder, "" is the root itself, and "Tables/Sprites/x" treats a file as a folder.
  for (const char* name : {"Missing", "Tables/Missing", "Tables", "", "Tables/Sprites/x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Resources::Load(name), nullptr);
  }
  EXPECT_TRUE(Resources::List("NoSuchFolder").empty());
  EXPECT_EQ(log.Count(), 0u);  // a missing asset is an answer, not an error
}

TEST_F(ResourcesTest, NamesThatLeaveTheAssetsFolderAreRefused) {
  std::filesystem::create_symlink(outside_.path(), assets_ / "link");
  std::string outsideFile = (outside_ / "secret").string();
  std::string climb = "../" + outside_.path().filename().string() + "/secret";
  for (const std::string& name :
       {std::string(".."), climb, "Tables/../../" + outside_.path().filename().string() + "/secret",
        outsideFile, std::string("/etc/passwd"), std::string("link/secret")}) {
    SCOPED_TRACE(name);
    // A new capture for each name, so the count of one error belongs to that name alone.
    LogCapture log;
    EXPECT_EQ(Resources::Load(name), nullptr);
    EXPECT_EQ(log.Texts(platform::LogType::Error).size(), 1u);
  }
  LogCapture log;
  EXPECT_TRUE(Resources::List("..").empty());
  EXPECT_TRUE(Resources::List("link").empty());
  EXPECT_EQ(log.Texts(platform::LogType::Error).size(),
            1u);  // ".." is refused; the link is simply not listed
}

TEST_F(ResourcesTest, ListsTheAssetsOfOneFolderByName) {
  // Extensions are dropped, Deeper/Hidden is left out as it lies one folder down, and capitals
  // sort before small letters, so "readme" comes last.
  EXPECT_EQ(Resources::List("Tables"),
            (std::vector<std::string>{"Tables/Sounds", "Tables/Sprites", "Tables/readme"}));
  EXPECT_EQ(Resources::List(""), (std::vector<std::string>{"ProjectConfig"}));
  // The trailing slash must not show up in the names, as in "Tables//Sprites".
  auto all = Resources::LoadAll("Tables/");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1]->name, "Tables/Sprites");
  EXPECT_EQ(all[1]->text, "[1]");
}

TEST_F(ResourcesTest, TheRootComesFromTheEnvironmentUnlessSet) {
  // Undoes the fixture's SetRoot, which would otherwise win over the variable.
  Resources::SetRoot({});
  const char* saved = std::getenv("CLIENT_ASSETS");
  // Copied, because setenv may invalidate the pointer that getenv returned.
  std::string savedValue = saved ? saved : "";
  setenv("CLIENT_ASSETS", assets_.path().c_str(), 1);
  EXPECT_EQ(Resources::Root(), assets_.path());
  EXPECT_NE(Resources::Load("ProjectConfig"), nullptr);
  Resources::SetRoot(outside_.path());
  EXPECT_EQ(Resources::Load("ProjectConfig"), nullptr);
  EXPECT_NE(Resources::Load("secret"), nullptr);
  if (saved) {
    setenv("CLIENT_ASSETS", savedValue.c_str(), 1);
  } else {
    unsetenv("CLIENT_ASSETS");
  }
}
