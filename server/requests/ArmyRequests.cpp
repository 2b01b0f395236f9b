#include "server/requests/ArmyRequests.h"

#include "city/CityComponents.h"

RequestArmyGroupInfo::RequestArmyGroupInfo(const CityCell& cell) : pos(cell.position()) {}
