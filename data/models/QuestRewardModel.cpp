/*
 * Reads a reward through the shared model decoder, which picks the concrete class.
 */
#include "data/models/QuestRewardModel.h"

#include "foundation/binary/AutoJsonDecoder.h"

std::shared_ptr<QuestRewardModel> QuestRewardModel::DeserializeJson(const Engine::ITovObjectPtr& json) {
  return Engine::ReadFamily<QuestRewardModel, Engine::AutoJsonDecoderModels>(json);
}
