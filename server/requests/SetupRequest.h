#pragma once
// The start-up handshake and the keep-alive: the two requests whose bodies carry their own "_t" and that the
// type-key decoder knows.

#include <cstdint>
#include <memory>
#include <string>

#include "server/requests/PlayerRequest.h"

// "rest/setup": asks for the configurations, schemas and translations (a task tree). An exchange that fails
// in transport is sent again, for as long as it keeps failing: 1 s after the first failure, the wait doubling
// with each further one up to 15 s (the keep-alive's interval), so a server that is away is asked no more
// often than the keep-alive asks and one that comes back is reached within that time.
class SetupRequest : public PlayerRequest<SetupRequest> {
 public:
  ENGINE_TYPE_NAME(SetupRequest)

  static constexpr std::int64_t kRetryMillis = 1000;
  static constexpr std::int64_t kRetryMaxMillis = 15000;

  std::int32_t schemaVersion = 0;
  static constexpr auto WireTable() {
    return Wire::MakeTable<SetupRequest>(Wire::TableStart{}, Wire::MakeField("SchemaVersion", &SetupRequest::schemaVersion));
  }

  SetupRequest() = default;
  explicit SetupRequest(std::int32_t schemaVersion) : schemaVersion(schemaVersion) {}

  std::int32_t SchemaVersion() const { return schemaVersion; }
  void SchemaVersion(std::int32_t value) { schemaVersion = value; }

  std::string url() const override { return "rest/setup"; }
  // "_t" first, then "SchemaVersion" when not 0.
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
  std::string GetStringDescription() const override { return "SetupRequest"; }
  void ProcessResponse(const WWWRequest& exchange) override;

  // Null for a null source; reads "SchemaVersion".
  static std::shared_ptr<SetupRequest> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<SetupRequest>(source);
  }

 private:
  // The wait before the next send after a failed exchange.
  std::int64_t retryMillis_ = kRetryMillis;
};

// "rest/ping": keeps the session alive; shows no waiting indicator.
class PingRequest : public PlayerRequest<PingRequest> {
 public:
  ENGINE_TYPE_NAME(PingRequest)
  WIRE_FIELDS(PingRequest)

  std::string url() const override { return "rest/ping"; }
  bool IsVisible() const override { return false; }
  // {"_t": "PingRequest"}.
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
  std::string GetStringDescription() const override { return "PingRequest"; }

  // Null for a null source.
  static std::shared_ptr<PingRequest> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<PingRequest>(source);
  }
};
