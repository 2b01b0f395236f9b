/*
 * Gives ids their base JSON form, the class name alone, and the family reader that returns ids
 * through the base type.
 */
#include "data/models/ids/ModelId.h"

#include "foundation/binary/AutoJsonDecoder.h"

std::string ModelId::Serialize() const { return Wire::Print(SerializeJson()); }

Engine::JsonObjectPtr ModelId::SerializeJson() const {
  auto json = Engine::JsonObject::Make();
  json->Add("_t", _t());
  return json;
}

std::shared_ptr<ModelId> ModelId::DeserializeJson(const Engine::ITovObjectPtr& json) {
  return Engine::ReadFamily<ModelId, Engine::AutoJsonDecoderModels>(json);
}
