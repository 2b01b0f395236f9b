/*
 * Keeps one hub registered in a shared slot and serves its assets and its input lock count through
 * static calls. Awake claims the slot and sets up the application, the database and the network
 * logging switch; OnDestroy gives the slot back. Higher layers plug their frame and quit work in
 * as function pointers, which Update and OnApplicationQuit run when set.
 */
#include "data/core/AppService.h"

#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "foundation/binary/NetworkDebug.h"
#include "foundation/core/Logger.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/core/Application.h"

namespace {

using Slot = Engine::SingletonSlot<AppService>;

AppService::FramePart g_framePart = nullptr;
AppService::QuitPart g_quitPart = nullptr;

// Shared lookup of the accessors that need a hub: it logs the accessor's name on a miss, and the
// caller still has to handle null.
AppService* Hub(std::string_view accessor) {
  AppService* hub = AppService::Singleton();
  if (hub == nullptr)
    Engine::Logger::LogError("AppService." + std::string(accessor) + ": no AppService is loaded");
  return hub;
}

}  // namespace

AppService* AppService::Singleton() {
  if (!Slot::Exists()) Slot::Set(platform::Object::FindObjectOfType<AppService>());
  return Slot::Get();
}

SO_Database* AppService::Database() {
  AppService* hub = Hub("Database");
  return hub != nullptr ? hub->_database.get() : nullptr;
}

SO_Debug* AppService::Debug() {
  AppService* hub = Hub("Debug");
  return hub != nullptr ? hub->_debug.get() : nullptr;
}

::PopupManager* AppService::PopupManager() {
  AppService* hub = Hub("PopupManager");
  return hub != nullptr ? hub->_popupManager.get() : nullptr;
}

void AppService::LockInput() {
  if (AppService* hub = Hub("LockInput")) ++hub->keyInputLock;
}

void AppService::UnlockInput() {
  // Uses Singleton and not Hub, so that an unlock after the hub is gone logs no error.
  if (AppService* hub = Singleton()) --hub->keyInputLock;
}

bool AppService::AllowKeyInput() {
  AppService* hub = Singleton();
  return hub == nullptr || hub->keyInputLock == 0;
}

bool AppService::IsQuitting() {
  return Slot::quitting();
}

void AppService::Awake() {
  switch (Slot::TryClaim(this)) {
    case Slot::Claim::Registered:
      platform::Application::SetRunInBackground(_runInBackground);
      platform::Object::DontDestroyOnLoad(gameObject());
      if (_database != nullptr) _database->Initialize();
      // The binary reader runs on the web socket's thread too: it reads the switch from an atomic copy.
      Engine::NetworkDebug::SetReceive(_debug != nullptr && _debug->debugNetworkReceive());
      // Materials come with the tables that hold them: there is nothing to preload.
      break;
    case Slot::Claim::Duplicate:
      Engine::HandleDuplicate(*this, Engine::DuplicateHandling::DestroyObject);
      break;
    case Slot::Claim::Already:
      break;
  }
}

void AppService::OnDestroy() {
  // Tested before Release, while the slot can still name this hub. A duplicate that is being
  // destroyed fails the test and leaves the first hub's switch alone.
  if (Slot::Get() == this) Engine::NetworkDebug::SetReceive(false);
  Slot::Release(this);
}

void AppService::OnApplicationQuit() {
  // The flag is set first, so code run by the quit part already sees IsQuitting as true.
  Slot::SetQuitting();
  if (g_quitPart != nullptr) g_quitPart();
}

void AppService::Update() {
  Update_CurrentCityCellMaterialChanges();
}

void AppService::Update_CurrentCityCellMaterialChanges() {
  if (g_framePart != nullptr) g_framePart(*this);
}

void AppService::SetFramePart(FramePart part) {
  g_framePart = part;
}

void AppService::SetQuitPart(QuitPart part) {
  g_quitPart = part;
}
