/*
 * Pairs a factory for each request with the text that request must produce. The small helpers
 * build the ids, contexts and panel data, the string constants spell the same values as JSON, and
 * Body puts those constants into a row's template. Helper and constant are tied only by hand:
 * changing the city id 42 in City() means changing Building(), kCity, kBuilding and the
 * descriptions that show it. Entries() builds the table anew on each call, and no request exists
 * until a row's make runs, so a caller must first have set up what that factory needs.
 */
#pragma once
// Every player request built from one set of small fixture values, with the path (query included), the body
// (as JSON, compared after parsing), the description and the waiting-indicator flag it must have. The
// catalogue test checks the classes against it; the server manager's test sends every entry through the
// local server and checks what was recorded, and builds the same requests through the manager's
// operations.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/models/ArmiesGuiContext.h"
#include "city/CityComponents.h"
#include "data/models/MapPosition.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/json/FormValue.h"
#include "platform/core/GameObject.h"
#include "data/models/GuiContext.h"
#include "server/requests/ArmyRequests.h"
#include "server/requests/CityRequests.h"
#include "server/requests/CommanderRequests.h"
#include "server/requests/LoginRequests.h"
#include "server/requests/ModelRequest.h"
#include "server/requests/PanelRequests.h"
#include "server/requests/SetupRequest.h"
#include "server/requests/WorldMapRequest.h"

namespace request_catalogue {

// Filled by position in Entries(), so the order of the fields is part of the table's format; a new
// field belongs at the end, with a default.
struct Entry {
  std::string name;  // the class
  // Gives a new request on each call, so one user of a row cannot leave headers or handlers behind
  // for the next.
  std::function<std::shared_ptr<ResponsiveRequest>()> make;
  std::string url;
  // Spacing is free because the test parses and reprints this text, but key order counts, as the
  // comparison is between printed texts.
  std::string body;  // JSON text
  std::string description;
  // What IsVisible() must return. PingRequest is the one row that sets it to false.
  bool visible = true;
  // False for the login and register rows. It says how an entry is to be sent, so the catalogue
  // test has nothing on the request to compare it with.
  bool withSession = true;
};

inline std::shared_ptr<CityModelId> City() { return std::make_shared<CityModelId>(42); }
// The building's own id comes first and the city's second, as kBuilding shows with buildingId 9
// and cityId 42.
inline std::shared_ptr<BuildingModelId> Building() { return std::make_shared<BuildingModelId>(9, 42); }
inline std::shared_ptr<CampaignModelId> Campaign() {
  auto id = std::make_shared<CampaignModelId>();
  id->id = 5;
  return id;
}
inline std::shared_ptr<ModelId> Army(std::int32_t id) { return std::make_shared<CombatEntityArmyId>(id); }
// Gives a list that is present even with no values. The difference shows in a body: an empty list
// prints as [], while a null list drops its key.
inline Wire::List<std::int64_t> Numbers(std::vector<std::int64_t> values) {
  return std::make_shared<std::vector<std::int64_t>>(std::move(values));
}
// Null entries are allowed and keep their place: Ids({Army(3), nullptr}) prints as the army id
// followed by null.
inline Wire::List<std::shared_ptr<ModelId>> Ids(std::vector<std::shared_ptr<ModelId>> values) {
  return std::make_shared<std::vector<std::shared_ptr<ModelId>>>(std::move(values));
}
// Only the selection is set. The context's path stays null and is therefore left out, which is why
// kArmiesContext has no path key.
inline std::shared_ptr<ArmiesGuiContext> Armies() {
  auto context = std::make_shared<ArmiesGuiContext>();
  context->selectedArmies = Ids({Army(3)});
  return context;
}
// Neither key is popupId or buttonId, so a panel submit built from this data appends both after
// amount and note, popupId first.
inline Engine::ITovObjectPtr PanelData() {
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(R"({"amount":3,"note":"x"})"));
}
// A cell object at (2, 4); needs a running frame loop (FramePump).
inline std::shared_ptr<RequestArmyGroupInfo> GroupInfoAtCell() {
  auto* cell = platform::GameObject::Create("Cell")->AddComponent<CityCell>();
  auto model = std::make_shared<CityCellModel>();
  model->position = MapPosition::Create(2, 4);
  // The model must be in place before the request is built from the cell, for its position is
  // where pos {"x":2,"y":4} and the text [2, 4] come from.
  cell->Initialize(nullptr, model);
  return std::make_shared<RequestArmyGroupInfo>(*cell);
}

// The constants list their keys in the order the models write them, with _t first, since bodies
// are compared as printed text.
constexpr const char* kCity = R"({"_t":"CityModelId","id":42})";
constexpr const char* kBuilding = R"({"_t":"BuildingModelId","buildingId":9,"cityId":42})";
constexpr const char* kCampaign = R"({"_t":"CampaignModelId","id":5})";
constexpr const char* kArmiesContext = R"({"_t":"ArmiesGuiContext","selectedArmies":[{"_t":"CombatEntityArmyId","armyId":3}]})";

// Replaces each occurrence of the marker. The search goes on behind the inserted value, so a value
// containing the marker would not be expanded again: With("a$Xb$X", "$X", "12") replaces at 1,
// searches from 3, replaces at 4 and ends with "a12b12". The marker must not be empty, because an
// empty one is found at each position and the loop would not end.
inline std::string With(std::string text, const std::string& marker, const std::string& value) {
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
  return text;
}
// A body template with $CITY, $BUILDING, $CAMPAIGN and $ARMIES put in.
inline std::string Body(const std::string& text) {
  // $CITY is replaced first and $ARMIES last, but the order has no effect, as none of the
  // constants contains a marker. Text without markers comes back unchanged.
  return With(With(With(With(text, "$CITY", kCity), "$BUILDING", kBuilding), "$CAMPAIGN", kCampaign), "$ARMIES",
              kArmiesContext);
}

// The name must equal the request's TypeName(), while the description is a text of its own:
// RequestArmyOrder describes itself as ArmyOrderRequest.
inline std::vector<Entry> Entries() {
  using R = std::shared_ptr<ResponsiveRequest>;
  // Two rows show less than they are given. The login description has only the first four
  // characters of the id, play from player-unique-77, before the ellipsis. The register body has
  // the name under login but no e-mail, which appears only in the query.
  return {
      {"BuildingBuyRequest", [] { return R(std::make_shared<BuildingBuyRequest>(City(), "FARM", MapPosition::Create(3, 5))); },
       "rest/building/buy", Body(R"({"cityId":$CITY,"buildingKind":"FARM","pos":{"x":3,"y":5}})"),
       "BuildingBuyRequest[FARM]"},
      {"BuildingJobUpdateRequest", [] { return R(std::make_shared<BuildingJobUpdateRequest>(Building())); },
       "rest/building/updateJobs", Body(R"({"buildingId":$BUILDING})"), "BuildingJobUpdateRequest[9]"},
      {"ButtonClickRequest", [] { return R(std::make_shared<ButtonClickRequest>("p1", "ok")); }, "rest/ui/buttonClick",
       R"({"popupId":"p1","buttonId":"ok"})", "ButtonClickRequest[p1,ok]"},
      {"CampaignCancelRequest", [] { return R(std::make_shared<CampaignCancelRequest>(Campaign())); },
       "rest/campaign/cancel", Body(R"({"campaignId":$CAMPAIGN})"), "CampaignCancelRequest[5]"},
      {"ChatMessageRequest", [] { return R(std::make_shared<ChatMessageRequest>(77, "hello")); }, "rest/chat/addText",
       R"({"chatId":77,"message":"hello"})", "ChatMessageRequest"},
      {"CityRequest", [] { return R(std::make_shared<CityRequest>(City())); }, "rest/city/view",
       Body(R"({"cityId":$CITY})"), "CityRequest[42]"},
      {"DevErrorRequest", [] { return R(std::make_shared<DevErrorRequest>("CityModel", "No cell")); }, "rest/dev/error",
       R"({"context":"CityModel","msg":"No cell"})", "DevErrorRequest[CityModel,No cell]"},
      {"EnterCampaignRequest", [] { return R(std::make_shared<EnterCampaignRequest>(Campaign())); },
       "rest/campaign/click", Body(R"({"campaignId":$CAMPAIGN})"), "EnterCampaignRequest[5]"},
      {"GetAnalyticsRequest", [] { return R(std::make_shared<GetAnalyticsRequest>()); },
       "rest/commander/getAnalyticsEvents", "{}", "GetAnalyticsRequest"},
      {"JobRequest",
       [] { return R(std::make_shared<JobRequest>("upgrade", Building(), std::make_shared<DefaultGuiContext>())); },
       "rest/ui/jobClick", Body(R"({"jobId":"upgrade","modelId":$BUILDING,"context":{"_t":"DefaultGuiContext"}})"),
       "JobRequest[upgrade for 9]"},
      {"LeaderRequest", [] { return R(std::make_shared<LeaderRequest>(12)); }, "rest/commander/leader", R"({"id":12})",
       "LeaderRequest[12]"},
      {"LoginRequest", [] { return R(std::make_shared<LoginRequest>("develop", "player-unique-77")); },
       "rest/authorize?authType=develop&uniqueId=player-unique-77",
       R"({"authType":"develop","uniqueId":"player-unique-77"})", "LoginRequest[developplay\u2026]", true, false},
      {"ModelRequest", [] { return R(std::make_shared<ModelRequest>(City())); }, "rest/model/update",
       Body(R"({"modelId":$CITY})"), "ModelRequest[CityModelId]"},
      {"PanelRefreshRequest", [] { return R(std::make_shared<PanelRefreshRequest>("p1")); }, "rest/ui/panelRefresh",
       R"({"popupId":"p1"})", "PanelRefreshRequest"},
      {"PanelSubmitRequest", [] { return R(std::make_shared<PanelSubmitRequest>("p1", "ok", PanelData())); },
       "rest/ui/panelSubmit?popupId=p1&buttonId=ok", R"({"amount":3,"note":"x","popupId":"p1","buttonId":"ok"})",
       "PanelSubmitRequest[p1,ok]"},
      {"PingRequest", [] { return R(std::make_shared<PingRequest>()); }, "rest/ping", R"({"_t":"PingRequest"})",
       "PingRequest", false},
      {"PopupClosedRequest", [] { return R(std::make_shared<PopupClosedRequest>("welcome")); }, "rest/ui/popupClosed",
       R"({"popupId":"welcome"})", "PopupClosedRequest[welcome]"},
      {"ProfileRequest", [] { return R(std::make_shared<ProfileRequest>(12)); }, "rest/commander/profile",
       R"({"id":12})", "ProfileRequest[12]"},
      {"RegisterRequest",
       [] { return R(std::make_shared<RegisterRequest>("Knight", "k@example.org", "develop", "player-unique-77")); },
       "rest/register?username=Knight&email=k%40example.org&authType=develop&uniqueId=player-unique-77",
       R"({"login":"Knight","authType":"develop","uniqueId":"player-unique-77"})", "RegisterRequest[Knight]", true,
       false},
      {"RequestArmyChangeAggression", [] { return R(std::make_shared<RequestArmyChangeAggression>(Numbers({0, 7}))); },
       "rest/army/changeAggression", R"({"armies":[0,7]})", "RequestArmyChangeAggression"},
      {"RequestArmyChangeRange", [] { return R(std::make_shared<RequestArmyChangeRange>(Numbers({3}))); },
       "rest/army/changeRange", R"({"armies":[3]})", "RequestArmyChangeRange"},
      {"RequestArmyGroupInfo", [] { return R(GroupInfoAtCell()); }, "rest/army/info", R"({"pos":{"x":2,"y":4}})",
       "RequestArmyGroupInfo[[2, 4]]"},
      {"RequestArmyOrder",
       [] {
         // The constructor is given only the job id, so the target and the context are set as
         // fields before the request is returned.
         auto order = std::make_shared<RequestArmyOrder>("move");
         // With y at 0 the expected targetPosition holds only "x":6, since zero numbers are left
         // out.
         order->targetPosition = MapPosition::Create(6, 0);
         order->context = Armies();
         return R(order);
       },
       "rest/army/order", Body(R"({"jobId":"move","targetPosition":{"x":6},"context":$ARMIES})"),
       "ArmyOrderRequest[move]"},
      {"RequestFormationUnit",
       [] { return R(std::make_shared<RequestFormationUnit>(Ids({Army(3), nullptr}), "archer", 2)); },
       "rest/army/formation",
       R"({"armies":[{"_t":"CombatEntityArmyId","armyId":3},null],"unitKey":"archer","slotNum":2})",
       "RequestFormationUnit"},
      {"RequestOpenMailbox", [] { return R(std::make_shared<RequestOpenMailbox>()); }, "rest/commander/openMailbox",
       "{}", "RequestOpenMailbox: "},
      {"RequestPlayerStatusActivation", [] { return R(std::make_shared<RequestPlayerStatusActivation>("away")); },
       "rest/commander/stateSelected", R"({"id":"away"})", "RequestPlayerStatusActivation: away"},
      {"RequestSelectLanguage", [] { return R(std::make_shared<RequestSelectLanguage>("de")); },
       "rest/commander/selectLanguage", R"({"language":"de"})", "SelectLanguageRequest"},
      {"RequestShowArmyOptions", [] { return R(std::make_shared<RequestShowArmyOptions>(Ids({Army(3)}))); },
       "rest/army/showArmyOptions", R"({"armies":[{"_t":"CombatEntityArmyId","armyId":3}]})",
       "RequestShowArmyOptions"},
      {"RequestToUrl", [] { return R(std::make_shared<RequestToUrl>("rest/admin/combatTest")); },
       "rest/admin/combatTest", "{}", ""},
      {"SaveNotificationTokenRequest", [] { return R(std::make_shared<SaveNotificationTokenRequest>("push-token")); },
       "rest/commander/saveNotificationToken", R"({"token":"push-token"})", "SaveNotificationTokenRequest"},
      {"SelectCityRequest", [] { return R(std::make_shared<SelectCityRequest>(3)); }, "rest/map/selectCity",
       R"({"id":3})", "SelectCityRequest[3]"},
      {"SetCurrentCityRequest", [] { return R(std::make_shared<SetCurrentCityRequest>(City())); },
       "rest/city/setCurrent", Body(R"({"cityId":$CITY})"), "SetCurrentCityRequest[42]"},
      {"SetupRequest", [] { return R(std::make_shared<SetupRequest>()); }, "rest/setup", R"({"_t":"SetupRequest"})",
       "SetupRequest"},
      {"UnknownTranslationRequest", [] { return R(std::make_shared<UnknownTranslationRequest>("k", "en")); },
       "rest/dev/unknownTranslation", R"({"key":"k","lang":"en"})", "UnknownTranslationRequest"},
      {"WorldMapRequest", [] { return R(std::make_shared<WorldMapRequest>(5, 5, 25, 25)); }, "rest/map",
       R"({"chunks":[{"minX":5,"minY":5,"maxX":25,"maxY":25}]})", "WorldMapRequest chunks [1]"},
  };
}

}  // namespace request_catalogue
