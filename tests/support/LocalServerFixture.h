#pragma once
// The scripted local server in-process on a free loopback port, with test settings that the client's
// transport and the server share (signature texts, AES key and vector). Construction installs those
// settings and resets the HTTP client; destruction stops the server and resets both again, so no exchange
// or setting outlives the test.

#include <chrono>
#include <functional>
#include <memory>

#include "server/net/TransportSettings.h"
#include "tests/support/FramePump.h"
#include "tools/localserver/LocalServer.h"

namespace testing_support {

class LocalServerFixture {
 public:
  // Test values of the lengths the protocol uses (7, 5, 4 and 3 characters; 16-byte key and vector).
  static localserver::Secrets TestSecrets();
  static TransportSettings TestTransportSettings();

  explicit LocalServerFixture(bool encryption = false, bool checkSignatures = true);
  ~LocalServerFixture();
  LocalServerFixture(const LocalServerFixture&) = delete;
  LocalServerFixture& operator=(const LocalServerFixture&) = delete;

  localserver::LocalServer& server() { return *server_; }
  // "http://127.0.0.1:<port>/".
  std::string BaseUrl() const { return server_->BaseUrl(); }

  // Runs frames (sleeping a little between them, so the network moves) until done() holds or the wall-clock
  // time-out passes; answers done().
  static bool PumpUntil(FramePump& pump, const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = std::chrono::seconds(15));
  // Runs frames for this much wall-clock time.
  static void PumpFor(FramePump& pump, std::chrono::milliseconds duration);

 private:
  std::unique_ptr<localserver::LocalServer> server_;
};

}  // namespace testing_support
