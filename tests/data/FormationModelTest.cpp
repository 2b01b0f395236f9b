// Formations: rows read from every wire form, the row of a unit kind, a malformed row, identity of the rows
// in equality, and announcement through the registry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/DataErrors.h"
#include "data/events/EventManager.h"
#include "data/models/FormationModel.h"
#include "data/models/ModelManager.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

// "a" stands in rows 0 and 2, so a lookup has to choose between two rows. The id carries a name
// that the printed text leaves out.
constexpr const char* kThreeRows =
    R"({"rows": [["a", "b"], ["c"], ["a"]], "modelId": {"_t": "FormationModelId", "name": "wedge"}})";

class FormationModelTest : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  void SetUp() override {
    // The shared state is reset before the decoders are registered, so each case starts with no
    // models left by an earlier one.
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  void TearDown() override { The::ResetForTesting(); }

  // Goes straight to FormationModel, so the JSON passed in needs no "_t" key. GetParam() supplies
  // the wire form, which ties this helper to TEST_P cases.
  std::shared_ptr<FormationModel> Read(std::string_view json) const {
    return FormationModel::DeserializeJson(GetParam().fromJson(json));
  }

  // As a fixture member it is built before SetUp runs, so a count of zero also covers decoder
  // registration and not just the test body.
  testing_support::LogCapture log;
};

TEST_P(FormationModelTest, AUnitStandsInTheFirstRowThatHoldsItsKind) {
  // Reads through the base class, where "_t" selects the model. The cast gives null for any other
  // class, and the ASSERT then stops the test before the pointer is used.
  auto formation =
      std::dynamic_pointer_cast<FormationModel>(ServerModel::DeserializeJson(GetParam().fromJson(
          R"({"_t": "FormationModel", "rows": [["a", "b"], ["c"], ["a"]], "modelId": {"_t": "FormationModelId"}})")));
  ASSERT_TRUE(formation);
  ASSERT_TRUE(formation->rows);
  EXPECT_EQ(*formation->rows, (std::vector<FormationModel::Row>{{"a", "b"}, {"c"}, {"a"}}));
  struct Case {
    const char* key;
    int row;
  };
  // The first matching row wins: "a" gives 0 although row 2 holds it too. Matching is
  // case-sensitive, and a kind found in no row gives -1.
  for (const Case& c : {Case{"a", 0}, Case{"b", 0}, Case{"c", 1}, Case{"A", -1}, Case{"d", -1}, Case{"", -1}})
    EXPECT_EQ(formation->GetRowForUnit(c.key), c.row) << c.key;

  EXPECT_EQ(Read(R"({"rows": []})")->GetRowForUnit("a"), -1);
  // A missing "rows" key leaves the pointer null, unlike "rows": [], and the lookup has to accept
  // both.
  EXPECT_EQ(Read("{}")->rows, nullptr);
  EXPECT_EQ(Read("{}")->GetRowForUnit("a"), -1);
  EXPECT_EQ(FormationModel::DeserializeJson(nullptr), nullptr);
}

TEST_P(FormationModelTest, ARowThatIsNoArrayFailsTheWholeRead) {
  // The valid first row does not save the read: one bad element throws, and no partial model is
  // returned.
  EXPECT_THROW(Read(R"({"rows": [["a"], "b"]})"), Wire::DecodeError);
  EXPECT_THROW(ServerModel::DeserializeJson(GetParam().fromJson(R"({"_t": "FormationModel", "rows": [null]})")),
               Wire::DecodeError);
}

TEST_P(FormationModelTest, HasNoWriterAndPrintsWithItsId) {
  auto formation = Read(kThreeRows);
  // Writing yields a null object and empty text without an exception or a log entry, so a caller
  // must look at the result to notice.
  EXPECT_EQ(formation->SerializeJson(), nullptr);
  EXPECT_EQ(formation->Serialize(), "");
  EXPECT_EQ(formation->ToString(), "FormationModel[FormationModelId]");
  EXPECT_EQ(log.Count(), 0u);
}

TEST_P(FormationModelTest, RowsCompareByIdentitySoAResentFormationAlwaysCountsAsChanged) {
  // The two reads hold equal strings in separate row lists, and that alone makes them unequal. On
  // the next line both lists are null, so the separately read ids decide, and they match.
  EXPECT_FALSE(*Read(kThreeRows) == *Read(kThreeRows));
  EXPECT_TRUE(*Read(R"({"modelId": {"_t": "FormationModelId"}})") == *Read(R"({"modelId": {"_t": "FormationModelId"}})"));

  std::vector<std::string> seen;
  // The handlers capture the local "seen" by reference, so they must be unsubscribed before the
  // test ends. The checks in between are EXPECTs, which do not return early and so cannot skip
  // that.
  auto appeared = EventManager::ServerModelEvent<FormationModel>::OnModelAppeared().Subscribe(
      nullptr, [&](const std::shared_ptr<FormationModel>&) { seen.push_back("appeared"); });
  auto changed = EventManager::ServerModelEvent<FormationModel>::OnModelChanged().Subscribe(
      nullptr, [&](const std::shared_ptr<FormationModel>&) { seen.push_back("changed"); });
  Read(kThreeRows)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(seen, (std::vector<std::string>{"appeared"}));
  // Same id, new row list: the registry finds the earlier model, sees a difference and announces a
  // change. The model count stays at 1 because nothing is added under a second key.
  Read(kThreeRows)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(seen, (std::vector<std::string>{"appeared", "changed"}));
  EXPECT_EQ(The::modelManager().GetTypedModels<FormationModel>()->size(), 1u);
  EventManager::ServerModelEvent<FormationModel>::OnModelAppeared().UnSubscribe(nullptr, appeared);
  EventManager::ServerModelEvent<FormationModel>::OnModelChanged().UnSubscribe(nullptr, changed);
}

INSTANTIATE_TEST_SUITE_P(Forms, FormationModelTest, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
