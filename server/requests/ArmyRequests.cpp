/*
 * Resolves a city cell's position through a settable function, so no definition of CityCell is
 * needed here.
 */
#include "server/requests/ArmyRequests.h"

std::function<std::shared_ptr<MapPosition>(const CityCell& cell)> RequestArmyGroupInfo::PositionOfCell;

RequestArmyGroupInfo::RequestArmyGroupInfo(const CityCell& cell)
    : pos(PositionOfCell ? PositionOfCell(cell) : nullptr) {}
