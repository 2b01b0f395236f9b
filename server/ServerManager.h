#pragma once
// The facade onto the game server: one operation per kind of player request. Each builds the request, hands
// it to the sender (with the session cookie; login and registration without) and returns it before any
// answer, so the caller chains its handlers and anticipants on it. The operations check nothing: a null text
// or object is left out of the body, a null query value is empty.
//
// Beside them, the start-up machinery: the setup handshake with its gate (Setup, OnSetupReceived), which
// opens at the first setup answer that is not a transport failure and stays open for the process, and the
// keep-alive loop (StartPing), one per session. Both wait in routines of the request host (Server). One
// instance, owned by The. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "foundation/json/ITovValue.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class ArmiesGuiContext;
class BuildingBuyRequest;
class ButtonClickRequest;
class CampaignCancelRequest;
class CampaignModelId;
class ChatMessageRequest;
class CityModel;
class CityModelId;
class CityRequest;
class DevErrorRequest;
class EnterCampaignRequest;
class GetAnalyticsRequest;
class GuiContext;
class JobRequest;
class LoginRequest;
class MapPosition;
class ModelId;
class ModelRequest;
class PanelRefreshRequest;
class PanelSubmitRequest;
class PopupClosedRequest;
class RegisterRequest;
class RequestArmyChangeAggression;
class RequestArmyChangeRange;
class RequestArmyOrder;
class RequestSelectLanguage;
class SaveNotificationTokenRequest;
class Server;
class SetupRequest;
class UnknownTranslationRequest;
class WorldMapRequest;
class WorldMapRequestChunk;

class ServerManager {
 public:
  // Seconds of game time between two keep-alive requests.
  static constexpr float PING_INTERVAL = 15.0f;

  // Switches request encryption off: bodies travel as plain JSON text over the (TLS) transport.
  ServerManager();

  // Start-up.

  // Sends the setup request. Its answer handling sends it again after a failed exchange, 1 s after the first
  // and up to 15 s apart while the failures go on; the handler added here logs each failure and opens the
  // gate at the first answer that is not one.
  std::shared_ptr<SetupRequest> Setup();
  // Runs the callback inside this call when the gate is open; otherwise at the first check, every 0.1 s of
  // real time (whatever the time scale), after it opened. No time-out. Without a request host nothing can
  // open the gate: logged, and the callback never runs.
  void OnSetupReceived(std::function<void()> setupReceivedCallback);
  // Starts the session's keep-alive loop on the request host: a ping every PING_INTERVAL seconds of game
  // time, the first one PING_INTERVAL after this call, for as long as the host lives. A loop started before
  // (the login before a return to the login screen) stops: one loop pings, however often the player logs in.
  void StartPing();
  bool SetupReceived() const { return *setupReceived_; }
  void SetupReceived(bool value) { *setupReceived_ = value; }

  // Requests.

  std::shared_ptr<LoginRequest> Login(Wire::Text authType, Wire::Text uniqueId);
  std::shared_ptr<RegisterRequest> Register(Wire::Text login, Wire::Text email, Wire::Text authType,
                                            Wire::Text uniqueId);
  // The world map's rectangles.
  std::shared_ptr<WorldMapRequest> ViewValley(std::int32_t minX, std::int32_t minY, std::int32_t maxX,
                                              std::int32_t maxY);
  std::shared_ptr<WorldMapRequest> UpdateValley(Wire::List<std::shared_ptr<WorldMapRequestChunk>> chunks);
  // Without an id: the current city.
  std::shared_ptr<CityRequest> ViewCity(std::shared_ptr<CityModelId> cityId);
  // Sends nothing.
  void ChangeCityName(const std::shared_ptr<CityModel>& cityModel);
  std::shared_ptr<BuildingBuyRequest> BuyBuilding(std::shared_ptr<ModelId> cityId, Wire::Text buildingKind,
                                                  std::shared_ptr<MapPosition> pos);
  std::shared_ptr<ModelRequest> UpdateModel(std::shared_ptr<ModelId> modelId);
  std::shared_ptr<CampaignCancelRequest> CancelCampaign(std::shared_ptr<CampaignModelId> campaignId);
  std::shared_ptr<EnterCampaignRequest> EnterCampaign(std::shared_ptr<CampaignModelId> campaignId);
  std::shared_ptr<ChatMessageRequest> ChatMessage(std::int64_t chatId, Wire::Text message);
  std::shared_ptr<UnknownTranslationRequest> InformUnknownTranslation(Wire::Text key, Wire::Text lang);
  std::shared_ptr<GetAnalyticsRequest> GetAnalyticsFromServer();
  std::shared_ptr<SaveNotificationTokenRequest> SaveNotificationToken(Wire::Text token);
  // Logs "CLICK_JOB_BUTTON  serviceId<jobId>" first.
  std::shared_ptr<JobRequest> ClickJobButton(Wire::Text jobId, std::shared_ptr<ModelId> modelId,
                                             std::shared_ptr<GuiContext> context);
  std::shared_ptr<ButtonClickRequest> ClickPopupButton(Wire::Text popupId, Wire::Text buttonId);
  std::shared_ptr<PanelSubmitRequest> SubmitPanel(Wire::Text popupId, Wire::Text buttonId, Engine::ITovObjectPtr data);
  // The developer report of an inconsistency the client met.
  std::shared_ptr<DevErrorRequest> Error(Wire::Text context, Wire::Text msg);
  std::shared_ptr<PopupClosedRequest> PopupClosed(Wire::Text popupId);
  std::shared_ptr<RequestArmyChangeAggression> ArmyChangeAggression(Wire::List<std::int64_t> armyIds);
  std::shared_ptr<RequestArmyChangeRange> ArmyChangeRange(Wire::List<std::int64_t> armyIds);
  std::shared_ptr<RequestSelectLanguage> SelectLanguage(Wire::Text language);
  // An order to a position.
  std::shared_ptr<RequestArmyOrder> ArmyOrder(std::shared_ptr<ArmiesGuiContext> context, Wire::Text dataJobId,
                                              std::shared_ptr<MapPosition> pos);
  // An order against an army.
  std::shared_ptr<RequestArmyOrder> ArmyOrder(std::shared_ptr<ArmiesGuiContext> context, Wire::Text dataJobId,
                                              std::shared_ptr<ModelId> target);
  std::shared_ptr<PanelRefreshRequest> RefreshPanel(Wire::Text popupId);

 private:
  // Shared with the setup handler and the gate's routines, which may outlive a test's manager.
  std::shared_ptr<bool> setupReceived_ = std::make_shared<bool>(false);
  // The running keep-alive loop and the host it runs on.
  platform::Ref<Server> pingHost_;
  platform::RoutineHandle pingLoop_;
};
