// Map positions: their text and object forms, arithmetic, hashing as keys, and the cell lookup in the
// current city view's grid.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "data/models/MapPosition.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

TEST(MapPositionText, ReadsTheKeyFormLeniently) {
  struct Case {
    const char* text;
    std::optional<std::pair<int, int>> position;
    std::size_t errors;
  };
  // Each side of the colon is parsed on its own. An empty side is 0 without an error, while an
  // unreadable or overflowing side is 0 with one error, so "a:b" logs two and "2147483648:1" keeps
  // its 1. Anything but exactly one colon gives null and logs nothing.
  const Case cases[] = {
      {"12:7", std::pair{12, 7}, 0},
      {"-3:4", std::pair{-3, 4}, 0},
      {"3:", std::pair{3, 0}, 0},
      {":", std::pair{0, 0}, 0},
      {" 5:+6", std::pair{5, 6}, 0},
      {"-2147483648:2147483647", std::pair{INT_MIN, INT_MAX}, 0},
      {"a:b", std::pair{0, 0}, 2},
      {"2147483648:1", std::pair{0, 1}, 1},
      {"1:2:3", std::nullopt, 0},
      {"12", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    // Opened inside the loop so that errors from one text are not counted against the next.
    testing_support::LogCapture capture;
    auto position = MapPosition::DeserializeJson(std::string_view(c.text));
    if (c.position) {
      ASSERT_NE(position, nullptr) << c.text;
      EXPECT_EQ(*position, MapPosition(c.position->first, c.position->second)) << c.text;
    } else {
      EXPECT_EQ(position, nullptr) << c.text;
    }
    const auto errors = capture.Texts(platform::LogType::Error);
    EXPECT_EQ(errors.size(), c.errors) << c.text;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    for (const auto& error : errors) EXPECT_EQ(error.rfind("Utils.ToInt32: ", 0), 0u) << error;
  }
}

TEST(MapPositionText, TheKeyTextReadsBackAsTheSamePosition) {
  // The extremes and the negative values check that the minus sign and the full 32-bit range
  // survive the trip through text.
  const MapPosition positions[] = {{0, 0}, {3, -2}, {INT_MIN, INT_MAX}, {-1, -1}};
  for (const auto& position : positions) {
    auto back = MapPosition::DeserializeJson(std::string_view(position.KeyText()));
    ASSERT_NE(back, nullptr) << position.KeyText();
    EXPECT_EQ(*back, position) << position.KeyText();
  }
  EXPECT_EQ(MapPosition(3, -2).KeyText(), "3:-2");
  EXPECT_EQ(MapPosition(3, -2).ToString(), "[3, -2]");
}

// Holds no state. It exists so that the object form runs once per wire form, while the text form
// needs no parameter.
class MapPositionForms : public testing::TestWithParam<wire_test::WireForm> {};

TEST_P(MapPositionForms, TheObjectFormLeavesOutZeroCoordinates) {
  struct Case {
    MapPosition position;
    const char* json;
  };
  // A missing coordinate reads as 0, which is why leaving out zeros loses nothing: {0, 0} becomes
  // "{}" and comes back as {0, 0}.
  const Case cases[] = {
      {{0, 0}, "{}"},
      {{5, 0}, R"({"x":5})"},
      {{0, -4}, R"({"y":-4})"},
      {{INT_MIN, 1}, R"({"x":-2147483648,"y":1})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Printed(c.position.SerializeJson()), Printed(c.json));
    EXPECT_EQ(c.position.Serialize(), Printed(c.json));
    auto back = MapPosition::DeserializeJson(GetParam().fromJson(c.json));
    ASSERT_NE(back, nullptr) << c.json;
    EXPECT_EQ(*back, c.position) << c.json;
  }
  // 4294967297 is 2^32 + 1, and only its low 32 bits are kept, giving 1. The quoted "7" is not
  // converted to a number, so y stays 0.
  auto truncated = MapPosition::DeserializeJson(GetParam().fromJson(R"({"x":4294967297,"y":"7"})"));
  EXPECT_EQ(*truncated, MapPosition(1, 0));
  // The null is given a type so that the object overload is chosen and not the text one.
  EXPECT_EQ(MapPosition::DeserializeJson(Engine::ITovObjectPtr()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, MapPositionForms, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

TEST(MapPosition, HashesAndComparesByCoordinates) {
  // The hash is x * 397 XOR y. For (1, 1) that is 397 ^ 1 = 396, where a sum would give 398.
  EXPECT_EQ(MapPosition(1, 0).GetHashCode(), 397);
  EXPECT_EQ(MapPosition(0, 1).GetHashCode(), 1);
  EXPECT_EQ(MapPosition(1, 1).GetHashCode(), 396);
  // The expected value is computed unsigned because signed overflow is undefined in C++. The
  // product wraps to 2147483251.
  EXPECT_EQ(MapPosition(INT_MAX, 0).GetHashCode(), static_cast<int>(0x7FFFFFFFu * 397u));  // wraps

  auto a = MapPosition::Create(4, 5);
  auto b = MapPosition::Create(4, 5);
  std::shared_ptr<MapPosition> none;
  EXPECT_TRUE(*a == *b);
  EXPECT_TRUE(a->Equals(*b));
  EXPECT_FALSE(*a == MapPosition(5, 4));
  // The pointers differ but the pointees match, so the comparison looks through them. One null is
  // unequal, two nulls are equal.
  EXPECT_TRUE(Wire::NullSafeEquals(a, b));
  EXPECT_FALSE(Wire::NullSafeEquals(a, none));
  EXPECT_TRUE(Wire::NullSafeEquals(none, none));
}

TEST(MapPosition, KeysAMapByValue) {
  // Large enough that the map hashes its keys; the lookups use other objects of equal value.
  Wire::OrderedDictionary<std::shared_ptr<MapPosition>, int> cells;
  // x and y both run from -3 to 2, which gives 36 keys. The value x * 10 + y differs for each
  // cell, so a wrong hit shows: (-2, 1) holds -19.
  for (int y = -3; y < 3; ++y)
    for (int x = -3; x < 3; ++x) cells.Set(MapPosition::Create(x, y), x * 10 + y);
  EXPECT_EQ(cells.size(), 36u);
  ASSERT_NE(cells.Find(MapPosition::Create(-2, 1)), nullptr);
  EXPECT_EQ(*cells.Find(MapPosition::Create(-2, 1)), -19);
  EXPECT_EQ(cells.Find(MapPosition::Create(3, 0)), nullptr);
  // Set returns false when an equal key is already present, and the size stays at 36.
  EXPECT_FALSE(cells.Set(MapPosition::Create(0, 0), 99));
  EXPECT_EQ(cells.size(), 36u);
  EXPECT_TRUE(cells.Remove(MapPosition::Create(0, 0)));
  EXPECT_EQ(cells.Find(MapPosition::Create(0, 0)), nullptr);
  // Looks up another key after the removal, to check that the remaining entries can still be
  // found.
  EXPECT_EQ(*cells.Find(MapPosition::Create(1, 1)), 11);
}

TEST(MapPosition, ArithmeticWrapsIn32Bits) {
  EXPECT_EQ(MapPosition(2, 3) + MapPosition(-5, 1), MapPosition(-3, 4));
  EXPECT_EQ(MapPosition(2, 3) - MapPosition(-5, 1), MapPosition(7, 2));
  // Both coordinates cross the limit: INT_MAX + 1 becomes INT_MIN, and INT_MIN - 1 becomes
  // INT_MAX. Plain int arithmetic would be undefined here, so the operators must keep this
  // wrapping.
  EXPECT_EQ(MapPosition(INT_MAX, INT_MIN) + MapPosition(1, -1), MapPosition(INT_MIN, INT_MAX));
  EXPECT_EQ(MapPosition(INT_MIN, 0) - MapPosition(1, 0), MapPosition(INT_MAX, 0));
  auto moved = MapPosition::Create(MapPosition(1, 2), 10, -20);
  EXPECT_EQ(*moved, MapPosition(11, -18));
  EXPECT_EQ(MapPosition(3, 4).vector2(), platform::Vector2(3, 4));
  // The map's y goes to the z axis of the 3D vector, and the height is 0.
  EXPECT_EQ(MapPosition(3, 4).vector3(), platform::Vector3(3, 0, 4));
}

TEST(MapPosition, DistanceAndInnerCells) {
  EXPECT_DOUBLE_EQ(MapPosition::Distance(MapPosition::Create(0, 0), MapPosition::Create(3, 4)), 5.0);
  EXPECT_DOUBLE_EQ(MapPosition::Distance(MapPosition::Create(-1, 2), MapPosition::Create(-1, 2)), 0.0);
  // A null end gives 0, the same result as two equal positions, so the distance alone cannot tell
  // a caller which it was.
  EXPECT_DOUBLE_EQ(MapPosition::Distance(nullptr, MapPosition::Create(3, 4)), 0.0);
  EXPECT_DOUBLE_EQ(MapPosition::Distance(MapPosition::Create(3, 4), nullptr), 0.0);

  struct Case {
    MapPosition size;
    int x, y;
    bool inner;
  };
  // The position acts as a size with exclusive upper bounds: for {3, 2}, x may be 0 to 2 and y 0
  // to 1. Size {0, 0} therefore has no inner cell.
  const Case cases[] = {
      {{0, 0}, 0, 0, false}, {{1, 1}, 0, 0, true},  {{1, 1}, 1, 0, false},
      {{3, 2}, 2, 1, true},  {{3, 2}, -1, 0, false}, {{3, 2}, 0, 2, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.size.IsInner(c.x, c.y), c.inner) << c.size.ToString() << c.x << "," << c.y;
}

// A grid of 2 x 2 cells, as the city view installs it. Cells are only handled by address here.
class FakeGrid : public ICityCellGrid {
 public:
  CityCell* GetCell(std::int32_t x, std::int32_t y) const override {
    // The null result is what drives the failing lookup below. The check also keeps the index
    // within the four bytes of storage.
    if (x < 0 || y < 0 || x >= 2 || y >= 2) return nullptr;
    // The address of one byte stands for a cell, row by row: (1, 0) is byte 1 and (0, 1) is byte
    // 2. No CityCell exists there, so the pointer may be compared but not dereferenced.
    return reinterpret_cast<CityCell*>(const_cast<unsigned char*>(&storage_[y * 2 + x]));
  }
  platform::Vector3 GetCellWorldPosition(const CityCell& cell) const override {
    // Reverses GetCell by subtracting the start of the storage: index 3 gives x = 1 and z = 1. It
    // works only for cells handed out by this same grid.
    const auto index = reinterpret_cast<const unsigned char*>(&cell) - storage_;
    return {static_cast<float>(index % 2), 0.0f, static_cast<float>(index / 2)};
  }
  CityCell* At(int x, int y) const { return GetCell(x, y); }

 private:
  unsigned char storage_[4] = {};
};

class CurrentGrid : public testing::Test {
 protected:
  // The current grid is a raw pointer to a fixture member, so TearDown must clear it before the
  // fixture is destroyed.
  void SetUp() override { ICityCellGrid::SetCurrent(&grid); }
  void TearDown() override { ICityCellGrid::SetCurrent(nullptr); }
  FakeGrid grid;
};

TEST_F(CurrentGrid, APositionFindsItsCellOrFailsNamingIt) {
  EXPECT_EQ(&MapPosition(1, 0).Cell(), grid.At(1, 0));
  // A try block and not EXPECT_THROW, because the message is checked too, including its uneven
  // spacing. (3, 4) lies outside the 2 x 2 grid, so GetCell returns null.
  try {
    (void)MapPosition(3, 4).Cell();
    FAIL() << "no cell at 3, 4";
  } catch (const NullReferenceError& error) {
    EXPECT_STREQ(error.what(), "Failed to get cell position x: 3  y:4");
  }
  // Without a current grid, even (1, 0), which was found above, fails with the same error type.
  ICityCellGrid::SetCurrent(nullptr);
  EXPECT_THROW((void)MapPosition(1, 0).Cell(), NullReferenceError);
}

}  // namespace
