/*
 * Concatenates the messages of a request's error records in the order they were added.
 */
#include "server/requests/ErrorContainer.h"

std::optional<std::string> ErrorContainer::GetAll() const {
  if (!HasError()) return std::nullopt;
  std::string all;
  for (const auto& record : *errors) {
    if (record.msg) all += *record.msg;
    all += '\n';
  }
  return all;
}
