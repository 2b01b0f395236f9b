#include "data/models/CityCellModel.h"

#include "foundation/utils/EnumNames.h"
#include "foundation/utils/Format.h"

bool CityCellModel::EqualsTo(const std::shared_ptr<CityCellModel>& model1,
                             const std::shared_ptr<CityCellModel>& model2) {
  if (!model1 || !model2) return !model1 && !model2;
  return model1->Equals(*model2);
}

std::string CityCellModel::ToString() const {
  // A cell always comes with a position; without one the place prints as 0,0 rather than failing in a log.
  const std::int32_t x = position ? position->x : 0;
  const std::int32_t y = position ? position->y : 0;
  return Engine::Format("city_cell pos<{0},{1}> tileLow<{2}> style<{3}> bordermask<{4}>", x, y,
                        Engine::EnumToString(tileLow), style, borderMask);
}

std::string CityObstacleModel::ToString() const {
  return Engine::Format("{0} type<{1}> position<{2}>", TypeName(), Engine::EnumToString(type),
                        position ? position->ToString() : std::string());
}
