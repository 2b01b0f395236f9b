/*
 * Answers the demo server's admin commands. A resource grant goes through GrantAnswer, which adds
 * the amount to a process-wide tally and builds the city's resource update from fixed starting
 * figures plus that tally; the other commands give answers that change nothing here. The tally is
 * guarded by a mutex and outlives any one server, so a run that needs the starting figures has to
 * call ResetGrants first.
 */
#include "tools/localserver/demo/DemoWorldAdmin.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

#include "foundation/json/JsonValue.h"

namespace localserver {

namespace {

// Alderbrook's city resources as its view answer gives them (rest/city/view.bin.json).
struct CityKind {
  const char* name;
  std::int64_t current;
  std::int64_t maximum;
  std::int64_t income;
};
// The row order is shared: granted, the arrays in GrantAnswer and Map all index by it.
constexpr std::array<CityKind, 5> kAlderbrook{{
    {"FOOD", 320, 1000, 7200},
    {"WOOD", 140, 500, 3600},
    {"IRON", 60, 400, 1800},
    {"STONE", 95, 400, 1800},
    {"PEOPLE", 18, 40, 360},
}};

std::mutex grantsMutex;
std::array<std::int64_t, kAlderbrook.size()> granted{};

constexpr const char* kEmptyTask = R"({"_t":"TaskOk"})";

// Every command but the grant and the dump.
constexpr std::array<const char*, 18> kCommands{
    "addNewCity",   "addLevel",          "spawn",         "cleanResources",        "grantMaxResourcesIntoCity",
    "grantGold",    "grantDiamonds",     "makeAlly",      "maximizeBuildingLevels", "saveSnapshot",
    "enableSave",   "disableSave",       "spawnAllBuildings", "sudo",              "takeoverCity",
    "teleportCity", "spawnArmyWithAllUnits", "combatTest",
};

// Writes the names unescaped, so they must stay free of quotes and backslashes.
std::string Map(const std::array<std::int64_t, kAlderbrook.size()>& values) {
  std::string text = "{\"map\":{";
  for (std::size_t i = 0; i < kAlderbrook.size(); ++i) {
    if (i > 0) text += ',';
    text += '"';
    text += kAlderbrook[i].name;
    text += "\":" + std::to_string(values[i]);
  }
  return text + "}}";
}

}  // namespace

std::string DemoWorldAdmin::GrantAnswer(std::string_view requestBody) {
  auto body = Engine::JsonObject::Parse(requestBody);
  if (!body) return kEmptyTask;
  std::string kind = body->GetString("resource");
  std::int64_t amount = body->GetLong("amount");
  std::array<std::int64_t, kAlderbrook.size()> current{};
  std::array<std::int64_t, kAlderbrook.size()> maximum{};
  std::array<std::int64_t, kAlderbrook.size()> income{};
  bool held = false;
  {
    // One lock spans the addition and the reading, so two grants at once cannot lose an amount or
    // answer a mixture of both.
    std::lock_guard lock(grantsMutex);
    for (std::size_t i = 0; i < kAlderbrook.size(); ++i) {
      if (kind == kAlderbrook[i].name) {
        granted[i] += amount;
        held = true;
      }
      // With nothing granted before, 400 WOOD gives current 140 + 400 = 540 and maximum 540; 100
      // WOOD gives 240 and leaves the maximum at 500.
      current[i] = kAlderbrook[i].current + granted[i];
      // A grant may pass the storage: the maximum grows with it, so the counter shows the whole amount.
      maximum[i] = std::max(kAlderbrook[i].maximum, current[i]);
      income[i] = kAlderbrook[i].income;
    }
  }
  if (!held) return kEmptyTask;
  return R"({"_t":"TaskCityResourcesUpdate","model":{"_t":"CityResourcesModel","current":)" + Map(current) +
         ",\"maximum\":" + Map(maximum) + ",\"income\":" + Map(income) +
         R"(,"modelId":{"_t":"DefaultModelId","type":"CityResources","id":"1"}}})";
}

void DemoWorldAdmin::ResetGrants() {
  std::lock_guard lock(grantsMutex);
  granted = {};
}

void DemoWorldAdmin::Script(LocalServer& server) {
  server.Respond("/rest/admin/grantResourceCurrentCity", [](const RecordedRequest& request) {
    return ScriptedAnswer::Json(GrantAnswer(request.BodyText()));
  });
  server.Respond("/rest/admin/dumpEntity", [](const RecordedRequest& request) {
    auto body = Engine::JsonObject::Parse(request.BodyText());
    std::string ref = std::to_string(body ? body->GetLong("entityRef") : 0);
    return ScriptedAnswer::Text("text/plain", "entity " + ref + "\nkind: ARMY\nowner: develop");
  });
  // The size given to kCommands must equal the number of names: spare entries would be null
  // pointers, which cannot be joined to a string.
  for (const char* command : kCommands)
    server.ScriptOnly(std::string("/rest/admin/") + command, ScriptedAnswer::Json(kEmptyTask));
}

}  // namespace localserver
