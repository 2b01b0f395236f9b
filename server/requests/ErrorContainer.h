#pragma once
// The error records of one request: filled from the answer's task tree (the error tasks add theirs) or by
// the request's own answer handler. The container belongs to its request.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/utils/EnumNames.h"

class ErrorRecord {
 public:
  ErrorRecord(std::optional<std::string> msg, std::optional<std::string> type)
      : msg(std::move(msg)), type(std::move(type)) {}

  std::optional<std::string> msg;   // the message shown to the player
  std::optional<std::string> type;  // a kind name, such as an enumeration value's name; may be absent
};

class ErrorContainer {
 public:
  void Add(std::optional<std::string> error, std::optional<std::string> type) {
    if (!errors) errors.emplace();
    errors->emplace_back(std::move(error), std::move(type));
  }
  // The enumeration value's name as the kind; an absent value gives an absent kind.
  template <Engine::NamedEnum E>
  void Add(std::optional<std::string> error, std::optional<E> type) {
    Add(std::move(error), type ? std::optional<std::string>(Engine::EnumToString(*type)) : std::nullopt);
  }
  template <Engine::NamedEnum E>
  void Add(std::optional<std::string> error, E type) {
    Add(std::move(error), std::optional<E>(type));
  }

  // The records in the order added; absent when nothing was added.
  const std::optional<std::vector<ErrorRecord>>& Get() const { return errors; }
  // The first record, or none.
  const ErrorRecord* GetFirst() const { return HasError() ? &errors->front() : nullptr; }
  // Each message followed by "\n" (an absent message gives only the "\n"); absent when there is no record.
  std::optional<std::string> GetAll() const;
  bool HasError() const { return errors && !errors->empty(); }
  // Whether some record's kind is the name of a value of E (the value passed is not compared).
  template <Engine::NamedEnum E>
  bool HasError(E /*errorType*/) const {
    if (!errors) return false;
    for (const auto& record : *errors) {
      if (record.type && !record.type->empty() && Engine::EnumFromName<E>(*record.type)) return true;
    }
    return false;
  }

  std::optional<std::vector<ErrorRecord>> errors;
};
