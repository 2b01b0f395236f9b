#include "server/ServerHooks.h"

#include <memory>
#include <optional>
#include <string>

#include "data/config/ProjectConfig.h"
#include "data/core/AppService.h"
#include "data/models/CityModel.h"
#include "data/models/TaskBuildingJobUpdate.h"
#include "foundation/core/Prefs.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "server/ServerManager.h"
#include "server/net/Encryption.h"
#include "server/requests/CityRequests.h"
#include "server/requests/RequestSender.h"
#include "server/websocket/WebSocketManager.h"

void InstallServerHooks() {
  // The socket closes when the application quits.
  AppService::SetQuitPart([] { The::webSocketManager().CloseSocket(); });
  // A language change and a key without translation are told to the server.
  TextPack::SelectLanguage = [](const std::optional<std::string>& language) {
    The::serverManager().SelectLanguage(language);
  };
  TextPack::InformUnknownTranslation = [](const std::string& key, const std::optional<std::string>& language) {
    The::serverManager().InformUnknownTranslation(key, language);
  };
  // Version-scoped settings end with the configuration's version; protected ones use the device-bound
  // cipher.
  Engine::Prefs::ConfigVersion = []() -> std::optional<std::string> {
    Engine::ProjectConfig* config = The::config();
    return config != nullptr ? config->Version : std::nullopt;
  };
  Engine::Prefs::ProtectLocal = &Engine::Encryption::EncryptLocal;
  Engine::Prefs::UnprotectLocal = &Engine::Encryption::DecryptLocalAuto;
  // A city without the cell asked for reports it; a building's due job timer asks for the building's jobs.
  CityModel::ReportMissingCell = [](const std::string& text) { The::serverManager().Error("CityModel", text); };
  TaskBuildingJobUpdate::SendJobUpdate = [](const std::shared_ptr<BuildingModelId>& buildingId) {
    RequestSender::Send(std::make_shared<BuildingJobUpdateRequest>(buildingId));
  };
}
