#pragma once
// The client-side counters of the current city's resources. Stand-in: the city resources issue adds the
// counters, their reset and the subscriptions to the local player and city resources models made by the
// constructor.

class ResourceManager {};
