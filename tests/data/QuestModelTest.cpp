// Quests: nodes with their steps and rewards in every wire form, the reward family chosen by "_t", the
// rewards that cannot be read, and identity of the lists in equality.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/models/QuestNodeModel.h"
#include "data/models/QuestRewardModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

// Reads quest nodes, steps and rewards and checks the objects, the text written back, the logged
// errors and equality. A node is read through ServerModel, which picks the class from "_t", or
// through QuestNodeModel directly; its rewards are looked up by their own "_t" in both cases. The
// lookup depends on the decoders that SetUp registers after resetting The, so that has to happen
// before any text is read.
constexpr const char* kNode = R"({"_t": "QuestNodeModel", "id": "q1", "image": "img", "aspect": "war",
    "state": "ACTIVE", "steps": [{"id": "s1", "image": "i", "type": "KILL", "state": "DONE"}, null],
    "rewards": [{"_t": "QuestRewardModelWealth", "type": "GOLD", "amount": 5},
                {"_t": "QuestRewardModelRequirement", "requirements": [{"buildingType": "", "resourceType": "WOOD",
                 "resourceAmount": 3, "getArtifactKey": "", "unitKey": "", "allianceId": "", "buttonKey": ""}]}],
    "modelId": {"_t": "QuestNodeModelId"}})";

class QuestModelTest : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  void TearDown() override { The::ResetForTesting(); }

  // Names the class itself, so a node text needs no "_t" at its top level; several tests below
  // leave it out.
  std::shared_ptr<QuestNodeModel> Read(std::string_view json) const {
    return QuestNodeModel::DeserializeJson(GetParam().fromJson(json));
  }

  // As a member it exists before SetUp runs. An error logged while the decoders are registered
  // would therefore show up in the exact list of messages that one test compares.
  testing_support::LogCapture log;
};

TEST_P(QuestModelTest, ANodeReadsItsStepsAndRewardsAndWritesThemBack) {
  // Goes through ServerModel instead of Read, so "_t" has to select the class; for another class
  // the cast gives null.
  auto node = std::dynamic_pointer_cast<QuestNodeModel>(ServerModel::DeserializeJson(GetParam().fromJson(kNode)));
  ASSERT_TRUE(node);
  EXPECT_EQ(node->id, "q1");
  EXPECT_EQ(node->state, "ACTIVE");
  ASSERT_TRUE(node->steps);
  // The null step counts as an element. The whole text is compared at the end, so it must be
  // written back as null in the same place.
  ASSERT_EQ(node->steps->size(), 2u);
  EXPECT_EQ((*node->steps)[0]->type, "KILL");
  ASSERT_TRUE(node->rewards);
  ASSERT_EQ(node->rewards->size(), 2u);
  auto wealth = std::dynamic_pointer_cast<QuestRewardModelWealth>((*node->rewards)[0]);
  ASSERT_TRUE(wealth);
  EXPECT_EQ(wealth->type, "GOLD");
  EXPECT_EQ(wealth->amount, 5);
  auto items = std::dynamic_pointer_cast<QuestRewardModelRequirement>((*node->rewards)[1]);
  ASSERT_TRUE(items);
  ASSERT_TRUE(items->requirements);
  EXPECT_EQ((*items->requirements)[0]->resourceAmount, 3);

  // The id of a quest node has no writer of its own: it writes its type key alone.
  EXPECT_EQ(node->Serialize(), Printed(kNode));
}

TEST_P(QuestModelTest, RewardsThatCannotBeReadStayEmptyElements) {
  // Five elements, of which only the last is a usable reward: a group, an id, an object without
  // "_t", a number and a wealth reward.
  auto node = Read(R"({"id": "q", "image": "", "aspect": "", "state": "", "modelId": {"_t": "QuestNodeModelId"},
      "rewards": [{"_t": "QuestRewardModelComposite", "rewards": []}, {"_t": "CityModelId", "id": 1}, {"amount": 2}, 7,
                  {"_t": "QuestRewardModelWealth", "type": "GOLD", "amount": 1}]})");
  ASSERT_TRUE(node->rewards);
  ASSERT_EQ(node->rewards->size(), 5u);
  // Each failed element keeps its place, so the wealth reward is still found at index 4. Code that
  // walks the rewards has to expect null among them. The number 7 fails without a message of its
  // own.
  for (int i = 0; i < 4; ++i) EXPECT_EQ((*node->rewards)[i], nullptr) << i;
  EXPECT_TRUE((*node->rewards)[4]);
  // The group and the element without a key are unknown to the decoder; an id is known, just no reward.
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            (std::vector<std::string>{"Unknown type hint QuestRewardModelComposite", "Unknown type hint "}));
  // The failed elements are written as null, so what they held in the source is lost once the node
  // is written again.
  EXPECT_EQ(Printed(node->SerializeJson()),
            Printed(R"({"_t": "QuestNodeModel", "id": "q", "image": "", "aspect": "", "state": "",
                        "rewards": [null, null, null, null, {"_t": "QuestRewardModelWealth", "type": "GOLD", "amount": 1}],
                        "modelId": {"_t": "QuestNodeModelId"}})"));
}

TEST_P(QuestModelTest, RewardsWriteTheirTypeKeyFirstAndLeaveOutDefaults) {
  // The type key stands second in this source and is still found, so the order of keys does not
  // matter when reading.
  auto wealth = QuestRewardModel::decodeRouter.Deserialize(GetParam().fromJson(R"({"amount": 0, "_t": "QuestRewardModelWealth", "type": "GEMS"})"));
  ASSERT_TRUE(wealth);
  EXPECT_EQ(wealth->Serialize(), Printed(R"({"_t": "QuestRewardModelWealth", "type": "GEMS"})"));

  // A group can be built and written here, but its type key is unknown to the decoder, so its text
  // does not read back as a reward.
  QuestRewardModelComposite group;
  EXPECT_EQ(group.Serialize(), Printed(R"({"_t": "QuestRewardModelComposite"})"));
  group.rewards = Wire::NewList<std::shared_ptr<QuestRewardModel>>();
  group.rewards->push_back(wealth);
  // A null reward is allowed in the list and written as null, which matches what reading makes of
  // a failed element.
  group.rewards->push_back(nullptr);
  EXPECT_EQ(group.Serialize(), Printed(R"({"_t": "QuestRewardModelComposite",
      "rewards": [{"_t": "QuestRewardModelWealth", "type": "GEMS"}, null]})"));
  EXPECT_EQ(QuestRewardModel::DeserializeJson(nullptr), nullptr);
}

TEST_P(QuestModelTest, AnAbsentListAndAnEmptyListStayApart) {
  constexpr const char* kTexts = R"("id": "q", "image": "i", "aspect": "a", "state": "s")";
  // A missing key gives a null list and is left out again on writing, while "[]" gives an empty
  // list and is written as "[]". Code that uses steps or rewards must therefore check for null
  // before asking for the size.
  auto absent = Read("{" + std::string(kTexts) + "}");
  EXPECT_EQ(absent->steps, nullptr);
  EXPECT_EQ(absent->rewards, nullptr);
  EXPECT_EQ(Printed(absent->SerializeJson()), Printed(R"({"_t": "QuestNodeModel", )" + std::string(kTexts) + "}"));
  EXPECT_EQ(Printed(Read("{" + std::string(kTexts) + R"(, "steps": [], "rewards": []})")->SerializeJson()),
            Printed(R"({"_t": "QuestNodeModel", )" + std::string(kTexts) + R"(, "steps": [], "rewards": []})"));
  auto step = QuestStepModel::DeserializeJson(GetParam().fromJson(R"({"state": "OPEN"})"));
  EXPECT_EQ(step->state, "OPEN");
  EXPECT_EQ(QuestStepModel::DeserializeJson(nullptr), nullptr);
}

TEST_P(QuestModelTest, ListsCompareByIdentityAndTextsByValue) {
  // The contents are the same, but each read creates its own lists, and these compare by address.
  EXPECT_FALSE(*Read(kNode) == *Read(kNode));
  // Without the lists both sides hold null there, which leaves the texts and the id to decide.
  constexpr const char* kBare = R"({"id": "q", "modelId": {"_t": "QuestNodeModelId"}})";
  EXPECT_TRUE(*Read(kBare) == *Read(kBare));
  EXPECT_FALSE(*Read(kBare) == *Read(R"({"id": "r", "modelId": {"_t": "QuestNodeModelId"}})"));

  auto one = QuestRewardModelWealth::DeserializeJson(GetParam().fromJson(R"({"type": "GOLD", "amount": 5})"));
  auto two = QuestRewardModelWealth::DeserializeJson(GetParam().fromJson(R"({"type": "GOLD", "amount": 5})"));
  EXPECT_TRUE(*one == *two);
  EXPECT_EQ(one->GetHashCode(), two->GetHashCode());
  // The amount is part of the comparison, so 5 against 6 is enough to tell the rewards apart.
  two->amount = 6;
  EXPECT_FALSE(*one == *two);

  // Even two empty lists make the rewards unequal, as each read creates its own. With "{}" both
  // lists are null and the rewards are equal, as the last check shows.
  auto itemsA = QuestRewardModelRequirement::DeserializeJson(GetParam().fromJson(R"({"requirements": []})"));
  auto itemsB = QuestRewardModelRequirement::DeserializeJson(GetParam().fromJson(R"({"requirements": []})"));
  EXPECT_FALSE(*itemsA == *itemsB);
  EXPECT_FALSE(*itemsA == *one);  // another class of reward
  EXPECT_TRUE(*QuestRewardModelRequirement::DeserializeJson(GetParam().fromJson("{}")) ==
              *QuestRewardModelRequirement::DeserializeJson(GetParam().fromJson("{}")));
}

INSTANTIATE_TEST_SUITE_P(Forms, QuestModelTest, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
