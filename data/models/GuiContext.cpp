/*
 * Writes GUI contexts as objects holding just their type key, and reads them back: the base reader
 * chooses the kind through the model decoder, the default kind's reader simply makes a new object.
 */
#include "data/models/GuiContext.h"

#include "foundation/binary/AutoJsonDecoder.h"

namespace {

Engine::JsonObjectPtr TypeKeyOnly(std::string_view typeName) {
  auto json = Engine::JsonObject::Make();
  json->Add("_t", typeName);
  return json;
}

}  // namespace

std::string GuiContext::Serialize() const {
  // The virtual call picks the kind's own object, so a kind need override only SerializeJson; a
  // null object gives an empty text.
  Engine::JsonObjectPtr json = SerializeJson();
  return json ? json->ToString() : std::string();
}

Engine::JsonObjectPtr GuiContext::SerializeJson() const { return TypeKeyOnly(GuiContext::kTypeName); }

std::shared_ptr<GuiContext> GuiContext::DeserializeJson(const Engine::ITovObjectPtr& json) {
  return Engine::ReadFamily<GuiContext, Engine::AutoJsonDecoderModels>(json);
}

Engine::JsonObjectPtr DefaultGuiContext::SerializeJson() const { return TypeKeyOnly(DefaultGuiContext::kTypeName); }

std::shared_ptr<DefaultGuiContext> DefaultGuiContext::DeserializeJson(const Engine::ITovObjectPtr& json) {
  return json ? std::make_shared<DefaultGuiContext>() : nullptr;
}
