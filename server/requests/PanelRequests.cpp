#include "server/requests/PanelRequests.h"

#include "foundation/core/Logger.h"

std::string PanelSubmitRequest::url() const {
  return RequestQuery::Build("rest/ui/panelSubmit", {{"popupId", popupId}, {"buttonId", buttonId}});
}

namespace {

// The data's entries one by one, for data whose text as a whole is no JSON (a value JSON cannot hold, such
// as a non-finite number): each entry that cannot be written is logged and left out, the others stay.
Engine::JsonObjectPtr EntriesThatFit(const Engine::ITovObject& data, const std::string& request) {
  Engine::JsonObjectPtr body = Engine::JsonObject::Make();
  for (const auto& [key, value] : data) {
    const std::string text = value ? value->toJson() : std::string("null");
    const Engine::JsonObjectPtr wrapped = Engine::JsonObject::Parse("{\"v\":" + text + "}");
    if (const Engine::JsonValue* written = wrapped ? wrapped->FindValue("v") : nullptr) {
      body->Add(key, *written);
    } else {
      Engine::Logger::e(request + ": the value of \"" + key + "\" cannot be sent and is left out: " + text);
    }
  }
  return body;
}

}  // namespace

Engine::JsonObjectPtr PanelSubmitRequest::OnSerialized(Engine::JsonObjectPtr jsonSystem) const {
  if (!data) return jsonSystem;
  Engine::JsonObjectPtr body = Engine::JsonObject::Parse(data->toJson());
  if (!body) body = EntriesThatFit(*data, GetStringDescription());
  // Adding keeps a present key's place.
  for (const auto& [key, value] : *jsonSystem) body->Add(key, value);
  return body;
}

std::string PanelSubmitRequest::ToString() const {
  return GetStringDescription() + "Data: [" + (data ? data->toJson() : std::string("null")) + "]";
}
