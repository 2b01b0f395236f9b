// The device identifier: looked up under its three keys in order, generated once in its 16-character form
// and stored under the first key, and the advertising id off and on Android (through the Android bridge).

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "foundation/core/DeviceUniqueIdentifier.h"
#include "tests/support/FakePhoneServices.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using Engine::DeviceUniqueIdentifier;
using platform::PlayerPrefs;

// Runs the identifier lookup against an in-memory settings store, a clock set by the test and a
// fake Android bridge. The class under test keeps its ids between calls, so ResetForTesting stands
// for the end of a process: with the store left in place it plays a restart, and together with a
// new store, as in Fresh, a first start. The store's saveCount and the bridge's recorded calls
// reveal writes and questions that the returned ids alone would not show.
class DeviceUniqueIdentifierTest : public testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // A fresh in-memory store and no cached id: a first start of the client.
  void Fresh() {
    store_ = std::make_shared<platform::MemorySettingsStore>();
    // The fixture shares ownership of the store, so a test can read saveCount on the very object
    // PlayerPrefs writes to.
    PlayerPrefs::SetStore(store_);
    DeviceUniqueIdentifier::ResetForTesting();
  }
  void TearDown() override {
    // The kept id and the store are process-wide; left in place, they would reach the next test.
    DeviceUniqueIdentifier::ResetForTesting();
    PlayerPrefs::SetStore(nullptr);
  }
  testing_support::FramePump pump_;
  testing_support::FakePhoneServices services_;
  std::shared_ptr<platform::MemorySettingsStore> store_;
};

TEST_F(DeviceUniqueIdentifierTest, TheFirstStoredKeyInOrderWinsAndNothingIsWritten) {
  // An empty text in a row means that the key is not written at all, not that an empty value is
  // stored.
  struct Case {
    const char* first;
    const char* second;
    const char* third;
    const char* expected;
  };
  for (const Case& c : {Case{"", "from46", "from45", "from46"}, Case{"", "", "from45", "from45"},
                        Case{"from5", "from46", "", "from5"}}) {
    // Without this the second row would still get "from46", kept from the first.
    Fresh();
    if (*c.first) PlayerPrefs::SetString("DeviceUniqueIdentifier5", c.first);
    if (*c.second) PlayerPrefs::SetString("DeviceUniqueIdentifier46", c.second);
    if (*c.third) PlayerPrefs::SetString("DeviceUniqueIdentifier45", c.third);
    EXPECT_EQ(DeviceUniqueIdentifier::Get(), c.expected);
    // A key that was never written reads as "", so this also shows that the first key stays unset
    // when a later one supplied the id.
    EXPECT_EQ(PlayerPrefs::GetString("DeviceUniqueIdentifier5"), c.first) << "a found id is not copied";
    EXPECT_EQ(store_->saveCount, 0);
  }
}

TEST_F(DeviceUniqueIdentifierTest, WithNothingStoredANewIdOfTheFixedFormIsStoredSavedAndKept) {
  // The clock takes milliseconds. 0x5F5E1000 is 1600000000 seconds and already has eight hex
  // digits, so the first half of the id can be compared as written.
  pump_.SetUtc(int64_t{0x5F5E1000} * 1000);
  const std::string id = DeviceUniqueIdentifier::Get();
  ASSERT_EQ(id.size(), 16u);
  EXPECT_EQ(id.substr(0, 8), "5F5E1000");  // the UTC seconds, upper case
  // isxdigit accepts both cases, so the isupper test is what holds the second half to lower case.
  for (char c : id.substr(8))
    EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c)) << id;
  EXPECT_EQ(DeviceUniqueIdentifier::Get(), id);
  EXPECT_EQ(PlayerPrefs::GetString("DeviceUniqueIdentifier5"), id);

  EXPECT_EQ(store_->saveCount, 1);  // saved at once, and only once

  // The next process reads it back instead of making another.
  DeviceUniqueIdentifier::ResetForTesting();
  // A later time, so an id made anew would begin with 60000000 and differ from the stored one.
  pump_.SetUtc(int64_t{0x60000000} * 1000);
  EXPECT_EQ(DeviceUniqueIdentifier::Get(), id);
}

TEST_F(DeviceUniqueIdentifierTest, TheTimeIsTruncatedToThirtyTwoBits) {
  // This is 2^32 + 5 seconds: the low 32 bits leave 5, which the id pads with zeros to eight
  // digits.
  pump_.SetUtc((int64_t{1} << 32) * 1000 + 5000);
  EXPECT_EQ(DeviceUniqueIdentifier::GetPOSIXTime(), 5);
  EXPECT_EQ(DeviceUniqueIdentifier::GenerateUniqueIdentifier().substr(0, 8), "00000005");
}

TEST_F(DeviceUniqueIdentifierTest, TheAdvertisingIdIsTheDeviceIdOffAndroidWithoutAskingTheBridge) {
  for (auto kind : {platform::RuntimePlatform::LinuxEditor, platform::RuntimePlatform::IPhonePlayer}) {
    DeviceUniqueIdentifier::ResetForTesting();
    platform::Application::SetPlatform(kind);
    EXPECT_EQ(DeviceUniqueIdentifier::GetGoogleAdId(), DeviceUniqueIdentifier::Get());
  }
  // Checked after both platforms, so neither of them may have reached the bridge.
  EXPECT_TRUE(services_.bridge().calls().empty());
}

TEST_F(DeviceUniqueIdentifierTest, OnAndroidTheAdvertisingIdIsReadOnceThroughTheBridgeAndKept) {
  platform::Application::SetPlatform(platform::RuntimePlatform::Android);
  services_.bridge().Script("com.tovrin.fcmclient.FCMManager", "getAdvertisingId",
                            platform::AndroidCallResult::Text("ad-123"));
  testing_support::LogCapture log;
  EXPECT_EQ(DeviceUniqueIdentifier::GetGoogleAdId(), "ad-123");
  EXPECT_EQ(DeviceUniqueIdentifier::GetGoogleAdId(), "ad-123");
  const auto calls = services_.bridge().calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "getAdvertisingId");
  // The call is made with no argument at all, which differs from passing an empty text.
  EXPECT_EQ(calls[0].argument, std::nullopt);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Retrieving Google Advertising ID",
                                                   "Recieved Google Advertising ID: ad-123"}));
}

TEST_F(DeviceUniqueIdentifierTest, AFailedAdvertisingIdWarnsAndTheNextCallAsksAgain) {
  platform::Application::SetPlatform(platform::RuntimePlatform::Android);
  auto& bridge = services_.bridge();
  // The three scripted answers are used up in order, one per question: a failure, a successful
  // call of the wrong type, then a text. The first two leave nothing behind, so the client asks
  // again.
  bridge.Script("com.tovrin.fcmclient.FCMManager", "getAdvertisingId",
                platform::AndroidCallResult::Failure("play services missing"));
  bridge.Script("com.tovrin.fcmclient.FCMManager", "getAdvertisingId", platform::AndroidCallResult::Bool(true));
  bridge.Script("com.tovrin.fcmclient.FCMManager", "getAdvertisingId", platform::AndroidCallResult::Text("ad-9"));
  testing_support::LogCapture log;
  EXPECT_EQ(DeviceUniqueIdentifier::GetGoogleAdId(), "");
  EXPECT_EQ(DeviceUniqueIdentifier::GetGoogleAdId(), "") << "an answer that is no text is a failure too";
  EXPECT_EQ(log.Texts(platform::LogType::Warning),
            (std::vector<std::string>{"Failed to get Advertising ID: play services missing",
                                      "Failed to get Advertising ID: the answer is no text"}));
  EXPECT_EQ(DeviceUniqueIdentifier::GetGoogleAdId(), "ad-9");
  EXPECT_EQ(DeviceUniqueIdentifier::GetGoogleAdId(), "ad-9");
  // Four calls but three questions: the fourth call is served from the id kept by the third.
  EXPECT_EQ(bridge.calls().size(), 3u);
}

}  // namespace
