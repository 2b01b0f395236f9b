#pragma once
// The registry of the data-bound GUI entities by entity id. Stand-in: an empty manager that the locator
// builds in its place; it holds no entries.

class GuiManager {};
