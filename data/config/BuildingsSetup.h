#pragma once
// The registry of building configurations by building kind, filled by the configuration tasks of
// the setup answer. Stand-in: empty until the configuration issue gives it its entries and operations.

class BuildingsSetup {};
