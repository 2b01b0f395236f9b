// The shipped sprite atlases: every sprite they list has a picture on disk (a missing one draws as the
// renderer's placeholder), every generated picture but the "?" fallbacks has a symbol, and the icons the
// client asks for by name are listed.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "data/models/ArmyOrderType.h"
#include "content/Templates.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTree.h"

namespace {

std::string NameOf(const SO_Database::SpritePtr& sprite) { return sprite ? sprite->name() : "<none>"; }

std::filesystem::path ShippedAssets() { return testing_support::SourceRoot() / "assets"; }

// The width and height a PNG file's header gives, or {0, 0} when the file is not a PNG.
std::array<std::uint32_t, 2> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {0, 0};
  constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (std::size_t i = 0; i < kSignature.size(); ++i)
    if (head[i] != kSignature[i]) return {0, 0};
  if (std::string(head.begin() + 12, head.begin() + 16) != "IHDR") return {0, 0};
  auto big = [&](std::size_t at) {
    return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
           std::uint32_t{head[at + 3]};
  };
  return {big(16), big(20)};
}

class ShippedAtlasPicturesTest : public ::testing::Test {
 protected:
  ShippedAtlasPicturesTest() {
    AssetTables::Clear();
    platform::Resources::SetRoot(ShippedAssets());
  }
  ~ShippedAtlasPicturesTest() override {
    AssetTables::Clear();
    platform::Resources::SetRoot({});
  }
};

TEST_F(ShippedAtlasPicturesTest, EverySpriteOfEveryAtlasHasAPicture) {
  int atlases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets() / "Atlases")) {
    if (entry.path().extension() != ".json") continue;
    ++atlases;
    const std::string name = "Atlases/" + entry.path().stem().string();
    auto atlas = AssetTables::LoadAtlas(name);
    ASSERT_NE(atlas, nullptr) << name;
    EXPECT_GT(atlas->spriteCount(), 0) << name;
    for (const auto& sprite : atlas->GetSprites()) {
      const auto file = ShippedAssets() / sprite->texturePath();
      auto [width, height] = PngSize(file);
      EXPECT_TRUE(width > 0 && height > 0 && width <= 4096 && height <= 4096)
          << name << ": " << sprite->name() << ": no picture at " << file
          << " (tools/assets/make_icon_placeholders.py writes one)";
    }
  }
  EXPECT_GE(atlases, 8);
}

// The generator's list of what it made: each picture exists, and only the fallbacks that stand for "no such
// thing" keep the lettered "?" look; any other name has a symbol (a lettered picture is refused on screen).
TEST_F(ShippedAtlasPicturesTest, EveryGeneratedPictureButTheQuestionMarksHasASymbol) {
  std::ifstream in(testing_support::SourceRoot() / "tools" / "assets" / "placeholders.txt");
  ASSERT_TRUE(in.is_open()) << "tools/assets/placeholders.txt";
  const std::set<std::string> questionMarks = {"Atlases/Canvas/question.png", "Atlases/Canvas/cell_not_found.png",
                                               "Atlases/Canvas/selection_button_icon_missing.png"};
  int listed = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto space = line.rfind(' ');
    ASSERT_NE(space, std::string::npos) << line;
    const std::string path = line.substr(0, space);
    const std::string look = line.substr(space + 1);
    ++listed;
    EXPECT_TRUE(std::filesystem::exists(ShippedAssets() / path)) << path;
    if (questionMarks.count(path) != 0)
      EXPECT_EQ(look, "letters") << path;
    else if (path.rfind("Atlases/Buttons/", 0) == 0)
      EXPECT_EQ(look, "plain") << path << ": buttons stretch and carry no picture";
    else
      EXPECT_EQ(look, "symbol") << path << " has no symbol (tools/assets/icon_symbols.py)";
  }
  EXPECT_GT(listed, 150);
}

TEST_F(ShippedAtlasPicturesTest, TheIconsTheClientAsksForByNameAreListed) {
  testing_support::FramePump pump;
  RegisterContentTemplates();
  testing_support::LogCapture log;
  auto database = AssetTables::Load<SO_Database>("Tables/Database");
  ASSERT_NE(database, nullptr);
  database->Initialize();
  // The jobs the demo world's buildings, armies and heroes offer in their selection menus.
  for (const char* job : {"HARVEST", "MARKET", "DIPLOMACY", "COLLECT_TAXES", "BUILD", "BUILD_FOODFARM", "BUILD_WALL",
                          "INFO", "UPGRADE", "ARMY_MODIFY", "HERO_DETAILS", "HIRE_TROOP", "STAT_UPGRADE"})
    EXPECT_NE(NameOf(database->GetSpriteSelectionButton(job)), "selection_button_icon_missing") << job;
  EXPECT_TRUE(log.Texts(platform::LogType::Warning).empty()) << log.Texts(platform::LogType::Warning)[0];
  // An army shows its order's icon.
  for (const auto& entry : Engine::EnumEntries<ArmyOrderType>())
    EXPECT_NE(database->GetSpriteCanvasSpace(ArmyOrderIconName(entry.value)), nullptr) << entry.name;
}

}  // namespace
