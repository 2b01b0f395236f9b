#include "content/RegisterAllDecoders.h"

#include "city/CityDecoders.h"
#include "data/core/GameDataDecoders.h"
#include "foundation/binary/FoundationDecoders.h"
#include "presentation/PresentationDecoders.h"
#include "server/ServerLinkDecoders.h"
#include "social/SocialDecoders.h"
#include "tutorials/TutorialDecoders.h"
#include "worldmap/WorldMapDecoders.h"

namespace Engine {

void RegisterAllDecoders() {
  RegisterFoundationDecoders();
  RegisterGameDataDecoders();
  RegisterServerLinkDecoders();
  // The world map's kinds go in before the city's: a later entry replaces an earlier one of the same key.
  RegisterPresentationDecoders();
  RegisterWorldMapDecoders();
  RegisterCityDecoders();
  RegisterArmyDecoders();
  RegisterTutorialDecoders();
  RegisterTutorialCityDecoders();
  RegisterSocialDecoders();
}

}  // namespace Engine
