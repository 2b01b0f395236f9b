#pragma once
// Runs a translations task as the server sends one: the language and its table (JSON object text).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "foundation/translations/TaskTranslations.h"

namespace testing_support {

inline void Translate(std::string_view language, std::string_view translations) {
  auto json = Engine::JsonObject::Parse(R"({"language":")" + std::string(language) + R"(","translations":)" +
                                        std::string(translations) + "}");
  auto task = TaskTranslations::DeserializeJson(std::make_shared<Engine::FormObject>(json));
  ASSERT_TRUE(task);
  task->Update();
}

}  // namespace testing_support
