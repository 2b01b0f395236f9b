// Campaigns: reading and writing in every wire form, enumerations by name, identity of the route in
// equality, the wall-clock countdown started on reading, and replacement in the registry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/events/EventManager.h"
#include "data/models/CampaignModel.h"
#include "data/models/ModelManager.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "tests/data/WireForms.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

// Follows a campaign from its wire text through writing, comparison, countdown and registration.
// This sample fills the fields that the first test checks and serves again wherever a campaign
// with a route is needed. It is read either through ServerModel, which picks the class by "_t", or
// through the fixture's Read, which decodes a CampaignModel directly and lets shorter texts leave
// the tag out. Time moves only when a test steps the frame pump, so countdowns can be checked to
// the second.
constexpr const char* kFull = R"({"_t": "CampaignModel", "type": "ATTACK", "state": "MOVE_TO",
    "sourceName": "Arden", "targetName": "Brel", "path": {"steps": [{"position": {"x": 1, "y": 2},
    "moveFactor": 1.5}]}, "currentStep": 1, "currentTime": 0.5, "movementSpeed": 4, "timeLeft": 90,
    "totalTime": 120, "attitude": "Enemy", "modelId": {"_t": "CampaignModelId", "id": 12}})";

class CampaignModelTest : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    // The tagged ids inside the texts, and reads through ServerModel, need the decoders, so they
    // are registered before a test body runs.
    Engine::RegisterAllDecoders();
  }
  void TearDown() override { The::ResetForTesting(); }

  std::shared_ptr<CampaignModel> Read(std::string_view json) const {
    return CampaignModel::DeserializeJson(GetParam().fromJson(json));
  }

  // One Step moves the clock by a quarter of a second, enough to show how fractions are cut.
  testing_support::FramePump pump{0.25};
  testing_support::LogCapture log;
};

TEST_P(CampaignModelTest, EveryFieldReadsAndWritesBackInOrder) {
  // Reading through the base class also checks that the tag leads to CampaignModel; for another
  // class the cast would give null and the assertion would stop the test.
  auto model = std::dynamic_pointer_cast<CampaignModel>(ServerModel::DeserializeJson(GetParam().fromJson(kFull)));
  ASSERT_TRUE(model);
  EXPECT_EQ(model->type, CampaignType::ATTACK);
  EXPECT_EQ(model->state, CampaignState::MOVE_TO);
  EXPECT_EQ(model->sourceName, "Arden");
  EXPECT_EQ(model->targetName, "Brel");
  ASSERT_TRUE(model->path);
  EXPECT_EQ(model->path->Length(), 1);
  EXPECT_EQ(model->currentStep, 1);
  EXPECT_FLOAT_EQ(model->currentTime, 0.5f);
  EXPECT_FLOAT_EQ(model->movementSpeed, 4.0f);
  EXPECT_EQ(model->timeLeft, 90);
  EXPECT_EQ(model->totalTime, 120);
  EXPECT_EQ(model->attitude, AttitudeKind::Enemy);
  EXPECT_EQ(model->GetModelId()->id, 12);
  // The text is compared as a whole, so the order in which the fields are written matters, with
  // the tag first and the id last.
  EXPECT_EQ(model->Serialize(), Printed(kFull));
  EXPECT_EQ(model->ToString(), "CampaignModel[ATTACK]");
  // Campaigns skip the models' common check: no log, also without an id.
  EXPECT_EQ(Read("{}")->GetModelId(), nullptr);
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_EQ(CampaignModel::DeserializeJson(nullptr), nullptr);
}

TEST_P(CampaignModelTest, EnumerationsTravelByExactName) {
  EXPECT_EQ(Read(R"({"state": "PROCESS"})")->state, CampaignState::PROCESS);

  auto lower = Read(R"({"state": "process", "timeLeft": 5})");
  // A failed name leaves the state at None and logs, but does not abort the read.
  EXPECT_EQ(lower->state, CampaignState::None);
  EXPECT_EQ(lower->timeLeft, 5);  // the fields after a failed name still read
  EXPECT_TRUE(log.Contains("Enum parse error "));

  auto none = Read(R"({"sourceName": "a", "targetName": "b"})");
  // A type or state of None and numbers left at zero are not written, while the tag is added even
  // though the text read had none.
  EXPECT_EQ(none->Serialize(), Printed(R"({"_t": "CampaignModel", "sourceName": "a", "targetName": "b"})"));
  EXPECT_EQ(none->ToString(), "CampaignModel[None]");
  EXPECT_EQ(Read(R"({"type": "TRADE", "sourceName": "a", "targetName": "b"})")->Serialize(),
            Printed(R"({"_t": "CampaignModel", "type": "TRADE", "sourceName": "a", "targetName": "b"})"));
}

TEST_P(CampaignModelTest, ModelsWithARouteAreNeverEqualToAnotherRead) {
  // The route is compared as an object, and each read builds its own, so even the same text gives
  // two unequal campaigns.
  EXPECT_FALSE(*Read(kFull) == *Read(kFull));

  constexpr const char* kNoPath = R"({"type": "QUEST", "timeLeft": 30, "modelId": {"_t": "CampaignModelId", "id": 3}})";
  auto a = Read(kNoPath);
  // Puts the two countdowns two seconds apart: a has 28 seconds left when b starts at 30, while
  // the timeLeft field is 30 in both.
  pump.StepSeconds(2.0);
  auto b = Read(kNoPath);  // a later countdown takes no part
  EXPECT_TRUE(*a == *b);
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  // A single differing field must break equality, which shows that the match above was not
  // trivial.
  b->currentStep = 1;
  EXPECT_FALSE(*a == *b);
}

TEST_P(CampaignModelTest, TheCountdownRunsOnTheWallClockFromTheMomentOfReading) {
  auto model = Read(R"({"timeLeft": 90})");
  EXPECT_EQ(model->GetTimeLeft(), 90);
  pump.Step();  // a fraction of a second: truncated toward zero
  // 89.75 seconds remain, and the fraction is dropped rather than rounded, so the value falls to
  // 89 at the first step.
  EXPECT_EQ(model->GetTimeLeft(), 89);
  pump.StepSeconds(60.0);
  EXPECT_EQ(model->GetTimeLeft(), 29);

  // Each read starts from the time left just received.
  EXPECT_EQ(Read(R"({"timeLeft": 90})")->GetTimeLeft(), 90);

  pump.StepSeconds(40.0);
  // 100.25 seconds have passed since the read, more than the 90 received; the result stops at 0
  // and does not turn negative.
  EXPECT_EQ(model->GetTimeLeft(), 0);
  EXPECT_EQ(CampaignModel().GetTimeLeft(), 0);  // made on the client: never read, no countdown
}

TEST_P(CampaignModelTest, TheIdMustBeACampaignId) {
  auto model = Read(R"({"modelId": {"_t": "CityModelId", "id": 4}})");
  // Reading accepts the foreign id; the mismatch surfaces only when GetModelId casts it, so code
  // that calls it has to expect the exception.
  EXPECT_THROW(model->GetModelId(), std::bad_cast);
  EXPECT_EQ(std::type_index(typeid(CampaignModel)), *CampaignModelId().GetAffectedType());
}

TEST_P(CampaignModelTest, AResentCampaignReplacesTheStoredOneAndCountsAsChanged) {
  std::vector<std::string> seen;
  auto appeared = EventManager::ServerModelEvent<CampaignModel>::OnModelAppeared().Subscribe(
      nullptr, [&](const std::shared_ptr<CampaignModel>& m) { seen.push_back("appeared " + m->ToString()); });
  auto changed = EventManager::ServerModelEvent<CampaignModel>::OnModelChanged().Subscribe(
      nullptr, [&](const std::shared_ptr<CampaignModel>& m) { seen.push_back("changed " + m->ToString()); });

  Read(kFull)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  auto again = Read(kFull);
  // The second copy has the same id but its own route, so it is unequal to the stored one and the
  // replacement is announced as a change.
  again->RegisterModel(ModelRegisterKind::ReceivedFromServer);

  const auto* stored = The::modelManager().GetTypedModels<CampaignModel>();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->size(), 1u);
  // Finding the second object under the id, with one entry in total, shows that it took the place
  // of the first.
  EXPECT_EQ(The::modelManager().Get<CampaignModel>(again->modelId), again);
  EXPECT_EQ(seen, (std::vector<std::string>{"appeared CampaignModel[ATTACK]", "changed CampaignModel[ATTACK]"}));

  // The handlers write to the local list by reference, so they have to be removed before it goes
  // out of scope.
  EventManager::ServerModelEvent<CampaignModel>::OnModelAppeared().UnSubscribe(nullptr, appeared);
  EventManager::ServerModelEvent<CampaignModel>::OnModelChanged().UnSubscribe(nullptr, changed);
}

INSTANTIATE_TEST_SUITE_P(Forms, CampaignModelTest, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
