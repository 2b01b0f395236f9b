// The placement and terraform orders on the wire, over every form: what each reads from what the server
// may send (ids and positions only as objects, a bad tile name), what it writes back and in which order,
// and how two orders compare.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "city/BuildingPlacement.h"
#include "city/CityTerraform.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/tasks/Task.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

// Runs each test once for every wire form. The orders are written as JSON here, turned into the
// form under test by the parameter, and decoded through the general task entry, so the concrete
// class comes from the "_t" key. What is written back is compared as text with the printed form of
// the expected JSON.
class PlacementTerraformWire : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  PlacementTerraformWire() {
    The::ResetForTesting();
    // Has to come before the first Decode, which can find the class behind "_t" only when its
    // decoder is registered.
    Engine::RegisterAllDecoders();
  }
  ~PlacementTerraformWire() override { The::ResetForTesting(); }
  template <class T>
  std::shared_ptr<T> Decode(std::string_view json) const {
    // Yields null both when nothing was decoded and when the task is of another class, so the
    // tests assert the pointer before they use it.
    return std::dynamic_pointer_cast<T>(Task::DeserializeJson(GetParam().fromJson(json)));
  }

  // As a member it is built before the constructor body runs, so it also captures what
  // registration logs.
  testing_support::LogCapture log;
};

TEST_P(PlacementTerraformWire, APlacementReadsIdsAndPositionsOnlyAsObjectsAndWritesWhatIsSet) {
  // The text that is read and the text expected back. They differ where a value is dropped on the
  // way.
  struct Case {
    const char* name;
    const char* read;
    const char* written;
  };
  // Numbers equal to zero are not written, as with y 0 and level 0, and reading the shorter text
  // gives the same zero again. A string differs: an empty one is written, an absent one is not.
  const Case cases[] = {
      {"every field, a zero coordinate left out",
       R"({"_t":"TaskCityPlaceNewBuilding","cityId":{"_t":"CityModelId","id":1},"buildingType":"foodfarm","buildingLevel":2,"prefferedPos":{"x":3,"y":0}})",
       R"({"_t":"TaskCityPlaceNewBuilding","cityId":{"_t":"CityModelId","id":1},"buildingType":"foodfarm","buildingLevel":2,"prefferedPos":{"x":3}})"},
      {"no preferred cell, level 0",
       R"({"_t":"TaskCityPlaceNewBuilding","cityId":{"_t":"CityModelId","id":1},"buildingType":"wall","buildingLevel":0})",
       R"({"_t":"TaskCityPlaceNewBuilding","cityId":{"_t":"CityModelId","id":1},"buildingType":"wall"})"},
      {"an id and a position that are no objects",
       R"({"_t":"TaskCityPlaceNewBuilding","cityId":5,"buildingType":"wall","prefferedPos":"3:4"})",
       R"({"_t":"TaskCityPlaceNewBuilding","buildingType":"wall"})"},
      {"nothing but the type key: the kind stays absent", R"({"_t":"TaskCityPlaceNewBuilding"})",
       R"({"_t":"TaskCityPlaceNewBuilding"})"},
      {"an empty kind stays empty", R"({"_t":"TaskCityPlaceNewBuilding","buildingType":""})",
       R"({"_t":"TaskCityPlaceNewBuilding","buildingType":""})"},
  };
  for (const Case& c : cases) {
    auto task = Decode<TaskCityPlaceNewBuilding>(c.read);
    ASSERT_NE(task, nullptr) << c.name;
    // Both sides are strings, so this checks more than the set of fields: any difference in the
    // written text fails.
    EXPECT_EQ(task->Serialize(), Printed(c.written)) << c.name;
  }
  auto bare = Decode<TaskCityPlaceNewBuilding>(R"({"_t":"TaskCityPlaceNewBuilding"})");
  // The fallback tells an absent kind from an empty one, which would give "" here.
  EXPECT_EQ(bare->buildingType.value_or("absent"), "absent");
  EXPECT_EQ(bare->buildingLevel, 0);
  EXPECT_EQ(bare->prefferedPos, nullptr);
}

TEST_P(PlacementTerraformWire, PlacementsCompareByEveryFieldWithAbsentEqualToAbsent) {
  const char* base =
      R"({"_t":"TaskCityPlaceNewBuilding","cityId":{"_t":"CityModelId","id":1},"buildingType":"wall","buildingLevel":1})";
  // Decoded twice from one text, so the two are separate objects and equality cannot come from
  // identity.
  auto a = Decode<TaskCityPlaceNewBuilding>(base);
  auto b = Decode<TaskCityPlaceNewBuilding>(base);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->Equals(*b));
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  b->prefferedPos = MapPosition::Create(2, 2);
  EXPECT_FALSE(a->Equals(*b)) << "a preferred cell against none";
  // A second position object with the same coordinates, so a comparison by pointer would fail
  // here.
  a->prefferedPos = MapPosition::Create(2, 2);
  EXPECT_TRUE(a->Equals(*b)) << "positions by value";
  // The positions match again at this point, so the level alone, 1 against 2, makes the
  // difference.
  b->buildingLevel = 2;
  EXPECT_FALSE(a->Equals(*b));
  // An order of another class must compare as unequal, and must not be read as if it were a
  // placement.
  TaskTerraformOrder other;
  EXPECT_FALSE(a->Equals(other));
}

TEST_P(PlacementTerraformWire, ATerraformOrderReadsItsTileByNameAndKeepsTheResultPastABadName) {
  auto ok = Decode<TaskTerraformOrder>(
      R"({"_t":"TaskTerraformOrder","cityCellModelId":{"_t":"CityCellModelId","cityId":1,"x":2,"y":3},"type":"SAND","result":"OK"})");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->type, CityTile::SAND);
  EXPECT_EQ(ok->result.value_or(""), "OK");
  EXPECT_EQ(ok->Serialize(),
            Printed(R"({"_t":"TaskTerraformOrder","cityCellModelId":{"_t":"CityCellModelId","cityId":1,"x":2,"y":3},"type":"SAND","result":"OK"})"));
  // The text names the cell and the tile but leaves out the result, although it is set to OK here.
  EXPECT_EQ(ok->ToString(), "TaskTerraformOrder[" + ok->cityCellModelId->ToString() + ", SAND]");

  // LAVA is no tile name, so the type falls back to NONE and a line is logged. The result stands
  // behind it in the input, which shows that decoding goes on after the bad name.
  auto bad = Decode<TaskTerraformOrder>(R"({"_t":"TaskTerraformOrder","type":"LAVA","result":"NOT_ENOUGH_GOLD"})");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->type, CityTile::NONE);
  EXPECT_EQ(bad->result.value_or(""), "NOT_ENOUGH_GOLD") << "the result is read after the bad name";
  EXPECT_TRUE(log.Contains("Enum parse error "));
  // The cell id was never set, so with the type dropped as well only the type key and the result
  // remain.
  EXPECT_EQ(bad->Serialize(), Printed(R"({"_t":"TaskTerraformOrder","result":"NOT_ENOUGH_GOLD"})")) << "NONE left out";

  // An empty name ends at NONE just as an unknown one does.
  auto empty = Decode<TaskTerraformOrder>(R"({"_t":"TaskTerraformOrder","type":""})");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->type, CityTile::NONE);
  EXPECT_FALSE(ok->Equals(*bad));
  // A full round trip: what Serialize writes must itself be readable and give an equal order.
  auto again = Decode<TaskTerraformOrder>(ok->Serialize());
  EXPECT_TRUE(ok->Equals(*again));
}

// Makes one instance of every test above per wire form, named after the form, so a failure shows
// which encoding broke.
INSTANTIATE_TEST_SUITE_P(Forms, PlacementTerraformWire, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
