// Players: the plain player, the signed-in local player (current player of the registry, its terraform cells
// as silent parts, its name stored as the next login) and the banner, over every wire form.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/PlayerModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/models/ids/WorldMapIds.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/data/ModelChannels.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using model_test::ChannelLog;
using platform::PlayerPrefs;
using wire_test::Printed;

// Reads plain and local players and banners from JSON, then checks their fields, the text written
// back, equality and registration. Each text first passes through the wire form given as test
// parameter, and the local player's class is then looked up from "_t", so the decoders are
// registered in SetUp before anything is read. Registration changes process-wide state, the
// registry behind The and the values in PlayerPrefs, and the fixture resets both around each test.
constexpr const char* kNamed =
    R"({"_t":"PlayerLocalModel","name":"Ann","modelId":{"_t":"PlayerModelId","id":12}})";

// The 7 in the terraform list is no object, and the cell after it leaves out y both in its
// position and in its id. The tests below rely on both: the first gives a null element, the second
// a coordinate of 0.
constexpr const char* kFull =
    R"({"_t":"PlayerLocalModel","current":{"map":{"GOLD":50}},)"
    R"("cities":[{"id":7,"name":"Holm","icon":"DefaultCity","pos":{"x":4,"y":5}},{"id":8,"name":"Vik"}],)"
    R"("status":[{"type":"quest","amount":2,"jobId":"q1"}],)"
    R"("worldMapTransformations":[{"_t":"WorldMapTerraformCellModel","action":"dig","seconds":30,)"
    R"("modelId":{"_t":"WorldMapTileModelId","x":1,"y":2,"worldmapId":1}},7,)"
    R"({"position":{"x":3},"modelId":{"_t":"WorldMapTileModelId","x":3,"worldmapId":1}}],)"
    R"("lastSelectedCity":{"_t":"CityModelId","id":8},"icon":{"foreground":"lion","slot3":"star"},)"
    R"("name":"Ann","modelId":{"_t":"PlayerModelId","id":12}})";

class Players : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  // The reset comes before the decoders are registered. A current player or a stored login left by
  // another test would otherwise still be there when the registration tests look at them.
  void SetUp() override {
    The::ResetForTesting();
    PlayerPrefs::SetStore(nullptr);
    Engine::RegisterAllDecoders();
  }
  void TearDown() override {
    PlayerPrefs::SetStore(nullptr);
    The::ResetForTesting();
  }
  Engine::ITovObjectPtr Read(std::string_view json) const { return GetParam().fromJson(json); }
  // The class comes from "_t", and the cast then narrows it. A null result means that nothing was
  // decoded or that the text named another class.
  std::shared_ptr<PlayerLocalModel> Local(std::string_view json) const {
    return std::dynamic_pointer_cast<PlayerLocalModel>(ServerModel::DeserializeJson(Read(json)));
  }
  ModelManager& registry() { return The::modelManager(); }
  testing_support::LogCapture log;
};

TEST_P(Players, ALocalPlayerWithOnlyANameWritesAsAPlainPlayer) {
  auto local = Local(kNamed);
  ASSERT_TRUE(local);
  EXPECT_EQ(local->name, "Ann");
  EXPECT_FALSE(local->current || local->cities || local->status || local->worldMapTransformations ||
               local->lastSelectedCity || local->icon);
  // The key read was "PlayerLocalModel", the key written is "PlayerModel", so the written text no
  // longer names the local class.
  EXPECT_EQ(local->Serialize(), Printed(R"({"_t":"PlayerModel","name":"Ann","modelId":{"_t":"PlayerModelId","id":12}})"));
  EXPECT_EQ(local->GetCommanderId(), 12);
}

TEST_P(Players, EveryFieldOfTheLocalPlayerIsRead) {
  auto local = Local(kFull);
  // The pointers checked here are dereferenced below, so a missing one has to end the test at this
  // point instead of crashing it.
  ASSERT_TRUE(local && local->current && local->cities && local->status && local->icon);
  EXPECT_EQ(local->current->Get(ResourceKind::GOLD, 0), 50);
  ASSERT_EQ(local->cities->size(), 2u);
  EXPECT_EQ(local->cities->at(1)->name, "Vik");
  EXPECT_EQ(*local->cities->at(0)->pos, MapPosition(4, 5));
  ASSERT_EQ(local->status->size(), 1u);
  EXPECT_EQ(local->status->at(0)->amount, 2);
  EXPECT_EQ(local->status->at(0)->jobId, "q1");
  ASSERT_TRUE(local->worldMapTransformations);
  ASSERT_EQ(local->worldMapTransformations->size(), 3u);
  EXPECT_EQ(local->worldMapTransformations->at(1), nullptr);  // an element that is no object stays empty
  EXPECT_EQ(local->worldMapTransformations->at(0)->action, "dig");
  // The source gives {"x":3} alone, and the absent y counts as 0, hence (3, 0).
  EXPECT_EQ(*local->worldMapTransformations->at(2)->position, MapPosition(3, 0));
  EXPECT_EQ(*local->lastSelectedCity, CityModelId(8));
  EXPECT_EQ(local->icon->slot3, "star");
  EXPECT_EQ(local->name, "Ann");
}

TEST_P(Players, TheFirstRegistrationStoresTheLoginAndLaterOnesOnlyMakeItTheCurrentPlayer) {
  ChannelLog<PlayerLocalModel> locals;
  ChannelLog<PlayerModel> players;
  auto first = Local(kNamed);
  first->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerLogin"), "Ann");
  // Shared pointers compare by address, so this asks for the very object that was registered, not
  // for an equal one.
  EXPECT_EQ(registry().currentPlayer(), first);
  EXPECT_EQ(registry().Get<PlayerLocalModel>(first->modelId), first);
  EXPECT_EQ(registry().Get<PlayerModel>(first->modelId), nullptr);  // stored under its exact class

  // A marker: had either later registration stored its name again, it would be replaced by "Ann"
  // or "Bo".
  PlayerPrefs::SetString("PlayerLogin", "typed by hand");
  auto again = Local(kNamed);
  again->RegisterModel(ModelRegisterKind::ReceivedFromServer);  // equal: silent
  // Although equal to the first player and therefore not announced, the new object still takes
  // over as current player. Code that keeps the old pointer gets no message about the swap.
  EXPECT_EQ(registry().currentPlayer(), again);
  auto renamed = Local(kNamed);
  // The id stays 12 and only the name differs, so this registration counts as a change of the same
  // model and gives the "~" entry.
  renamed->name = "Bo";
  renamed->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerLogin"), "typed by hand");
  renamed->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(registry().currentPlayer(), nullptr);

  // Four calls leave three entries: "+" for the first, nothing for the equal one, "~" for the
  // renamed one and "-" for the removal. The log for PlayerModel stays empty, as a local player is
  // not announced on the channel of its base class.
  EXPECT_EQ(locals.entries, (std::vector<std::string>{"+PlayerLocalModel[12]", "~PlayerLocalModel[12]",
                                                      "-PlayerLocalModel[12]"}));
  EXPECT_TRUE(players.entries.empty());
}

TEST_P(Players, TerraformCellsAreSilentPartsThatOutliveTheLocalPlayer) {
  ChannelLog<WorldMapTerraformCellModel> cells;
  auto local = Local(kFull);
  local->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // Builds a new key for each lookup. The registry still finds the cell, so ids match by their
  // values and not by their address.
  auto tile = [](std::int32_t x, std::int32_t y) {
    auto id = std::make_shared<WorldMapTileModelId>();
    id->x = x;
    id->y = y;
    id->worldmapId = 1;
    return id;
  };
  EXPECT_EQ(registry().Get<WorldMapTerraformCellModel>(tile(1, 2)), local->worldMapTransformations->at(0));
  EXPECT_EQ(registry().Get<WorldMapTerraformCellModel>(tile(3, 0)), local->worldMapTransformations->at(2));
  local->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  // The two are the terraform cells: the player has left, and the null element between them was
  // never counted.
  EXPECT_EQ(registry().GetModelCount(), 2);
  EXPECT_TRUE(cells.entries.empty());
}

TEST_P(Players, APlainPlayerEqualsALocalOneButNotTheOtherWayRound) {
  auto plain = PlayerModel::DeserializeJson(Read(kNamed));  // never a local player, whatever "_t" says
  auto local = Local(kNamed);
  ASSERT_TRUE(plain && local);
  EXPECT_EQ(plain->TypeName(), "PlayerModel");
  // Equals is not symmetric. The plain player looks at what both classes have, the local one also
  // asks for its own class, so swapping the operands changes the answer.
  EXPECT_TRUE(plain->Equals(*local));
  EXPECT_FALSE(local->Equals(*plain));
  EXPECT_TRUE(local->Equals(*Local(kNamed)));

  auto a = Local(kFull);
  auto b = Local(kFull);
  EXPECT_FALSE(a->Equals(*b));  // different list objects
  EXPECT_TRUE(a->Equals(*a));
}

TEST(PlayerModelTest, TheCommanderIdComesOnlyFromAPlayerId) {
  PlayerModel player;
  EXPECT_EQ(player.GetCommanderId(), 0);
  // A city id holds a number too, but 5 is not passed on: an id of another class gives 0, the same
  // answer as no id at all.
  player.modelId = std::make_shared<CityModelId>(5);
  EXPECT_EQ(player.GetCommanderId(), 0);
  // Negative ids come through unchanged; nothing is clamped to 0.
  player.modelId = std::make_shared<PlayerModelId>(-3);
  EXPECT_EQ(player.GetCommanderId(), -3);
}

TEST_P(Players, BannersWriteTheirSetKeysInOrderAndCompareByValue) {
  PlayerBannerModel only3;
  only3.slot3 = "star";
  EXPECT_EQ(only3.Serialize(), Printed(R"({"slot3":"star"})"));

  // The empty slot3 counts as set and is written back as "", unlike the unset keys of only3, which
  // leave no trace in the text.
  const char* json = R"({"foreground":"lion","background":"red","slot1":"a","slot2":"b","slot3":"","slot4":"d"})";
  auto banner = PlayerBannerModel::DeserializeJson(Read(json));
  EXPECT_EQ(banner->Serialize(), Printed(json));
  auto same = PlayerBannerModel::DeserializeJson(Read(json));
  EXPECT_TRUE(*banner == *same);
  EXPECT_EQ(banner->GetHashCode(), same->GetHashCode());
  // An unset slot differs from an empty one, so turning "" into no value is enough to break
  // equality.
  same->slot3 = std::nullopt;
  EXPECT_FALSE(*banner == *same);
}

INSTANTIATE_TEST_SUITE_P(Forms, Players, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
