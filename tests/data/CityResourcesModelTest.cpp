// A city's resources, leader, surroundings and city-list entries: read from every wire form, written back,
// compared, the city id taken from the resources' id, and the resources' appearance on the change channel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/CityResourcesModel.h"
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

// The city id is held as the text "42" inside a general id, from which GetCityId has to parse it.
// As the fields are in writing order, the text is also the expected output.
constexpr const char* kResources =
    R"({"_t":"CityResourcesModel","current":{"map":{"GOLD":5,"WOOD":7}},"maximum":{"map":{"GOLD":100}},)"
    R"("income":{"map":{"GOLD":12}},"modelId":{"_t":"DefaultModelId","type":"CityResourcesModel","id":"42"}})";

class CityParts : public model_test::ModelFormTest {};

TEST_P(CityParts, ResourcesReadTheirThreeAmountSetsAndWriteThemBack) {
  auto resources = Decode<CityResourcesModel>(kResources);
  ASSERT_TRUE(resources && resources->current && resources->maximum && resources->income);
  EXPECT_EQ(resources->current->Get(ResourceKind::WOOD, 0), 7);
  EXPECT_EQ(resources->maximum->Get(ResourceKind::GOLD, 0), 100);
  EXPECT_EQ(resources->income->Get(ResourceKind::GOLD, 0), 12);
  EXPECT_EQ(resources->GetCityId(), 42);
  EXPECT_EQ(resources->Serialize(), Printed(kResources));

  // A number where an object is expected leaves the amount set null instead of throwing, and null
  // sets are left out when written.
  auto bare = CityResourcesModel::DeserializeJson(Read(R"({"current":5})"));
  EXPECT_FALSE(bare->current || bare->maximum || bare->income);
  EXPECT_EQ(bare->Serialize(), Printed(R"({"_t":"CityResourcesModel"})"));
}

TEST_P(CityParts, ResourcesAppearOnTheChangeChannelAndAreNeverEqualWhenReadApart) {
  ChannelLog<CityResourcesModel> channel;
  Decode<CityResourcesModel>(kResources)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  auto newer = Decode<CityResourcesModel>(kResources);
  newer->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  newer->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  const std::string text = newer->ToString();
  // Even the first registration gives "~" and not "+", so a listener for appearances alone would
  // miss resources registered on their own. The second gives "~" again because resources read
  // apart are never equal.
  EXPECT_EQ(channel.entries, (std::vector<std::string>{"~" + text, "~" + text, "-" + text}));

  // The amount sets compare by their maps' identity.
  auto a = Decode<CityResourcesModel>(kResources);
  auto b = Decode<CityResourcesModel>(kResources);
  EXPECT_FALSE(a->Equals(*b));
  // Once the three sets are shared the models are equal, although their modelIds are still
  // separate objects; the ids compare by value.
  b->current = a->current;
  b->maximum = a->maximum;
  b->income = a->income;
  EXPECT_TRUE(a->Equals(*b));
}

// A plain TEST, since the ids are built directly and no wire form plays a part.
TEST(CityResourcesModelTest, TheCityIdIsTheNumberInADefaultIdAndZeroOtherwise) {
  struct Case {
    std::shared_ptr<ModelId> id;
    std::int64_t cityId;
    bool logged;
  };
  // Only a DefaultModelId is parsed: a CityModelId of 42 gives 0. The value -9000000000 does not
  // fit in 32 bits, so the parse must be 64 bits wide. Text that is no number gives 0 and a log
  // entry, while an absent text or a null id gives 0 silently.
  const Case cases[] = {
      {std::make_shared<DefaultModelId>("r", "42"), 42, false},
      {std::make_shared<DefaultModelId>("r", "-9000000000"), -9000000000, false},
      {std::make_shared<DefaultModelId>("r", "abc"), 0, true},
      {std::make_shared<DefaultModelId>("r", ""), 0, false},
      {std::make_shared<DefaultModelId>("r", std::nullopt), 0, false},
      {std::make_shared<CityModelId>(42), 0, false},
      {nullptr, 0, false},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that the entry logged for "abc" is not counted in the cases
    // after it.
    testing_support::LogCapture log;
    CityResourcesModel resources;
    resources.modelId = c.id;
    EXPECT_EQ(resources.GetCityId(), c.cityId) << resources.ToString();
    EXPECT_EQ(log.Contains("Utils.ToInt64: "), c.logged) << resources.ToString();
  }
}

TEST_P(CityParts, TheLeaderKeepsItsIconTextAndComparesByValue) {
  const char* json = R"({"_t":"CityLeaderModel","leaderIcon":"-1","modelId":{"_t":"CityLeaderModelId","cityId":7}})";
  ChannelLog<CityLeaderModel> channel;
  auto leader = Decode<CityLeaderModel>(json);
  ASSERT_TRUE(leader);
  // The icon looks like a number here and must stay text, so that "-1" and "hero_3" go through the
  // same field.
  EXPECT_EQ(leader->leaderIcon, "-1");
  EXPECT_EQ(leader->Serialize(), Printed(json));

  auto same = Decode<CityLeaderModel>(json);
  EXPECT_TRUE(*leader == *same);
  EXPECT_EQ(leader->GetHashCode(), same->GetHashCode());
  leader->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  same->RegisterModel(ModelRegisterKind::ReceivedFromServer);  // equal: silent
  auto hero = Decode<CityLeaderModel>(json);
  // The id is unchanged, so this leader replaces the stored one and is announced with "~".
  hero->leaderIcon = "hero_3";
  EXPECT_FALSE(*hero == *leader);
  hero->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(channel.entries, (std::vector<std::string>{"+CityLeaderModel[7]", "~CityLeaderModel[7]"}));
}

TEST_P(CityParts, ANeighbourWritesOnlyWhatIsSetAndHashesTypeXorStyle) {
  auto plains = CityWorldMapModel::DeserializeJson(Read(R"({"type":"Plains","style":0})"));
  EXPECT_EQ(plains->type, WorldMapCellType::Plains);
  // A style of 0 is the default and is not written. Unlike the models above, this one writes no
  // "_t" key either.
  EXPECT_EQ(plains->Serialize(), Printed(R"({"type":"Plains"})"));
  auto rock = CityWorldMapModel::DeserializeJson(Read(R"({"type":"Rock","style":6})"));
  // Rock has the enum value 3, so the hash is 3 ^ 6 = 5; renumbering the enum would break this
  // check.
  EXPECT_EQ(rock->GetHashCode(), 3 ^ 6);
  EXPECT_FALSE(*plains == *rock);
  EXPECT_TRUE(*rock == *CityWorldMapModel::DeserializeJson(Read(R"({"type":"Rock","style":6})")));
  EXPECT_EQ(log.Count(), 0u);

  // Enum names match by case: "plains" is unknown, gives None and logs, and the style after it is
  // still read. The log was checked to be empty just before, so the entry comes from this decode.
  auto unknown = CityWorldMapModel::DeserializeJson(Read(R"({"type":"plains","style":2})"));
  EXPECT_EQ(unknown->type, WorldMapCellType::None);
  EXPECT_EQ(unknown->style, 2);
  EXPECT_TRUE(log.Contains("Enum parse error "));
}

TEST_P(CityParts, CityListEntriesCompareByEveryField) {
  const char* json = R"({"id":9000000000,"name":"Holm","icon":"DefaultCity_2","pos":{"x":40,"y":12}})";
  auto a = CityInfo::DeserializeJson(Read(json));
  auto b = CityInfo::DeserializeJson(Read(json));
  ASSERT_TRUE(a && a->pos);
  // The id is larger than 32 bits can hold, so it must be kept at full width.
  EXPECT_EQ(a->id, 9000000000);
  EXPECT_EQ(a->name, "Holm");
  EXPECT_EQ(*a->pos, MapPosition(40, 12));
  EXPECT_TRUE(*a == *b);
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  // Before this line the two positions were separate objects with equal values; changing y from 12
  // to 13 is enough to make the entries differ.
  b->pos = MapPosition::Create(40, 13);
  EXPECT_FALSE(*a == *b);
  // A null input gives a null entry and does not throw.
  EXPECT_EQ(CityInfo::DeserializeJson(nullptr), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, CityParts, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
