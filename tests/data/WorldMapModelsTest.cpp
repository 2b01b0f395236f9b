// The world map's data classes over every wire form: tile names and groups, the chunk with its cells and
// ranges, the map model, the compact forms, the terraform cell model and the two ids.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "data/assets/WorldMapTile.h"
#include "foundation/wire/DataErrors.h"
#include "data/models/WorldMapModel.h"
#include "data/models/WorldMapTerraformCellModel.h"
#include "data/models/ids/WorldMapIds.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "tests/data/ModelFormTest.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

using WorldMapModels = model_test::ModelFormTest;

// An absent tile and an empty one both mean Default and are no error. A name that differs only in
// case also ends as Default, but with a log line, which is the sole way to tell the two outcomes
// apart.
TEST_P(WorldMapModels, TileNamesReadExactlyAndABadNameLeavesDefault) {
  struct Case {
    const char* json;
    WorldMapTile tile;
    bool error;
  };
  for (const Case& c : {Case{R"({"_t":"WorldMapCellModel"})", WorldMapTile::Default, false},
                        Case{R"({"tile":""})", WorldMapTile::Default, false},
                        Case{R"({"tile":"Water0101"})", WorldMapTile::Water0101, false},
                        Case{R"({"tile":"Rock3x3_0001"})", WorldMapTile::Rock3x3_0001, false},
                        Case{R"({"tile":"Transparent"})", WorldMapTile::Transparent, false},
                        Case{R"({"tile":"water0101"})", WorldMapTile::Default, true}}) {
    // The log belongs to the fixture and spans all rows, so an error left over from one row would
    // otherwise count for the next.
    log.Clear();
    auto cell = WorldMapCellModel::DeserializeJson(Read(c.json));
    ASSERT_TRUE(cell) << c.json;
    EXPECT_EQ(cell->tile, c.tile) << c.json;
    // Checks both directions: a bad name must log, and a good or missing one must not.
    EXPECT_EQ(log.Contains("Enum parse error "), c.error) << c.json;
  }
  // Pins two numeric values, because tile groups follow ranges of these numbers and a shifted
  // enumeration would move tiles into other groups.
  EXPECT_EQ(static_cast<int>(WorldMapTile::Water0101), 206);
  EXPECT_EQ(static_cast<int>(WorldMapTile::Rock3x3_0001), 129);
}

TEST_P(WorldMapModels, AChunkKeepsAbsentListsNullAndReadsCellsByPosition) {
  auto bare = WorldMapDataChunk::DeserializeJson(Read(R"({"minX":-5,"maxX":4,"minY":0,"maxY":9})"));
  ASSERT_TRUE(bare);
  // A null list says that the chunk carried no cells at all; callers have to check for it before
  // they look inside.
  EXPECT_EQ(bare->cells, nullptr);
  EXPECT_EQ(bare->terraformingInfo, nullptr);
  EXPECT_EQ(bare->defaultTile, WorldMapTile::Default);
  EXPECT_EQ(bare->minX, -5);

  // The cell "-2:7" lies outside the chunk's minX of 0 and is still kept and found: the bounds do
  // not filter the cells. The city id is 2^32 + 1, so its low 32 bits are 1.
  auto full = WorldMapDataChunk::DeserializeJson(Read(
      R"({"minX":0,"maxX":15,"minY":0,"maxY":15,"cells":{"3:4":{"tile":"Tree3"},"-2:7":{"city":{"cityId":4294967297,)"
      R"("attitude":"Enemy","name":"Greyfen","isCity":true,"owner":{"_t":"PlayerModelId","id":9}}}},)"
      R"("defaultTile":"Deep0000","terraformingInfo":[{"pos1":{"x":1},"pos2":{"x":3,"y":2},"excludes":[{"x":2,"y":1}]}]})"));
  // Stops the test here if a pointer is null, since the lines below dereference them without a
  // check.
  ASSERT_TRUE(full && full->cells && full->terraformingInfo);
  EXPECT_EQ(full->defaultTile, WorldMapTile::Deep0000);
  ASSERT_TRUE(full->GetCell(3, 4));
  EXPECT_EQ(full->GetCell(3, 4)->tile, WorldMapTile::Tree3);
  auto city = full->GetCell(-2, 7)->city;
  ASSERT_TRUE(city);
  EXPECT_EQ(city->cityId, 1) << "a 32-bit id keeps the low bits";
  EXPECT_EQ(city->attitude, AttitudeKind::Enemy);
  EXPECT_EQ(city->name, "Greyfen");
  EXPECT_TRUE(city->isCity);
  ASSERT_TRUE(city->owner);
  EXPECT_EQ(city->owner->id, 9);
  // pos1 is given without y, which therefore stays 0. The excluded cell (2, 1) and the cell (1, 1)
  // both lie between the corners, but only the first is listed under excludes.
  const auto& range = *full->terraformingInfo->at(0);
  EXPECT_EQ(*range.pos1, MapPosition(1, 0));
  EXPECT_EQ(*range.pos2, MapPosition(3, 2));
  EXPECT_TRUE(range.Excludes(2, 1));
  EXPECT_FALSE(range.Excludes(1, 1));

  // The same number as the city id above, read into a wider field: here 4294967297 comes through
  // whole, so the two city forms can disagree about one id.
  auto compact = WorldMapCityModelv2::DeserializeJson(Read(R"({"x":1,"y":2,"cityId":4294967297,"cityName":"A"})"));
  ASSERT_TRUE(compact);
  EXPECT_EQ(compact->cityId, 4294967297) << "the compact form keeps all 64 bits";
}

TEST_P(WorldMapModels, AMapKeyThatIsNoPositionFailsTheWholeModel) {
  // A position needs exactly two parts; the keys have one, three and none.
  for (const char* key : {"3", "3:4:5", ""}) {
    std::string json = std::string(R"({"_t":"WorldMapModel","chunks":[{"cells":{")") + key +
                       R"(":{"tile":"Tree1"}}}],"modelId":{"_t":"WorldMapModelId","worldMapId":1}})";
    // The bad key sits inside a cell map, inside a chunk, inside the model. The error passes
    // through all these levels, so the caller gets an exception and never a model with one chunk
    // missing.
    EXPECT_THROW(WorldMapModel::DeserializeJson(Read(json)), Wire::DecodeError) << key;
  }
}

TEST_P(WorldMapModels, TheMapModelReadsEveryFieldAndWritesPositionKeysAsJsonText) {
  auto model = Decode<WorldMapModel>(
      R"({"_t":"WorldMapModel","jobs":[{"jobId":"dig","state":"Enabled"}],"imagePath":"worldmap/world.png",)"
      R"("worldMapMinX":-64,"worldMapMaxX":63,"worldMapMinY":-64,"worldMapMaxY":63,)"
      R"("ownCities":{"-3:4":{"city":{"cityId":1,"name":"Alderbrook","attitude":"Owner"}}},)"
      R"("chunks":[{"minX":-13,"maxX":7,"minY":-6,"maxY":14}],"modelId":{"_t":"WorldMapModelId","worldMapId":1}})");
  // Guards the element accesses below, which assume that the three containers are present.
  ASSERT_TRUE(model && model->jobs && model->ownCities && model->chunks);
  EXPECT_EQ(model->jobs->at(0)->jobId, "dig");
  EXPECT_EQ(model->jobs->at(0)->state, CityServiceState::Enabled);
  EXPECT_EQ(model->imagePath, "worldmap/world.png");
  EXPECT_EQ(model->worldMapMinX, -64);
  EXPECT_EQ(model->worldMapMaxY, 63);
  EXPECT_EQ(model->chunks->at(0)->maxY, 14);
  EXPECT_EQ(*model->GetModelId(), WorldMapModelId(1));
  // False even for an object compared with itself, so Equals cannot be used to find a map model or
  // to detect a change in one.
  EXPECT_FALSE(model->Equals(*model)) << "the map model keeps the base equality";

  // A log line: the key is the position's JSON text, escaped once by the printer, so it reads back.
  auto written = Engine::JsonObject::Parse(model->Serialize());
  ASSERT_TRUE(written);
  EXPECT_EQ(written->GetString("_t"), "WorldMapModel");
  auto own = written->GetObject("ownCities");
  ASSERT_TRUE(own);
  // Must hold before begin() is dereferenced on the next line, and shows that no second entry
  // slipped in.
  ASSERT_EQ(own->Count(), 1);
  // The key was read as "-3:4" but is written here as the position's own JSON text. The output of
  // Serialize therefore does not have the key format that the wire uses.
  EXPECT_EQ(own->begin()->first, MapPosition(-3, 4).Serialize());
}

TEST_P(WorldMapModels, TheTerraformCellCountsDownFromItsSecondsAndNamesItsTile) {
  auto cell = Decode<WorldMapTerraformCellModel>(
      R"({"_t":"WorldMapTerraformCellModel","position":{"x":3,"y":-2},"action":"clear","seconds":90,)"
      R"("secondsMax":120,"modelId":{"_t":"WorldMapTileModelId","x":3,"y":-2,"worldmapId":7}})");
  ASSERT_TRUE(cell && cell->position);
  EXPECT_EQ(*cell->position, MapPosition(3, -2));
  EXPECT_EQ(cell->action, "clear");
  EXPECT_EQ(cell->secondsMax, 120);
  // The remaining time runs against the clock, so an exact 90 would fail now and then. The range
  // allows the test two seconds between the read and this check.
  EXPECT_GE(cell->GetTimeLeft(), 88);
  EXPECT_LE(cell->GetTimeLeft(), 90);
  // The text is the map id, then x, then y, joined by "x": 7, 3 and -2.
  EXPECT_EQ(cell->modelId->ToString(), "7x3x-2");
  EXPECT_EQ(cell->modelId->GetAffectedType(), std::type_index(typeid(WorldMapTerraformCellModel)));
}

TEST_P(WorldMapModels, IdsCompareByFieldsAndClass) {
  // Read through the base class: "_t" decides which id class is created.
  auto tile = ModelId::DeserializeJson(Read(R"({"_t":"WorldMapTileModelId","x":3,"y":0,"worldmapId":7})"));
  ASSERT_TRUE(tile);
  // The zero y appears in this text, while the JSON on the next line leaves it out like other
  // default values.
  EXPECT_EQ(tile->ToString(), "7x3x0");
  EXPECT_EQ(tile->Serialize(), Printed(R"({"_t":"WorldMapTileModelId","x":3,"worldmapId":7})"));
  WorldMapModelId a(7), b(7);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_EQ(a.ToString(), "7");
  // Both ids carry the map number 7, yet they are unequal because their classes differ. This is
  // checked from both sides, since each class brings its own comparison.
  EXPECT_FALSE(a.Equals(*tile));
  EXPECT_FALSE(tile->Equals(a));
}

INSTANTIATE_TEST_SUITE_P(Forms, WorldMapModels, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

// Needs no wire form, as it works on the enumeration values alone, so it is a plain test with a
// log of its own.
TEST(WorldMapTileGroups, GroupsFollowTheValueRanges) {
  testing_support::LogCapture log;
  struct Case {
    WorldMapTile tile;
    WorldMapTileGroup group;
    bool canBlock;
    bool canTerraform;
  };
  // Blocking and terraforming are independent: Water and Wall block but can be changed, while
  // DeepWater blocks and cannot. Within Construction no tile here can be terraformed, but blocking
  // varies from tile to tile: Build_Water and Clean_Wall block, Build_Trees does not.
  for (const Case& c : {Case{WorldMapTile::Default, WorldMapTileGroup::Clean, false, true},
                        Case{WorldMapTile::Tree3, WorldMapTileGroup::Tree, false, true},
                        Case{WorldMapTile::Rock3x3_0001, WorldMapTileGroup::Rock, false, true},
                        Case{WorldMapTile::Water1111, WorldMapTileGroup::Water, true, true},
                        Case{WorldMapTile::Deep0000, WorldMapTileGroup::DeepWater, true, false},
                        Case{WorldMapTile::Wall1111, WorldMapTileGroup::Wall, true, true},
                        Case{WorldMapTile::Build_Water, WorldMapTileGroup::Construction, true, false},
                        Case{WorldMapTile::Build_Trees, WorldMapTileGroup::Construction, false, false},
                        Case{WorldMapTile::Clean_Wall, WorldMapTileGroup::Construction, true, false}}) {
    EXPECT_EQ(WorldMapTileExtensions::GetGroup(c.tile), c.group) << Engine::EnumToString(c.tile);
    EXPECT_EQ(WorldMapTileExtensions::CanBlock(c.tile), c.canBlock) << Engine::EnumToString(c.tile);
    EXPECT_EQ(WorldMapTileExtensions::CanTerraform(c.tile), c.canTerraform) << Engine::EnumToString(c.tile);
  }
  // Checked before the call with Transparent, which is expected to log.
  EXPECT_TRUE(log.Texts(platform::LogType::Error).empty());
  // A tile without a group of its own falls back to Clean and leaves a log line instead of
  // failing.
  EXPECT_EQ(WorldMapTileExtensions::GetGroup(WorldMapTile::Transparent), WorldMapTileGroup::Clean);
  EXPECT_TRUE(log.Contains("ValleyTile.GetGroup: unknown group for Transparent"));
  EXPECT_TRUE(WorldMapTileExtensions::CanBuild(WorldMapTile::Default));
  // Building asks for more than a tile that does not block: trees do not block, yet nothing can be
  // built on them.
  EXPECT_FALSE(WorldMapTileExtensions::CanBuild(WorldMapTile::Tree1));
}

}  // namespace
