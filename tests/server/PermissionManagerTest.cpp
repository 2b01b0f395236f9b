// Runtime permissions through the Android bridge: the plugin's answers by name, one waiting callback per
// kind, and a plugin that cannot be called; and the build's table of SDK packs.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/core/SingletonSlot.h"
#include "platform/core/GameObject.h"
#include "platform/services/AndroidBridge.h"
#include "server/platform/Features.h"
#include "server/platform/PermissionManager.h"
#include "tests/support/FakePhoneServices.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using platform::AndroidCallResult;
using testing_support::FakeAndroidBridge;

namespace {

// Permission calls are followed from the manager to a scripted bridge and back to the caller's
// callback. An asynchronous check or request keeps its callback and calls the plugin; the answer
// comes separately, as text addressed to an object name and a method name, and the tests pump a
// frame before they read what was heard. The fixture lets both asynchronous calls succeed, and
// tests that need another outcome script their own. The last test stands apart and reads the
// static table of feature packs.
constexpr const char* kPlugin = "com.tovrin.androidpermissions.PermissionManager";
// Answers are addressed by these method names, one for checks and one for requests, which is how
// the two kinds are kept apart.
constexpr const char* kCheckAnswer = "permissionCheckCallbackInternal";
constexpr const char* kRequestAnswer = "permissionRequestCallbackInternal";

class PermissionManagerTest : public ::testing::Test {
 protected:
  PermissionManagerTest() {
    // Nothing means that the call went through without a return value; the permission result
    // itself comes later through Answer.
    bridge.Script(kPlugin, "checkPermissionsAsync", AndroidCallResult::Nothing());
    bridge.Script(kPlugin, "requestPermission", AndroidCallResult::Nothing());
  }
  // The singleton outlives a test body, so its slot is emptied here and the next test makes a
  // fresh manager with no callback left waiting.
  ~PermissionManagerTest() override { Engine::ResetSingletonSlots(); }

  // What the callbacks heard, in order.
  PermissionManager::Callback Recorder(std::vector<bool>& heard) {
    // The callback holds the vector by reference, so the vector must stay alive until the last
    // answer that can reach it has been delivered.
    return [&heard](bool granted) { heard.push_back(granted); };
  }

  testing_support::FramePump pump;
  testing_support::FakePhoneServices services;
  // Bound to a part of services, so it has to be declared after it: members are initialised in the
  // order of their declaration.
  FakeAndroidBridge& bridge = services.bridge();
  testing_support::LogCapture log;
};

}  // namespace

TEST_F(PermissionManagerTest, TheOneInstanceIsMadeOnFirstUseOnAPersistentObjectOfItsName) {
  PermissionManager* instance = PermissionManager::Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(PermissionManager::Instance(), instance);
  // The name is part of the contract with the plugin, whose answers are sent to an object called
  // PermissionManager.
  EXPECT_EQ(instance->gameObject()->name(), "PermissionManager");
  EXPECT_EQ(instance->gameObject()->scene().name, "DontDestroyOnLoad");
}

TEST_F(PermissionManagerTest, TheSynchronousCheckAnswersThePluginsBoolAndFalseWhenItCannot) {
  struct Case {
    AndroidCallResult answer;
    bool granted;
    bool logged;
  };
  PermissionManager* permissions = PermissionManager::Instance();
  // Only a real bool counts as an answer. A failed call and a text result both give false and
  // leave a message, so "yes" is not read as consent, while a plain false from the plugin is a
  // normal answer and logs nothing.
  for (const Case& c : {Case{AndroidCallResult::Bool(true), true, false}, Case{AndroidCallResult::Bool(false), false, false},
                        Case{AndroidCallResult::Failure("no such class"), false, true},
                        Case{AndroidCallResult::Text("yes"), false, true}}) {
    bridge.ScriptOnly(kPlugin, "checkPermissions", c.answer);
    log.Clear();
    EXPECT_EQ(permissions->CheckPermission(PermissionManager::WRITE_EXTERNAL_STORAGE), c.granted);
    EXPECT_EQ(log.Count() > 0, c.logged);
  }
  const auto calls = bridge.calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].className, kPlugin);
  EXPECT_EQ(calls[0].method, "checkPermissions");
  // The plugin receives Android's full permission name, not the short name of the constant.
  EXPECT_EQ(calls[0].argument, "android.permission.WRITE_EXTERNAL_STORAGE");
}

TEST_F(PermissionManagerTest, AnAsynchronousAnswerIsGrantedOnlyForThePluginsGrantedText) {
  struct Case {
    const char* message;
    bool granted;
  };
  PermissionManager* permissions = PermissionManager::Instance();
  // The text is compared exactly: the lower-case spelling and the empty string both count as not
  // granted.
  for (const Case& c : {Case{"PERMISSION_GRANTED", true}, Case{"PERMISSION_DENIED", false}, Case{"", false},
                        Case{"permission_granted", false}}) {
    std::vector<bool> checked, requested;
    // Both kinds wait at the same time and are answered in the opposite order to the asking, so a
    // manager that matched answers by order would fail here.
    permissions->CheckPermissionAsync("android.permission.CAMERA", Recorder(checked));
    permissions->RequestPermission("android.permission.CAMERA", Recorder(requested));
    FakeAndroidBridge::Answer("PermissionManager", kRequestAnswer, c.message);
    pump.Step();
    EXPECT_TRUE(checked.empty()) << "each kind waits for its own answer";
    EXPECT_EQ(requested, std::vector<bool>{c.granted}) << c.message;
    FakeAndroidBridge::Answer("PermissionManager", kCheckAnswer, c.message);
    pump.Step();
    EXPECT_EQ(checked, std::vector<bool>{c.granted}) << c.message;
  }
  const auto calls = bridge.calls();
  // Four cases with two calls each make eight; the answers travel the other way and are not
  // counted as calls.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0].method, "checkPermissionsAsync");
  EXPECT_EQ(calls[1].method, "requestPermission");
  EXPECT_EQ(calls[1].argument, "android.permission.CAMERA");
}

TEST_F(PermissionManagerTest, ASecondAskBeforeTheAnswerTakesItOverAndALateAnswerDoesNothing) {
  PermissionManager* permissions = PermissionManager::Instance();
  std::vector<bool> first, second;
  permissions->RequestPermission("android.permission.CAMERA", Recorder(first));
  // There is one waiting callback for each kind, so this one displaces the first, which then never
  // hears anything.
  permissions->RequestPermission("android.permission.CAMERA", Recorder(second));
  FakeAndroidBridge::Answer("PermissionManager", kRequestAnswer, "PERMISSION_GRANTED");
  pump.Step();
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<bool>{true});

  // Nobody waits any more: a second answer (or one for the other kind) is ignored.
  FakeAndroidBridge::Answer("PermissionManager", kRequestAnswer, "PERMISSION_GRANTED");
  // No check was asked for in this test, so this answer finds no callback of its kind.
  FakeAndroidBridge::Answer("PermissionManager", kCheckAnswer, "PERMISSION_DENIED");
  pump.Step();
  EXPECT_EQ(second, std::vector<bool>{true});
  // An answer that nobody waits for is dropped without a message; the bridge still finds its
  // receiver, unlike in the test with the destroyed manager.
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(PermissionManagerTest, APluginThatCannotBeCalledAnswersNotGrantedOnALaterFrame) {
  // Replaces the success scripted by the fixture, so the call itself fails and no answer will ever
  // come from the plugin.
  bridge.ScriptOnly(kPlugin, "checkPermissionsAsync", AndroidCallResult::Failure("no Java class"));
  PermissionManager* permissions = PermissionManager::Instance();
  std::vector<bool> heard;
  permissions->CheckPermissionAsync("android.permission.CAMERA", Recorder(heard));
  // The failure is already known inside the call, but the callback is held back for a later frame,
  // so callers need not expect it to run before CheckPermissionAsync returns.
  EXPECT_TRUE(heard.empty()) << "never inside the call";
  EXPECT_TRUE(log.Contains("PermissionManager.checkPermissionsAsync: no Java class"));
  pump.Step();
  // A failed call still produces an answer, false, so the caller is not left waiting.
  EXPECT_EQ(heard, std::vector<bool>{false});
  // The slot is empty once the answer is given, so the same callback cannot run twice.
  EXPECT_EQ(permissions->PermissionCheckCallback, nullptr);
}

TEST_F(PermissionManagerTest, ADestroyedManagerNoLongerReceivesThePluginsAnswers) {
  PermissionManager* permissions = PermissionManager::Instance();
  std::vector<bool> heard;
  permissions->RequestPermission("android.permission.CAMERA", Recorder(heard));
  // DestroyImmediate removes the object within the call, so the answer sent next finds no object
  // of that name. The pointer must not be used after this line.
  platform::Object::DestroyImmediate(permissions->gameObject());
  FakeAndroidBridge::Answer("PermissionManager", kRequestAnswer, "PERMISSION_GRANTED");
  pump.Step();
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(log.Contains("AndroidBridge: no receiver PermissionManager.permissionRequestCallbackInternal"));
}

TEST(FeaturesTest, PacksGiveTheirCopyStepsAndAnUnknownNameNone) {
  const auto* adjust = Engine::Features::GetFeature("Android: Adjust");
  ASSERT_NE(adjust, nullptr);
  // The size is asserted before at(0) is read, so a shorter list stops the test here instead of
  // throwing.
  ASSERT_EQ(adjust->size(), 1u);
  EXPECT_EQ(adjust->at(0).orig, "/Engine/.Features/Adjust/Android/");
  EXPECT_EQ(adjust->at(0).dest, "/Plugins/Android/Adjust/");
  EXPECT_TRUE(adjust->at(0).isDirectory);

  const auto* firebase = Engine::Features::GetFeature("iOS: Firebase");
  ASSERT_NE(firebase, nullptr);
  ASSERT_EQ(firebase->size(), 2u);
  EXPECT_EQ(firebase->at(1).orig, "/Engine/.Features/Firebase/x86_64/");
  EXPECT_EQ(firebase->at(1).dest, "/Plugins/x86_64/");

  const auto* common = Engine::Features::GetFeature("Android: Common Plugins");
  ASSERT_NE(common, nullptr);
  EXPECT_FALSE(common->at(0).isDirectory) << "a folder marked as a file";

  // An unknown name gives null and not an empty list, so callers have to test the pointer; the
  // next line shows that upper and lower case matter.
  EXPECT_EQ(Engine::Features::GetFeature("Android: Unknown"), nullptr);
  EXPECT_EQ(Engine::Features::GetFeature("android: adjust"), nullptr);

  // Pins the size of the table: adding or removing a pack means changing this number too.
  EXPECT_EQ(Engine::Features::features().size(), 16u);
  for (const auto& [name, steps] : Engine::Features::features()) {
    EXPECT_TRUE(steps.size() == 1 || steps.size() == 2) << name;
    for (const auto& step : steps) EXPECT_TRUE(step.physicalCopy) << name;
  }
}
