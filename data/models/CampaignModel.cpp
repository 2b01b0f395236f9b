/*
 * Turns the received seconds into a running countdown that GetTimeLeft reads, and narrows the
 * generic model id to the campaign's own class.
 */
#include "data/models/CampaignModel.h"

#include <cmath>
#include <typeinfo>

void CampaignModel::OnDeserialized(const Engine::ITovObjectPtr&) {
  timeLeftTimer = Engine::RealTimer(static_cast<float>(timeLeft));
}

std::int64_t CampaignModel::GetTimeLeft() const {
  if (!timeLeftTimer) return 0;
  const double left = timeLeftTimer->Left();
  // The fraction is dropped: 3.9 seconds left gives 3, and 0.9 gives 0.
  return left > 0.0 ? static_cast<std::int64_t>(std::trunc(left)) : 0;
}

std::shared_ptr<CampaignModelId> CampaignModel::GetModelId() const {
  if (!modelId) return nullptr;
  auto id = std::dynamic_pointer_cast<CampaignModelId>(modelId);
  if (!id) throw std::bad_cast();
  return id;
}

std::string CampaignModel::ToString() const {
  return "CampaignModel[" + Engine::EnumToString(type) + "]";
}
