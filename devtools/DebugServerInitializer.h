#pragma once
// The start-up shortcut that lets a view's scene run straight from the editor, without the login. Stand-in:
// Init does nothing; here the city and the world map are always reached through the login.

class DebugServerInitializer {
 public:
  static void Init() {}
};
