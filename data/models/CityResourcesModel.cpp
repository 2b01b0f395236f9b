/*
 * Tells which city a set of resources belongs to by parsing the text of its id as a number.
 */
#include "data/models/CityResourcesModel.h"

#include "data/models/ids/ModelIds.h"
#include "foundation/utils/Utils.h"
#include "foundation/utils/Variant.h"

std::int64_t CityResourcesModel::GetCityId() const {
  const auto* id = dynamic_cast<const DefaultModelId*>(modelId.get());
  if (id == nullptr || !id->id) return 0;
  return Engine::Utils::ToInt64(Engine::Variant(*id->id));
}
