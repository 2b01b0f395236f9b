/*
 * Implements map cell coordinates: offset arithmetic, distance, hashing, lookup of the cell in the
 * current grid, and conversion to and from text keys and JSON objects. Coordinate arithmetic goes
 * through unsigned values and Wrap, so overflow wraps instead of being undefined. Cell depends on
 * a grid having been set through ICityCellGrid::SetCurrent; the other operations need none.
 */
#include "data/models/MapPosition.h"

#include <charconv>
#include <cmath>

#include "foundation/utils/Utils.h"

namespace {

// Not owned: whoever sets a grid must replace or clear it here before destroying it, or Cell would
// follow a dangling pointer.
ICityCellGrid* currentGrid = nullptr;

std::int32_t Wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }

// The common piece of a position key, plain decimal digits, without the lenient conversion's allocations;
// everything else (signs, white space, garbage, overflow) goes through the conversion and its log.
std::int32_t KeyPiece(std::string_view piece) {
  if (piece.empty()) return 0;
  std::int32_t value = 0;
  const char* begin = piece.data();
  const char* end = begin + piece.size();
  if (*begin >= '0' && *begin <= '9') {
    // The whole piece must be consumed: 12 returns at once, while 12x stops at the x and falls
    // through to the conversion.
    auto [stop, error] = std::from_chars(begin, end, value);
    if (error == std::errc() && stop == end) return value;
  }
  return Engine::Utils::ToInt32(piece);
}

}  // namespace

ICityCellGrid* ICityCellGrid::Current() { return currentGrid; }
void ICityCellGrid::SetCurrent(ICityCellGrid* grid) { currentGrid = grid; }

std::shared_ptr<MapPosition> MapPosition::Create(std::int32_t x, std::int32_t y) {
  return std::make_shared<MapPosition>(x, y);
}

// Here x and y are an offset from pos, not coordinates: (5, 5) with 1, -2 gives (6, 3).
std::shared_ptr<MapPosition> MapPosition::Create(const MapPosition& pos, std::int32_t x, std::int32_t y) {
  return std::make_shared<MapPosition>(pos + MapPosition(x, y));
}

MapPosition operator+(const MapPosition& a, const MapPosition& b) {
  return {Wrap(static_cast<std::uint32_t>(a.x) + static_cast<std::uint32_t>(b.x)),
          Wrap(static_cast<std::uint32_t>(a.y) + static_cast<std::uint32_t>(b.y))};
}

MapPosition operator-(const MapPosition& a, const MapPosition& b) {
  return {Wrap(static_cast<std::uint32_t>(a.x) - static_cast<std::uint32_t>(b.x)),
          Wrap(static_cast<std::uint32_t>(a.y) - static_cast<std::uint32_t>(b.y))};
}

CityCell& MapPosition::Cell() const {
  // No grid and no cell at these coordinates end in the same exception, so the returned reference
  // always has a cell behind it.
  CityCell* cell = currentGrid ? currentGrid->GetCell(x, y) : nullptr;
  if (cell == nullptr) {
    throw NullReferenceError("Failed to get cell position x: " + std::to_string(x) + "  y:" + std::to_string(y));
  }
  return *cell;
}

std::string MapPosition::ToString() const { return "[" + std::to_string(x) + ", " + std::to_string(y) + "]"; }

std::string MapPosition::KeyText() const { return std::to_string(x) + ":" + std::to_string(y); }

Wire::HashCode MapPosition::GetHashCode() const {
  // The factor keeps swapped coordinates apart: (2, 3) gives 794 ^ 3 = 793, (3, 2) gives 1191 ^ 2
  // = 1189.
  return y ^ Wrap(static_cast<std::uint32_t>(x) * 397u);
}

double MapPosition::Distance(const std::shared_ptr<MapPosition>& pos1, const std::shared_ptr<MapPosition>& pos2) {
  if (!pos1 || !pos2) return 0.0;
  // A negative difference wraps but still squares correctly modulo 2^32: -3 gives 9. From (1, 2)
  // to (4, 6) the sum is 9 + 16 = 25, so the distance is 5.
  const std::uint32_t dx = static_cast<std::uint32_t>(pos2->x) - static_cast<std::uint32_t>(pos1->x);
  const std::uint32_t dy = static_cast<std::uint32_t>(pos2->y) - static_cast<std::uint32_t>(pos1->y);
  return std::sqrt(static_cast<double>(Wrap(dx * dx + dy * dy)));
}

std::shared_ptr<MapPosition> MapPosition::DeserializeJson(std::string_view source) {
  if (source.empty()) return nullptr;
  const std::size_t colon = source.find(':');
  // Exactly one colon is required: 12 and 1:2:3 give null. An empty side counts as 0, so 7: reads
  // as (7, 0).
  if (colon == std::string_view::npos || source.find(':', colon + 1) != std::string_view::npos) return nullptr;
  const std::int32_t px = KeyPiece(source.substr(0, colon));
  const std::int32_t py = KeyPiece(source.substr(colon + 1));
  return std::make_shared<MapPosition>(px, py);
}

std::shared_ptr<MapPosition> MapPosition::DeserializeJson(const Engine::ITovObjectPtr& source) {
  return Wire::ReadNew<MapPosition>(source);
}

Engine::JsonObjectPtr MapPosition::SerializeJson() const { return Wire::Write(*this); }

std::string MapPosition::Serialize() const { return Wire::Print(SerializeJson()); }
