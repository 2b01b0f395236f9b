#pragma once
// The start-up shortcut that lets the city or world map scene run straight from the editor: when such a scene
// opens without the start-up scenes before it (no request host exists), it makes the persistent "Server"
// host, sends the setup and, once setup has arrived, logs in with the stored name ("PlayerLogin") and then
// starts the web socket with the new session. Does nothing outside the editor or once a host exists, so a
// scene reached through the login is untouched. Main thread.

class DebugServerInitializer {
 public:
  static void Init();
};
