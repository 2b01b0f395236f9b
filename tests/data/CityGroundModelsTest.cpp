// The ground of a city grid: cells, obstacles and fog read from every wire form, written back, compared and
// announced (obstacles announced but never stored; a fog whose cell key gives no position fails whole).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/DataErrors.h"
#include "data/models/CityCellModel.h"
#include "data/models/CityFogModel.h"
#include "data/models/ModelManager.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "tests/data/ModelChannels.h"
#include "tests/data/ModelFormTest.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using model_test::ChannelLog;
using wire_test::Printed;

// The fields stand in the order in which Serialize writes them, so this one text serves both as
// input and, through Printed, as the expected output.
constexpr const char* kCell =
    R"({"_t":"CityCellModel","position":{"x":3,"y":4},"tileLow":"GRASS","tileHigh":"TREE","style":2,)"
    R"("borderMask":255,"isAccessable":true,"modelId":{"_t":"CityCellModelId","cityId":7,"x":3,"y":4}})";

class CityGround : public model_test::ModelFormTest {};

TEST_P(CityGround, ACellReadsByItsTypeKeyAndWritesBackInFieldOrder) {
  auto cell = Decode<CityCellModel>(kCell);
  ASSERT_TRUE(cell);
  EXPECT_EQ(*cell->position, MapPosition(3, 4));
  EXPECT_EQ(cell->tileLow, CityTile::GRASS);
  EXPECT_EQ(cell->tileHigh, CityTile::TREE);
  EXPECT_EQ(cell->borderMask, 255);
  EXPECT_TRUE(cell->isAccessable);
  EXPECT_EQ(*cell->modelId, CityCellModelId(7, 3, 4));
  EXPECT_EQ(cell->Serialize(), Printed(kCell));
  EXPECT_EQ(cell->ToString(), "city_cell pos<3,4> tileLow<GRASS> style<2> bordermask<255>");
  EXPECT_EQ(log.Count(), 0u);
}

TEST_P(CityGround, AnUnknownTileNameLogsKeepsNoneAndTheRestOfTheCellIsRead) {
  // The input has no "_t" because the cell's own DeserializeJson is called, yet Serialize below
  // still writes the type key first.
  auto cell = CityCellModel::DeserializeJson(
      Read(R"({"tileLow":"LAVA","tileHigh":"ROCK","style":4294967297,"modelId":{"_t":"CityCellModelId"}})"));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->tileLow, CityTile::NONE);
  EXPECT_EQ(cell->tileHigh, CityTile::ROCK);
  // 4294967297 is 2^32 + 1, so cutting it to 32 bits leaves 1. No second log entry appears for
  // this.
  EXPECT_EQ(cell->style, 1);  // the low 32 bits
  EXPECT_TRUE(cell->modelId);
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.Contains("Enum parse error "));
  // Fields at their default are left out: tileLow fell back to NONE and is not written, nor are
  // the absent position, borderMask and isAccessable. An id without values still keeps its type
  // key.
  EXPECT_EQ(cell->Serialize(), Printed(R"({"_t":"CityCellModel","tileHigh":"ROCK","style":1,)"
                                       R"("modelId":{"_t":"CityCellModelId"}})"));
}

TEST_P(CityGround, CellsCompareByValueAndEqualsToToleratesAbsentCells) {
  auto a = Decode<CityCellModel>(kCell);
  auto b = Decode<CityCellModel>(kCell);
  EXPECT_TRUE(*a == *b);
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  // A difference of one in a single field is enough to make the cells unequal.
  b->borderMask = 254;
  EXPECT_FALSE(*a == *b);
  // The mask is put back first, so that the next inequality can come only from the city id, 8
  // against 7.
  b->borderMask = a->borderMask;
  b->modelId = std::make_shared<CityCellModelId>(8, 3, 4);
  EXPECT_FALSE(a->Equals(*b));

  EXPECT_TRUE(CityCellModel::EqualsTo(nullptr, nullptr));
  EXPECT_FALSE(CityCellModel::EqualsTo(a, nullptr));
  EXPECT_FALSE(CityCellModel::EqualsTo(nullptr, a));
  // The fresh cell is a different object with the same content, so this holds by value; b still
  // carries the other modelId.
  EXPECT_TRUE(CityCellModel::EqualsTo(a, Decode<CityCellModel>(kCell)));
  EXPECT_FALSE(CityCellModel::EqualsTo(a, b));
}

TEST_P(CityGround, AReplacedCellIsAnnouncedAsChangedOnlyWhenItDiffers) {
  ChannelLog<CityCellModel> cells;
  // The first registration stores the cell and gives "+". The second has the same id and equal
  // content, so it adds no entry. The third differs in tileLow and gives "~", and removing it
  // gives "-".
  Decode<CityCellModel>(kCell)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  Decode<CityCellModel>(kCell)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  auto different = Decode<CityCellModel>(kCell);
  different->tileLow = CityTile::SAND;
  different->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  different->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  // Taken after tileLow was set to SAND: both the change and the removal are announced with the
  // new cell's text.
  const std::string text = different->ToString();
  EXPECT_EQ(cells.entries, (std::vector<std::string>{"+city_cell pos<3,4> tileLow<GRASS> style<2> bordermask<255>",
                                                     "~" + text, "-" + text}));
}

TEST_P(CityGround, ObstaclesAreAnnouncedOnEveryRegistrationAndNeverStored) {
  const char* json = R"({"_t":"CityObstacleModel","type":"TREE","position":{"x":1,"y":2},)"
                     R"("modelId":{"_t":"ObstacleModelId","cityId":7,"position":{"x":1,"y":2}}})";
  ChannelLog<CityObstacleModel> obstacles;
  auto obstacle = Decode<CityObstacleModel>(json);
  ASSERT_TRUE(obstacle);
  EXPECT_EQ(obstacle->Serialize(), Printed(json));
  EXPECT_EQ(obstacle->ToString(), "CityObstacleModel type<TREE> position<[1, 2]>");

  obstacle->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // Nothing was stored by the first registration, so there is no earlier obstacle to compare with
  // and this equal one gives a second "+" instead of silence.
  Decode<CityObstacleModel>(json)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // Registered as part of a bigger model, the obstacle adds no entry, and neither does
  // unregistering it. Only the two registrations from the server show in the log.
  obstacle->RegisterModel(ModelRegisterKind::AsPartOfABiggerModel);
  obstacle->UnregisterModel(ModelRegisterKind::ReceivedFromServer);

  const std::string appeared = "+" + obstacle->ToString();
  EXPECT_EQ(obstacles.entries, (std::vector<std::string>{appeared, appeared}));
  EXPECT_EQ(The::modelManager().GetModelCount(), 0);
  // The obstacle has a modelId that could be looked up; the null result shows that registration
  // did not put it in the registry.
  EXPECT_EQ(The::modelManager().Get<CityObstacleModel>(obstacle->modelId), nullptr);
}

TEST_P(CityGround, FogCellsReadByPositionWithEmptyStatesAsNoneAndAreAllWrittenBack) {
  // The key "1:2" comes twice. The later state, WasHere, replaces SeeNow but keeps the first place
  // in the order, so five entries give four cells.
  auto fog = Decode<CityFogModel>(
      R"({"_t":"CityFogModel","cells":{"1:2":"SeeNow","3:4":"","5:6":"Fog","1:2":"WasHere","0:0":"None"},)"
      R"("defaultState":"WasHere","modelId":{"_t":"CityFogModelId","cityId":7}})");
  ASSERT_TRUE(fog && fog->cells);
  EXPECT_EQ(fog->cells->size(), 4u);
  EXPECT_EQ(fog->defaultState, CityFogState::WasHere);
  EXPECT_EQ(log.Count(), 1u);  // "Fog" only: the empty text is None without a log
  EXPECT_TRUE(log.Contains("Enum parse error "));
  // A state of None is written out for each cell in the map, whereas a cell model leaves out a
  // tile of NONE.
  EXPECT_EQ(fog->Serialize(),
            Printed(R"({"_t":"CityFogModel","cells":{"1:2":"WasHere","3:4":"None","5:6":"None","0:0":"None"},)"
                    R"("defaultState":"WasHere","modelId":{"_t":"CityFogModelId","cityId":7}})"));
}

TEST_P(CityGround, AFogCellKeyThatGivesNoPositionFailsTheWholeFog) {
  // A position key needs exactly two parts: "1:2:3" has one too many and "12" has no separator.
  for (const char* key : {"1:2:3", "", "12"}) {
    // For the key "12" this builds {"cells":{"1:1":"SeeNow","12":"SeeNow"}}. The good cell "1:1"
    // comes first, so the throw shows that cells already read do not rescue the fog.
    const std::string json = std::string(R"({"cells":{"1:1":"SeeNow",")") + key + R"(":"SeeNow"}})";
    EXPECT_THROW(CityFogModel::DeserializeJson(Read(json)), Wire::DecodeError) << key;
  }
}

TEST_P(CityGround, FogsCompareTheirCellMapsByIdentity) {
  const char* withCells = R"({"cells":{"1:2":"SeeNow"},"modelId":{"_t":"CityFogModelId","cityId":7}})";
  const char* withoutCells = R"({"defaultState":"SeeNow","modelId":{"_t":"CityFogModelId","cityId":7}})";
  // Each decode builds its own cell map, so two fogs read from the same text differ. When neither
  // has a map there is nothing to tell them apart, and the remaining fields compare equal.
  EXPECT_FALSE(*CityFogModel::DeserializeJson(Read(withCells)) == *CityFogModel::DeserializeJson(Read(withCells)));
  EXPECT_TRUE(*CityFogModel::DeserializeJson(Read(withoutCells)) ==
              *CityFogModel::DeserializeJson(Read(withoutCells)));

  ChannelLog<CityFogModel> fogs;
  CityFogModel::DeserializeJson(Read(withCells))->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // The content is the same as before, but the new map is another object, so the replacement
  // counts as a change and is announced with "~".
  CityFogModel::DeserializeJson(Read(withCells))->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(fogs.entries, (std::vector<std::string>{"+CityFogModel[7]", "~CityFogModel[7]"}));
}

// Every TEST_P above runs once for each entry of WireForms, so an expectation added there has to
// hold for all of them.
INSTANTIATE_TEST_SUITE_P(Forms, CityGround, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
