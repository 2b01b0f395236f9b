#pragma once
// The demo world's admin paths ("rest/admin/..."). Like a development server, it asks for no rights: any
// session may use them. The resource grant answers Alderbrook's resources with the amount added (the grants
// add up over the server's life); the entity dump answers three lines of plain text; every other command
// answers an empty task.

#include <string>
#include <string_view>

#include "tools/localserver/LocalServer.h"

namespace localserver {

class DemoWorldAdmin {
 public:
  // The TaskCityResourcesUpdate after granting the amounts so far and this body's ("resource", "amount");
  // a kind the city does not hold, or no kind, answers an empty task.
  static std::string GrantAnswer(std::string_view requestBody);
  // Forgets the grants so far (tests).
  static void ResetGrants();

  static void Script(LocalServer& server);
};

}  // namespace localserver
