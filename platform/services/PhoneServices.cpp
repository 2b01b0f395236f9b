/*
 * Sets and names the phone services through their own static calls, keeping no state itself.
 */
#include "platform/services/PhoneServices.h"

#include "platform/services/AccountSignIn.h"
#include "platform/services/Analytics.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/Messaging.h"

namespace platform::PhoneServices {

void InstallDesktop() {
  Analytics::Install(nullptr);
  // Null makes ServiceSlot build a new DesktopMessaging; handlers stay subscribed, as the events
  // live outside the service.
  Messaging::Install(nullptr);
  AndroidBridge::Install(nullptr);
  AccountSignIn::Install(nullptr);
}

std::string Describe() {
  return std::string("analytics ") + Analytics::Current().name() + ", messaging " + Messaging::Current().name() +
         ", Android bridge " + AndroidBridge::Current().name() + ", account sign-in " +
         AccountSignIn::Current().name();
}

}  // namespace platform::PhoneServices
