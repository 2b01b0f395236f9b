/*
 * Serves a small fixed world map: its cells by rectangle, an overview image, and the actions a
 * clicked tile offers. Everything derives from the city list, the terraforming ranges and the tile
 * rules in TileAt, so the map answer, the picture and the click answers agree with each other. A
 * click first asks for a tile's actions and then names one, which is checked against the same list
 * before it is answered. Nothing is stored between requests: a terraforming order is confirmed,
 * but the tile stays as it was.
 */
#include "tools/localserver/demo/DemoWorldMap.h"

#include <algorithm>
#include <array>

#include "foundation/json/JsonValue.h"

namespace localserver {

namespace {

// The last argument is the squared radius, which avoids a root: 9 reaches three tiles along an
// axis, and 2 covers just the 3 by 3 block around the centre, as 1 + 1 <= 2 but 4 > 2.
bool InCircle(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy, std::int32_t r2) {
  const std::int32_t dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= r2;
}

// A terraforming range {x0, y0, x1, y1} with the excluded tiles inside it.
struct Range {
  // Both corners belong to the range, and x0 <= x1 and y0 <= y1 must hold for the tests in Chunk
  // and InRange.
  std::int32_t x0, y0, x1, y1;
  std::vector<std::array<std::int32_t, 2>> excludes;
};

const std::vector<Range>& Ranges() {
  // The excluded tiles are where Alderbrook and Brackenmoor stand, so moving either city means
  // changing its entry here too.
  static const std::vector<Range> ranges{{-8, -1, 2, 9, {{-3, 4}}}, {10, 2, 18, 10, {{14, 6}}}};
  return ranges;
}

// A coordinate of zero is left out, so (0, 5) becomes {"y":5} and a reader has to take a missing
// value as 0.
Engine::JsonObjectPtr Position(std::int32_t x, std::int32_t y) {
  auto out = Engine::JsonObject::Make();
  if (x != 0) out->Add("x", x);
  if (y != 0) out->Add("y", y);
  return out;
}

Engine::JsonObjectPtr CityCell(const DemoWorldMapCity& city) {
  auto cityJson = Engine::JsonObject::Make();
  cityJson->Add("cityId", city.cityId);
  cityJson->Add("attitude", city.attitude);
  cityJson->Add("name", city.name);
  // A place without an owner name, such as Old Quarry, gets neither of the two owner fields.
  if (!city.ownerName.empty()) {
    auto owner = Engine::JsonObject::Make();
    owner->Add("_t", "PlayerModelId");
    owner->Add("id", city.cityId + 100);
    cityJson->Add("owner", owner);
    cityJson->Add("ownerName", city.ownerName);
  }
  cityJson->Add("image", city.image);
  if (city.isCity) cityJson->Add("isCity", true);
  auto cell = Engine::JsonObject::Make();
  cell->Add("_t", "WorldMapCellModel");
  cell->Add("city", cityJson);
  return cell;
}

// The cell key used in both "cells" and "ownCities", for example "-3:4" for Alderbrook.
std::string Key(std::int32_t x, std::int32_t y) { return std::to_string(x) + ":" + std::to_string(y); }

// Builds the answer for one asked rectangle, both ends included. The bounds are echoed as asked,
// while the tile loop is cut to the map, so a huge rectangle costs no more than the whole map and
// one outside it yields no tiles.
Engine::JsonObjectPtr Chunk(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY) {
  auto chunk = Engine::JsonObject::Make();
  chunk->Add("minX", minX);
  chunk->Add("maxX", maxX);
  chunk->Add("minY", minY);
  chunk->Add("maxY", maxY);
  auto cells = Engine::JsonObject::Make();
  const std::int32_t x0 = std::max(minX, DemoWorldMap::kMin), x1 = std::min(maxX, DemoWorldMap::kMax);
  const std::int32_t y0 = std::max(minY, DemoWorldMap::kMin), y1 = std::min(maxY, DemoWorldMap::kMax);
  for (std::int32_t y = y0; y <= y1; ++y)
    for (std::int32_t x = x0; x <= x1; ++x) {
      std::string tile = DemoWorldMap::TileAt(x, y);
      // Plain ground is not listed, since "defaultTile" below stands for every tile without a
      // cell.
      if (tile == "Default") continue;
      auto cell = Engine::JsonObject::Make();
      cell->Add("_t", "WorldMapCellModel");
      cell->Add("tile", tile);
      cells->Add(Key(x, y), cell);
    }
  // Cities share the key space with the tiles above. TileAt calls a city's tile "Default", so the
  // loop has added no cell there and no key is added twice.
  for (const auto& city : DemoWorldMap::Cities())
    if (city.x >= minX && city.x <= maxX && city.y >= minY && city.y <= maxY) cells->Add(Key(city.x, city.y), CityCell(city));
  chunk->Add("cells", cells);
  chunk->Add("defaultTile", "Default");
  auto ranges = Engine::JsonArray::Make();
  for (const Range& r : Ranges()) {
    // Skips ranges that do not touch the rectangle; the others are sent whole, not cut to it. For
    // 0..9 by 0..9 the first range (x from -8 to 2) is sent with its corner at -8, and the second
    // is skipped because it starts at x = 10.
    if (r.x1 < minX || r.x0 > maxX || r.y1 < minY || r.y0 > maxY) continue;
    auto range = Engine::JsonObject::Make();
    range->Add("pos1", Position(r.x0, r.y0));
    range->Add("pos2", Position(r.x1, r.y1));
    auto excludes = Engine::JsonArray::Make();
    for (const auto& e : r.excludes) excludes->values.push_back(Engine::JsonValue::From(Position(e[0], e[1])));
    range->Add("excludes", excludes);
    ranges->values.push_back(Engine::JsonValue::From(range));
  }
  chunk->Add("terraformingInfo", ranges);
  return chunk;
}

// Returns the running value without the final inversion, which PngChunk applies.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The subtraction turns the low bit into a mask, all ones for 1 and zero for 0, so the
    // polynomial is mixed in only when a 1 is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

// Most significant byte first, as PNG fields and the zlib checksum need: 0x01020304 is written as
// 01 02 03 04.
void PutBig(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, but the checksum covers the four letters of the kind as well,
// so both are joined in one buffer first. The kind must have at least four characters.
void PngChunk(std::vector<std::uint8_t>& out, const char* kind, const std::vector<std::uint8_t>& data) {
  PutBig(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(kind, kind + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBig(out, Crc32(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// Looks only at the start of the name, so all tree variants share one green. City tiles read as
// "Default" and are painted as plain ground.
std::array<std::uint8_t, 3> Colour(const std::string& tile) {
  if (tile.starts_with("Tree")) return {40, 115, 50};
  if (tile.starts_with("Rock")) return {140, 140, 140};
  if (tile.starts_with("Water")) return {65, 130, 230};
  if (tile.starts_with("Deep")) return {25, 50, 140};
  if (tile.starts_with("Wall")) return {115, 75, 50};
  return {140, 190, 100};
}

}  // namespace

// The first rule that matches wins, so the order matters. Off the map and under a city the answer
// is "Default", the same as plain ground; callers that need to tell these apart must check the
// bounds or CityAt themselves.
std::string DemoWorldMap::TileAt(std::int32_t x, std::int32_t y) {
  if (x < kMin || x > kMax || y < kMin || y > kMax) return "Default";
  for (const auto& city : Cities())
    if (city.x == x && city.y == y) return "Default";
  // Lakes, deep in the middle.
  if (InCircle(x, y, 6, 0, 2) || InCircle(x, y, -30, -25, 9)) return "Deep0000";
  // The first two circles share their centres with the deep ones above, so testing them earlier
  // would hide the deep water.
  if (InCircle(x, y, 6, 0, 9) || InCircle(x, y, -30, -25, 36) || InCircle(x, y, 30, 30, 25)) return "Water1111";
  // Forests: the one west of Alderbrook, a band in the north.
  if ((x >= -12 && x <= -7 && y >= 0 && y <= 8) || (y >= -50 && y <= -44 && x >= -40 && x <= 40))
    return "Tree" + std::to_string(1 + ((x * 7 + y * 13) % 5 + 5) % 5);
  // Rocks and the old wall.
  if (x >= 8 && x <= 12 && y >= 8 && y <= 12 && !(x == 5 && y == 10)) return "Rock1111";
  if (y == -8 && x >= -20 && x <= -14) return "Wall1111";
  return "Default";
}

const std::vector<DemoWorldMapCity>& DemoWorldMap::Cities() {
  // Built once and never changed, so the pointers CityAt hands out stay valid.
  static const std::vector<DemoWorldMapCity> cities{
      {-3, 4, 1, "Alderbrook", "Owner", true, true, "develop", "town1"},
      {14, 6, 4, "Brackenmoor", "Owner", true, true, "develop", "town2"},
      // Its owner chose a name that reads as markup: it must show as typed.
      {9, -6, 2, "Greyfen", "Enemy", true, false, "<color=#ff0000>Grey</color> Baron", "town3"},
      {-12, -9, 3, "Ashford", "Ally", true, false, "Lady Ash", "town4"},
      {5, 10, 5, "Old Quarry", "Neutral", false, false, "", "adventure1"}};
  return cities;
}

std::string DemoWorldMap::Answer(std::string_view requestBody) {
  auto request = Engine::JsonObject::Parse(std::string(requestBody));
  auto chunks = Engine::JsonArray::Make();
  // A body that does not parse or has no chunks still gets the full model with the own cities,
  // just with an empty chunk list. Entries that are not objects are skipped, so the answer can
  // hold fewer chunks than were asked for.
  if (auto asked = request ? request->GetArray("chunks") : nullptr) {
    for (const auto& value : asked->values) {
      auto rect = value.Obj();
      if (!rect) continue;
      chunks->values.push_back(Engine::JsonValue::From(
          Chunk(static_cast<std::int32_t>(rect->GetLong("minX")), static_cast<std::int32_t>(rect->GetLong("minY")),
                static_cast<std::int32_t>(rect->GetLong("maxX")), static_cast<std::int32_t>(rect->GetLong("maxY")))));
    }
  }
  auto own = Engine::JsonObject::Make();
  // The own cities are sent whatever rectangles were asked for.
  for (const auto& city : Cities())
    if (city.own) own->Add(Key(city.x, city.y), CityCell(city));
  auto id = Engine::JsonObject::Make();
  id->Add("_t", "WorldMapModelId");
  id->Add("worldMapId", 1);
  auto model = Engine::JsonObject::Make();
  model->Add("_t", "WorldMapModel");
  model->Add("imagePath", kImagePath);
  model->Add("worldMapMinX", kMin);
  model->Add("worldMapMaxX", kMax);
  model->Add("worldMapMinY", kMin);
  model->Add("worldMapMaxY", kMax);
  model->Add("ownCities", own);
  model->Add("chunks", chunks);
  model->Add("modelId", id);
  auto task = Engine::JsonObject::Make();
  task->Add("_t", "TaskWorldMapView");
  task->Add("worldMapModel", model);
  return task->ToString();
}

namespace {

// Null when no city stands on the tile.
const DemoWorldMapCity* CityAt(std::int32_t x, std::int32_t y) {
  for (const auto& city : DemoWorldMap::Cities())
    if (city.x == x && city.y == y) return &city;
  return nullptr;
}

bool InRange(std::int32_t x, std::int32_t y) {
  for (const Range& r : Ranges()) {
    if (x < r.x0 || x > r.x1 || y < r.y0 || y > r.y1) continue;
    // An exclusion counts only for its own range: the search goes on, and another range that
    // covers the tile would still let it in.
    bool excluded = false;
    for (const auto& e : r.excludes) excluded = excluded || (e[0] == x && e[1] == y);
    if (!excluded) return true;
  }
  return false;
}

bool IsTerraformingAction(std::string_view jobId) { return jobId.starts_with("TERRAFORM_"); }

// The popup that confirms a job. The text is a key with the job and both coordinates as its
// values, the numbers sent as strings.
Engine::JsonObjectPtr Message(const std::string& jobId, std::int32_t x, std::int32_t y) {
  auto values = Engine::JsonArray::Make();
  values->values.push_back(Engine::JsonValue::From(jobId));
  values->values.push_back(Engine::JsonValue::From(std::to_string(x)));
  values->values.push_back(Engine::JsonValue::From(std::to_string(y)));
  auto text = Engine::JsonObject::Make();
  text->Add("key", "popup.worldAction.text");
  text->Add("values", values);
  auto popup = Engine::JsonObject::Make();
  popup->Add("_t", "TaskPopup");
  popup->Add("popupType", "POPUP_MESSAGE");
  popup->Add("popupId", "worldAction");
  popup->Add("title", std::string("action.") + jobId);
  popup->Add("text", text);
  return popup;
}

// The campaign set-up against a city: Alderbrook's armies (two chosen), the fastest speed and the target.
Engine::JsonObjectPtr CampaignPopup(const DemoWorldMapCity& target) {
  // The literal must stay valid JSON, because the parsed object is used without a null check.
  auto popup = Engine::JsonObject::Parse(R"({"_t":"TaskPopup","popupType":"POPUP_CAMPAIGN","popupId":"campaign",
      "armies":[{"isSelected":true,"units":[{"type":"knight","amount":12},{"type":"archer","amount":8}],
                 "heroes":[{"type":"hero","amount":1}]},
                {"isSelected":true,"units":[{"type":"knight","amount":6.5}]},
                {"isSelected":false,"units":[{"type":"archer","amount":30}]}],
      "speed":"FASTER2"})");
  auto info = Engine::JsonObject::Make();
  info->Add("cityId", target.cityId);
  info->Add("name", target.name);
  popup->Add("targetInfo", info);
  return popup;
}

// An update for a terraforming job on one tile, with all of its 60 seconds left. The tile is named
// twice, in the position and in the model id, and both leave out zero coordinates.
Engine::JsonObjectPtr TerraformCell(const std::string& jobId, std::int32_t x, std::int32_t y) {
  auto id = Engine::JsonObject::Make();
  id->Add("_t", "WorldMapTileModelId");
  if (x != 0) id->Add("x", x);
  if (y != 0) id->Add("y", y);
  id->Add("worldmapId", 1);
  auto cell = Engine::JsonObject::Make();
  cell->Add("_t", "WorldMapTerraformCellModel");
  cell->Add("position", Position(x, y));
  cell->Add("action", jobId);
  cell->Add("seconds", 60);
  cell->Add("secondsMax", 60);
  cell->Add("modelId", id);
  auto task = Engine::JsonObject::Make();
  task->Add("_t", "TaskModelUpdate");
  task->Add("model", cell);
  return task;
}

}  // namespace

std::vector<std::string> DemoWorldMap::ActionsAt(std::int32_t x, std::int32_t y) {
  if (const DemoWorldMapCity* city = CityAt(x, y)) {
    if (city->own) return {"ENTER_CITY", "CITY_INFO"};
    // This comes before the attitude test, so a place that is no city, like Old Quarry, offers
    // only EXPLORE. Of the rest, an "Enemy" such as Greyfen offers ATTACK, and any other attitude,
    // such as Ashford's, offers REINFORCE.
    if (!city->isCity) return {"EXPLORE"};
    if (city->attitude == "Enemy") return {"ATTACK", "SPY", "CITY_INFO"};
    return {"REINFORCE", "CITY_INFO"};
  }
  // Needed before the tile test: TileAt calls off-map tiles "Default", which would offer SETTLE
  // there.
  if (x < kMin || x > kMax || y < kMin || y > kMax) return {};
  if (TileAt(x, y) == "Default") return {"SETTLE", "SCOUT"};
  return {"SCOUT"};
}

std::vector<std::string> DemoWorldMap::TerraformingActionsAt(std::int32_t x, std::int32_t y) {
  // The city test stands beside the range's own exclusions because a city tile reads as "Default"
  // and would otherwise offer planting and building.
  if (!InRange(x, y) || CityAt(x, y) != nullptr) return {};
  const std::string tile = TileAt(x, y);
  // For example, (-8, 0) lies in the first range and in the western forest, so it offers clearing
  // trees; (-12, 0) is forest too but outside the range and offers nothing.
  if (tile.starts_with("Tree")) return {"TERRAFORM_CLEAR_TREES"};
  if (tile.starts_with("Rock")) return {"TERRAFORM_CLEAR_ROCKS"};
  if (tile.starts_with("Water") || tile.starts_with("Deep")) return {"TERRAFORM_FILL_WATER"};
  if (tile == "Default") return {"TERRAFORM_PLANT_TREES", "TERRAFORM_BUILD_WALL"};
  return {};
}

// Answers a click on a map tile in one of two steps: a question for the tile's actions, or one of
// those actions. It gives nullopt when the body does not parse, the model is not a map tile, or
// the job is not offered there.
std::optional<std::string> DemoWorldMap::JobClickAnswer(std::string_view requestBody) {
  auto body = Engine::JsonObject::Parse(std::string(requestBody));
  auto id = body ? body->GetObject("modelId") : nullptr;
  if (!id || id->GetString("_t") != "WorldMapTileModelId") return std::nullopt;
  const std::string jobId = body->GetString("jobId");
  const auto x = static_cast<std::int32_t>(id->GetLong("x"));
  const auto y = static_cast<std::int32_t>(id->GetLong("y"));
  auto show = [x, y](const std::vector<std::string>& jobs) {
    auto actions = Engine::JsonArray::Make();
    for (const auto& job : jobs) actions->values.push_back(Engine::JsonValue::From(job));
    auto task = Engine::JsonObject::Make();
    task->Add("_t", "TaskShowActions");
    task->Add("actions", actions);
    if (x != 0) task->Add("x", x);
    if (y != 0) task->Add("y", y);
    return task->ToString();
  };
  // The two questions are handled before the check below, as they are in neither list of offered
  // actions.
  if (jobId == "GetActions") return show(ActionsAt(x, y));
  if (jobId == "GetTerraformingActions") return show(TerraformingActionsAt(x, y));
  // The list is worked out afresh instead of relying on the client, so ATTACK on Alderbrook, which
  // offers only ENTER_CITY and CITY_INFO, gives nullopt.
  const std::vector<std::string> offered = IsTerraformingAction(jobId) ? TerraformingActionsAt(x, y) : ActionsAt(x, y);
  if (std::find(offered.begin(), offered.end(), jobId) == offered.end()) return std::nullopt;
  if (jobId == "ATTACK") {
    if (const DemoWorldMapCity* city = CityAt(x, y)) return CampaignPopup(*city)->ToString();
  }
  if (!IsTerraformingAction(jobId)) return Message(jobId, x, y)->ToString();
  auto tasks = Engine::JsonArray::Make();
  tasks->values.push_back(Engine::JsonValue::From(TerraformCell(jobId, x, y)));
  tasks->values.push_back(Engine::JsonValue::From(Message(jobId, x, y)));
  auto sequence = Engine::JsonObject::Make();
  sequence->Add("_t", "TaskSequence");
  sequence->Add("tasks", tasks);
  return sequence->ToString();
}

// Paints one pixel per tile, with the row of kMin at the top, and wraps the pixels as a PNG
// without needing a compression library.
std::vector<std::uint8_t> DemoWorldMap::ImagePng() {
  constexpr std::uint32_t side = kMax - kMin + 1;
  std::vector<std::uint8_t> raw;
  // Each row holds three bytes per pixel and one leading filter byte.
  raw.reserve((side * 3 + 1) * side);
  for (std::int32_t y = kMin; y <= kMax; ++y) {
    raw.push_back(0);  // no filter
    for (std::int32_t x = kMin; x <= kMax; ++x) {
      auto c = Colour(TileAt(x, y));
      raw.insert(raw.end(), c.begin(), c.end());
    }
  }
  // zlib with stored (uncompressed) deflate blocks.
  std::vector<std::uint8_t> z{0x78, 0x01};
  for (std::size_t at = 0; at < raw.size();) {
    // A stored block gives its length in 16 bits, so it holds at most 65535 bytes and longer data
    // is split.
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    // Only the last block carries the final flag; a reader stops there.
    z.push_back(at + n == raw.size() ? 1 : 0);
    // The length goes low byte first, followed by its complement: 300 is written as 2C 01 D3 FE.
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  }
  // The Adler-32 checksum that closes a zlib stream, taken over the raw rows and not the blocks.
  // Both sums stay below 65521, so they fit in 16 bits each.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBig(z, (b << 16) | a);
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBig(header, side);
  PutBig(header, side);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  PngChunk(png, "IHDR", header);
  PngChunk(png, "IDAT", z);
  PngChunk(png, "IEND", {});
  return png;
}

void DemoWorldMap::Script(LocalServer& server) {
  server.Respond("/rest/map", [](const RecordedRequest& request) {
    return ScriptedAnswer::Json(Answer(request.BodyText()));
  });
  // Painted once here, since the tiles do not change while the server runs.
  std::vector<std::uint8_t> png = ImagePng();
  ScriptedAnswer image = ScriptedAnswer::Binary(std::move(png));
  // Replaces the whole header list of the binary answer, so the image is not sent as the binary
  // format.
  image.headers = {{"Content-Type", "image/png"}};
  // Answer sends the same constant as "imagePath", so the client finds the image where it is
  // served.
  server.ScriptOnly(std::string("/") + kImagePath, image);
}

}  // namespace localserver
