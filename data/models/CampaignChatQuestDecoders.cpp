// The model decoder's entries for campaigns, chat channels, quests (nodes and the readable rewards) and
// formations; called from RegisterGameDataDecoders.

#include "data/models/CampaignModel.h"
#include "data/models/ChatModel.h"
#include "data/models/FormationModel.h"
#include "data/models/QuestNodeModel.h"
#include "data/models/QuestRewardModel.h"
#include "foundation/binary/AutoJsonDecoder.h"

void RegisterCampaignChatQuestDecoders() {
  auto& models = Engine::AutoJsonDecoderModels::Registry();
  models.Register<CampaignModel>();
  models.Register<ChatModel>();
  models.Register<FormationModel>();
  models.Register<QuestNodeModel>();
  // A group of rewards has no reader: its key stays unknown.
  models.Register<QuestRewardModelRequirement>();
  models.Register<QuestRewardModelWealth>();
}
