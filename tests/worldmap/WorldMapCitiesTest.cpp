// Cities on the world map: one marker per tile across answers, flags by attitude, the template by image key,
// the labels' fade by zoom and screen, the own cities' size, names drawn as typed, labels of neighbouring
// cities apart and wide enough for their names, and a tile that loses its city.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "data/assets/ValleyComponents.h"
#include "data/models/WorldMapModel.h"
#include "platform/render/Canvas.h"
#include "platform/render/DrawList.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/worldmap/WorldMapInputFixture.h"
#include "worldmap/SelectedTilePanel.h"
#include "worldmap/WorldMapCity.h"

namespace {

using platform::Vector3;
using worldmap_test::Chunk;
using worldmap_test::CityCell;
using worldmap_test::WorldMapInput;

// Drives the world map through whole server answers and checks what its city markers then show.
// SetUp opens the scene with one enemy city at tile (2, 2); a test feeds further answers to
// map().UpdateMap, looks the marker up again by tile, and reads its flag, sprite and label. Label
// tests also move the camera and step the pump by hand, because a label appears, fades and goes
// only as frames pass. Aim the camera first, then step, then read.
class WorldMapCities : public WorldMapInput {
 protected:
  void SetUp() override {
    // Size 50 is set before the view starts and lies far above the 8 at which labels show, so a
    // test begins without labels until it moves the camera itself.
    ASSERT_TRUE(Open(Answer("Aldham", "Enemy"), [] { platform::Camera::main()->orthographicSize = 50.0f; }));
  }
  // One chunk with a city at (2, 2).
  static std::shared_ptr<WorldMapModel> Answer(const std::string& name, const std::string& attitude,
                                               const std::string& image = "town3", const std::string& owner = "") {
    // The raw string opens the cells object at key "2:2" (x:y) and the last "}" closes it;
    // CityCell closes only its own braces.
    return Chunk(0, 15, 0, 15, "Default", R"({"2:2":)" + CityCell(name, attitude, image, owner) + "}");
  }
  static std::vector<WorldMapCity*> Markers() { return platform::Object::FindObjectsOfType<WorldMapCity>(true); }
  WorldMapCity* At(int x, int y) { return map().GetCityByPosition(MapPosition(x, y)); }
  // A disabled renderer is reported before its sprite is looked at, so a sprite left over from an
  // earlier attitude does not count as shown. The bracketed results keep "switched off" apart from
  // "on but without a sprite".
  static std::string FlagOf(const WorldMapCity* city) {
    const platform::SpriteRenderer* flag = city->_attitudeFlagSprite.get();
    if (!flag->enabled()) return "<hidden>";
    return flag->sprite ? flag->sprite->name() : "<none>";
  }
  // The camera over tile (2, 2) at that size.
  void LookAtCity(float size) {
    // Rows run downwards in the world: with tiles of 1, tile (2, 2) lies at x 2, y -2.
    camera().transform()->SetPosition(Vector3(2.0f, -2.0f, -2.0f));
    camera().orthographicSize = size;
  }
  // Needs a label: info() is null while none is shown, so callers check it first.
  static float AlphaOf(const WorldMapCity* city) { return city->info()->_canvasGroup->alpha; }
};

TEST_F(WorldMapCities, TwoAnswersOfOneTileKeepOneMarkerThatTakesTheSecondCity) {
  ASSERT_EQ(Markers().size(), 1u);
  WorldMapCity* marker = At(2, 2);
  ASSERT_NE(marker, nullptr);
  // The object's name is built as name[x,y,image].
  EXPECT_EQ(marker->gameObject()->name(), "Aldham[2,2,town3]");
  EXPECT_EQ(marker->transform()->localPosition(), view().LogicToWorld(2, 2));
  EXPECT_EQ(FlagOf(marker), "EnemyFlag");

  map().UpdateMap(Answer("Brenn", "Ally"));
  ASSERT_EQ(Markers().size(), 1u);
  // The pointer is compared, not just the count: the second answer must refill the same marker
  // rather than replace it with a new one.
  EXPECT_EQ(At(2, 2), marker);
  EXPECT_EQ(marker->model()->name, Wire::Text("Brenn"));
  EXPECT_EQ(FlagOf(marker), "AllyFlag");
}

TEST_F(WorldMapCities, TheFlagFollowsTheAttitudeAndNoneOrMixedKeepWhatIsShown) {
  WorldMapCity* marker = At(2, 2);
  ASSERT_NE(marker, nullptr);
  struct Step {
    const char* attitude;
    const char* flag;
  };
  // The order matters, as Mixed and None are judged by what the step before left. Mixed after
  // Enemy still shows EnemyFlag, None after Ally still shows AllyFlag, and Mixed after Neutral
  // stays hidden. The closing Owner proves that a hidden flag is switched on again.
  for (const Step& s : {Step{"Owner", "OwnerFlag"}, Step{"Enemy", "EnemyFlag"}, Step{"Mixed", "EnemyFlag"},
                        Step{"Ally", "AllyFlag"}, Step{"None", "AllyFlag"}, Step{"Neutral", "<hidden>"},
                        Step{"Mixed", "<hidden>"}, Step{"Owner", "OwnerFlag"}}) {
    map().UpdateMap(Answer("Aldham", s.attitude));
    EXPECT_EQ(FlagOf(marker), s.flag) << s.attitude;
  }
}

TEST_F(WorldMapCities, AnUnknownImageKeyTakesTheDefaultTemplateWithOneError) {
  // This answer has no cell for (2, 2), yet the marker there is read below: a cell that is left
  // out does not remove its city, while a cell sent without a city does.
  map().UpdateMap(Chunk(0, 15, 0, 15, "Default", R"({"5:5":)" + CityCell("Nowhere", "Enemy", "castle_of_nowhere") + "}"));
  WorldMapCity* marker = At(5, 5);
  ASSERT_NE(marker, nullptr);
  ASSERT_TRUE(marker->_citySprite->sprite);
  EXPECT_EQ(marker->_citySprite->sprite->name(), "MissingCity");
  EXPECT_EQ(At(2, 2)->_citySprite->sprite->name(), "DefaultCity_3") << "town3 has a template of its own";
  // The same unknown key comes again with another attitude, so the city is updated once more and
  // the error count below must still be 1.
  map().UpdateMap(Chunk(0, 15, 0, 15, "Default", R"({"5:5":)" + CityCell("Nowhere", "Ally", "castle_of_nowhere") + "}"));
  int errors = 0;
  for (const auto& line : log.Texts(platform::LogType::Error)) errors += line.find("castle_of_nowhere") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST_F(WorldMapCities, ALabelShowsOnScreenAtSizeEightAndFadesOutAboveIt) {
  // An own city outside every loaded chunk still gets its marker.
  map().UpdateMap(Chunk(0, 15, 0, 15, "Default", R"({"2:2":)" + CityCell("Aldham", "Enemy") + "}",
                        R"({"40:40":)" + CityCell("Faraway", "Owner", "town1") + "}"));
  WorldMapCity* far = At(40, 40);
  ASSERT_NE(far, nullptr);
  WorldMapCity* city = At(2, 2);

  LookAtCity(8.0f);
  pump.StepWith(0.1);
  ASSERT_NE(city->info(), nullptr) << "size 8 exactly";
  // A fade takes half a second, so one frame of 0.1 s gives 0.1 / 0.5 = 0.2.
  EXPECT_NEAR(AlphaOf(city), 0.2f, 1e-5f);
  EXPECT_FALSE(far->isVisible());
  EXPECT_EQ(far->info(), nullptr) << "at size 8 but off screen";

  // Five more frames would add up to 1.2; the opacity has to stop at 1.
  pump.StepWith(0.1, 5);
  EXPECT_NEAR(AlphaOf(city), 1.0f, 1e-5f);
  camera().orthographicSize = 8.01f;
  float previous = 1.0f;
  int frames = 0;
  // The limit of 10 frames makes a label that never goes fail the check below instead of hanging
  // the test.
  while (city->info() != nullptr && frames < 10) {
    pump.StepWith(0.1);
    ++frames;
    // Asked again after the step, since that frame may have dropped the label and AlphaOf would
    // then read through null.
    if (city->info() != nullptr) {
      EXPECT_LT(AlphaOf(city), previous);
      previous = AlphaOf(city);
    }
  }
  EXPECT_EQ(city->info(), nullptr);
  EXPECT_LE(frames, 5) << "gone within half a second";
  pump.Step();
  EXPECT_TRUE(platform::Object::FindObjectsOfType<ValleyCityInfo>(true).empty()) << "its object too";
}

TEST_F(WorldMapCities, LabelsOfNeighbouringCitiesStandApartAndHoldTheirWholeNames) {
  // A row of four cities side by side and one below the middle, the last with a long owner name.
  const std::string longOwner = "Lady Aethelflaed of the Seven Western Marches";
  map().UpdateMap(Chunk(0, 15, 0, 15, "Default",
                        R"({"2:2":)" + CityCell("Aldham", "Enemy") + R"(,"3:2":)" + CityCell("Brenn", "Ally") +
                            R"(,"4:2":)" + CityCell("Cotter", "Neutral") + R"(,"5:2":)" + CityCell("Dunmere", "Owner") +
                            R"(,"3:3":)" + CityCell("Eastwick", "Enemy", "town3", longOwner) + "}"));
  LookAtCity(6.0f);
  // Six frames of 0.1 s take the labels past the half second of their fade.
  pump.StepWith(0.1, 6);
  std::vector<WorldMapCity*> cities{At(2, 2), At(3, 2), At(4, 2), At(5, 2), At(3, 3)};
  std::vector<platform::Rect> boards;
  for (WorldMapCity* city : cities) {
    ASSERT_NE(city, nullptr);
    ValleyCityInfo* label = city->info();
    ASSERT_NE(label, nullptr) << city->model()->name.value_or("");
    platform::RectTransform* board = label->rectTransform();
    const platform::Rect local = board->rect();
    const Vector3 at = board->position();
    const Vector3 scale = board->lossyScale();
    // The local rectangle is scaled and moved into world units, so that boards of different labels
    // can be compared with each other and with tile positions.
    boards.emplace_back(at.x + local.x * scale.x, at.y + local.y * scale.y, local.width * scale.x,
                        local.height * scale.y);
    // Both widths are in the text's own units, so no scale is needed; half a unit is allowed for
    // rounding.
    for (platform::Text* text : {label->_textCityName.get(), label->_textCityOwnerName.get()})
      EXPECT_LE(text->preferredWidth(), text->rectTransform()->rect().width + 0.5f)
          << text->text << ": the label holds the whole name";
  }
  // Starting j after i compares each pair once: 10 pairs for the five boards.
  for (std::size_t i = 0; i < boards.size(); ++i)
    for (std::size_t j = i + 1; j < boards.size(); ++j)
      EXPECT_FALSE(boards[i].Overlaps(boards[j])) << cities[i]->model()->name.value_or("") << " and "
                                                  << cities[j]->model()->name.value_or("");
  EXPECT_GT(boards[4].width, boards[0].width) << "the long owner name widens its label";
  EXPECT_FLOAT_EQ(boards[0].x + boards[0].width / 2.0f, 2.0f) << "the first label stays over its city";
}

TEST_F(WorldMapCities, ZoomingFromTenToSixReachesFullOpacityInFiveFramesOfATenthOfASecond) {
  WorldMapCity* city = At(2, 2);
  LookAtCity(10.0f);
  // Frames spent at size 10 must not build up any opacity, or the count from zero below would be
  // off.
  pump.StepWith(0.1, 3);
  EXPECT_EQ(city->info(), nullptr);
  camera().orthographicSize = 6.0f;
  pump.StepWith(0.1, 4);
  ASSERT_NE(city->info(), nullptr);
  // Four frames at 0.2 each; the fifth must land on exactly 1, hence the comparison without
  // tolerance.
  EXPECT_NEAR(AlphaOf(city), 0.8f, 1e-5f);
  pump.StepWith(0.1);
  EXPECT_EQ(AlphaOf(city), 1.0f);
}

TEST_F(WorldMapCities, OnlyOwnCitiesFollowTheZoomCurve) {
  map().UpdateMap(Chunk(0, 15, 0, 15, "Default", R"({"2:2":)" + CityCell("Aldham", "Enemy") + "}",
                        R"({"4:4":)" + CityCell("Home", "Owner", "town1") + "}"));
  LookAtCity(22.0f);
  pump.Step();
  const float s = view().citiesSize.Evaluate(22.0f);
  // If the curve gave 0.8 here, the template's own scale, the two checks below could not tell a
  // scaled city from an untouched one.
  ASSERT_NE(s, 0.8f);
  EXPECT_EQ(At(4, 4)->_citySprite->transform()->localScale(), Vector3(s, s, s));
  EXPECT_EQ(At(2, 2)->_citySprite->transform()->localScale(), Vector3(0.8f, 0.8f, 0.8f)) << "the template's";
}

TEST_F(WorldMapCities, NamesAreDrawnAsTyped) {
  const std::string owner = "<color=#ff0000>Grey</color> Baron";
  map().UpdateMap(Answer("<b>Aldham</b>", "Enemy", "town3", owner));
  LookAtCity(6.0f);
  pump.StepWith(0.1, 2);
  ASSERT_NE(At(2, 2)->info(), nullptr);
  pump.Step();
  std::vector<std::string> texts;
  // The draw list holds what was really handed to the backend, so finding the tags in it shows
  // they were neither interpreted nor stripped.
  for (const platform::DrawCommand& command : backend.drawList().commands)
    if (command.kind == platform::DrawCommand::Kind::Text) texts.push_back(command.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), owner), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "<b>Aldham</b>"), texts.end());

  view().SelectTile(MapPosition(2, 2));
  auto panels = platform::Object::FindObjectsOfType<SelectedTilePanel>(true);
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0]->_cityNameLabel->text, platform::PlayerText("<b>Aldham</b>")) << "held escaped, drawn as typed";
  EXPECT_FALSE(panels[0]->_cityNameLabel->supportRichText);
}

TEST_F(WorldMapCities, ATileThatLosesItsCityHidesItsMarkerUntilACityComesBack) {
  // The city comes through the own cities with no cells at all, so the next answer has to clear a
  // city that was not delivered as a cell.
  map().UpdateMap(Chunk(0, 15, 0, 15, "Default", "{}", R"({"2:2":)" + CityCell("Aldham", "Owner", "town1") + "}"));
  WorldMapCity* city = At(2, 2);
  LookAtCity(6.0f);
  pump.StepWith(0.1, 2);
  ASSERT_NE(city->info(), nullptr);

  // The cell is sent, but without a city, and the own cities are empty too.
  map().UpdateMap(Chunk(0, 15, 0, 15, "Default", R"({"2:2":{"_t":"WorldMapCellModel","tile":"Default"}})"));
  EXPECT_EQ(city->model(), nullptr);
  EXPECT_FALSE(city->gameObject()->activeSelf());
  EXPECT_EQ(city->info(), nullptr);
  pump.StepWith(0.1, 2);  // the own-city scaling and the label step meet no city
  view().SelectTile(MapPosition(2, 2));
  auto panels = platform::Object::FindObjectsOfType<SelectedTilePanel>(true);
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0]->_cityNameLabel->text, "worldTile.clean") << "open land, no city";

  map().UpdateMap(Answer("Aldham", "Enemy"));
  // The hidden marker was kept, so the returning city gets the same object back.
  EXPECT_EQ(At(2, 2), city);
  EXPECT_TRUE(city->gameObject()->activeSelf());
  EXPECT_EQ(FlagOf(city), "EnemyFlag");
  // The camera is still at size 6 over the tile, so a single frame is enough for a new label.
  pump.StepWith(0.1);
  EXPECT_NE(city->info(), nullptr);
}

}  // namespace
