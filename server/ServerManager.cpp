/*
 * Turns calls from the game into requests: an operation builds a request object, passes it to
 * RequestSender::Send and returns what was sent, so answers reach the caller through that object
 * and not through this class. Only the setup gate and the ping keep state here. Setup's answer
 * handler sets a shared flag, which OnSetupReceived tests at once or through a polling routine;
 * StartPing remembers its loop's host and handle so that the next call can stop it. Both routines
 * need the Server instance to exist when they are started.
 */
#include "server/ServerManager.h"

#include <utility>

#include "foundation/core/GlobalSetup.h"
#include "data/models/CityModel.h"
#include "foundation/core/Logger.h"
#include "platform/core/Routine.h"
#include "server/net/Server.h"
#include "server/net/WWWRequest.h"
#include "server/requests/ArmyRequests.h"
#include "server/requests/CityRequests.h"
#include "server/requests/CommanderRequests.h"
#include "server/requests/LoginRequests.h"
#include "server/requests/ModelRequest.h"
#include "server/requests/PanelRequests.h"
#include "server/requests/RequestSender.h"
#include "server/requests/SetupRequest.h"
#include "server/requests/WorldMapRequest.h"

namespace {

// Polls the flag, so the handler that sets it need not know who waits. Both parameters are taken
// by value because the coroutine goes on after its caller has returned: its frame must own them,
// and a reference could dangle after the first wait.
platform::Routine WaitForSetup(std::shared_ptr<const bool> received, std::function<void()> callback) {
  while (!*received) co_await platform::WaitForSecondsRealtime(0.1);
  // An empty callback is accepted; calling an empty std::function would throw
  // std::bad_function_call.
  if (callback) callback();
}

// Has no exit of its own, so whoever starts it must keep the handle to be able to stop it.
platform::Routine PingLoop() {
  while (true) {
    // The wait comes before the send, so pings leave about 15, 30 and 45 s of game time after the
    // start. Only time is awaited, not the answer: a slow or failed ping does not hold back the
    // next one.
    co_await platform::WaitForSeconds(ServerManager::PING_INTERVAL);
    RequestSender::Send(std::make_shared<PingRequest>())->OnResponse([](ResponsiveRequest&, const WWWRequest&) {});
  }
}

// The request host, or null after logging what could not start.
Server* Host(std::string_view what) {
  Server* host = Server::instance();
  if (host == nullptr) Engine::Logger::e(std::string("ServerManager: no request host for ") + std::string(what));
  return host;
}

}  // namespace

// Writes a global setting, so the effect is not limited to requests made through this object.
ServerManager::ServerManager() { Engine::GlobalSetup::encryptRequests = false; }

// The returned request already carries the gate's handler; handlers the caller adds come on top of
// it.
std::shared_ptr<SetupRequest> ServerManager::Setup() {
  auto request = RequestSender::Send(std::make_shared<SetupRequest>());
  // Held weakly so that the handler does not keep the flag alive. A routine still waiting in
  // WaitForSetup does own it, so a late answer opens the gate for that routine even when the
  // manager is gone.
  std::weak_ptr<bool> received = setupReceived_;
  request->OnResponse([received](ResponsiveRequest&, const WWWRequest& exchange) {
    if (exchange.exception()) {
      Engine::Logger::e("ServerManager: setup not received: " + *exchange.exception());
      // Leaves the flag as it is, so routines waiting at the gate go on polling until a later
      // answer succeeds.
      return;
    }
    Engine::Logger::d("ServerManager: setupReceived = true");
    if (std::shared_ptr<bool> flag = received.lock()) *flag = true;
  });
  return request;
}

// The callback may run before this method returns, so the caller must have finished its own
// preparations first. Each call made while the gate is shut starts a separate routine with its own
// callback.
void ServerManager::OnSetupReceived(std::function<void()> setupReceivedCallback) {
  if (*setupReceived_) {
    if (setupReceivedCallback) setupReceivedCallback();
    return;
  }
  // The routine tests the flag about every 0.1 s: a gate that opens 0.25 s after this call is
  // noticed at about 0.3 s.
  if (Server* host = Host("the setup gate")) host->StartCoroutine(WaitForSetup(setupReceived_, std::move(setupReceivedCallback)));
}

void ServerManager::StartPing() {
  // One loop per session: the new login's loop takes the place of the running one.
  if (Server* running = pingHost_.get()) running->StopCoroutine(pingLoop_);
  Server* host = Host("the ping");
  pingHost_ = host;
  // Without a host the handle is reset to an empty one, so no stale handle stays behind for the
  // next call.
  pingLoop_ = host != nullptr ? host->StartCoroutine(PingLoop()) : platform::RoutineHandle{};
}

// When the answer is not a refusal, LoginRequest's own handling calls back into this class:
// StartPing first, then SaveNotificationToken if a push token is held.
std::shared_ptr<LoginRequest> ServerManager::Login(Wire::Text authType, Wire::Text uniqueId) {
  // The leading false is what sends this request without the session cookie.
  return RequestSender::Send(false, std::make_shared<LoginRequest>(std::move(authType), std::move(uniqueId)));
}

// Unlike a login's, the answer's handling starts no ping loop and does not run the task it
// carries.
std::shared_ptr<RegisterRequest> ServerManager::Register(Wire::Text login, Wire::Text email, Wire::Text authType,
                                                         Wire::Text uniqueId) {
  return RequestSender::Send(false, std::make_shared<RegisterRequest>(std::move(login), std::move(email),
                                                                      std::move(authType), std::move(uniqueId)));
}

// The four bounds share one type and are passed on unchecked, so swapped arguments compile and go
// out as given. The order is both minimums, then both maximums.
std::shared_ptr<WorldMapRequest> ServerManager::ViewValley(std::int32_t minX, std::int32_t minY, std::int32_t maxX,
                                                           std::int32_t maxY) {
  return RequestSender::Send(std::make_shared<WorldMapRequest>(minX, minY, maxX, maxY));
}

// The same request class as ViewValley, built from a list of chunks instead of a single rectangle.
std::shared_ptr<WorldMapRequest> ServerManager::UpdateValley(Wire::List<std::shared_ptr<WorldMapRequestChunk>> chunks) {
  return RequestSender::Send(std::make_shared<WorldMapRequest>(std::move(chunks)));
}

std::shared_ptr<CityRequest> ServerManager::ViewCity(std::shared_ptr<CityModelId> cityId) {
  return RequestSender::Send(std::make_shared<CityRequest>(std::move(cityId)));
}

void ServerManager::ChangeCityName(const std::shared_ptr<CityModel>&) {}

std::shared_ptr<BuildingBuyRequest> ServerManager::BuyBuilding(std::shared_ptr<ModelId> cityId,
                                                               Wire::Text buildingKind,
                                                               std::shared_ptr<MapPosition> pos) {
  return RequestSender::Send(
      std::make_shared<BuildingBuyRequest>(std::move(cityId), std::move(buildingKind), std::move(pos)));
}

std::shared_ptr<ModelRequest> ServerManager::UpdateModel(std::shared_ptr<ModelId> modelId) {
  return RequestSender::Send(std::make_shared<ModelRequest>(std::move(modelId)));
}

std::shared_ptr<CampaignCancelRequest> ServerManager::CancelCampaign(std::shared_ptr<CampaignModelId> campaignId) {
  return RequestSender::Send(std::make_shared<CampaignCancelRequest>(std::move(campaignId)));
}

std::shared_ptr<EnterCampaignRequest> ServerManager::EnterCampaign(std::shared_ptr<CampaignModelId> campaignId) {
  return RequestSender::Send(std::make_shared<EnterCampaignRequest>(std::move(campaignId)));
}

std::shared_ptr<ChatMessageRequest> ServerManager::ChatMessage(std::int64_t chatId, Wire::Text message) {
  return RequestSender::Send(std::make_shared<ChatMessageRequest>(chatId, std::move(message)));
}

std::shared_ptr<UnknownTranslationRequest> ServerManager::InformUnknownTranslation(Wire::Text key, Wire::Text lang) {
  return RequestSender::Send(std::make_shared<UnknownTranslationRequest>(std::move(key), std::move(lang)));
}

std::shared_ptr<GetAnalyticsRequest> ServerManager::GetAnalyticsFromServer() {
  return RequestSender::Send(std::make_shared<GetAnalyticsRequest>());
}

// Also called from the login answer's handling, which passes only a token that is present and not
// empty.
std::shared_ptr<SaveNotificationTokenRequest> ServerManager::SaveNotificationToken(Wire::Text token) {
  return RequestSender::Send(std::make_shared<SaveNotificationTokenRequest>(std::move(token)));
}

std::shared_ptr<JobRequest> ServerManager::ClickJobButton(Wire::Text jobId, std::shared_ptr<ModelId> modelId,
                                                          std::shared_ptr<GuiContext> context) {
  // Must stay ahead of the send, which moves jobId away. A null id is logged as "serviceId<>".
  Engine::Logger::d("CLICK_JOB_BUTTON  serviceId<" + jobId.value_or(std::string()) + ">");
  return RequestSender::Send(std::make_shared<JobRequest>(std::move(jobId), std::move(modelId), std::move(context)));
}

std::shared_ptr<ButtonClickRequest> ServerManager::ClickPopupButton(Wire::Text popupId, Wire::Text buttonId) {
  return RequestSender::Send(std::make_shared<ButtonClickRequest>(std::move(popupId), std::move(buttonId)));
}

std::shared_ptr<PanelSubmitRequest> ServerManager::SubmitPanel(Wire::Text popupId, Wire::Text buttonId,
                                                               Engine::ITovObjectPtr data) {
  return RequestSender::Send(
      std::make_shared<PanelSubmitRequest>(std::move(popupId), std::move(buttonId), std::move(data)));
}

// Goes to the server only; nothing is written to the local log here.
std::shared_ptr<DevErrorRequest> ServerManager::Error(Wire::Text context, Wire::Text msg) {
  return RequestSender::Send(std::make_shared<DevErrorRequest>(std::move(context), std::move(msg)));
}

std::shared_ptr<PopupClosedRequest> ServerManager::PopupClosed(Wire::Text popupId) {
  return RequestSender::Send(std::make_shared<PopupClosedRequest>(std::move(popupId)));
}

// Several armies travel in one request, not one request per army.
std::shared_ptr<RequestArmyChangeAggression> ServerManager::ArmyChangeAggression(Wire::List<std::int64_t> armyIds) {
  return RequestSender::Send(std::make_shared<RequestArmyChangeAggression>(std::move(armyIds)));
}

std::shared_ptr<RequestArmyChangeRange> ServerManager::ArmyChangeRange(Wire::List<std::int64_t> armyIds) {
  return RequestSender::Send(std::make_shared<RequestArmyChangeRange>(std::move(armyIds)));
}

std::shared_ptr<RequestSelectLanguage> ServerManager::SelectLanguage(Wire::Text language) {
  return RequestSender::Send(std::make_shared<RequestSelectLanguage>(std::move(language)));
}

// The overloads differ only in the type of the last argument, so a bare nullptr there is ambiguous
// and does not compile; pass a typed pointer.
std::shared_ptr<RequestArmyOrder> ServerManager::ArmyOrder(std::shared_ptr<ArmiesGuiContext> context,
                                                           Wire::Text dataJobId, std::shared_ptr<MapPosition> pos) {
  auto request = std::make_shared<RequestArmyOrder>(std::move(dataJobId));
  // Context and target are fields, not constructor arguments, so they have to be set before the
  // request is handed to Send.
  request->context = std::move(context);
  request->targetPosition = std::move(pos);
  return RequestSender::Send(std::move(request));
}

std::shared_ptr<RequestArmyOrder> ServerManager::ArmyOrder(std::shared_ptr<ArmiesGuiContext> context,
                                                           Wire::Text dataJobId, std::shared_ptr<ModelId> target) {
  auto request = std::make_shared<RequestArmyOrder>(std::move(dataJobId));
  // Only the army is set here; targetPosition keeps its initial value, just as targetArmy does in
  // the other overload.
  request->targetArmy = std::move(target);
  request->context = std::move(context);
  return RequestSender::Send(std::move(request));
}

std::shared_ptr<PanelRefreshRequest> ServerManager::RefreshPanel(Wire::Text popupId) {
  return RequestSender::Send(std::make_shared<PanelRefreshRequest>(std::move(popupId)));
}
