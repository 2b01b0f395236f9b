#pragma once
// "rest/map": asks for one or more rectangles of world-map cells. The answer runs when its root is a
// world-map view task (or a kind derived from it), or when its tree carries errors: those are collected into
// the request's errors, as for every answer, and its error tasks show them to the player. Any other root, a
// sequence holding the view task included, is dropped without running and logged.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "server/requests/PlayerRequest.h"

// One rectangle of world-map cells; the bounds go to the server as they are.
class WorldMapRequestChunk {
 public:
  std::int32_t minX = 0;
  std::int32_t minY = 0;
  std::int32_t maxX = 0;
  std::int32_t maxY = 0;
  WIRE_FIELDS(WorldMapRequestChunk, minX, minY, maxX, maxY)

  WorldMapRequestChunk() = default;
  WorldMapRequestChunk(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY)
      : minX(minX), minY(minY), maxX(maxX), maxY(maxY) {}

  // The bounds that are not 0.
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }
};

// The answer form of a world-map request: it has no fields, and no answer is read into it today (the answer
// is a task tree); it reads from and writes to the wire like every data class.
class WorldMapResponse {
 public:
  // Null for a null source; otherwise a new, empty answer whatever the source holds.
  static std::shared_ptr<WorldMapResponse> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return source ? std::make_shared<WorldMapResponse>() : nullptr;
  }
  // The empty object.
  Engine::JsonObjectPtr SerializeJson() const { return Engine::JsonObject::Make(); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }
};

class WorldMapRequest : public PlayerRequest<WorldMapRequest, ResponsiveRequest> {
 public:
  ENGINE_TYPE_NAME(WorldMapRequest)

  // May be absent; a null entry is written as JSON null.
  Wire::List<std::shared_ptr<WorldMapRequestChunk>> chunks;
  WIRE_FIELDS(WorldMapRequest, chunks)

  WorldMapRequest() = default;
  // Keeps the list itself.
  explicit WorldMapRequest(Wire::List<std::shared_ptr<WorldMapRequestChunk>> chunks) : chunks(std::move(chunks)) {}
  // A new list holding this one rectangle.
  WorldMapRequest(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY);

  // Appends a rectangle, starting the list when there is none.
  void AddChunk(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY);

  std::string url() const override { return "rest/map"; }
  // "WorldMapRequest chunks [<count>]", or "NULL" without a list.
  std::string GetStringDescription() const override;
  void ProcessResponse(const WWWRequest& exchange) override;

  // Whether an answer's root is a world-map view task. That kind belongs to a higher layer, which sets this
  // at start-up; until then no answer is accepted.
  static std::function<bool(const Task& task)> IsWorldMapView;
};
