#pragma once
// The integer cell coordinate of the whole game: a cell of a city grid, a tile of the world map, a
// building's footprint size, an offset between two cells. Positions are held by reference
// (std::shared_ptr; "no position" is null) and shared between models, cells and requests; their fields
// are writable and a few callers adjust a position in place.
//
// Two wire forms: the object {"x": .., "y": ..} inside models and requests, and the text "x:y" where the
// server uses positions as member names (maps keyed by cell).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/wire/Wire.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class CityCell;

// The cell objects of the grid of the city view that is shown, as positions and path steps look up their
// cell. The city view installs its grid while it is the current view and clears it when it goes; with no
// grid installed no city view is current. Main thread only.
class ICityCellGrid {
 public:
  virtual ~ICityCellGrid() = default;
  // The cell at (x, y); null outside the grid or when the cell object is gone.
  virtual CityCell* GetCell(std::int32_t x, std::int32_t y) const = 0;
  // The world position of one of this grid's cells.
  virtual platform::Vector3 GetCellWorldPosition(const CityCell& cell) const = 0;

  static ICityCellGrid* Current();
  static void SetCurrent(ICityCellGrid* grid);  // null: no city view is current
};

class MapPosition {
 public:
  std::int32_t x = 0;
  std::int32_t y = 0;
  WIRE_FIELDS(MapPosition, x, y)

  MapPosition() = default;
  MapPosition(std::int32_t x, std::int32_t y) : x(x), y(y) {}

  static std::shared_ptr<MapPosition> Create(std::int32_t x, std::int32_t y);
  // (pos.x + x, pos.y + y), wrapping in 32 bits.
  static std::shared_ptr<MapPosition> Create(const MapPosition& pos, std::int32_t x, std::int32_t y);

  // Component sums and differences, wrapping in 32 bits.
  friend MapPosition operator+(const MapPosition& a, const MapPosition& b);
  friend MapPosition operator-(const MapPosition& a, const MapPosition& b);

  platform::Vector2 vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
  // Grid y becomes world z, at height 0.
  platform::Vector3 vector3() const { return {static_cast<float>(x), 0.0f, static_cast<float>(y)}; }

  // The cell at this position in the grid of the current city view. NullReferenceError "Failed to get
  // cell position x: {x}  y:{y}" when the grid has no cell there, and also when no city view is current.
  CityCell& Cell() const;

  // This position taken as a size (width x, height y): whether (_x, _y) lies inside it.
  bool IsInner(std::int32_t _x, std::int32_t _y) const { return _x >= 0 && _y >= 0 && _x < x && _y < y; }

  // "[3, -2]"
  std::string ToString() const;
  // The text form of map member names: "3:-2".
  std::string KeyText() const;

  bool Equals(const MapPosition& pos) const { return this == &pos || (x == pos.x && y == pos.y); }
  // y ^ (x * 397), multiplied with 32-bit wrapping.
  Wire::HashCode GetHashCode() const;
  friend bool operator==(const MapPosition& a, const MapPosition& b) { return a.x == b.x && a.y == b.y; }

  // The straight distance; 0 when either position is absent. The squared sum is formed in 32 bits, which
  // is exact for the small coordinates of a grid.
  static double Distance(const std::shared_ptr<MapPosition>& pos1, const std::shared_ptr<MapPosition>& pos2);

  // The text form: null for the empty text and unless the text splits at ':' into exactly two pieces;
  // each piece through the lenient integer conversion (an empty piece is 0; a piece that is no integer is
  // 0 after the conversion's error log).
  static std::shared_ptr<MapPosition> DeserializeJson(std::string_view source);
  // The object form: x and y with GetLong, low 32 bits kept; absent keys read 0.
  static std::shared_ptr<MapPosition> DeserializeJson(const Engine::ITovObjectPtr& source);
  // "x" when not 0, then "y" when not 0: (0, 0) writes {}.
  Engine::JsonObjectPtr SerializeJson() const;
  std::string Serialize() const;
};
