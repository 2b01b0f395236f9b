#include "server/requests/PanelRequests.h"

std::string PanelSubmitRequest::url() const {
  return RequestQuery::Build("rest/ui/panelSubmit", {{"popupId", popupId}, {"buttonId", buttonId}});
}

Engine::JsonObjectPtr PanelSubmitRequest::OnSerialized(Engine::JsonObjectPtr jsonSystem) const {
  if (!data) return jsonSystem;
  Engine::JsonObjectPtr body = Engine::JsonObject::Parse(data->toJson());
  if (!body) return jsonSystem;
  // Adding keeps a present key's place.
  for (const auto& [key, value] : *jsonSystem) body->Add(key, value);
  return body;
}

std::string PanelSubmitRequest::ToString() const {
  return GetStringDescription() + "Data: [" + (data ? data->toJson() : std::string("null")) + "]";
}
