/*
 * Builds the request objects behind the admin commands. Each class names its path in url() and
 * gives a short text for itself; those derived from PlayerRequest also list their body fields in
 * WIRE_FIELDS. A caller fills a request through its constructor or public fields and hands it as a
 * shared pointer to AdminTools::Send, which reads url() before letting it leave.
 * RequestGrantWealth and RequestSetSnapshotSave pick their path in the constructor, so a
 * default-constructed one has an empty path and is refused; the other classes return a literal.
 */
#pragma once
// The developer and game-master commands, each one request to a path under "rest/admin/". The client only
// fills the bodies; whether the login may use them is the server's matter. They leave through
// AdminTools::Send, which refuses them while the developer switch is off.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "data/models/MapPosition.h"
#include "data/models/ResourceKind.h"
#include "foundation/utils/EnumNames.h"
#include "server/requests/PlayerRequest.h"

namespace AdminRequestText {

// Returns an owning std::string so that callers can join the name to literals with `+`, as the log
// line and the description of a grant do.
inline std::string Of(ResourceKind kind) { return std::string(Engine::EnumToString(kind)); }

}  // namespace AdminRequestText

// "rest/admin/addNewCity": the family's default body "{}".
class RequestAddCity : public RequestWithTaskResponse {
 public:
  ENGINE_TYPE_NAME(RequestAddCity)

  std::string url() const override { return "rest/admin/addNewCity"; }
  // This text matches neither the class name nor the path, so a search for either one will not
  // find it.
  std::string GetStringDescription() const override { return "addNewCityToCommander"; }
};

// "rest/admin/addLevel".
class RequestAddLevel : public PlayerRequest<RequestAddLevel> {
 public:
  ENGINE_TYPE_NAME(RequestAddLevel)
  WIRE_FIELDS(RequestAddLevel)

  std::string url() const override { return "rest/admin/addLevel"; }
  // The empty brackets are fixed text; this command has no fields to show in them.
  std::string GetStringDescription() const override { return "RequestAddLevel[]"; }
};

// "rest/admin/spawn": an army for a commander's city; the answer is dropped.
class RequestArmySpawn : public PlayerRequest<RequestArmySpawn> {
 public:
  ENGINE_TYPE_NAME(RequestArmySpawn)

  Wire::Text commanderLogin;
  std::int64_t commanderCityId = 0;
  // Null until set, and null again when the caller has no position to give. The pointer is shared,
  // so changing the MapPosition after construction also changes what this request refers to.
  std::shared_ptr<MapPosition> pos;
  std::shared_ptr<MapPosition> homePos;
  Wire::Text aggression;
  std::int32_t troopsCount = 0;
  Wire::Text troopsType;
  WIRE_FIELDS(RequestArmySpawn, commanderLogin, commanderCityId, pos, homePos, aggression, troopsCount, troopsType)

  RequestArmySpawn() = default;
  // The parameters run in exactly the reverse order of the fields. `homePos` and `pos` have the
  // same type and `homePos` comes first, so swapping them at a call still compiles and exchanges
  // the two positions. In the initialisers the name inside the parentheses is the parameter, the
  // one outside the field.
  RequestArmySpawn(Wire::Text troopsType, std::int32_t troopsCount, Wire::Text aggression,
                   std::shared_ptr<MapPosition> homePos, std::shared_ptr<MapPosition> pos,
                   std::int64_t commanderCityId, Wire::Text commanderLogin)
      : commanderLogin(std::move(commanderLogin)),
        commanderCityId(commanderCityId),
        pos(std::move(pos)),
        homePos(std::move(homePos)),
        aggression(std::move(aggression)),
        troopsCount(troopsCount),
        troopsType(std::move(troopsType)) {}

  std::string url() const override { return "rest/admin/spawn"; }
  std::string GetStringDescription() const override { return "RequestArmySpawn"; }
  // Overridden with an empty body so that the base class's handling of the answer does not run for
  // this command.
  void ProcessResponse(const WWWRequest&) override {}
};

// "rest/admin/cleanResources".
class RequestCleanResources : public PlayerRequest<RequestCleanResources> {
 public:
  ENGINE_TYPE_NAME(RequestCleanResources)
  WIRE_FIELDS(RequestCleanResources)

  std::string url() const override { return "rest/admin/cleanResources"; }
  std::string GetStringDescription() const override { return "RequestCleanResources[]"; }
};

// "rest/admin/dumpEntity": the answer is plain text, read by a handler the caller attaches.
class RequestDumpEntity : public PlayerRequest<RequestDumpEntity, ResponsiveRequest> {
 public:
  ENGINE_TYPE_NAME(RequestDumpEntity)

  std::int64_t entityRef = 0;
  // Only the number goes into the body; the handler for the answer is attached to the request
  // object separately.
  WIRE_FIELDS(RequestDumpEntity, entityRef)

  RequestDumpEntity() = default;
  explicit RequestDumpEntity(std::int64_t entityRef) : entityRef(entityRef) {}

  std::string url() const override { return "rest/admin/dumpEntity"; }
  // The brackets stay empty although the request has a field, so dumps of two different entities
  // give the same text.
  std::string GetStringDescription() const override { return "RequestDumpEntity[]"; }
  // Empty because the reading is done elsewhere:
  // UI_Panel_Admin_Element_System_Actions::ShowEntityDump receives the request and the exchange
  // and shows the lines.
  void ProcessResponse(const WWWRequest&) override {}
};

// "rest/admin/grantMaxResourcesIntoCity".
class RequestGrantMaxResources : public PlayerRequest<RequestGrantMaxResources> {
 public:
  ENGINE_TYPE_NAME(RequestGrantMaxResources)
  WIRE_FIELDS(RequestGrantMaxResources)

  std::string url() const override { return "rest/admin/grantMaxResourcesIntoCity"; }
  // "Resource" is singular here, unlike in the class name and the path.
  std::string GetStringDescription() const override { return "RequestGrantMaxResource[]"; }
};

// "rest/admin/grantResourceCurrentCity": the kind's name travels with its non-ASCII characters escaped.
class RequestGrantResource : public PlayerRequest<RequestGrantResource> {
 public:
  ENGINE_TYPE_NAME(RequestGrantResource)

  ResourceKind resource = ResourceKind::NONE;
  std::int32_t amount = 0;
  // Neither a login nor a city is among the fields; the path alone says that the current city is
  // meant.
  WIRE_FIELDS(RequestGrantResource, resource, amount)

  RequestGrantResource() = default;
  RequestGrantResource(ResourceKind resource, std::int32_t amount) : resource(resource), amount(amount) {}

  std::string url() const override { return "rest/admin/grantResourceCurrentCity"; }
  std::string GetStringDescription() const override {
    // GOLD with an amount of 1000 gives "RequestGrantResource[GOLD, 1000]".
    return "RequestGrantResource[" + AdminRequestText::Of(resource) + ", " + std::to_string(amount) + "]";
  }
};

// "rest/admin/grantGold" or "rest/admin/grantDiamonds", by the kind given. Another kind has no path (logged
// at construction), and AdminTools::Send refuses a request without one.
class RequestGrantWealth : public PlayerRequest<RequestGrantWealth> {
 public:
  ENGINE_TYPE_NAME(RequestGrantWealth)

  Wire::Text commanderLogin;
  std::int32_t amount = 0;
  // The kind is not a field: gold and diamond grants have the same body layout and differ only in
  // their path.
  WIRE_FIELDS(RequestGrantWealth, commanderLogin, amount)

  RequestGrantWealth() = default;
  RequestGrantWealth(ResourceKind resource, Wire::Text commanderLogin, std::int32_t amount);

  // Empty after default construction and for a kind other than GOLD or DIAMONDS. Setting the
  // public fields afterwards does not give the request a path.
  std::string url() const override { return _url; }
  std::string GetStringDescription() const override {
    // The kind is left out, so a gold and a diamond grant of the same amount to the same login
    // read alike.
    return "RequestGrantWealth[" + RequestText::Of(commanderLogin) + ", " + std::to_string(amount) + "]";
  }

 private:
  // Written only by the constructor that takes a kind, and kept out of WIRE_FIELDS because it is
  // the address, not part of the body.
  std::string _url;
};

// "rest/admin/makeAlly"; `commander` is set after construction.
class RequestMakeAlly : public PlayerRequest<RequestMakeAlly> {
 public:
  ENGINE_TYPE_NAME(RequestMakeAlly)

  Wire::Text commander;
  WIRE_FIELDS(RequestMakeAlly, commander)

  std::string url() const override { return "rest/admin/makeAlly"; }
  // `commander` is not shown, whatever it was set to.
  std::string GetStringDescription() const override { return "RequestMakeAlly[]"; }
};

// "rest/admin/maximizeBuildingLevels".
class RequestMaxBuildings : public PlayerRequest<RequestMaxBuildings> {
 public:
  ENGINE_TYPE_NAME(RequestMaxBuildings)
  WIRE_FIELDS(RequestMaxBuildings)

  std::string url() const override { return "rest/admin/maximizeBuildingLevels"; }
  std::string GetStringDescription() const override { return "RequestMaxBuildings[]"; }
};

// "rest/admin/saveSnapshot".
class RequestSaveSnapshot : public PlayerRequest<RequestSaveSnapshot> {
 public:
  ENGINE_TYPE_NAME(RequestSaveSnapshot)
  WIRE_FIELDS(RequestSaveSnapshot)

  std::string url() const override { return "rest/admin/saveSnapshot"; }
  std::string GetStringDescription() const override { return "RequestSaveSnapshot[]"; }
};

// "rest/admin/enableSave" or "rest/admin/disableSave".
class RequestSetSnapshotSave : public PlayerRequest<RequestSetSnapshotSave> {
 public:
  ENGINE_TYPE_NAME(RequestSetSnapshotSave)
  WIRE_FIELDS(RequestSetSnapshotSave)

  RequestSetSnapshotSave() = default;
  // The flag is not stored; it survives only as the choice of path, since the body has no fields.
  // True gives "rest/admin/enableSave", false gives "rest/admin/disableSave". `explicit` keeps a
  // bare bool from turning into a request.
  explicit RequestSetSnapshotSave(bool enabled) : _url(enabled ? "rest/admin/enableSave" : "rest/admin/disableSave") {}

  std::string url() const override { return _url; }
  // The same text for switching on and off; url() tells the two apart.
  std::string GetStringDescription() const override { return "RequestSetSnapshotSave[]"; }

 private:
  std::string _url;
};

// "rest/admin/spawnAllBuildings": the family's default body "{}".
class RequestSpawnAllBuildings : public RequestWithTaskResponse {
 public:
  ENGINE_TYPE_NAME(RequestSpawnAllBuildings)

  std::string url() const override { return "rest/admin/spawnAllBuildings"; }
  std::string GetStringDescription() const override { return "RequestSpawnAllBuildings"; }
};

// "rest/admin/sudo".
class RequestSudo : public PlayerRequest<RequestSudo> {
 public:
  ENGINE_TYPE_NAME(RequestSudo)

  Wire::Text commanderLogin;
  WIRE_FIELDS(RequestSudo, commanderLogin)

  RequestSudo() = default;
  explicit RequestSudo(Wire::Text commanderLogin) : commanderLogin(std::move(commanderLogin)) {}

  std::string url() const override { return "rest/admin/sudo"; }
  std::string GetStringDescription() const override { return "RequestSudo[" + RequestText::Of(commanderLogin) + "]"; }
};

// "rest/admin/takeoverCity".
class RequestTakeoverCity : public PlayerRequest<RequestTakeoverCity> {
 public:
  ENGINE_TYPE_NAME(RequestTakeoverCity)

  Wire::Text commanderLogin;
  // Null when the typed coordinates were not exactly two pieces, in which case the command carries
  // no position.
  std::shared_ptr<MapPosition> position;
  WIRE_FIELDS(RequestTakeoverCity, commanderLogin, position)

  RequestTakeoverCity() = default;
  RequestTakeoverCity(Wire::Text commanderLogin, std::shared_ptr<MapPosition> position)
      : commanderLogin(std::move(commanderLogin)), position(std::move(position)) {}

  std::string url() const override { return "rest/admin/takeoverCity"; }
  std::string GetStringDescription() const override {
    return "RequestTakeoverCity[" + RequestText::Of(commanderLogin) + ", " + RequestText::Of(position) + "]";
  }
};

// "rest/admin/teleportCity".
class RequestTeleportCity : public PlayerRequest<RequestTeleportCity> {
 public:
  ENGINE_TYPE_NAME(RequestTeleportCity)

  std::shared_ptr<MapPosition> source;
  std::shared_ptr<MapPosition> destination;
  WIRE_FIELDS(RequestTeleportCity, source, destination)

  RequestTeleportCity() = default;
  // Both parameters have the same type, so the compiler cannot catch a swap, which would turn the
  // move around: source first, destination second.
  RequestTeleportCity(std::shared_ptr<MapPosition> source, std::shared_ptr<MapPosition> destination)
      : source(std::move(source)), destination(std::move(destination)) {}

  std::string url() const override { return "rest/admin/teleportCity"; }
  std::string GetStringDescription() const override {
    return "RequestTeleportCity[" + RequestText::Of(source) + ", " + RequestText::Of(destination) + "]";
  }
};

// "rest/admin/spawnArmyWithAllUnits": the answer is dropped.
class RequestTestArmiesSpawn : public PlayerRequest<RequestTestArmiesSpawn> {
 public:
  ENGINE_TYPE_NAME(RequestTestArmiesSpawn)

  Wire::Text commanders;
  // A single text despite the plural name; it is passed on as given, and nothing here splits or
  // checks it.
  WIRE_FIELDS(RequestTestArmiesSpawn, commanders)

  RequestTestArmiesSpawn() = default;
  explicit RequestTestArmiesSpawn(Wire::Text commanders) : commanders(std::move(commanders)) {}

  std::string url() const override { return "rest/admin/spawnArmyWithAllUnits"; }
  std::string GetStringDescription() const override { return "RequestTestArmiesSpawn"; }
  void ProcessResponse(const WWWRequest&) override {}
};
