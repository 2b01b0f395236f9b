// skarde_localserver: the scripted local server on 127.0.0.1, for running the client without a real server.
//   skarde_localserver [--port N] [--answers DIR] [--config FILE] [--encrypt] [--first-login] [--setting key=value]...
// It serves the demo world of the answers folder (tools/localserver/demo/DemoWorld.h) once it listens, and
// prints "listening" then, so a script can wait for it.
// The signature texts and the AES key and vector come from the client's ProjectConfig data file (the same
// keys as the client's transport settings), so both sides agree; --setting overrides one of them.

#include <atomic>
#include <charconv>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "server/net/TransportSettings.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

int Usage(const char* why) {
  std::fprintf(stderr, "%s\nUsage: skarde_localserver [--port N] [--answers DIR] [--config FILE] [--encrypt] "
                       "[--setting key=value]...\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  localserver::Options options;
  options.port = localserver::LocalServer::kDefaultPort;
  std::string answers = "tools/localserver/answers";
  std::string config = "assets/ProjectConfig.json";
  std::vector<std::string> settings;
  bool firstLogin = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--port") {
      const char* value = next();
      int port = -1;
      if (!value || std::from_chars(value, value + std::strlen(value), port).ec != std::errc() || port < 0 ||
          port > 65535) {
        return Usage("--port needs a number from 0 to 65535");
      }
      options.port = static_cast<std::uint16_t>(port);
    } else if (arg == "--answers") {
      const char* value = next();
      if (!value) return Usage("--answers needs a folder");
      answers = value;
    } else if (arg == "--config") {
      const char* value = next();
      if (!value) return Usage("--config needs a file");
      config = value;
    } else if (arg == "--setting") {
      const char* value = next();
      if (!value) return Usage("--setting needs key=value");
      settings.emplace_back(value);
    } else if (arg == "--encrypt") {
      options.encryption = true;
    } else if (arg == "--first-login") {
      firstLogin = true;
    } else {
      return Usage("unknown option");
    }
  }

  std::ifstream in(config, std::ios::binary);
  TransportSettings shared =
      TransportSettings::FromJson(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  for (const auto& setting : settings) {
    auto equals = setting.find('=');
    if (equals == std::string::npos || !shared.Set(setting.substr(0, equals), setting.substr(equals + 1))) {
      return Usage("bad --setting");
    }
  }
  options.secrets = {shared.requestSignaturePrefix, shared.requestSignatureInfix, shared.answerSignaturePrefix,
                     shared.answerSignatureInfix,   shared.requestAesKey,         shared.requestAesIv};

  localserver::LocalServer server(options);
  localserver::DemoWorld world;
  world.firstLogin = firstLogin;
  int loaded = 0;
  try {
    // The answers name the server's own ports, so they are loaded once it listens.
    server.Start();
    loaded = world.Load(server, answers);
    world.StartPushing();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  std::fprintf(stderr, "skarde_localserver: listening on %s (web socket %s) with %d answers from %s\n",
               server.BaseUrl().c_str(), world.socket().Url().c_str(), loaded, answers.c_str());
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  return 0;
}
