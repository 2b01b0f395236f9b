// The city's nameplate layer: plates fitted to their names and stacked so none covers another, steady from
// frame to frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "city/combat/ArmyComponents.h"
#include "content/Armies.h"
#include "content/ArmyNameplates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ui/KeepOnScreen.h"
#include "tests/support/ClientReset.h"

namespace {

struct Box {
  float left, right, below, above;
};

class ArmyNameplatesTest : public ::testing::Test {
 protected:
  ArmyNameplatesTest() {
    RegisterArmyTemplates();
    layer = platform::ui::CreateRect("ArmyEmblems", nullptr, {1280.0f, 720.0f});
    nameplates = layer->gameObject()->AddComponent<ArmyNameplates>();
  }
  ~ArmyNameplatesTest() override { testing_support::ResetClientState(); }

  ArmyEmblem* Add(const std::string& name, platform::Vector2 at, float scale = 1.0f, bool order = false,
                  bool banner = false) {
    auto* emblem = platform::Instantiate<ArmyEmblem>(platform::Template("ArmyEmblem"), layer);
    emblem->_textArmyName->text = name;
    emblem->_actionContainer->SetActive(order);
    emblem->_banner->gameObject()->SetActive(banner);
    emblem->transform()->SetLocalScale(platform::Vector3(scale, scale, 1.0f));
    emblem->rectTransform()->SetAnchoredPosition(at);
    emblems.push_back(emblem);
    return emblem;
  }

  // What a plate covers in the layer: its row and, while shown, the order box above it.
  static Box BoxOf(ArmyEmblem* emblem) {
    platform::RectTransform* rect = emblem->rectTransform();
    const float scale = rect->localScale().x;
    const platform::Vector2 at = rect->anchoredPosition();
    const float half = rect->sizeDelta().x / 2.0f * scale;
    const float above = (emblem->_actionContainer->activeSelf() ? 49.0f : 17.0f) * scale;
    return {at.x - half, at.x + half, at.y - 17.0f * scale, at.y + above};
  }

  void ExpectApart() {
    for (size_t i = 0; i < emblems.size(); ++i)
      for (size_t j = i + 1; j < emblems.size(); ++j) {
        const Box a = BoxOf(emblems[i]), b = BoxOf(emblems[j]);
        const bool cover = a.left < b.right && b.left < a.right && a.below < b.above && b.below < a.above;
        EXPECT_FALSE(cover) << emblems[i]->_textArmyName->text << " covers " << emblems[j]->_textArmyName->text;
      }
  }

  platform::RectTransform* layer = nullptr;
  ArmyNameplates* nameplates = nullptr;
  std::vector<ArmyEmblem*> emblems;
};

TEST_F(ArmyNameplatesTest, PlatesThatWouldCoverEachOtherAreStackedAndTheNearerKeepsItsPlace) {
  struct Cluster {
    const char* what;
    std::vector<platform::Vector2> at;
    float scale;
    bool order;
  };
  const Cluster clusters[] = {
      {"five on one spot", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, 1.0f, false},
      {"side by side, half across", {{0, 0}, {60, 5}, {120, -5}, {-70, 8}}, 1.0f, true},
      {"small plates, zoomed out", {{0, 0}, {10, 2}, {-15, 4}, {300, 0}, {305, 1}}, 0.4f, true},
      {"a column under order boxes", {{0, 0}, {0, 20}, {0, 40}, {0, 60}}, 1.35f, true},
      // Lifts far from the layer's centre round: a plate lifted onto another's edge must still come to rest.
      {"far up, odd scale", {{300.3f, 5000.7f}, {300.9f, 5000.1f}, {299.1f, 5001.3f}, {301.7f, 4999.9f}},
       0.7137f, true},
  };
  for (const Cluster& cluster : clusters) {
    SCOPED_TRACE(cluster.what);
    for (size_t i = 0; i < cluster.at.size(); ++i)
      Add("Army" + std::to_string(i), cluster.at[i], cluster.scale, cluster.order);
    nameplates->Arrange();
    ExpectApart();
    // The lowest plate stands where its army put it; every plate keeps its x and only ever rises.
    float lowest = cluster.at[0].y;
    for (const auto& at : cluster.at) lowest = std::min(lowest, at.y);
    bool lowestKept = false;
    for (size_t i = 0; i < emblems.size(); ++i) {
      const platform::Vector2 now = emblems[i]->rectTransform()->anchoredPosition();
      EXPECT_EQ(now.x, cluster.at[i].x);
      EXPECT_GE(now.y, cluster.at[i].y);
      lowestKept = lowestKept || (cluster.at[i].y == lowest && now.y == lowest);
    }
    EXPECT_TRUE(lowestKept);
    for (ArmyEmblem* emblem : emblems) platform::Object::DestroyImmediate(emblem->gameObject());
    emblems.clear();
  }
}

TEST_F(ArmyNameplatesTest, APileOnOneSpotStandsInOneColumnInTheOrderOfNearness) {
  // A layer tall enough for the whole pile, so no plate has to step aside; the armies stand a tenth apart in
  // a shuffled order, some with the order box, and their names differ in length.
  layer->SetSizeDelta({1280.0f, 4000.0f});
  constexpr int kPile = 50;
  for (int i = 0; i < kPile; ++i) {
    const int near = i * 17 % kPile;  // 0 is the nearest army
    Add("Army" + std::string(static_cast<std::size_t>(near % 5), 'W') + std::to_string(near),
        {0.0f, -1500.0f + 0.1f * static_cast<float>(near)}, 1.0f, near % 3 == 0);
  }
  nameplates->Arrange();
  std::vector<ArmyEmblem*> byNearness(kPile);
  for (int i = 0; i < kPile; ++i)
    byNearness[static_cast<std::size_t>(i * 17 % kPile)] = emblems[static_cast<std::size_t>(i)];
  EXPECT_EQ(byNearness[0]->rectTransform()->anchoredPosition().y, -1500.0f);
  for (std::size_t k = 0; k < byNearness.size(); ++k) {
    EXPECT_EQ(byNearness[k]->rectTransform()->anchoredPosition().x, 0.0f);
    if (k == 0) continue;
    // Each plate stands on the one of the next nearer army, the gap between them.
    EXPECT_NEAR(BoxOf(byNearness[k]).below, BoxOf(byNearness[k - 1]).above + nameplates->gap, 1e-3f) << k;
  }
  ExpectApart();
}

TEST_F(ArmyNameplatesTest, APlateAtTheSideEdgeIsKeptWhollyInside) {
  ArmyEmblem* left = Add("Leftmost", {-660.0f, 0.0f});
  ArmyEmblem* right = Add("Rightmost", {650.0f, 10.0f}, 0.5f);
  nameplates->Arrange();
  EXPECT_GE(BoxOf(left).left, -640.0f);
  EXPECT_LE(BoxOf(right).right, 640.0f);
  EXPECT_LT(BoxOf(left).right, -400.0f);  // moved in only as far as its edge
}

TEST_F(ArmyNameplatesTest, APlateFitsANameOfAnyLengthWithTheBannerBesideIt) {
  for (const char* name : {"W", "WolRi", "TheVeryLongArmyNameOfFiveWords", "Ærøskøbing Ωmega"}) {
    SCOPED_TRACE(name);
    ArmyEmblem* emblem = Add(name, {0, 0}, 1.0f, false, true);
    nameplates->Arrange();
    platform::Text* label = emblem->_textArmyName.get();
    const float plate = emblem->rectTransform()->sizeDelta().x;
    const float nameLeft = label->rectTransform()->anchoredPosition().x - label->rectTransform()->sizeDelta().x / 2;
    const float nameRight = nameLeft + label->rectTransform()->sizeDelta().x;
    EXPECT_GE(label->rectTransform()->sizeDelta().x, label->preferredWidth());
    EXPECT_GE(nameLeft, -plate / 2);
    const auto* banner = emblem->_banner->rectTransform();
    EXPECT_GE(banner->anchoredPosition().x - banner->sizeDelta().x / 2, nameRight);
    EXPECT_LE(banner->anchoredPosition().x + banner->sizeDelta().x / 2, plate / 2);
    platform::Object::DestroyImmediate(emblem->gameObject());
    emblems.clear();
  }
}

TEST_F(ArmyNameplatesTest, TheStackingHoldsStillFromFrameToFrame) {
  Add("Alpha", {0, 0});
  Add("Beta", {10, 0});
  Add("Gamma", {20, 0});
  nameplates->Arrange();
  std::vector<platform::Vector2> first;
  for (ArmyEmblem* emblem : emblems) first.push_back(emblem->rectTransform()->anchoredPosition());
  // A frame in which the armies place their plates again where they stand, then one in which they do not.
  for (size_t i = 0; i < emblems.size(); ++i)
    emblems[i]->rectTransform()->SetAnchoredPosition({10.0f * static_cast<float>(i), 0.0f});
  nameplates->Arrange();
  nameplates->Arrange();
  for (size_t i = 0; i < emblems.size(); ++i) {
    EXPECT_EQ(emblems[i]->rectTransform()->anchoredPosition().x, first[i].x);
    EXPECT_EQ(emblems[i]->rectTransform()->anchoredPosition().y, first[i].y);
  }
  // An army that walks off takes its plate along and the others settle down again.
  emblems[0]->rectTransform()->SetAnchoredPosition({600.0f, 0.0f});
  emblems[1]->rectTransform()->SetAnchoredPosition({10.0f, 0.0f});
  emblems[2]->rectTransform()->SetAnchoredPosition({20.0f, 0.0f});
  nameplates->Arrange();
  EXPECT_EQ(emblems[0]->rectTransform()->anchoredPosition().y, 0.0f);
  EXPECT_EQ(emblems[1]->rectTransform()->anchoredPosition().y, 0.0f);
  ExpectApart();
}

// The layer keeps each plate's parts from frame to frame; a plate that lost its emblem stops being stacked
// (the one it lifted comes down), and a plate that comes to stand in another's place is fitted as its own.
TEST_F(ArmyNameplatesTest, APlateThatLostItsEmblemOrTookAnothersPlaceIsSeenAsItIsNow) {
  Add("Alpha", {0, 0});
  ArmyEmblem* lifted = Add("Beta", {10, 0});
  nameplates->Arrange();
  ASSERT_GT(lifted->rectTransform()->anchoredPosition().y, 0.0f);

  platform::Object::DestroyImmediate(emblems[0]);
  emblems.erase(emblems.begin());
  lifted->rectTransform()->SetAnchoredPosition({10, 0});
  nameplates->Arrange();
  EXPECT_EQ(lifted->rectTransform()->anchoredPosition().y, 0.0f) << "nothing is left to step over";

  // A plate hidden: the one after it takes its place among the plates and is fitted to its own new name.
  ArmyEmblem* other = Add("Gamma", {400, 0});
  nameplates->Arrange();
  const float width = other->rectTransform()->sizeDelta().x;
  lifted->gameObject()->SetActive(false);
  other->_textArmyName->text = "A much longer name than Gamma";
  nameplates->Arrange();
  EXPECT_GT(other->rectTransform()->sizeDelta().x, width + 50.0f);
  EXPECT_EQ(other->rectTransform()->anchoredPosition().x, 400.0f);
}

// A screen with a header 200 high, a row of buttons 82 high and handles 40 wide at the sides: the layer of
// the plates under a canvas that says so, and a layer of job buttons.
class ArmyNameplatesOnScreenTest : public ArmyNameplatesTest {
 protected:
  ArmyNameplatesOnScreenTest() {
    canvas = platform::ui::CreateRect("Canvas", nullptr, {1280.0f, 720.0f});
    auto* area = canvas->gameObject()->AddComponent<MarkerArea>();
    area->top = 200.0f;
    area->bottom = 82.0f;
    area->left = area->right = 40.0f;
    layer->SetParent(canvas, false);
    buttons = platform::ui::CreateRect("JobButtons", canvas, {1280.0f, 720.0f});
    nameplates->avoid = buttons;
  }

  void ExpectBetweenTheBars() {
    for (ArmyEmblem* emblem : emblems) {
      const Box box = BoxOf(emblem);
      EXPECT_LE(box.above, 360.0f - 200.0f + 0.01f) << emblem->_textArmyName->text << " reaches into the header";
      EXPECT_GE(box.below, -360.0f + 82.0f - 0.01f) << emblem->_textArmyName->text << " reaches into the buttons";
      EXPECT_GE(box.left, -640.0f + 40.0f - 0.01f) << emblem->_textArmyName->text;
      EXPECT_LE(box.right, 640.0f - 40.0f + 0.01f) << emblem->_textArmyName->text;
    }
  }

  platform::RectTransform* canvas = nullptr;
  platform::RectTransform* buttons = nullptr;
};

TEST_F(ArmyNameplatesOnScreenTest, PlatesKeepBetweenTheScreensBarsAndApart) {
  struct Case {
    const char* what;
    std::vector<platform::Vector2> at;
    bool order;
  };
  const Case cases[] = {
      {"an army under the header", {{0, 300}}, true},
      {"an army under the buttons", {{100, -330}}, false},
      {"an army behind the left handle", {{-620, 0}}, false},
      // Stacking would lift the upper plates into the header: they go aside or below instead.
      {"a crowd just below the header", {{0, 100}, {20, 110}, {-30, 120}, {10, 130}}, true},
      {"a crowd at the top corner", {{-560, 140}, {-540, 150}, {-600, 160}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t i = 0; i < c.at.size(); ++i) Add("Army" + std::to_string(i), c.at[i], 1.0f, c.order);
    nameplates->Arrange();
    ExpectBetweenTheBars();
    ExpectApart();
    for (ArmyEmblem* emblem : emblems) platform::Object::DestroyImmediate(emblem->gameObject());
    emblems.clear();
  }
  // Where there is room, a plate stays at its army.
  ArmyEmblem* free = Add("Free", {50.0f, -20.0f});
  nameplates->Arrange();
  EXPECT_EQ(free->rectTransform()->anchoredPosition().x, 50.0f);
  EXPECT_EQ(free->rectTransform()->anchoredPosition().y, -20.0f);
}

TEST_F(ArmyNameplatesOnScreenTest, APlateStepsAsideFromAJobButtonAndBackWhenItGoes) {
  platform::RectTransform* button = platform::ui::CreateRect("JobButton", buttons, {64.0f, 64.0f});
  button->SetAnchoredPosition({0.0f, 0.0f});
  ArmyEmblem* emblem = Add("Under", {10.0f, 5.0f});
  nameplates->Arrange();
  const Box box = BoxOf(emblem);
  const bool covered = box.left < 32.0f && -32.0f < box.right && box.below < 32.0f && -32.0f < box.above;
  EXPECT_FALSE(covered) << "the button hides the name";
  ExpectBetweenTheBars();
  // The button goes (its building was pulled down): the plate comes back to its army.
  platform::Object::DestroyImmediate(button->gameObject());
  nameplates->Arrange();
  EXPECT_EQ(emblem->rectTransform()->anchoredPosition().x, 10.0f);
  EXPECT_EQ(emblem->rectTransform()->anchoredPosition().y, 5.0f);
}

// Frame by frame, plates that move, come and go are stacked exactly as a layer that meets the same plates for
// the first time stacks them. On every other frame only the armies that moved place their plates again, as
// standing armies leave a lifted plate where the layer put it.
TEST_F(ArmyNameplatesOnScreenTest, EachFramesStackingIsTheStackingOfTheSamePlatesFromScratch) {
  struct Wanted {
    std::string name;
    platform::Vector2 at;
    bool order = false;
  };
  using Frame = std::vector<Wanted>;
  auto pile = [](int n, platform::Vector2 at, const std::string& prefix = "Pile") {
    Frame frame;
    for (int i = 0; i < n; ++i) frame.push_back({prefix + std::to_string(i), at, i % 2 == 0});
    return frame;
  };
  auto with = [](Frame frame, std::initializer_list<Wanted> more) {
    frame.insert(frame.end(), more);
    return frame;
  };
  std::vector<Frame> walkThrough;
  for (int step = 0; step <= 10; ++step)
    walkThrough.push_back(with(pile(5, {0.0f, -100.0f}), {{"Walker", {-200.0f + 40.0f * static_cast<float>(step), -95.0f}}}));
  Frame comeAndGoBefore = pile(4, {100.0f, 0.0f});
  Frame comeAndGoAfter = comeAndGoBefore;
  comeAndGoAfter.erase(comeAndGoAfter.begin() + 1);
  comeAndGoAfter.push_back({"Newcomer", {100.0f, 0.0f}, true});
  const Frame underHeader = with(pile(3, {0.0f, 120.0f}), {{"Header", {10.0f, 300.0f}, true}});
  Frame intoHeader = underHeader;
  intoHeader[0].at = {0.0f, 250.0f};
  struct Case {
    const char* what;
    std::vector<Frame> frames;
  };
  const std::vector<Case> cases = {
      {"a pile on one spot, standing", {pile(6, {0.0f, -100.0f}), pile(6, {0.0f, -100.0f}), pile(6, {0.0f, -100.0f})}},
      {"a plate walking through a pile", walkThrough},
      {"one plate coming and one going in the same frame", {comeAndGoBefore, comeAndGoAfter, comeAndGoAfter}},
      {"plates under the header, one rising into it", {underHeader, underHeader, intoHeader, intoHeader, underHeader}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<std::string, ArmyEmblem*>> live;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      const Frame& frame = c.frames[f];
      // The plates gone this frame go; the others are placed by their armies; new ones come at the end.
      for (auto it = live.begin(); it != live.end();) {
        const bool stays = std::any_of(frame.begin(), frame.end(), [&](const Wanted& w) { return w.name == it->first; });
        if (stays) {
          ++it;
          continue;
        }
        platform::Object::DestroyImmediate(it->second->gameObject());
        it = live.erase(it);
      }
      emblems.clear();
      for (const Wanted& w : frame) {
        auto known = std::find_if(live.begin(), live.end(), [&](const auto& l) { return l.first == w.name; });
        if (known == live.end()) {
          live.emplace_back(w.name, Add(w.name, w.at, 1.0f, w.order));
          continue;
        }
        ArmyEmblem* emblem = known->second;
        const auto before = std::find_if(c.frames[f - 1].begin(), c.frames[f - 1].end(),
                                          [&](const Wanted& b) { return b.name == w.name; });
        const bool moved = before->at.x != w.at.x || before->at.y != w.at.y;
        if (moved || f % 2 == 0) emblem->rectTransform()->SetAnchoredPosition(w.at);
      }
      nameplates->Arrange();

      // The same plates, in the same order, met by a new layer.
      platform::RectTransform* freshLayer = platform::ui::CreateRect("Fresh", canvas, {1280.0f, 720.0f});
      auto* fresh = freshLayer->gameObject()->AddComponent<ArmyNameplates>();
      fresh->avoid = buttons;
      std::vector<ArmyEmblem*> freshPlates;
      for (const auto& [name, emblem] : live) {
        const Wanted& w = *std::find_if(frame.begin(), frame.end(), [&](const Wanted& x) { return x.name == name; });
        auto* plate = platform::Instantiate<ArmyEmblem>(platform::Template("ArmyEmblem"), freshLayer);
        plate->_textArmyName->text = name;
        plate->_actionContainer->SetActive(w.order);
        plate->_banner->gameObject()->SetActive(false);
        plate->rectTransform()->SetAnchoredPosition(w.at);
        freshPlates.push_back(plate);
      }
      fresh->Arrange();
      for (std::size_t i = 0; i < live.size(); ++i) {
        const platform::Vector2 kept = live[i].second->rectTransform()->anchoredPosition();
        const platform::Vector2 anew = freshPlates[i]->rectTransform()->anchoredPosition();
        EXPECT_EQ(kept.x, anew.x) << live[i].first;
        EXPECT_EQ(kept.y, anew.y) << live[i].first;
        EXPECT_EQ(live[i].second->rectTransform()->sizeDelta().x, freshPlates[i]->rectTransform()->sizeDelta().x)
            << live[i].first;
      }
      platform::Object::DestroyImmediate(freshLayer->gameObject());
      emblems.clear();
      for (const auto& entry : live) emblems.push_back(entry.second);
      ExpectApart();
    }
    for (const auto& entry : live) platform::Object::DestroyImmediate(entry.second->gameObject());
    emblems.clear();
  }
}

}  // namespace
