// Every class registered in the decoders, read from an object that carries nothing but its "_t", writes
// back nothing but (at most) its "_t": a reader that fills in a field the wire did not carry (an empty text
// for an absent one) would send the server a key it never sent, in every wire form.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/RegisterAllDecoders.h"
#include "data/config/TroopConfig.h"
#include "data/models/GuiContext.h"
#include "data/models/ResRequirements.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/QuestRewardModel.h"
#include "data/models/ServerModel.h"
#include "data/models/ids/ModelId.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "foundation/binary/TovSchema.h"
#include "foundation/tasks/Task.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

// The JSON a decoded object writes, through whichever writing base it has; null when it has none.
Engine::JsonObjectPtr WrittenBack(const Engine::TypedObject& object) {
  if (auto* task = dynamic_cast<const Task*>(&object)) return task->SerializeJson();
  if (auto* model = dynamic_cast<const ServerModel*>(&object)) return model->SerializeJson();
  if (auto* id = dynamic_cast<const ModelId*>(&object)) return id->SerializeJson();
  if (auto* context = dynamic_cast<const GuiContext*>(&object)) return context->SerializeJson();
  if (auto* reward = dynamic_cast<const QuestRewardModel*>(&object)) return reward->SerializeJson();
  if (auto* job = dynamic_cast<const JobButtonDetails*>(&object)) return job->SerializeJson();
  if (auto* schema = dynamic_cast<const Engine::TovSchema*>(&object)) return schema->SerializeJson();
  return nullptr;
}

std::vector<Engine::TypeKeyRegistry*> Registries() {
  return {&Engine::AutoJsonDecoderModels::Registry(), &Engine::AutoJsonDecoderTasks::Registry(),
          &Engine::AutoJsonDecoderSkarde::Registry(), &Engine::AutoJsonDecoderServices::Registry(),
          &Engine::AutoJsonDecoder::Registry()};
}

class EmptyObjectRoundTrip : public testing::TestWithParam<wire_test::WireForm> {};

TEST_P(EmptyObjectRoundTrip, EveryRegisteredClassWritesBackOnlyWhatItRead) {
  Engine::RegisterAllDecoders();
  testing_support::LogCapture log;  // readers may log what the bare object lacks
  int written = 0;
  for (Engine::TypeKeyRegistry* registry : Registries()) {
    for (const std::string& key : registry->Keys()) {
      const std::string source = R"({"_t":)" + Engine::JsonValue::SerializeString(key) + "}";
      auto decoded = registry->Decode(GetParam().fromJson(source), key);
      ASSERT_TRUE(decoded) << key;
      auto back = WrittenBack(*decoded);
      if (!back) continue;  // a class that has no writer sends nothing
      ++written;
      const std::string text = Printed(back);
      EXPECT_EQ(text.find("\"\""), std::string::npos) << key << " invented an empty text: " << text;
      // Classes whose readers always make a container (the order map of a combat entity, a commander's
      // troops) or that write under their base's key (the local player) write more than they read.
      static const std::vector<std::string> kWriteMore = {"CombatEntityArmy", "CombatEntityGroup",
                                                          "CombatStatsCommanderModel", "PlayerLocalModel"};
      if (std::find(kWriteMore.begin(), kWriteMore.end(), key) != kWriteMore.end()) continue;
      // With its type key or without it (plain data classes write none), but nothing more.
      EXPECT_TRUE(text == Printed(source) || text == "{}") << key << " wrote " << text;
    }
  }
  EXPECT_GT(written, 20);  // the table really covers the registered classes
}

// Plain data classes that travel inside others (no decoder entry): absent texts stay absent, present empty
// texts stay present and empty.
struct PlainClass {
  const char* name;
  Engine::JsonObjectPtr (*readAndWrite)(const Engine::ITovObjectPtr& source);
  const char* withEmptyTexts;  // every text key of the class, each ""
};

template <class T>
Engine::JsonObjectPtr ReadAndWrite(const Engine::ITovObjectPtr& source) {
  auto decoded = T::DeserializeJson(source);
  return decoded ? decoded->SerializeJson() : nullptr;
}

const PlainClass kPlainClasses[] = {
    {"ResourceRequirementModel", &ReadAndWrite<ResourceRequirementModel>,
     R"({"buildingType":"","getArtifactKey":"","unitKey":"","allianceId":"","buttonKey":""})"},
    {"TroopConfig", &ReadAndWrite<TroopConfig>, R"({"type":"","morale":""})"},
};

TEST_P(EmptyObjectRoundTrip, PlainClassesKeepAbsentTextsAbsentAndEmptyTextsEmpty) {
  for (const PlainClass& plain : kPlainClasses) {
    EXPECT_EQ(Printed(plain.readAndWrite(GetParam().fromJson("{}"))), "{}") << plain.name;
    EXPECT_EQ(Printed(plain.readAndWrite(GetParam().fromJson(plain.withEmptyTexts))), Printed(plain.withEmptyTexts))
        << plain.name;
    // Written back and read again, nothing appears either.
    auto once = plain.readAndWrite(GetParam().fromJson("{}"));
    EXPECT_EQ(Printed(plain.readAndWrite(GetParam().fromJson(Printed(once)))), "{}") << plain.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, EmptyObjectRoundTrip, testing::ValuesIn(wire_test::WireForms()),
                         wire_test::FormName);

}  // namespace
