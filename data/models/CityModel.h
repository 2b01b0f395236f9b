#pragma once
// Stand-in for the server model of one city, the composite root of the city view: the city model issue
// gives it its fields, its parts and its own registration.

#include "data/models/ServerModel.h"

class CityModel : public ServerModelOf<CityModel> {
 public:
  ENGINE_TYPE_NAME(CityModel)
  WIRE_FIELDS_OF(CityModel, ServerModel)
};
