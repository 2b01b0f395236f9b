#include "server/requests/ErrorException.h"

ErrorException::ErrorException(std::int64_t code, std::string error, std::int32_t hResult)
    : std::runtime_error(error), code(code), error(std::move(error)), HResult(hResult) {}

std::shared_ptr<ErrorException> ErrorException::DeserializeJson(const Engine::ITovObjectPtr& json) {
  if (!json) return nullptr;
  return std::make_shared<ErrorException>(json->GetLong("code"), json->GetString("error"),
                                          static_cast<std::int32_t>(json->GetLong("HResult")));
}
