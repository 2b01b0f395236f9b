#pragma once
// The developer switches of the application hub for the server link (task manager, request sender, web
// socket), which also runs without a hub: then there is no table and no "no AppService" error, and the
// debug logs are simply off. Main thread.

class SO_Debug;

// The hub's switch table; null without a hub or table.
const SO_Debug* DebugSwitches();
