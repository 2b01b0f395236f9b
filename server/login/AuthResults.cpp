/*
 * Turns the answers of login and registration from JSON into response objects and back, through
 * one template shared by both. An unreadable result does not reject the answer: the object is
 * still returned, with its task. The template bodies live here, so the explicit instantiations at
 * the end supply the code other units link against.
 */
#include "server/login/AuthResults.h"

#include "foundation/wire/Wire.h"
#include "foundation/tasks/Task.h"

template <class Self, class Result>
std::shared_ptr<Self> AuthResponse<Self, Result>::DeserializeJson(const Engine::ITovObjectPtr& source) {
  if (!source) return nullptr;
  auto response = std::make_shared<Self>();
  std::string text = source->GetString("result");
  std::string decoded;
  if (!text.empty() && Wire::detail::DecodeEnumText(text, decoded) && !decoded.empty()) {
    if (auto value = Engine::EnumFromName<Result>(decoded))
      response->result = *value;
    else
      Wire::detail::LogEnumParseError("Requested value '" + decoded + "' was not found.");
  }
  if (source->ContainsKey("task")) response->task = Task::DeserializeJson(source->GetObject("task"));
  return response;
}

template <class Self, class Result>
Engine::JsonObjectPtr AuthResponse<Self, Result>::SerializeJson() const {
  auto json = Engine::JsonObject::Make();
  // The zero member is left out. For registration that is OK, so a success is written without any
  // "result".
  if (result != Result{}) json->Add("result", Wire::detail::EncodeEnumName(Engine::EnumToString(result)));
  if (task) {
    if (auto taskJson = task->SerializeJson()) json->Add("task", taskJson);
  }
  return json;
}

template <class Self, class Result>
std::string AuthResponse<Self, Result>::Serialize() const {
  return Wire::Print(SerializeJson());
}

template class AuthResponse<LoginResponse, LoginResult>;
template class AuthResponse<RegisterResponse, RegisterResult>;
