/*
 * Runs the scripted server inside the test process and gives client and server the same secrets.
 * The transport settings, HTTP client and encryption state are process-wide, so the constructor
 * replaces them before the server starts and the destructor resets them after it stops. The pump
 * helpers advance frames while real time passes for the network.
 */
#include "tests/support/LocalServerFixture.h"

#include <thread>

#include "platform/net/HttpClient.h"
#include "server/net/Encryption.h"

namespace testing_support {

namespace {
// Gives 16 distinct bytes in steps of 7: first 3 yields 3, 10, 17 up to 108, and first 101 yields
// 101 up to 206, so neither wraps past 255.
std::vector<std::uint8_t> Bytes16(std::uint8_t first) {
  std::vector<std::uint8_t> bytes(16);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(first + 7 * i);
  return bytes;
}
}  // namespace

localserver::Secrets LocalServerFixture::TestSecrets() {
  return {"tPrefix", "tInfx", "aPre", "aIn", Bytes16(3), Bytes16(101)};
}

// Copied from TestSecrets rather than spelled out again, so a changed secret reaches both sides at
// once.
TransportSettings LocalServerFixture::TestTransportSettings() {
  localserver::Secrets secrets = TestSecrets();
  TransportSettings settings;
  settings.requestSignaturePrefix = secrets.requestSignaturePrefix;
  settings.requestSignatureInfix = secrets.requestSignatureInfix;
  settings.answerSignaturePrefix = secrets.answerSignaturePrefix;
  settings.answerSignatureInfix = secrets.answerSignatureInfix;
  settings.requestAesKey = secrets.aesKey;
  settings.requestAesIv = secrets.aesIv;
  return settings;
}

LocalServerFixture::LocalServerFixture(bool encryption, bool checkSignatures) {
  platform::HttpClient::ResetForTesting();
  TransportSettings::SetForTesting(TestTransportSettings());
  Engine::Encryption::ResetForTesting();
  localserver::Options options;
  options.secrets = TestSecrets();
  options.encryption = encryption;
  options.checkSignatures = checkSignatures;
  server_ = std::make_unique<localserver::LocalServer>(options);
  server_->Start();
}

LocalServerFixture::~LocalServerFixture() {
  server_->Stop();
  platform::HttpClient::ResetForTesting();
  TransportSettings::ResetForTesting();
  Engine::Encryption::ResetForTesting();
}

bool LocalServerFixture::PumpUntil(FramePump& pump, const std::function<bool()>& done,
                                   std::chrono::milliseconds timeout) {
  // Measured on the real steady clock, not the pump's fake one, because socket traffic does not
  // speed up with simulated frames.
  auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    // Tested after done(), so a condition met by the last frame still counts as success even when
    // the time is up.
    if (std::chrono::steady_clock::now() >= end) return false;
    pump.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void LocalServerFixture::PumpFor(FramePump& pump, std::chrono::milliseconds duration) {
  auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) {
    pump.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace testing_support
