// Paths and their steps: lists that may be absent, element access, equality, and the cell lookup of a step.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "data/models/PathModel.h"
#include "data/models/StepModel.h"
#include "tests/data/WireForms.h"

namespace {

using wire_test::Printed;

// Checks reading, writing, step access and comparison of paths in each wire form, and then step
// equality and cell lookup on steps built in code. The path tests feed text through the form under
// test into the model reader, while the two StepModel tests need no form. The last test installs a
// grid through a static setter, so it must set it back to null before its local grid is destroyed.
class Paths : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  std::shared_ptr<PathModel> Read(std::string_view json) const {
    return PathModel::DeserializeJson(GetParam().fromJson(json));
  }
};

TEST_P(Paths, AnAbsentListAndAnEmptyListStayApart) {
  auto none = Read("{}");
  EXPECT_EQ(none->steps, nullptr);
  // Both a null list and an empty one count as empty, so only the list pointer or the written text
  // tells them apart.
  EXPECT_TRUE(none->IsEmpty());
  EXPECT_EQ(none->Length(), 0);
  EXPECT_EQ(Printed(none->SerializeJson()), Printed("{}"));

  auto empty = Read(R"({"steps": []})");
  ASSERT_NE(empty->steps, nullptr);
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_EQ(Printed(empty->SerializeJson()), Printed(R"({"steps": []})"));
  EXPECT_EQ(PathModel::DeserializeJson(nullptr), nullptr);
}

TEST_P(Paths, StepsReadInOrderWithNullForNonObjects) {
  auto path = Read(R"({"steps": [{"position": {"x": 1}, "moveFactor": 1.5}, "x", {"position": {"y": 2}}]})");
  ASSERT_EQ(path->Length(), 3);
  EXPECT_FALSE(path->IsEmpty());
  EXPECT_EQ(*path->FirstStep(), StepModel(MapPosition::Create(1, 0), 1.5f));
  // The text "x" is no object, but it keeps its slot as null, so the later step stays at index 2
  // and is written back there.
  EXPECT_EQ(path->GetStep(1), nullptr);
  EXPECT_EQ(*path->LastStep(), StepModel(MapPosition::Create(0, 2), 0.0f));
  EXPECT_EQ(path->GetStep(-1), nullptr);
  // Indexes just outside either end give null and do not throw.
  EXPECT_EQ(path->GetStep(path->Length()), nullptr);
  EXPECT_EQ(Printed(path->SerializeJson()),
            Printed(R"({"steps": [{"position": {"x": 1}, "moveFactor": 1.5}, null, {"position": {"y": 2}}]})"));
}

// These accessors throw where GetStep returns null, and the error tells an absent list from an
// empty one.
TEST_P(Paths, FirstAndLastStepNeedSteps) {
  auto none = Read("{}");
  auto empty = Read(R"({"steps": []})");
  EXPECT_THROW(none->FirstStep(), NullReferenceError);
  EXPECT_THROW(none->LastStep(), NullReferenceError);
  EXPECT_THROW(empty->FirstStep(), std::out_of_range);
  EXPECT_THROW(empty->LastStep(), std::out_of_range);
  EXPECT_EQ(empty->GetStep(0), nullptr);
}

TEST_P(Paths, PathsCompareTheirStepListsByIdentity) {
  constexpr const char* kText = R"({"steps": [{"moveFactor": 1}]})";
  auto a = Read(kText);
  auto b = Read(kText);
  // The same text read twice gives two separate lists, so the paths differ even with equal steps.
  // Sharing one list makes them equal.
  EXPECT_FALSE(*a == *b);
  EXPECT_TRUE(*a == *a);
  b->steps = a->steps;
  EXPECT_TRUE(*a == *b);
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  EXPECT_TRUE(*Read("{}") == *Read("{}"));
  EXPECT_EQ(Read("{}")->GetHashCode(), 0);
  EXPECT_FALSE(Wire::NullSafeEquals(a, std::shared_ptr<PathModel>()));
  EXPECT_EQ(PathModel::SerializeJson(a), nullptr);
}

TEST_P(Paths, AStepWithoutMoveFactorKeepsZero) {
  auto step = StepModel::DeserializeJson(GetParam().fromJson(R"({"position": {"x": 2, "y": 3}})"));
  EXPECT_EQ(step->moveFactor, 0.0f);
  EXPECT_EQ(Printed(step->SerializeJson()), Printed(R"({"position": {"x": 2, "y": 3}})"));
  auto bare = StepModel::DeserializeJson(GetParam().fromJson(R"({"position": 5, "moveFactor": 0.25})"));
  // The number 5 is no object, so the position is null and is left out again in writing.
  EXPECT_EQ(bare->position, nullptr);
  EXPECT_EQ(Printed(bare->SerializeJson()), Printed(R"({"moveFactor": 0.25})"));
}

INSTANTIATE_TEST_SUITE_P(Forms, Paths, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

TEST(StepModel, ComparesPositionsByValueAndFactorsAsFloats) {
  struct Case {
    StepModel a, b;
    bool equal;
  };
  const Case cases[] = {
      {{MapPosition::Create(1, 2), 0.5f}, {MapPosition::Create(1, 2), 0.5f}, true},
      {{nullptr, 0.5f}, {nullptr, 0.5f}, true},
      {{MapPosition::Create(1, 2), 0.0f}, {MapPosition::Create(1, 2), -0.0f}, true},
      {{MapPosition::Create(1, 2), 0.5f}, {nullptr, 0.5f}, false},
      {{nullptr, 0.5f}, {MapPosition::Create(1, 2), 0.5f}, false},
      {{MapPosition::Create(1, 2), 0.5f}, {MapPosition::Create(2, 1), 0.5f}, false},
      {{MapPosition::Create(1, 2), 0.5f}, {MapPosition::Create(1, 2), 0.25f}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.Serialize() << " vs " << c.b.Serialize();
    if (c.equal) {
      // Hashes are checked for equal pairs alone, since unequal steps may share one. The zero pair
      // needs a hash that ignores the sign of zero.
      EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode()) << c.a.Serialize();
    }
  }
}

class GridOfOne : public ICityCellGrid {
 public:
  // The pointer is the address of a plain byte posing as a cell. It serves for comparing addresses
  // and must not be dereferenced.
  CityCell* GetCell(std::int32_t x, std::int32_t y) const override {
    return x == 0 && y == 0 ? reinterpret_cast<CityCell*>(const_cast<unsigned char*>(&cell_)) : nullptr;
  }
  // Ignores the cell and returns a fixed point, so callers can check that the position came from
  // this grid.
  platform::Vector3 GetCellWorldPosition(const CityCell& cell) const override { return {7, 0, 9}; }

 private:
  unsigned char cell_ = 0;
};

TEST(StepModel, FindsItsCellInTheCurrentGrid) {
  GridOfOne grid;
  ICityCellGrid::SetCurrent(&grid);
  const StepModel inside(MapPosition::Create(0, 0), 1.0f);
  const StepModel outside(MapPosition::Create(1, 0), 1.0f);
  EXPECT_EQ(inside.Cell(), grid.GetCell(0, 0));
  EXPECT_EQ(inside.CellPosition(), platform::Vector3(7, 0, 9));
  EXPECT_EQ(outside.Cell(), nullptr);
  // A cell outside the grid is null when asked for directly, but asking for its position throws.
  EXPECT_THROW(outside.CellPosition(), NullReferenceError);
  // A default step has no position, which throws even though a grid is set.
  EXPECT_THROW(StepModel().Cell(), NullReferenceError);
  // Drops the pointer to the local grid and also sets up the last check: a lookup without a grid
  // throws.
  ICityCellGrid::SetCurrent(nullptr);
  EXPECT_THROW(inside.Cell(), NullReferenceError);
}

}  // namespace
