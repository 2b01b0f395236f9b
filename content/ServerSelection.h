#pragma once
// The server-selection scene: a title, the panel that receives one button per listed server, and the error
// line that stays hidden until there is no connection.

// Registers the scene "ServerSelection" and the template of its server button ("ServerButton").
void RegisterServerSelectionScene();
