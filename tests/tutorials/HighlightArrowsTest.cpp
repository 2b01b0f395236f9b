// The highlight's arrows as they are drawn: on the sides and corners asked, each pointing at the element
// (or its corner), bobbing toward it and away along that line on game time and coming back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "tests/tutorials/TutorialFixture.h"

namespace {

using platform::Vector2;
using Tutorials::Highlight;

struct Arrow {
  const char* name;
  int bit;
};
const Arrow kArrows[] = {{"ArrowTop", Highlight::ArrowTop},           {"ArrowRight", Highlight::ArrowRight},
                         {"ArrowBottom", Highlight::ArrowBottom},     {"ArrowLeft", Highlight::ArrowLeft},
                         {"ArrowRightTop", Highlight::ArrowRightTop}, {"ArrowRightBottom", Highlight::ArrowRightBottom}};

// Where an arrow was drawn: its centre, and the middle of its picture's bottom edge (the tip: the picture
// points down) and of its top edge.
struct Drawn {
  Vector2 centre, tip, tail;
};

float Length(const Vector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vector2 Unit(const Vector2& v) { return v * (1.0f / Length(v)); }
float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }

class HighlightArrowsTest : public tutorial_test::TutorialScreen {
 protected:
  HighlightArrowsTest() {
    button = Button("B", {100, 50});  // 160 x 60 around (740, 410)
    pump.Step();
    element = platform::Rect(660.0f, 380.0f, 160.0f, 60.0f);
  }

  bool Find(const char* name, Drawn& out) const {
    const platform::DrawCommand* command = backend.drawList().Find(name);
    if (command == nullptr || command->vertices.empty()) return false;
    Vector2 sum, tip, tail;
    int tips = 0, tails = 0;
    for (const platform::DrawVertex& v : command->vertices) {
      sum = sum + v.position;
      if (v.uv.y < 0.5f) {
        tip = tip + v.position;
        ++tips;
      } else {
        tail = tail + v.position;
        ++tails;
      }
    }
    out.centre = sum * (1.0f / static_cast<float>(command->vertices.size()));
    out.tip = tip * (1.0f / static_cast<float>(std::max(tips, 1)));
    out.tail = tail * (1.0f / static_cast<float>(std::max(tails, 1)));
    return true;
  }

  // What the arrow points at: the element's centre from a side, its corner from a corner.
  Vector2 Aim(int bit) const {
    if (bit == Highlight::ArrowRightTop) return {element.xMax(), element.yMax()};
    if (bit == Highlight::ArrowRightBottom) return {element.xMax(), element.yMin()};
    return element.center();
  }

  // Whether the point lies beyond the element on the arrow's side (or past both edges of its corner), in
  // line with the element's centre for a side.
  bool OnItsSide(int bit, const Vector2& p) const {
    const Vector2 c = element.center();
    switch (bit) {
      case Highlight::ArrowTop: return p.y > element.yMax() && std::fabs(p.x - c.x) < 1.0f;
      case Highlight::ArrowRight: return p.x > element.xMax() && std::fabs(p.y - c.y) < 1.0f;
      case Highlight::ArrowBottom: return p.y < element.yMin() && std::fabs(p.x - c.x) < 1.0f;
      case Highlight::ArrowLeft: return p.x < element.xMin() && std::fabs(p.y - c.y) < 1.0f;
      case Highlight::ArrowRightTop: return p.x > element.xMax() && p.y > element.yMax();
      case Highlight::ArrowRightBottom: return p.x > element.xMax() && p.y < element.yMin();
      default: return false;
    }
  }

  tutorial_test::KeyedButton* button = nullptr;
  platform::Rect element;
};

TEST_F(HighlightArrowsTest, TheArrowsAskedStandOnTheirSidesOrCornersAndPointAtTheElement) {
  for (int flags : {3, 15, 16, 48, 63}) {
    Highlight* h = highlights->AddHighlight(button->rectTransform(), flags);
    ASSERT_NE(h, nullptr);
    pump.Step(3);
    for (const Arrow& arrow : kArrows) {
      Drawn d;
      const bool drawn = Find(arrow.name, d);
      ASSERT_EQ(drawn, Highlight::Flag(flags, arrow.bit)) << "flags " << flags << " " << arrow.name;
      if (!drawn) continue;
      EXPECT_TRUE(OnItsSide(arrow.bit, d.centre))
          << "flags " << flags << " " << arrow.name << " at " << d.centre.x << "," << d.centre.y;
      EXPECT_TRUE(OnItsSide(arrow.bit, d.tip)) << arrow.name << " keeps off the element";
      const Vector2 pointing = Unit(d.tip - d.tail);
      const Vector2 wanted = Unit(Aim(arrow.bit) - d.centre);
      EXPECT_GT(Dot(pointing, wanted), 0.99f) << "flags " << flags << " " << arrow.name << " points at " << pointing.x
                                              << "," << pointing.y << ", not at the element";
    }
    highlights->RemoveHighlight(h);
    pump.Step();
  }
}

TEST_F(HighlightArrowsTest, EveryArrowBobsTowardTheElementAndAwayOnGameTimeAndComesBack) {
  highlights->AddHighlight(button->rectTransform(), 63);
  pump.Step();
  // One swing there and back is 40 fixed steps of 0.02 s: 0.8 s, 48 frames.
  std::map<std::string, std::vector<Drawn>> track;
  for (int frame = 0; frame <= 48; ++frame) {
    for (const Arrow& arrow : kArrows) {
      Drawn d;
      ASSERT_TRUE(Find(arrow.name, d)) << arrow.name;
      track[arrow.name].push_back(d);
    }
    pump.Step();
  }
  for (const Arrow& arrow : kArrows) {
    const std::vector<Drawn>& path = track[arrow.name];
    const Vector2 aim = Aim(arrow.bit);
    const Vector2 line = Unit(path.front().centre - aim);
    float nearest = 1e9f, farthest = -1e9f;
    bool closer = false, away = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
      const Vector2 from = path[i].centre - aim;
      const float along = Dot(from, line);
      nearest = std::min(nearest, along);
      farthest = std::max(farthest, along);
      EXPECT_LT(std::fabs(from.x * line.y - from.y * line.x), 0.5f) << arrow.name << " leaves its line at frame " << i;
      if (i > 0) {
        const float before = Dot(path[i - 1].centre - aim, line);
        closer = closer || along < before - 0.1f;
        away = away || along > before + 0.1f;
      }
    }
    EXPECT_TRUE(closer && away) << arrow.name << " moves toward the element and away";
    EXPECT_NEAR(farthest - nearest, 10.0f, 0.6f) << arrow.name << " swings twice its amplitude";
    EXPECT_NEAR(Length(path.back().centre - path.front().centre), 0.0f, 0.6f) << arrow.name << " comes back";
  }

  // The swing runs on game time: with the clock stopped the arrows stand.
  Drawn before, after;
  ASSERT_TRUE(Find("ArrowTop", before));
  platform::Time::SetTimeScale(0.0f);
  pump.Step(10);
  ASSERT_TRUE(Find("ArrowTop", after));
  platform::Time::SetTimeScale(1.0f);
  EXPECT_NEAR(Length(after.centre - before.centre), 0.0f, 0.01f);
}

}  // namespace
