// A building's job timer and the "rest/building/updateJobs" requests it makes, on a fake UTC clock with a
// stand-in transport: one request per expiry, however often an answer brings the same timer back.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "data/models/TaskBuildingJobUpdate.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/core/The.h"
#include "server/requests/CityRequests.h"
#include "tests/server/RequestProbes.h"
#include "tests/support/FramePump.h"

namespace {

class BuildingJobUpdateTest : public ::testing::Test {
 protected:
  BuildingJobUpdateTest() {
    The::ResetForTesting();
    TaskBuildingJobUpdate::ResetForTesting();
  }
  ~BuildingJobUpdateTest() override {
    TaskBuildingJobUpdate::ResetForTesting();
    The::ResetForTesting();
  }

  // The requests for the building, by their body's id.
  std::size_t RequestsFor(std::int64_t buildingId) const {
    std::size_t count = 0;
    for (const auto& sending : transport.sendings) {
      auto request = std::dynamic_pointer_cast<BuildingJobUpdateRequest>(sending.request);
      if (request && request->buildingId && request->buildingId->buildingId == buildingId) ++count;
    }
    return count;
  }

  testing_support::FramePump pump{0.5};
  request_test::FakeTransport transport;
};

TEST_F(BuildingJobUpdateTest, EachExpiryAsksOnceHoweverOftenAnAnswerBringsItsTimerBack) {
  // Timers of one building in the order they arrive (each as an answer brings it, the last one run out),
  // their moments counted from the arrival of the first.
  struct Case {
    const char* name;
    std::vector<std::int64_t> tillOffsetsMs;
    std::size_t requests;
  };
  const Case cases[] = {
      {"a timer that has passed, brought back by every answer", {-60000, -60000, -60000}, 1},
      {"a timer that runs out, brought back by the answer", {1000, 1000, 1000}, 1},
      {"a timer that runs out, then a later one", {1000, 4000}, 2},
      {"a timer that has passed, then an earlier one", {-30000, -60000}, 2},
  };
  std::int64_t building = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++building;
    const std::int64_t start = testing_support::FramePump::kDefaultUtcMilliseconds + 1000000 * building;
    pump.SetUtc(start);
    for (std::int64_t offset : c.tillOffsetsMs) {
      TaskBuildingJobUpdate timer(std::make_shared<BuildingModelId>(building, 1), start + offset);
      int frames = 0;
      while (timer.Update() != TaskResult::Done && frames < 40) {
        pump.Step();
        ++frames;
      }
      EXPECT_LT(frames, 40) << "the timer runs out";
    }
    EXPECT_EQ(RequestsFor(building), c.requests);
  }
}

TEST_F(BuildingJobUpdateTest, TimersOfTwoBuildingsWithTheSameMomentAskForEach) {
  const std::int64_t past = testing_support::FramePump::kDefaultUtcMilliseconds - 1000;
  for (int round = 0; round < 2; ++round) {
    for (std::int64_t building : {4, 5}) {
      TaskBuildingJobUpdate timer(std::make_shared<BuildingModelId>(building, 1), past);
      EXPECT_EQ(timer.Update(), TaskResult::Done);
    }
  }
  EXPECT_EQ(RequestsFor(4), 1u);
  EXPECT_EQ(RequestsFor(5), 1u);
  TaskBuildingJobUpdate sameIdOtherCity(std::make_shared<BuildingModelId>(4, 2), past);
  EXPECT_EQ(sameIdOtherCity.Update(), TaskResult::Done);
  EXPECT_EQ(transport.sendings.size(), 3u) << "a building of another city is another building";
}

}  // namespace
