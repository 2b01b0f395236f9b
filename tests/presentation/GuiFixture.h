#pragma once
// Scenes of the data-bound GUI built in code for tests: a named scene (so a list's scene template item
// counts as lying in the scene), builders that compose objects dormant as templates do, probe fields that
// record what they are given, and values of both wire forms from JSON text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/The.h"
#include "foundation/core/TovFactoryHolder.h"
#include "foundation/json/DataValue.h"
#include "foundation/json/FormValue.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "presentation/gui/GuiEntity.h"
#include "presentation/gui/GuiField.h"
#include "presentation/gui/GuiPanel.h"
#include "server/requests/Anticipant.h"
#include "tests/data/WireForms.h"
#include "tests/support/FramePump.h"

namespace gui_test {

// JSON text without the printers' line breaks and indentation (the tests' texts hold none of their own).
inline std::string Compact(std::string text) {
  std::erase_if(text, [](char c) { return c == '\n' || c == '\t'; });
  return text;
}

// Records every value it is given (its compact JSON text, "none" for no value) and gives back `give` on
// collection when editable.
class ProbeField : public GuiField {
 public:
  ENGINE_TYPE_NAME(ProbeField)
  std::vector<std::string> received;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override {
    received.push_back(value ? Compact(value->toJson()) : "none");
  }
  std::string last() const { return received.empty() ? "<nothing>" : received.back(); }
};

class EditableProbe : public ProbeField, public IGuiFieldEditable {
 public:
  ENGINE_TYPE_NAME(EditableProbe)
  Engine::ITovValuePtr give;
  Engine::ITovValuePtr GetValueFromField() override { return give; }
};

// Gives back the last value it was given.
class EchoField : public ProbeField, public IGuiFieldEditable {
 public:
  ENGINE_TYPE_NAME(EchoField)
  Engine::ITovValuePtr lastValue;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override {
    ProbeField::SetValueToFieldImpl(value);
    lastValue = value;
  }
  Engine::ITovValuePtr GetValueFromField() override { return lastValue; }
};

// A value of the form from JSON text ("null" gives a Null value; an empty text no value).
inline Engine::ITovValuePtr ValueOf(const wire_test::WireForm& form, std::string_view json) {
  if (json.empty()) return nullptr;
  return form.fromJson("{\"v\":" + std::string(json) + "}")->Get("v");
}
inline Engine::ITovValuePtr JsonValue(std::string_view json) {
  return ValueOf(wire_test::WireForms()[0], json);
}

// A binary-form text value.
inline Engine::ITovValuePtr Text(std::string text) {
  return std::make_shared<Engine::DataValue>(std::move(text));
}

class GuiSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    GuiPanel::ResetAnticipantForTesting();
    Engine::TovFactoryHolder::Set(nullptr);
    platform::SceneManager::RegisterScene("GuiTest", [] {});
    auto load = platform::SceneManager::LoadSceneAsync("GuiTest");
    ASSERT_NE(load, nullptr);
    for (int i = 0; i < 10 && !load->isDone(); ++i) pump.Step();
    ASSERT_TRUE(load->isDone());
  }
  void TearDown() override {
    GuiEntity::ResetLogSwitchesForTesting();
    GuiPanel::ResetAnticipantForTesting();
    Engine::TovFactoryHolder::Set(nullptr);
    The::ResetForTesting();
  }

  // A child object (a top-level one without parent).
  static platform::GameObject* Node(platform::GameObject* parent, std::string name) {
    platform::GameObject* o = platform::GameObject::Create(std::move(name));
    if (parent != nullptr) o->transform()->SetParent(parent->transform(), false);
    return o;
  }
  template <class T>
  static T* Add(platform::GameObject* object, std::string key) {
    T* c = object->AddComponent<T>();
    c->entityId = std::move(key);
    return c;
  }
  // A child carrying one field.
  template <class T>
  static T* Field(platform::GameObject* parent, std::string key) {
    return Add<T>(Node(parent, key.empty() ? "keyless" : key), key);
  }

  testing_support::FramePump pump;
};

}  // namespace gui_test
