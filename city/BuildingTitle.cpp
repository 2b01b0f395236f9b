/*
 * Composes the title on every call from the shared model, so a changed level shows the next time;
 * without a model the title is empty.
 */
#include "city/BuildingTitle.h"

#include <cctype>

#include "data/models/CityBuildingModel.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/Format.h"

std::string BuildingTitle::selectionTitle() const {
  if (!model_) return std::string();
  std::string kind = model_->type.value_or("");
  for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Engine::Format("{0} (lvl {1})", The::localization().Get(kind), model_->level);
}
