// Terraforming in a city: the processes read from every wire form with their wall-clock countdowns (on the
// fake clock), looked up by position, compared without their timers, and announced on the change channel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/CityTerraformsModel.h"
#include "data/models/ModelManager.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "tests/data/ModelChannels.h"
#include "tests/data/WireForms.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using model_test::ChannelLog;
using wire_test::Printed;

// The list is built for the edge cases below. The second element is null, the third repeats the
// position of the first, and the fourth leaves out x, toTile and both second counts. Changing an
// element's place or position changes what the lookup and countdown tests expect.
constexpr const char* kTerraforms =
    R"({"_t":"CityTerraformsModel","terraforms":[)"
    R"({"position":{"x":1,"y":2},"fromTile":"GRASS","toTile":"WATER","seconds":90,"secondsMax":120},)"
    R"(null,{"position":{"x":1,"y":2},"toTile":"SAND","seconds":5,"secondsMax":5},)"
    R"({"position":{"y":3},"fromTile":"ROCK"}],)"
    R"("modelId":{"_t":"CityTerraformsModelId","id":7}})";

// The parameter is a wire form: its fromJson turns JSON text into the source object the readers
// take, so the same expectations are checked against every form.
class CityTerraforms : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  void TearDown() override { The::ResetForTesting(); }
  // A source that decodes to some other class comes out null here, because of the dynamic cast.
  std::shared_ptr<CityTerraformsModel> Decode(std::string_view json) const {
    return std::dynamic_pointer_cast<CityTerraformsModel>(ServerModel::DeserializeJson(GetParam().fromJson(json)));
  }
  // The tests move time by hand through this pump: StepSeconds advances the clock that GetTimeLeft
  // reads, so no test waits in real time.
  testing_support::FramePump pump{0.25};
  testing_support::LogCapture log;
};

TEST_P(CityTerraforms, ProcessesReadInOrderWithEmptyElementsAndWriteBackWithoutTimers) {
  auto model = Decode(kTerraforms);
  ASSERT_TRUE(model && model->terraforms);
  ASSERT_EQ(model->terraforms->size(), 4u);
  const auto& first = *model->terraforms->at(0);
  EXPECT_EQ(first.fromTile, CityTile::GRASS);
  EXPECT_EQ(first.toTile, CityTile::WATER);
  EXPECT_EQ(first.secondsMax, 120);
  EXPECT_EQ(model->terraforms->at(1), nullptr);
  // The text written must match the source, so the null element keeps its place and the members
  // absent from the fourth process stay absent.
  EXPECT_EQ(model->Serialize(), Printed(kTerraforms));
}

TEST_P(CityTerraforms, EachProcessCountsDownOnTheWallClockFromItsSecondsAndStopsAtZero) {
  auto model = Decode(kTerraforms);
  const auto& slow = *model->terraforms->at(0);  // 90 s
  const auto& quick = *model->terraforms->at(2);  // 5 s
  const auto& none = *model->terraforms->at(3);   // 0 s
  EXPECT_EQ(slow.GetTimeLeft(), 90);
  EXPECT_EQ(none.GetTimeLeft(), 0);

  // After 0.5 s the exact rests are 89.5 and 4.5, which read as 89 and 4.
  pump.StepSeconds(0.5);
  EXPECT_EQ(slow.GetTimeLeft(), 89);  // part of a second passed: truncated
  EXPECT_EQ(quick.GetTimeLeft(), 4);
  // 30.5 s have now passed: 90 - 30.5 = 59.5 reads as 59, while the 5 s process is long over and
  // stays at 0.
  pump.StepSeconds(30.0);
  EXPECT_EQ(slow.GetTimeLeft(), 59);
  EXPECT_EQ(quick.GetTimeLeft(), 0);
  pump.StepSeconds(60.0);
  EXPECT_EQ(slow.GetTimeLeft(), 0);
  // At 90.5 s the rest of -0.5 would truncate to 0 anyway. At 100.5 s it would be -10.5, so this
  // step shows that the countdown really stops at zero.
  pump.StepSeconds(10.0);
  EXPECT_EQ(slow.GetTimeLeft(), 0);

  // A process the client adds itself has no countdown.
  EXPECT_EQ(CityTerraformCellModel().GetTimeLeft(), 0);
}

TEST_P(CityTerraforms, ProcessesReadFromTheSameJsonAreEqualWhateverTheirTimers) {
  const char* json = R"({"position":{"x":1,"y":2},"toTile":"SAND","seconds":30,"secondsMax":60})";
  auto early = CityTerraformCellModel::DeserializeJson(GetParam().fromJson(json));
  // The 10 s between the two reads leave the earlier process with 20 s and the later one with 30
  // s, though both carry seconds 30.
  pump.StepSeconds(10.0);
  auto late = CityTerraformCellModel::DeserializeJson(GetParam().fromJson(json));
  EXPECT_NE(early->GetTimeLeft(), late->GetTimeLeft());
  EXPECT_TRUE(*early == *late);
  EXPECT_EQ(early->GetHashCode(), late->GetHashCode());
  // The seconds as read do take part in the comparison; just the running countdown is left out of
  // it.
  late->seconds = 29;
  EXPECT_FALSE(*early == *late);
}

TEST_P(CityTerraforms, GetFindsTheFirstProcessAtAPosition) {
  auto model = Decode(kTerraforms);
  // The first and third elements both lie at (1, 2), and the first wins.
  EXPECT_EQ(model->Get(MapPosition::Create(1, 2)), model->terraforms->at(0));
  // The absent x counts as 0, and the null element on the way does not stop the search.
  EXPECT_EQ(model->Get(MapPosition::Create(0, 3)), model->terraforms->at(3));
  EXPECT_EQ(model->Get(MapPosition::Create(2, 1)), nullptr);
  EXPECT_EQ(model->Get(nullptr), nullptr);

  auto empty = CityTerraformsModel::DeserializeJson(GetParam().fromJson(R"({"terraforms":[]})"));
  ASSERT_TRUE(empty && empty->terraforms);
  EXPECT_TRUE(empty->terraforms->empty());
  EXPECT_EQ(empty->Get(MapPosition::Create(1, 2)), nullptr);
  // Here the list itself is absent, unlike the empty one above, and the lookup still answers null.
  auto listless = Decode(R"({"_t":"CityTerraformsModel"})");
  EXPECT_EQ(listless->Get(MapPosition::Create(1, 2)), nullptr);
}

TEST_P(CityTerraforms, AppearanceIsAnnouncedOnTheChangeChannel) {
  ChannelLog<CityTerraformsModel> channel;
  // Even the first registration yields a "~" entry, the mark of a change, where other models such
  // as a combat yield "+".
  Decode(kTerraforms)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  auto newer = Decode(kTerraforms);
  newer->RegisterModel(ModelRegisterKind::ReceivedFromServer);  // a new list: a change
  newer->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(channel.entries, (std::vector<std::string>{"~CityTerraformsModel[7]", "~CityTerraformsModel[7]",
                                                       "-CityTerraformsModel[7]"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, CityTerraforms, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
