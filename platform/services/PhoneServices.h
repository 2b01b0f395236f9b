#pragma once
// The phone services as one set, chosen at start-up like the display and audio backends: analytics, push
// messaging, the Android bridge and the account sign-in. This machine has only their desktop forms; tests
// install fakes (tests/support/FakePhoneServices.h) and put the desktop set back when they end.

#include <string>

namespace platform::PhoneServices {

void InstallDesktop();
// "analytics desktop, messaging desktop, ...": the installed implementations, for the start-up log.
std::string Describe();

}  // namespace platform::PhoneServices
