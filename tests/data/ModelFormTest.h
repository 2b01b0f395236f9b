#pragma once
// A fixture for server-model tests that run once per wire form: a fresh locator and decoder tables per test,
// and Decode<T>(json) through the server-model reader of the form under test.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "data/models/ModelManager.h"
#include "data/models/ServerModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace model_test {

class ModelFormTest : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  void TearDown() override { The::ResetForTesting(); }
  Engine::ITovObjectPtr Read(std::string_view json) const { return GetParam().fromJson(json); }
  template <class T>
  std::shared_ptr<T> Decode(std::string_view json) const {
    return std::dynamic_pointer_cast<T>(ServerModel::DeserializeJson(Read(json)));
  }
  ModelManager& registry() { return The::modelManager(); }
  testing_support::LogCapture log;
};

}  // namespace model_test
