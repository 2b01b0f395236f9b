#pragma once
// The wire forms that data-class tests run over: each turns JSON text into the value interfaces of its
// form. Tests written against ITovObject run once per form (INSTANTIATE_TEST_SUITE_P with WireForms()),
// so a reader proven on one form is proven on all.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json/FormValue.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"
#include "tests/support/TovWriter.h"

namespace wire_test {

struct WireForm {
  const char* name;
  Engine::ITovObjectPtr (*fromJson)(std::string_view text);
};

inline Engine::ITovObjectPtr JsonForm(std::string_view text) {
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text));
}

inline std::vector<WireForm> WireForms() {
  return {{"Json", &JsonForm}, {"Binary", &testing_support::BinaryFormObject}};
}

inline std::string FormName(const testing::TestParamInfo<WireForm>& info) { return info.param.name; }

// JSON text as the printer writes it, so expected texts can be written compactly.
inline std::string Printed(std::string_view json) { return Engine::JsonObject::Parse(json)->ToString(); }
inline std::string Printed(const Engine::JsonObjectPtr& json) { return json ? json->ToString() : "<null>"; }

}  // namespace wire_test
