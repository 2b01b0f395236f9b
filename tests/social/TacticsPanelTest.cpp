// The tactics panel in the chat window: one block per commander of the city on screen, flashes when kills
// or losses rise, shown only for the battle channel, and a block's end with a "LEAVE" report.

#include <gtest/gtest.h>

#include "platform/Text.h"

#include <memory>
#include <string>

#include "data/models/CombatModel.h"
#include "tests/social/ChatFixture.h"

namespace {

using chat_test::Channel;
using chat_test::File;

// Two kinds of input drive the panel here: commander figures, built as JSON and registered as a
// model, and battle reports, passed to File as JSON. The tests then read the resulting blocks
// straight from the window's stats panel.
class TacticsPanel : public chat_test::ChatWindowTest {
 protected:
  // Registers the figures of a commander in a city, as the server sends them.
  static void Figures(std::int64_t cityId, std::int64_t commanderId, int killed, int lost,
                      const std::string& troops = "{}") {
    const std::string json = R"({"_t":"CombatStatsCommanderModel","player":{"_t":"PlayerModel","name":"<b>Ann",)"
                             R"("modelId":{"_t":"PlayerModelId","id":)" +
                             std::to_string(commanderId) + R"(}},"killed":)" + std::to_string(killed) +
                             R"(,"lost":)" + std::to_string(lost) + R"(,"troops":)" + troops +
                             R"(,"modelId":{"_t":"CombatStatsCommanderModelId","cityId":)" + std::to_string(cityId) +
                             R"(,"commanderId":)" + std::to_string(commanderId) + "}}";
    auto model = std::dynamic_pointer_cast<CombatStatsCommanderModel>(ServerModel::DeserializeJson(chat_test::Json(json)));
    // A failed assertion returns from this helper only; the calling test carries on with no new
    // figures registered.
    ASSERT_TRUE(model) << json;
    model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  }
  // Each report has the same id, 77; they differ only in commander, chat and type.
  static std::string Leave(std::int64_t commanderId, std::int64_t chatId, const std::string& type = "LEAVE") {
    return R"({"_t":"TaskChatBattleReport","type":")" + type + R"(","commander":{"_t":"PlayerModel","name":"x",)"
           R"("modelId":{"_t":"PlayerModelId","id":)" +
           std::to_string(commanderId) + R"(}},"id":77,"chatId":)" + std::to_string(chatId) + "}";
  }
  // Null when the commander has no block, which the tests use to check absence.
  CombatPanelCommanderStats* Block(std::int64_t commanderId) const { return stats().GetPanelByCommanderId(commanderId); }
};

TEST_F(TacticsPanel, TheBlockFlashesWhatRose) {
  ShowCity(1);
  Channel(2, "CITY_TACTICS");
  OpenWindow();
  struct Case {
    int killed;
    int lost;
    bool attacks;
    bool attacked;
  };
  // The first figures flash what is above 0; later ones what rose since the figures shown before.
  const Case cases[] = {{0, 5, false, true}, {0, 7, false, true}, {2, 7, true, false},
                        {2, 7, false, false}, {1, 9, false, true}, {4, 12, true, true}};
  for (const Case& c : cases) {
    // Zeroing both indicators first means that a 1 read below was set by this round's figures and
    // not left by an earlier round. In the first round there is no block yet to reset.
    if (CombatPanelCommanderStats* block = Block(12)) {
      block->indicatorAttacks.t = 0;
      block->indicatorAttacked.t = 0;
    }
    Figures(1, 12, c.killed, c.lost);
    // Looked up again because the first round's block exists only once its figures have been
    // registered.
    CombatPanelCommanderStats* block = Block(12);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->indicatorAttacks.t, c.attacks ? 1.0f : 0.0f) << c.killed << "/" << c.lost;
    EXPECT_EQ(block->indicatorAttacked.t, c.attacked ? 1.0f : 0.0f) << c.killed << "/" << c.lost;
    EXPECT_EQ(block->uiTextKilledCount->text, std::to_string(c.killed));
    EXPECT_EQ(block->uiTextLostCount->text, std::to_string(c.lost));
  }
  CombatPanelCommanderStats* block = Block(12);
  EXPECT_EQ(block->uiTitle->text, platform::PlayerText("<b>Ann")) << "a player's name, as typed";
  // With rich text off, the tag in the name is shown as characters and not read as markup.
  EXPECT_FALSE(block->uiTitle->supportRichText);
  EXPECT_EQ(block->uiTextKilled->text, "Killed:");
  EXPECT_EQ(block->uiTextLost->text, "Lost:");
}

TEST_F(TacticsPanel, AFlashFadesOutFrameByFrameAndRestartsAtFullColour) {
  platform::GameObject* object = platform::GameObject::Create("Indicator");
  ColorIndicator indicator;
  indicator.uiImageIndicator = platform::ui::CreateImage("Image", object->transform(), {10, 10});
  indicator.colorIndicator = platform::Color(1.0f, 0.5f, 0.0f, 0.3f);
  // A quarter is exact in binary floating point, so the alphas below can be compared for equality.
  indicator.tSpeed = 0.25f;
  indicator.Init();
  EXPECT_EQ(indicator.uiImageIndicator->color.a, 0.0f);
  // An update without a flash must leave t at 0 and not take it below.
  indicator.Update();
  EXPECT_EQ(indicator.t, 0.0f);
  indicator.FadeIn();
  std::vector<float> alphas;
  // Four steps of 0.25 bring the alpha from 1 to 0; the fifth frame shows that it stays there. The
  // alpha follows t, not the 0.3 of the configured colour.
  for (int frame = 0; frame < 5; ++frame) {
    indicator.Update();
    alphas.push_back(indicator.uiImageIndicator->color.a);
  }
  EXPECT_EQ(alphas, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.0f}));
  EXPECT_EQ(indicator.uiImageIndicator->color.r, 1.0f);
  indicator.FadeIn();
  indicator.Update();
  // The flash is at 0.75 here. Restarting puts it back to 1, so the next update gives 0.75;
  // without the restart it would give 0.5.
  indicator.FadeIn();
  indicator.Update();
  EXPECT_EQ(indicator.uiImageIndicator->color.a, 0.75f);
}

TEST_F(TacticsPanel, OnlyTheCityOnScreenCounts) {
  Channel(2, "CITY_TACTICS");
  OpenWindow();
  Figures(1, 12, 3, 3);  // no city on screen (the world map, say)
  EXPECT_EQ(Block(12), nullptr);
  ShowCity(1);
  // Same commander and same numbers as the accepted figures below, so only the city id can keep
  // this block out.
  Figures(5, 12, 3, 3);  // another city
  EXPECT_EQ(Block(12), nullptr);
  Figures(1, 12, 3, 3);
  EXPECT_NE(Block(12), nullptr);
  EXPECT_TRUE(stats().panels.size() == 1);
}

TEST_F(TacticsPanel, ThePanelShowsForTheBattleChannelAndBlocksFollowWhileHidden) {
  ShowCity(1);
  Channel(1, "GLOBAL", "World");
  Channel(2, "CITY_TACTICS");
  OpenWindow();
  // With a world channel present as well, the panel is hidden until the battle tab is clicked.
  EXPECT_FALSE(stats().gameObject()->activeSelf());
  Click(Tab(2));
  EXPECT_TRUE(stats().isActive);
  EXPECT_TRUE(stats().gameObject()->activeSelf());
  Figures(1, 12, 1, 0);
  Click(Tab(1));
  EXPECT_FALSE(stats().gameObject()->activeSelf());
  // These figures arrive while the world tab is shown, yet the block must read 6 and 2 on return,
  // not the 1 and 0 it had when it was hidden.
  Figures(1, 12, 6, 2);
  Click(Tab(2));
  EXPECT_EQ(Block(12)->uiTextKilledCount->text, "6");
  EXPECT_EQ(Block(12)->uiTextLostCount->text, "2");
}

TEST_F(TacticsPanel, TroopTilesAreMadeOncePerKindAndKeepTheirLastFigure) {
  ShowCity(1);
  Channel(2, "CITY_TACTICS");
  OpenWindow();
  Figures(1, 12, 4, 1, R"({"knight":{"killed":4,"lost":0},"archer":{"killed":0,"lost":1}})");
  // The knight's kills drop to 0 here, but the tile made by the first figures stays and still
  // reads 4. The knight's 2 losses add a second tile beside the archer's, giving one killed tile
  // and two lost tiles.
  Figures(1, 12, 4, 3, R"({"knight":{"killed":0,"lost":2},"archer":{"killed":0,"lost":1}})");
  CombatPanelCommanderStats* block = Block(12);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->uiTroopsKilled->childCount(), 1);
  ASSERT_EQ(block->uiTroopsLost->childCount(), 2);
  auto* knightKilled = block->troopsKilled.at("knight").get();
  EXPECT_EQ(knightKilled->GetTroopsKey(), "knight");
  EXPECT_EQ(knightKilled->uiTextKilledCount->text, "4");
  // A tile shows one counter only: the lost text is off in a killed tile, and the killed text in a
  // lost one.
  EXPECT_FALSE(knightKilled->uiTextLostCount->gameObject()->activeSelf());
  auto* knightLost = block->troopsLost.at("knight").get();
  EXPECT_EQ(knightLost->uiTextLostCount->text, "2");
  EXPECT_FALSE(knightLost->uiTextKilledCount->gameObject()->activeSelf());
}

TEST_F(TacticsPanel, ALeaveReportInAnyChatRemovesTheCommandersBlock) {
  ShowCity(1);
  Channel(1, "GLOBAL", "World");
  Channel(2, "CITY_TACTICS");
  OpenWindow();
  Figures(1, 12, 1, 1);
  Figures(1, 13, 1, 1);
  // Neither report may remove anything: the first concerns a commander with a block but is no
  // leave, the second is a leave for a commander without one.
  File(Leave(12, 2, "JOIN"));
  File(Leave(99, 2));
  EXPECT_EQ(stats().panels.size(), 2u);
  File(Leave(12, 1));  // the world chat, not the battle channel
  EXPECT_EQ(Block(12), nullptr);
  EXPECT_NE(Block(13), nullptr);
  // The lookup is already empty before this step; the scene children are counted only after it.
  pump.Step();
  EXPECT_EQ(stats().transform()->childCount(), 1);
  // Figures of a commander who left start a new block.
  Figures(1, 12, 2, 2);
  ASSERT_NE(Block(12), nullptr);
  EXPECT_EQ(Block(12)->indicatorAttacks.t, 1.0f);
}

}  // namespace
