// The decoder entries of the social features.

#include "foundation/binary/AutoJsonDecoder.h"
#include "social/SocialDecoders.h"
#include "social/ChatMessages.h"

void RegisterSocialDecoders() {
  auto& tasks = Engine::AutoJsonDecoderTasks::Registry();
  // The chat's lines and reports; their common base has no entry.
  tasks.Register<TaskChatMessage>();
  tasks.Register<TaskChatBattleReport>();
  tasks.Register<TaskChatCombatReport>();
  tasks.Register<TaskChatDemolishBuildingReport>();
}
