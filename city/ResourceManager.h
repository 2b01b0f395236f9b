#pragma once
// The client-side counters of the current city's resources. Stand-in: an empty manager that the locator
// builds in its place; it keeps no counters yet.

class ResourceManager {};
