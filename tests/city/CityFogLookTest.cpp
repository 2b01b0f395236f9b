// The fog of a foreign city as it is drawn: each fogged cell's cover lies exactly on its cell and covers
// all of it, so fogged neighbours join into one even cover with a clean edge along the cells' borders; a
// cell never seen hides its ground whatever it is, a cell seen before lets it show through, a cell in sight
// shows as it does without fog.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Materials.h"
#include "data/core/AppService.h"
#include "platform/render/Material.h"
#include "data/models/CityFogModel.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Mesh.h"
#include "tests/city/CityFixture.h"
#include "tests/presentation/OffscreenPictures.h"

namespace city_test {
namespace {

using platform::Color;
using platform::Vector2;
using platform::Vector3;
using testing_support::Picture;

// Water at both sides, grass between; in sight: (2, 2) and (3, 2); seen before: the ring around them;
// never seen: the rest.
const std::vector<std::string> kRows = {"w....w", "w....w", "w....w", "w....w", "w....w"};

CityFogState StateAt(int x, int y) {
  if (y == 2 && (x == 2 || x == 3)) return CityFogState::SeeNow;
  if (x >= 1 && x <= 4 && y >= 1 && y <= 3) return CityFogState::WasHere;
  return CityFogState::None;
}

float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

class CityFogLookTest : public CityTest {
 protected:
  void SetUp() override {
    std::string error;
    if (pictures.Open(error) == nullptr) GTEST_SKIP() << "no offscreen display: " << error;
    auto city = MakeCity(kRows, AttitudeKind::Enemy);
    auto fog = std::make_shared<CityFogModel>();
    fog->defaultState = CityFogState::None;
    fog->cells = std::make_shared<Wire::OrderedDictionary<std::shared_ptr<MapPosition>, CityFogState>>();
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x)
        if (StateAt(x, y) != CityFogState::None) fog->cells->Set(std::make_shared<MapPosition>(x, y), StateAt(x, y));
    city->fog = fog;
    view = OpenCity(city);
    ASSERT_NE(view, nullptr);
    grid = view->cityGrid();
    ASSERT_TRUE(grid->FogOfWar()) << "a foreign city shows its fog";
    pump.StepSeconds(1.5);  // the fog fades all the way in
  }
  void TearDown() override { pictures.Close(); }

  // The cell's square at the height of its fog cover, on the screen.
  std::array<Vector2, 4> Square(CityCell& cell) const {
    const float height = cell._hexFogRenderer->mesh->vertices().front().y;
    std::array<Vector2, 4> out;
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
      const Vector3 p = platform::Camera::main()->WorldToScreenPoint(
          cell.worldPosition() + Vector3(corners[i][0], height, corners[i][1]));
      out[static_cast<std::size_t>(i)] = {p.x, p.y};
    }
    return out;
  }
  static float Area(const std::array<Vector2, 4>& q) {
    return std::fabs(Cross(q[0], q[1], q[2])) / 2.0f + std::fabs(Cross(q[0], q[2], q[3])) / 2.0f;
  }
  // Whether p lies in the convex quad, within a tolerance in pixels.
  static bool Inside(const std::array<Vector2, 4>& q, const Vector2& p, float tolerance) {
    for (int i = 0; i < 4; ++i) {
      const Vector2& a = q[static_cast<std::size_t>(i)];
      const Vector2& b = q[static_cast<std::size_t>((i + 1) % 4)];
      const float edge = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
      if (Cross(a, b, p) / edge < -tolerance) return false;
    }
    return true;
  }
  // A point of the cell on the screen (offsets in cell units from its centre), when no interface covers it.
  static bool Spot(CityCell& cell, float dx, float dz, Vector2& out) {
    const Vector3 p = platform::Camera::main()->WorldToScreenPoint(cell.worldPosition() + Vector3(dx, 0.0f, dz));
    out = {p.x, p.y};
    return out.x > 2 && out.y > 2 && out.x < 718 && out.y < 1278 && !AppService::IsOverUI(out);
  }

  gui_test::OffscreenPictures pictures;
  CityView* view = nullptr;
  CityGrid* grid = nullptr;
};

TEST_F(CityFogLookTest, EachFoggedCellIsCoveredEdgeToEdgeAndNothingOfItsCoverLiesOutsideIt) {
  pump.Step();
  const platform::DrawList& list = pictures.backend->drawList();
  grid->ForEach([&](CityCell& cell) {
    const int id = cell._hexFogRenderer->GetInstanceID();
    std::vector<const platform::DrawCommand*> covers;
    for (const platform::DrawCommand& c : list.commands)
      if (c.instanceId == id && c.kind == platform::DrawCommand::Kind::Geometry) covers.push_back(&c);
    if (cell.fogState() == CityFogState::SeeNow) {
      EXPECT_TRUE(covers.empty()) << cell.ToString() << " is in sight";
      return;
    }
    ASSERT_EQ(covers.size(), 1u) << cell.ToString() << " is fogged";
    const std::array<Vector2, 4> square = Square(cell);
    float area = 0.0f;
    const platform::DrawCommand& cover = *covers.front();
    for (const platform::DrawVertex& v : cover.vertices)
      EXPECT_TRUE(Inside(square, v.position, 0.5f))
          << cell.ToString() << ": a corner of its cover at " << v.position.x << "," << v.position.y << " is outside it";
    for (std::size_t t = 0; t + 2 < cover.indices.size(); t += 3) {
      const auto& a = cover.vertices[static_cast<std::size_t>(cover.indices[t])].position;
      const auto& b = cover.vertices[static_cast<std::size_t>(cover.indices[t + 1])].position;
      const auto& c = cover.vertices[static_cast<std::size_t>(cover.indices[t + 2])].position;
      area += std::fabs(Cross(a, b, c)) / 2.0f;
    }
    EXPECT_NEAR(area, Area(square), Area(square) * 0.01f) << cell.ToString() << " is covered edge to edge, once";
  });
}

TEST_F(CityFogLookTest, UnseenGroundIsHiddenEvenlySeenGroundShowsThroughAndGroundInSightIsBare) {
  Picture fogged = pictures.Shoot(pump, "fogged.png");
  grid->SetFogOfWar(false);
  pump.StepSeconds(1.5);
  Picture bare = pictures.Shoot(pump, "bare.png");

  // Every point of every cell never seen, near its corners too, shows one colour, over grass and water alike.
  bool haveFull = false;
  Color full;
  int points = 0;
  grid->ForEach([&](CityCell& cell) {
    for (float dx : {-0.45f, 0.0f, 0.45f}) {
      for (float dz : {-0.45f, 0.0f, 0.45f}) {
        Vector2 p;
        if (!Spot(cell, dx, dz, p)) continue;
        const Color seen = fogged.At(static_cast<int>(p.x), static_cast<int>(p.y));
        const Color ground = bare.At(static_cast<int>(p.x), static_cast<int>(p.y));
        switch (cell.fogState()) {
          case CityFogState::None:
            if (!haveFull) {
              full = seen;
              haveFull = true;
            }
            ++points;
            EXPECT_TRUE(Picture::Near(seen, full, 0.02f)) << cell.ToString() << " at " << dx << "," << dz;
            break;
          case CityFogState::WasHere:
            EXPECT_FALSE(Picture::Near(seen, ground, 0.05f)) << cell.ToString() << " is fogged";
            EXPECT_FALSE(Picture::Near(seen, full, 0.05f)) << cell.ToString() << " shows its ground through";
            break;
          case CityFogState::SeeNow:
            EXPECT_TRUE(Picture::Near(seen, ground, 0.02f)) << cell.ToString() << " at " << dx << "," << dz;
            break;
        }
      }
    }
  });
  EXPECT_GT(points, 40) << "the cells never seen lie in sight of the camera";
  // A cell seen before shows its ground at half through the fog's tint.
  CityCell* seenBefore = grid->GetCell(1, 2);
  Vector2 p;
  ASSERT_TRUE(Spot(*seenBefore, 0.0f, 0.0f, p));
  const Color ground = bare.At(static_cast<int>(p.x), static_cast<int>(p.y));
  const Color tint = AppService::Database()->Materials()->cellHexFogSemi()->color();
  const Color half = fogged.At(static_cast<int>(p.x), static_cast<int>(p.y));
  EXPECT_TRUE(Picture::Near(half, Color((ground.r + tint.r) / 2, (ground.g + tint.g) / 2, (ground.b + tint.b) / 2, 1), 0.03f))
      << half.r << "," << half.g << "," << half.b << " over " << ground.r << "," << ground.g << "," << ground.b;
}

}  // namespace
}  // namespace city_test
