// Job buttons and validation results: read from every wire form, written back, titled through the
// translations, found by the services decoder, and compared (job buttons by identity).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/models/JobButtonDetails.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

// Reading calls JobButtonDetails directly, so this fixture registers no decoders. It only resets
// the shared state on both sides of a case.
class JobButtons : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  void SetUp() override { The::ResetForTesting(); }
  void TearDown() override { The::ResetForTesting(); }
  Engine::ITovObjectPtr Read(std::string_view json) const { return GetParam().fromJson(json); }
};

TEST_P(JobButtons, EveryFieldReadsAndWritesBackAfterTheTypeKey) {
  // Each field has a non-default value on purpose. Defaults are left out when writing, so a field
  // at its default would drop out of the text compared below and go untested.
  const char* json =
      R"({"_t":"JobButtonDetails","state":"Disabled","jobId":"j","icon":"hammer","title":"Build",)"
      R"("eventCount":3,"isContextNeeded":true})";
  auto button = JobButtonDetails::DeserializeJson(Read(json));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->state, CityServiceState::Disabled);
  EXPECT_EQ(button->jobId, "j");
  EXPECT_EQ(button->eventCount, 3);
  EXPECT_TRUE(button->isContextNeeded);
  EXPECT_EQ(button->Serialize(), Printed(json));
  EXPECT_EQ(button->ToString(), "JobButtonDetails[j]");
  EXPECT_EQ(JobButtonDetails::DeserializeJson(nullptr), nullptr);
}

TEST_P(JobButtons, StateNamesAreExactOrNumbersAndAnythingElseLogsAndKeepsNone) {
  struct Case {
    const char* json;
    CityServiceState state;
    bool logged;
  };
  // A quoted number is taken as the enum's value, so "3" gives Default. Names must match in case,
  // so "disabled" fails like the unknown "Busy". An empty string acts like a missing key: None,
  // with nothing logged.
  const Case cases[] = {
      {R"({"state":"Enabled"})", CityServiceState::Enabled, false},
      {R"({"state":"Default"})", CityServiceState::Default, false},
      {R"({"state":"3"})", CityServiceState::Default, false},
      {R"({"state":"disabled"})", CityServiceState::None, true},
      {R"({"state":"Busy"})", CityServiceState::None, true},
      {R"({"state":""})", CityServiceState::None, false},
      {R"({})", CityServiceState::None, false},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the counts apart. A failed parse must log exactly one
    // entry, and a good one none.
    testing_support::LogCapture log;
    auto button = JobButtonDetails::DeserializeJson(Read(c.json));
    EXPECT_EQ(button->state, c.state) << c.json;
    EXPECT_EQ(log.Contains("Enum parse error "), c.logged) << c.json;
    EXPECT_EQ(log.Count(), c.logged ? 1u : 0u) << c.json;
  }
}

TEST_P(JobButtons, ButtonsReadFromTheSameJsonAreDifferentButtons) {
  const char* json = R"({"state":"Enabled","jobId":"j"})";
  auto a = JobButtonDetails::DeserializeJson(Read(json));
  auto b = JobButtonDetails::DeserializeJson(Read(json));
  // Equal content is not enough for buttons: a and b differ in no field yet compare unequal, while
  // a equals itself. Code that compares buttons will see a fresh read as a change.
  EXPECT_FALSE(Wire::NullSafeEquals(a, b));
  EXPECT_TRUE(Wire::NullSafeEquals(a, a));
}

INSTANTIATE_TEST_SUITE_P(Forms, JobButtons, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

TEST(JobButtonDetailsTest, ADefaultButtonWritesOnlyItsTypeKey) {
  // Fields at their defaults are left out, but the type key is still written. The constructor
  // argument below fills jobId, which then appears as the only other key.
  EXPECT_EQ(JobButtonDetails().Serialize(), Printed(R"({"_t":"JobButtonDetails"})"));
  JobButtonDetails button("upgrade");
  EXPECT_EQ(button.Serialize(), Printed(R"({"_t":"JobButtonDetails","jobId":"upgrade"})"));
  EXPECT_EQ(JobButtonDetails().ToString(), "JobButtonDetails[]");
}

TEST(JobButtonDetailsTest, TheTitleIsTheTranslationOfTheActionKeyNotTheServerTitle) {
  // This is a plain TEST without the fixture, so it resets the shared localization itself, here
  // and at the end. Otherwise the table installed below could reach later tests.
  The::ResetForTesting();
  JobButtonDetails button("build");
  // Set only to show that it is ignored: GetTitle() builds its key from "action." and the job id,
  // here "action.build".
  button.title = "Server title";
  EXPECT_EQ(button.GetTitle(), "action.build");  // no table yet: the key itself

  auto table = Wire::NewMap<std::string, Wire::Text>();
  table->Set("action.build", Wire::Text("Build"));
  // The same button object now gives "Build", so the title is looked up on each call and not kept
  // from the first one.
  The::localization().Init("en", table, nullptr);
  EXPECT_EQ(button.GetTitle(), "Build");
  The::ResetForTesting();
}

TEST(JobButtonDetailsTest, TheServicesDecoderBuildsAButtonByItsTypeKey) {
  Engine::RegisterAllDecoders();
  // The class is requested by name and comes back as a base pointer. The cast gives null if
  // another class was built, and the ASSERT guards the jobId access.
  auto decoded = Engine::AutoJsonDecoderServices::DeserializeJson(
      wire_test::JsonForm(R"({"_t":"JobButtonDetails","jobId":"x"})"), "JobButtonDetails");
  auto button = std::dynamic_pointer_cast<JobButtonDetails>(decoded);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->jobId, "x");
}

// Has no set-up or reset, since these cases read ValidationResult directly and need no registered
// decoders.
class ValidationResults : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  Engine::ITovObjectPtr Read(std::string_view json) const { return GetParam().fromJson(json); }
};

TEST_P(ValidationResults, WithoutMissingOnlyTheResultIsWrittenBack) {
  // An absent "missing" key leaves a null list, not an empty one, and the key is then left out on
  // writing. Unlike a job button, the result gets no type key.
  auto result = ValidationResult::DeserializeJson(Read(R"({"result":"ok"})"));
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->missing);
  EXPECT_EQ(result->Serialize(), Printed(R"({"result":"ok"})"));
}

TEST_P(ValidationResults, MissingRequirementsKeepTheirOrderAndEmptyElements) {
  // Empty strings inside a requirement are written back, whereas a job button drops its empty
  // fields. The trailing null tests that an empty element keeps its place.
  const char* json =
      R"({"result":"lack","missing":[{"buildingType":"","resourceType":"GOLD","resourceAmount":5,)"
      R"("getArtifactKey":"","unitKey":"","allianceId":"","buttonKey":""},null]})";
  auto result = ValidationResult::DeserializeJson(Read(json));
  ASSERT_TRUE(result && result->missing);
  // An ASSERT, because the at() calls below depend on both elements being there.
  ASSERT_EQ(result->missing->size(), 2u);
  EXPECT_EQ(result->missing->at(0)->resourceType, ResourceKind::GOLD);
  EXPECT_EQ(result->missing->at(1), nullptr);
  EXPECT_EQ(result->Serialize(), Printed(json));

  // The list compares by identity.
  auto again = ValidationResult::DeserializeJson(Read(json));
  EXPECT_FALSE(*result == *again);
  // Sharing one list object is what makes the two results equal, as their result texts already
  // matched. Equal results must also give equal hash codes, which the last check holds them to.
  again->missing = result->missing;
  EXPECT_TRUE(*result == *again);
  EXPECT_EQ(result->GetHashCode(), again->GetHashCode());
}

INSTANTIATE_TEST_SUITE_P(Forms, ValidationResults, testing::ValuesIn(wire_test::WireForms()),
                         wire_test::FormName);

}  // namespace
