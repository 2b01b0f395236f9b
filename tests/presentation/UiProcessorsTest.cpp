// Entity factories (the creator check, creation, the index conversions) and the UI processors built on them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/entities/PolyEntity.h"
#include "presentation/gui/UiProcessors.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using testing_support::LogCapture;

// The kinds are chosen for the creator check: Nothing has the value 0, which the check passes
// over, and Cross is the one other kind the test factory can leave without a creator, so exactly
// one error is expected.
enum class Shape { Nothing = 0, Circle = 1, Square = 2, Star = 3, Ring = 4, Cross = 5 };
ENUM_NAMES(Shape, Nothing, Circle, Square, Star, Ring, Cross)
POLY_ENUM_TYPE_NAME(Shape)

namespace {

// Remembers the kind its creator passed in, so a test can tell from GetKind which creator ran.
class ShapeEntity : public Engine::PolyEntity<Shape> {
 public:
  explicit ShapeEntity(Shape kind = Shape::Nothing) : kind(kind) {}
  Shape kind;
  Shape GetKind() const override { return kind; }
};

// A factory with a deliberate gap. Set withCross before Init or the first creation: the creators
// are defined once and then kept, so a later change has no effect.
class ShapeFactory : public Engine::PolyEntityFactoryTyped<Shape, ShapeEntity> {
 public:
  ENGINE_TYPE_NAME(ShapeFactory)
  bool withCross = false;
  // Counts how often the base asks for the creators, which shows whether it keeps the answer.
  int defineCalls = 0;

  Creators DefinePolyEntityCreators() override {
    ++defineCalls;
    Creators creators;
    // Nothing and Cross are both left out, yet only Cross may be reported.
    for (Shape s : {Shape::Circle, Shape::Square, Shape::Star, Shape::Ring})
      creators[s] = [s] { return std::make_shared<ShapeEntity>(s); };
    if (withCross) creators[Shape::Cross] = nullptr;  // an entry without its creator
    return creators;
  }
};

TEST(PolyEntityFactoryTest, InitReportsEachKindWithoutACreatorButTheOneOfValueZero) {
  testing_support::FramePump pump;
  LogCapture log;
  ShapeFactory factory;
  factory.Init();
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            std::vector<std::string>{"ShapeFactory<Shape>.ValidateCreators: no instance creator for type: Cross"});

  log.Clear();
  ShapeFactory complete;
  complete.withCross = true;
  complete.Init();
  // The check looks for an entry, not for a usable creator, so the null one for Cross passes; it
  // comes to light in the creation below.
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_EQ(complete.CreatePolyEntity(Shape::Cross), nullptr);
  EXPECT_TRUE(log.Contains("ShapeFactory<Shape>.CreatePolyEntity: null instance creator for type: Cross"));
}

TEST(PolyEntityFactoryTest, CreationInitialisesOnceAndAnswersNullForAKindWithoutCreator) {
  testing_support::FramePump pump;
  LogCapture log;
  ShapeFactory factory;
  // Init is not called here: the first creation has to define the creators by itself.
  auto star = factory.CreatePolyEntity(Shape::Star);
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->GetKind(), Shape::Star);
  EXPECT_NE(factory.CreatePolyEntity(Shape::Star), star);
  EXPECT_EQ(factory.defineCalls, 1);
  // The check excuses the kind of value 0, but asking for it still gives null and an error.
  EXPECT_EQ(factory.CreatePolyEntity(Shape::Nothing), nullptr);
  EXPECT_TRUE(log.Contains("ShapeFactory<Shape>.CreatePolyEntity: no instance creator for type: Nothing"));
}

TEST(PolyEntityFactoryTest, ConvertsBetweenKindValuesNamesAndListPositions) {
  testing_support::FramePump pump;
  UiProcessorFactory factory;
  EXPECT_EQ(factory.GetEnumNames(),
            (std::vector<std::string>{"None", "OpenPopup", "OpenPopupCustom", "OpenPanel", "ShowTutorialStep", "List"}));
  EXPECT_EQ(factory.GetEnumMap().at(21), "ShowTutorialStep");
  struct Case {
    int arrayIndex;
    int kindValue;
  };
  // Positions count the kinds in list order, while values are the enum's own. They agree up to 3
  // and then part: position 4 is ShowTutorialStep with value 21, position 5 is List with value 31.
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{4, 21}, Case{5, 31}}) {
    EXPECT_EQ(factory.ArrayIndexToKindIndex(c.arrayIndex), c.kindValue);
    EXPECT_EQ(factory.KindIndexToArrayIndex(c.kindValue), c.arrayIndex);
  }
  // An unknown value comes back unchanged, so a caller cannot tell it from a valid position by the
  // result alone.
  EXPECT_EQ(factory.KindIndexToArrayIndex(7), 7);  // no kind of that value
  EXPECT_EQ(factory.GetEnumKind(31), UiProcessorKind::List);
  EXPECT_EQ(factory.GetEnumValue(UiProcessorKind::ShowTutorialStep), 21);
  EXPECT_EQ(factory.GetEntityTitle(), "Processor:");
  EXPECT_EQ(factory.GetFieldValueWidth(), 250);
}

TEST(UiProcessorFactoryTest, MakesEveryKindButNoneWithoutComplaint) {
  testing_support::FramePump pump;
  LogCapture log;
  UiProcessorFactory factory;
  factory.Init();
  for (UiProcessorKind kind : {UiProcessorKind::OpenPopup, UiProcessorKind::OpenPopupCustom, UiProcessorKind::OpenPanel,
                               UiProcessorKind::ShowTutorialStep, UiProcessorKind::List}) {
    auto processor = factory.CreatePolyEntity(kind);
    ASSERT_NE(processor, nullptr);
    // A creator registered under the wrong kind would still give a processor; only its kind shows
    // the mix-up.
    EXPECT_EQ(processor->GetKind(), kind);
  }
  EXPECT_EQ(log.Count(), 0u);
}

// Writes down the commands it gets, with its name.
class RecordingProcessor : public UiProcessor {
 public:
  // Keeps a reference to the test's list and not a copy, so several recorders write into one
  // sequence and their relative order can be checked. The list has to outlive them.
  RecordingProcessor(std::string name, std::vector<std::string>& calls) : name(std::move(name)), calls(calls) {}
  std::string name;
  std::vector<std::string>& calls;
  UiProcessorKind GetKind() const override { return UiProcessorKind::None; }
  void ProcessCommand(const std::string& commandId, const UiFormData&) override { calls.push_back(name + ":" + commandId); }
};

TEST(UiProcessorSettingsTest, MatchingEntriesRunInOrderElseTheDefault) {
  testing_support::FramePump pump;
  std::vector<std::string> calls;
  auto first = std::make_shared<RecordingProcessor>("first", calls);
  auto second = std::make_shared<RecordingProcessor>("second", calls);
  auto fallback = std::make_shared<RecordingProcessor>("default", calls);
  auto list = std::make_shared<UiProcessorList>();
  // The null element must be skipped without stopping the list: first, placed after it, still has
  // to run.
  list->processors = {second, nullptr, first};

  auto* settings = platform::GameObject::Create("processors")->AddComponent<UiProcessorSettings>();
  // "open" matches three entries. The first records "first", the list adds "second" and "first",
  // and the null processor is passed over, which gives the three calls below. The "other" entry
  // between them must not run.
  settings->builders = {{"open", first}, {"other", second}, {"open", list}, {"open", nullptr}};
  settings->defaultProcessor = fallback;

  settings->ProcessCommand("open", nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"first:open", "second:open", "first:open"}));
  calls.clear();
  settings->ProcessCommand("unknown", nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"default:unknown"});
  calls.clear();
  // Without a default an unmatched command is dropped silently.
  settings->defaultProcessor = nullptr;
  settings->ProcessCommand("unknown", nullptr);
  EXPECT_TRUE(calls.empty());
}

TEST(UiProcessorSettingsTest, ACustomPopupProcessorKeepsTheFirstCommandAsItsPopup) {
  testing_support::FramePump pump;
  UiProcessorShowPopupCustom custom;
  // The empty popupId is filled from this first command, and the second one finds it set and
  // leaves it. A processor given its own id beforehand keeps that in the same way.
  custom.ProcessCommand("popupA", nullptr);
  custom.ProcessCommand("popupB", nullptr);
  EXPECT_EQ(custom.popupId, "popupA");

  UiProcessorShowPopupCustom own;
  own.popupId = "mine";
  own.ProcessCommand("popupA", nullptr);
  EXPECT_EQ(own.popupId, "mine");
}

}  // namespace
