#pragma once
// The GUI situation a job click happened in, sent along in the click's body under "context". The default
// kind says nothing beyond its class; the army states send their selection and drawn path
// (ArmiesGuiContext). Each kind writes its own "_t"; the server reads it back by that key. Main thread.

#include <memory>
#include <string>

#include "foundation/core/TypeName.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"

class GuiContext : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(GuiContext)
  // Fields of context type read through the family reader, which routes on "_t".
  using WireFamily = GuiContext;

  // The JSON text of SerializeJson().
  virtual std::string Serialize() const;
  // {"_t": "GuiContext"}: a kind that writes nothing of its own names the base.
  virtual Engine::JsonObjectPtr SerializeJson() const;

  // Null for a missing object; otherwise the object decoded by its "_t" through the model decoder, when that
  // is a GUI context of any kind (an unknown "_t" is logged by the decoder).
  static std::shared_ptr<GuiContext> DeserializeJson(const Engine::ITovObjectPtr& json);

 protected:
  // Only its kinds are made.
  GuiContext() = default;
};

class DefaultGuiContext : public GuiContext {
 public:
  ENGINE_TYPE_NAME(DefaultGuiContext)

  DefaultGuiContext() = default;

  // {"_t": "DefaultGuiContext"}.
  Engine::JsonObjectPtr SerializeJson() const override;
  // A new context for a present object (its keys are not read); null for a missing one.
  static std::shared_ptr<DefaultGuiContext> DeserializeJson(const Engine::ITovObjectPtr& json);
};
