// The small tools of the reusable library: weighted choice with pacing, the ping-pong value, the callback
// tween, the plain value types and the map helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/OrderedDictionary.h"
#include "foundation/core/PrefsKind.h"
#include "foundation/utils/MapExtensions.h"
#include "foundation/utils/PingPongRunner.h"
#include "presentation/ui/TweenDelegate.h"
#include "foundation/utils/ValueTypes.h"
#include "foundation/utils/WeightedChance.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using Engine::WeightedChance;
// Pins down the exact behaviour of small stateful helpers: a weighted chooser with pacing, a value
// that swings between two ends, a callback tween, clamped and serialized value types, and map
// helpers. The chooser and the runner advance by one step per call, so the expected lists trace
// them call by call, while the tween advances with the frames of the pump. The random source is
// shared, so the tests that seed it do so before their first draw. Captured logs show when a draw
// had to fall back on the default.
constexpr std::string_view kPoorConfig =
    "Poor item generator config - Weighted chance returned default value: ";

std::vector<std::string> Draw(WeightedChance<std::string>& chance, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(chance.GetValue().value_or("<none>"));
  return out;
}

TEST(WeightedChance, AZeroWeightGivesTheDefaultWithAWarningOnEveryDraw) {
  testing_support::LogCapture log;
  WeightedChance<std::string> chance("fallback");
  chance.Add("never", 0.0f);
  EXPECT_EQ(Draw(chance, 3), (std::vector<std::string>(3, "fallback")));
  EXPECT_EQ(log.Texts(platform::LogType::Warning),
            (std::vector<std::string>(3, std::string(kPoorConfig) + "fallback")));
}

TEST(WeightedChance, ALimitedEntryIsChosenAtMostItsLimitThenOnlyTheDefault) {
  platform::Random::InitState(7);
  testing_support::LogCapture log;
  WeightedChance<std::string> chance("fallback");
  // After the weight come the offset, the interval and the limit: here no delay, no pause and at
  // most two choices. Draws 1 and 2 use up the limit, and draws 3 and 4 find nothing eligible,
  // which gives two defaults and two warnings.
  chance.Add("A", 1.0f, 0, 0, 2);
  EXPECT_EQ(Draw(chance, 4), (std::vector<std::string>{"A", "A", "fallback", "fallback"}));
  EXPECT_EQ(log.Texts(platform::LogType::Warning).size(), 2u);
}

TEST(WeightedChance, IntervalAndOffsetPaceTheEntries) {
  platform::Random::InitState(11);
  // A sits out one draw after each choice, so a draw of A is always followed by B.
  WeightedChance<std::string> paced;
  paced.Add("A", 1.0f, 0, 1);
  // B has no pacing and stays eligible, so paced never runs dry and needs no default.
  paced.Add("B", 1.0f);
  const std::vector<std::string> draws = Draw(paced, 200);
  int as = 0;
  // Stops one short of the end because each step looks at the following draw as well.
  for (std::size_t i = 0; i + 1 < draws.size(); ++i) {
    if (draws[i] == "A") {
      ++as;
      EXPECT_EQ(draws[i + 1], "B") << "draw " << i + 1;
    }
  }
  // After B both entries compete evenly, after A only B can follow, so A takes about a third of
  // the draws, some 66 of 200. The bound of 20 merely proves that A came up often enough for the
  // loop to mean something.
  EXPECT_GT(as, 20);

  // An entry with offset 2 is first eligible on draw 3.
  WeightedChance<std::string> late("fallback");
  late.Add("late", 1.0f, 2);
  // Takes in the warnings of the two default draws below.
  testing_support::LogCapture log;
  EXPECT_EQ(Draw(late, 3), (std::vector<std::string>{"fallback", "fallback", "late"}));
}

TEST(WeightedChance, DrawsFollowTheWeightsOfAFixedRandomSource) {
  platform::Random::InitState(3);
  WeightedChance<int> chance(-1);
  chance.Add(1, 1.0f);
  chance.Add(2, 3.0f);
  int counts[3] = {0, 0, 0};
  // The drawn value serves as the index, so counts[1] and counts[2] collect the two entries.
  for (int i = 0; i < 4000; ++i) ++counts[*chance.GetValue()];
  EXPECT_EQ(counts[0], 0);  // the top of the range (r == sum) is practically never drawn
  // The expected share is 3 / (1 + 3) = 0.75. Over 4000 draws the standard deviation is about
  // 0.007, so 0.03 leaves ample room.
  EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);
  EXPECT_EQ(chance.generation, 4000);

  // Both entries are listed a second time as active, since neither has an offset, interval or
  // limit holding it back.
  EXPECT_EQ(chance.ToString(), " chances: 1 chances: 3 activeChances:  activeChances: 1 activeChances: 3");
}

TEST(PingPongRunner, RunsBetweenZeroAndOneAndTurnsAtTheEnds) {
  Engine::PingPongRunner runner;
  // The arguments are the step per update, the starting value and the end to head for. From 1.0
  // the first update already gives 0.75.
  runner.Init(0.25f, 1.0f, Engine::PingPongRunner::Direction::Zero);
  std::vector<float> ts;
  for (int i = 0; i < 8; ++i) {
    runner.Update();
    ts.push_back(runner.GetCurrentT());
  }
  // Four updates fall to 0 and four rise to 1, without resting at the turn. Multiples of 0.25 are
  // exact in binary, so plain equality holds.
  EXPECT_EQ(ts, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
  // Reaching the top flips the direction within the same update, before the next one moves.
  EXPECT_EQ(runner.GetCurrentDir(), Engine::PingPongRunner::Direction::Zero);

  // ZeroInit2 waits two updates before falling; Stop holds.
  runner.Init(0.5f, 1.0f, Engine::PingPongRunner::Direction::ZeroInit2);
  runner.Update();
  runner.Update();
  // Updates one and two leave the value at 1.0; the third is the first to take off the step of
  // 0.5.
  EXPECT_EQ(runner.GetCurrentT(), 1.0f);
  runner.Update();
  EXPECT_EQ(runner.GetCurrentT(), 0.5f);
  // Stop also sets the value it then holds, so the 0.5 reached before is replaced.
  runner.Stop(0.3f);
  runner.Update();
  EXPECT_EQ(runner.GetCurrentT(), 0.3f);
}

// A runner with its own top value turns there.
class TallRunner : public Engine::PingPongRunner {
 public:
  // Overrides the upper end that the runner asks for, so both the turning point and the cap move
  // to 2.
  float GetOne() override { return 2.0f; }
};

TEST(PingPongRunner, ADerivedTopValueIsWhereItTurns) {
  TallRunner runner;
  runner.Init(1.5f, 0.0f, Engine::PingPongRunner::Direction::One);
  runner.Update();
  EXPECT_EQ(runner.GetCurrentT(), 1.5f);
  // Adding 1.5 again would give 3.0; the value is capped at 2.0 and the direction turns in the
  // same update.
  runner.Update();
  EXPECT_EQ(runner.GetCurrentT(), 2.0f);
  EXPECT_EQ(runner.GetCurrentDir(), Engine::PingPongRunner::Direction::Zero);
}

TEST(TweenDelegate, CallsBackWithTheFactorUntilFinishedThenStops) {
  // A frame lasts 0.25 s, so the tween of 1 s gains a quarter per frame.
  testing_support::FramePump pump(0.25);
  auto* object = platform::GameObject::Create("tweened");
  std::vector<std::pair<float, bool>> calls;
  auto* tween = Engine::TweenDelegate::Begin(object, 1.0f, [&](float f, bool done) {
    calls.push_back({f, done});
  });
  ASSERT_NE(tween, nullptr);
  // The first five steps report 0 to 1.0 as unfinished, since landing exactly on the end is not
  // past it. The sixth reports the finish, and the seventh must add no call because the tween has
  // disabled itself.
  pump.Step(7);
  // The start step shows the beginning; the tween finishes in the first step past the end.
  EXPECT_EQ(calls, (std::vector<std::pair<float, bool>>{
                       {0.0f, false}, {0.25f, false}, {0.5f, false}, {0.75f, false}, {1.0f, false}, {1.0f, true}}));
  EXPECT_FALSE(tween->enabled());

  // Begin again reuses the component and starts from 0; without a callback it runs silently.
  calls.clear();
  EXPECT_EQ(Engine::TweenDelegate::Begin(object, 0.5f, nullptr), tween);
  // At 0.5 s the factor runs 0, 0.5, 1.0, and the fourth frame passes the end and finishes it, so
  // four steps are just enough.
  pump.Step(4);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(tween->tweenFactor(), 1.0f);
  EXPECT_FALSE(tween->enabled());
}

TEST(ValueTypes, LevelPointNeverStoresANegativeVector) {
  // The clamp must hold on both ways in, the constructor here and the setter below.
  Engine::LevelPoint point(1, {}, -3.0f);
  EXPECT_EQ(point.vector(), 0.0f);
  point.SetVector(2.5f);
  EXPECT_EQ(point.vector(), 2.5f);
  point.SetVector(-0.1f);
  EXPECT_EQ(point.vector(), 0.0f);
}

TEST(ValueTypes, StringToStringPairRoundTripsAndLeavesUnsetMembersOut) {
  Engine::StringToStringPair pair("board", std::nullopt);
  // Parsing the literal and writing it out again puts both sides in the same formatting, so only
  // the content is compared. The unset value is left out altogether, not written as null.
  EXPECT_EQ(pair.Serialize(), Engine::JsonObject::Parse(R"({"key": "board"})")->ToString());
  auto back = Engine::StringToStringPair::Deserialize(Engine::StringToStringPair("a", "b").Serialize());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(*back, Engine::StringToStringPair("a", "b"));
  EXPECT_EQ(Engine::StringToStringPair::DeserializeJson(nullptr), nullptr);
  testing_support::LogCapture log;
  EXPECT_EQ(Engine::StringToStringPair::Deserialize(std::string_view("not json")), nullptr);
}

TEST(MapExtensions, GetGivesTheDefaultAndComputeIfAbsentCallsTheFactoryOnlyWhenAbsent) {
  std::map<std::string, std::shared_ptr<int>> map;
  EXPECT_EQ(Engine::MapExtensions::Get(map, std::string("missing")), nullptr);

  int calls = 0;
  // Returns the number of its calls, so a stored 1 proves that the value came from the first call.
  auto factory = [&] {
    ++calls;
    return std::make_shared<int>(calls);
  };
  auto& first = Engine::MapExtensions::ComputeIfAbsent(map, std::string("k"), factory);
  auto& again = Engine::MapExtensions::ComputeIfAbsent(map, std::string("k"), factory);
  EXPECT_EQ(calls, 1);
  // Both calls return a reference to the entry in the map, not to a copy.
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(*Engine::MapExtensions::Get(map, std::string("k")), 1);

  // The ordered dictionaries of the wire classes work alike.
  Wire::OrderedDictionary<std::string, int> ordered;
  EXPECT_EQ(Engine::MapExtensions::ComputeIfAbsent(ordered, std::string("x"), [] { return 5; }), 5);
  EXPECT_EQ(Engine::MapExtensions::Get(ordered, std::string("x")), 5);
  // A missing key yields the value type's default, here 0, just as the pointer map above yields
  // null.
  EXPECT_EQ(Engine::MapExtensions::Get(ordered, std::string("y")), 0);
}

TEST(MapExtensions, EnumKeyedMapsAndPop) {
  std::map<std::string, int> byName{{"MusicVolume", 3}};
  // The enumerator's name is the key, so the map keyed by text can be queried with the enum.
  EXPECT_EQ(Engine::UtilsKey::Key(Engine::PrefsKind::MusicVolume), "MusicVolume");
  EXPECT_TRUE(Engine::UtilsKey::HasKey(byName, Engine::PrefsKind::MusicVolume));
  EXPECT_FALSE(Engine::UtilsKey::HasKey(byName, Engine::PrefsKind::Sound));
  EXPECT_EQ(Engine::UtilsKey::GetKey(byName, Engine::PrefsKind::MusicVolume), 3);

  std::vector<int> stack{1, 2, 3};
  EXPECT_EQ(Engine::Extensions::Pop(stack), 3);
  EXPECT_EQ(stack, (std::vector<int>{1, 2}));
  std::vector<int> empty;
  // Popping from an empty vector must throw, because taking the last element of one would be
  // undefined behaviour.
  EXPECT_THROW(Engine::Extensions::Pop(empty), Engine::ArgumentOutOfRangeError);
}

}  // namespace
