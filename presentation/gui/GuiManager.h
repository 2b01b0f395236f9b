#pragma once
// The registry of the data-bound GUI entities by entity id. Stand-in: empty until the data-bound GUI issue
// gives it its entries and operations.

class GuiManager {};
