#pragma once
// Puts back what a test of the running client changed in the process-wide state: the scene objects, the
// request host, the sender's session, the configuration overrides, the managers, request encryption and the
// singletons.

namespace testing_support {

void ResetClientState();

}  // namespace testing_support
