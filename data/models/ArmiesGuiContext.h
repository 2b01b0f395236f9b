#pragma once
// The GUI context of the army states: the armies selected and the path drawn for them. Sent along with
// army orders and job clicks; each list is written only when it exists.

#include <memory>
#include <utility>

#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/ids/ModelId.h"
#include "data/models/GuiContext.h"

class ArmiesGuiContext : public DefaultGuiContext {
 public:
  ENGINE_TYPE_NAME(ArmiesGuiContext)

  Wire::List<std::shared_ptr<ModelId>> selectedArmies;  // in selection order; a null entry is written as JSON null
  Wire::List<std::shared_ptr<MapPosition>> path;        // the drawn cells, in drawing order
  WIRE_FIELDS(ArmiesGuiContext, selectedArmies, path)

  ArmiesGuiContext() = default;
  explicit ArmiesGuiContext(Wire::List<std::shared_ptr<ModelId>> selectedArmies)
      : selectedArmies(std::move(selectedArmies)) {}

  // Null for a null source; "selectedArmies" elements by their own "_t", "path" elements as positions.
  static std::shared_ptr<ArmiesGuiContext> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<ArmiesGuiContext>(source);
  }
  // "_t" first, then the lists that exist.
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
};
