#pragma once
// The scene loader with its progress callback and its guard against two loads at once. Stand-in: the scenes
// issue gives it its operations.

namespace Engine {

class ScenesLogic {};

}  // namespace Engine
