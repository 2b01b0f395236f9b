#pragma once
// The demo world's world map: a fixed world of x and y -64..63 (lakes, forests, rocks, walls, terraforming
// ranges) with the demo cities. "rest/map" is answered from the request body: each asked rectangle comes
// back as exactly that chunk, inside one TaskWorldMapView. The world's background image (one pixel a tile)
// is served at "/worldmap/world.png".
// Job clicks on a tile ("rest/ui/jobClick" with a "WorldMapTileModelId") are answered from the tile:
// "GetActions" by what stands there, "GetTerraformingActions" by the terraforming ranges, and a click on one
// of those actions with a message naming it (a terraforming action also registers its terraforming cell).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/localserver/LocalServer.h"

namespace localserver {

struct DemoWorldMapCity {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int64_t cityId = 0;
  std::string name;
  std::string attitude;  // AttitudeKind by name
  bool isCity = true;
  bool own = false;
  std::string ownerName;
  std::string image;  // the key of its look
};

class DemoWorldMap {
 public:
  static constexpr std::int32_t kMin = -64;
  static constexpr std::int32_t kMax = 63;
  static constexpr const char* kImagePath = "worldmap/world.png";

  // The tile's name ("Default" for open land).
  static std::string TileAt(std::int32_t x, std::int32_t y);
  static const std::vector<DemoWorldMapCity>& Cities();
  // The TaskWorldMapView answering a "rest/map" body; rectangles are clipped to nothing, as asked.
  static std::string Answer(std::string_view requestBody);
  // The actions a tile offers; the terraforming actions are those inside a range, outside its excludes.
  static std::vector<std::string> ActionsAt(std::int32_t x, std::int32_t y);
  static std::vector<std::string> TerraformingActionsAt(std::int32_t x, std::int32_t y);
  // The answer of a job click on a tile; none for a click on anything else or for a job no tile offers.
  static std::optional<std::string> JobClickAnswer(std::string_view requestBody);
  // The background image, one pixel per tile, the top row being y = kMin.
  static std::vector<std::uint8_t> ImagePng();

  // Scripts "rest/map" and the image on the server.
  static void Script(LocalServer& server);
};

}  // namespace localserver
