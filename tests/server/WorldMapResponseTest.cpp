// The world-map answer form: a null source reads as none, any other as the empty answer, which writes "{}"
// in both wire forms.

#include <gtest/gtest.h>

#include "server/requests/WorldMapRequest.h"
#include "tests/data/WireForms.h"

namespace {

class WorldMapResponseTest : public testing::TestWithParam<wire_test::WireForm> {};

TEST_P(WorldMapResponseTest, ReadsAsTheEmptyAnswerWhateverItHoldsAndWritesTheEmptyObject) {
  EXPECT_EQ(WorldMapResponse::DeserializeJson(nullptr), nullptr);
  for (const char* json : {"{}", R"({"chunks":[{"minX":1}],"_t":"TaskWorldMapView"})"}) {
    auto answer = WorldMapResponse::DeserializeJson(GetParam().fromJson(json));
    ASSERT_NE(answer, nullptr) << json;
    EXPECT_EQ(answer->Serialize(), wire_test::Printed("{}"));
    EXPECT_EQ(answer->SerializeJson()->ToString(), Engine::JsonObject::Make()->ToString());
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, WorldMapResponseTest, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
