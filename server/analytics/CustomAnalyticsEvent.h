#pragma once
// One analytics event as the server sends it inside a TaskReportAnalytics: a name and text parameters
// (numbers too travel as text). Neither class is polymorphic: no "_t". Both compare by value of their texts,
// the parameter list by identity.

#include <memory>
#include <string>

#include "foundation/wire/Wire.h"

class EventParameter {
 public:
  Wire::Text name;
  Wire::Text value;
  WIRE_FIELDS(EventParameter, name, value)

  static std::shared_ptr<EventParameter> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<EventParameter>(source);
  }
  // "name" and "value" when present.
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  bool Equals(const EventParameter& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const EventParameter& a, const EventParameter& b) { return a.Equals(b); }
};

class CustomAnalyticsEvent {
 public:
  Wire::Text eventName;
  // A null element of the "parameters" array stays as null.
  Wire::List<std::shared_ptr<EventParameter>> parameters;
  WIRE_FIELDS(CustomAnalyticsEvent, eventName, parameters)

  static std::shared_ptr<CustomAnalyticsEvent> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CustomAnalyticsEvent>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  bool Equals(const CustomAnalyticsEvent& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const CustomAnalyticsEvent& a, const CustomAnalyticsEvent& b) { return a.Equals(b); }
};
