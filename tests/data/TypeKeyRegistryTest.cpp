// Every type key registered in the decoders so far resolves to the class it names: decoding an object that
// carries only its "_t" builds an instance whose class name is the key.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/binary/AutoJsonDecoder.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/json/FormValue.h"
#include "tests/support/LogCapture.h"

namespace {

struct Decoder {
  const char* name;
  Engine::TypeKeyRegistry& (*registry)();
};

// Keys that are not class names.
std::string ClassOfKey(std::string_view key) {
  return key == "Error" ? "ErrorException" : std::string(key);
}

class EveryTypeKey : public testing::TestWithParam<Decoder> {};

TEST_P(EveryTypeKey, ResolvesToItsClass) {
  Engine::RegisterAllDecoders();
  testing_support::LogCapture log;  // readers may log what the bare object lacks
  const Engine::TypeKeyRegistry& registry = GetParam().registry();
  for (const std::string& key : registry.Keys()) {
    auto json = Engine::JsonObject::Parse(R"({"_t":)" + Engine::JsonValue::SerializeString(key) + "}");
    auto decoded = registry.Decode(std::make_shared<Engine::FormObject>(json), key);
    ASSERT_TRUE(decoded) << key;
    EXPECT_EQ(decoded->TypeName(), ClassOfKey(key));
  }
}

INSTANTIATE_TEST_SUITE_P(Decoders, EveryTypeKey,
                         testing::Values(Decoder{"Models", &Engine::AutoJsonDecoderModels::Registry},
                                         Decoder{"Tasks", &Engine::AutoJsonDecoderTasks::Registry},
                                         Decoder{"Skarde", &Engine::AutoJsonDecoderSkarde::Registry},
                                         Decoder{"Services", &Engine::AutoJsonDecoderServices::Registry},
                                         Decoder{"Engine", &Engine::AutoJsonDecoder::Registry}),
                         [](const testing::TestParamInfo<Decoder>& info) {
                           return std::string(info.param.name);
                         });

TEST(TypeKeys, TheDecodersHoldTheKeysRegisteredSoFar) {
  Engine::RegisterAllDecoders();
  EXPECT_TRUE(Engine::AutoJsonDecoderTasks::Registry().Contains("TaskTranslations"));
  EXPECT_TRUE(Engine::AutoJsonDecoderModels::Registry().Contains("CityModelId"));
  EXPECT_TRUE(Engine::AutoJsonDecoder::Registry().Contains("Error"));
}

}  // namespace
