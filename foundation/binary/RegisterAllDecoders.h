#pragma once
// The one place where the type-key decoders are filled: RegisterAllDecoders() runs each subsystem's
// registration function in turn. It is called once at start-up, before the first answer is decoded (tests
// call it too; registering again replaces the same entries). No decoder entry registers itself through a
// static initialiser: the linker drops unreferenced objects of a static library.
//
// A subsystem adds its function here and one call in RegisterAllDecoders.cpp.

namespace Engine {
void RegisterAllDecoders();
}  // namespace Engine

// Foundation: TaskTranslations, TaskUpdateSchemas, TovSchemaObject, TovSchemaEnum, TovSchemasResponse.
void RegisterFoundationDecoders();
// Game data: the model ids (and, as they are built, the server models).
void RegisterGameDataDecoders();
// Server link and task engine: "Error" (ErrorException), the task kinds, TaskContainerModel, PingRequest,
// SetupRequest.
void RegisterServerLinkDecoders();
// City: the city's task kinds.
void RegisterCityDecoders();
// Armies and combat: CombatEntityArmy, CombatEntityGroup, CombatUpdateModel, ArmiesGuiContext.
void RegisterArmyDecoders();
// Tutorials: the tutorial task kinds.
void RegisterTutorialDecoders();
// Social: the chat's message and report tasks.
void RegisterSocialDecoders();
