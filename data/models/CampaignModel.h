#pragma once
// Stand-in for the server model of a campaign on the world map: the class exists so that campaign ids can
// name it (CampaignModelId::GetAffectedType); the campaign model issue gives it its fields and base.

#include "foundation/core/TypeName.h"

class CampaignModel : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(CampaignModel)
};
