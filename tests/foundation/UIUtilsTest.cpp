// The scene and widget helpers: removing children, template and scene tests, label localisation that follows
// language changes, time-outs on a fake clock (scaled and unscaled, cancelled with their helper object),
// colour helpers, the camera's visible size and the filtered component searches.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/translations/TaskTranslations.h"
#include "presentation/ui/UIUtils.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ValueAnimation.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"
#include "presentation/ui/UILocalize.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Translations.h"

using Engine::UILocalize;
using Engine::UIUtils;
using platform::GameObject;
using platform::Ref;
using platform::Transform;
using testing_support::FramePump;
using testing_support::LogCapture;

namespace {

class UIUtilsTest : public ::testing::Test {
 protected:
  // Reset before and after, so that translations loaded by one test do not reach the next.
  void SetUp() override { The::ResetForTesting(); }
  void TearDown() override { The::ResetForTesting(); }

  static GameObject* Child(GameObject* parent, const char* name) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform());
    return o;
  }

  // Loads a registered scene and runs frames until it is active.
  void Load(const char* scene) {
    // The scene has to be registered before this call. A failing ASSERT leaves only the helper,
    // and the calling test carries on.
    auto load = platform::SceneManager::LoadSceneAsync(scene);
    ASSERT_NE(load, nullptr);
    // Ten frames at most, so a load that never finishes fails the test instead of hanging it.
    for (int i = 0; i < 10 && !load->isDone(); ++i) pump.Step();
    ASSERT_TRUE(load->isDone());
  }

  static void Translate(std::string_view language, std::string_view translations) {
    testing_support::Translate(language, translations);
  }

  // The helper object of the one running time-out, or null.
  static GameObject* TimeoutHelper() {
    auto* host = platform::Object::FindObjectOfType<UIUtils::TimeoutObject>();
    return host != nullptr ? host->gameObject() : nullptr;
  }

  // Each step is 0.1 s, which the frame counts below rely on: five steps are 0.5 s.
  FramePump pump{0.1};
  // Captures for the whole test, so a count of zero means that nothing was logged since the
  // fixture was made.
  LogCapture log;
};

}  // namespace

TEST_F(UIUtilsTest, DestroyChildrenEmptiesTheTransformAtOnceAndDestroysAtTheEndOfTheFrame) {
  GameObject* parent = GameObject::Create("Parent");
  // A Ref turns false once its object is destroyed, so it can still be asked afterwards, where a
  // raw pointer would dangle.
  Ref<GameObject> a = Child(parent, "A");
  Ref<GameObject> b = Child(parent, "B");
  Ref<GameObject> grandchild = Child(b.get(), "B1");
  Ref<GameObject> c = Child(parent, "C");

  UIUtils::DestroyChildren(parent->transform());
  // The children are detached at once although they still exist, so code that refills the
  // transform in the same frame does not count the old ones.
  EXPECT_EQ(parent->transform()->childCount(), 0);
  EXPECT_TRUE(a && b && c) << "destruction waits for the end of the frame";
  pump.Step();
  // B1 was never a direct child of the parent; it goes because B, which holds it, is destroyed.
  EXPECT_FALSE(a || b || c || grandchild);
  EXPECT_FALSE(parent->destroyed());
}

TEST_F(UIUtilsTest, DestroyChildrenOutsidePlayModeDestroysImmediately) {
  // Outside play mode the destruction is not left to the end of a frame, so the Refs are already
  // false without a step of the pump.
  platform::Application::SetPlaying(false);
  GameObject* parent = GameObject::Create("Parent");
  Ref<GameObject> a = Child(parent, "A");
  Ref<GameObject> b = Child(parent, "B");
  UIUtils::DestroyChildren(parent->transform());
  EXPECT_EQ(parent->transform()->childCount(), 0);
  EXPECT_FALSE(a || b);
}

// The two tests are not opposites. IsTemplate asks only whether the scene lacks a name, while
// IsObjectOnScene is true for an object that is active or stands in a named scene. An active loose
// object therefore passes both, and an inactive loose one is a template only.
TEST_F(UIUtilsTest, TemplatesAreObjectsOfNoNamedScene) {
  GameObject* loose = GameObject::Create("Loose");  // the untitled start-up scene has no name
  GameObject* looseInactive = GameObject::Create("Loose inactive");
  looseInactive->SetActive(false);
  EXPECT_TRUE(UIUtils::IsTemplate(loose));
  EXPECT_TRUE(UIUtils::IsObjectOnScene(loose));  // active in the hierarchy
  EXPECT_TRUE(UIUtils::IsTemplate(looseInactive));
  EXPECT_FALSE(UIUtils::IsObjectOnScene(looseInactive));

  platform::SceneManager::RegisterScene("City", [] {});
  Load("City");
  // Created after the load, so it belongs to City, the scene now active, and its child goes with
  // it.
  GameObject* placed = GameObject::Create("Placed");
  GameObject* hidden = Child(placed, "Hidden");
  hidden->SetActive(false);
  EXPECT_FALSE(UIUtils::IsTemplate(placed));
  EXPECT_TRUE(UIUtils::IsObjectOnScene(placed));
  EXPECT_FALSE(UIUtils::IsTemplate(hidden));
  EXPECT_TRUE(UIUtils::IsObjectOnScene(hidden)) << "inactive, but in a named scene";
}

TEST_F(UIUtilsTest, LocalizeTranslatesTheLabelAndFollowsLanguageChanges) {
  Translate("en", R"({"ok":"OK","cancel":"Cancel"})");
  GameObject* button = GameObject::Create("Button");
  auto* label = button->AddComponent<platform::Text>();

  UIUtils::Localize(button->transform(), "ok");
  EXPECT_EQ(label->text, "OK");
  UIUtils::Localize(label, "cancel");  // the same localiser, a new key
  EXPECT_EQ(label->text, "Cancel");
  // The second call gave the existing localiser a new key. A second component would leave two of
  // them writing to one label at each language change.
  EXPECT_EQ(button->GetComponents<UILocalize>().size(), 1u);

  // The label follows the key set last, so it shows the German text for cancel and not for ok.
  Translate("de", R"({"ok":"Gut","cancel":"Abbrechen"})");
  EXPECT_EQ(label->text, "Abbrechen");

  platform::Object::Destroy(button->GetComponent<UILocalize>());
  // Destroy takes effect at the end of the frame, so the step is needed before the next language
  // change.
  pump.Step();
  Translate("fr", R"({"cancel":"Annuler"})");
  EXPECT_EQ(label->text, "Abbrechen") << "a destroyed localiser stops following";
}

TEST_F(UIUtilsTest, LocalizeFindsTheFirstActiveLabelBelow) {
  Translate("en", R"({"title":"Title"})");
  GameObject* panel = GameObject::Create("Panel");
  GameObject* hidden = Child(panel, "Hidden");
  auto* hiddenLabel = hidden->AddComponent<platform::Text>();
  hidden->SetActive(false);
  GameObject* header = Child(panel, "Header");
  auto* headerLabel = Child(header, "Caption")->AddComponent<platform::Text>();

  // The search passes over Hidden although it comes first, since it is inactive, and goes two
  // levels down to the Caption under Header.
  UIUtils::Localize(panel->transform(), "title");
  EXPECT_EQ(headerLabel->text, "Title");
  EXPECT_EQ(hiddenLabel->text, "");
  EXPECT_NE(headerLabel->GetComponent<UILocalize>(), nullptr) << "the localiser sits on the label's object";
  EXPECT_EQ(panel->GetComponent<UILocalize>(), nullptr);

  GameObject* bare = GameObject::Create("Bare");
  UIUtils::Localize(bare->transform(), "title");
  EXPECT_EQ(bare->GetComponent<UILocalize>(), nullptr);
  EXPECT_EQ(log.Count(), 0u) << "a transform without a label is ignored silently";
}

TEST_F(UIUtilsTest, LocalizeOfANullLabelIsLogged) {
  // The cast selects the label version; a bare null could not choose between it and the one that
  // takes a transform.
  UIUtils::Localize(static_cast<platform::Text*>(nullptr), "title");
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            std::vector<std::string>{"Label is null for translating to key: title"});
}

TEST_F(UIUtilsTest, ALocaliserMadeWithItsKeyTranslatesWhenItWakes) {
  Translate("en", R"({"title":"Title"})");
  GameObject* object = GameObject::Create("Label");
  // Components added to an inactive object do not wake until it is activated. That leaves time to
  // set the key, which the localiser reads on waking.
  object->SetActive(false);
  auto* label = object->AddComponent<platform::Text>();
  object->AddComponent<UILocalize>()->key = "title";
  object->SetActive(true);
  EXPECT_EQ(label->text, "Title");
}

TEST_F(UIUtilsTest, TimeoutHelperIsNamedAfterTheDelayAndTheCaller) {
  // After the callback come the delay in milliseconds, the caller's name, whether to count
  // unscaled time, and whether to outlive a scene load.
  UIUtils::SetTimeout([] {}, 5000, "AutoFocusButton", true, false);
  ASSERT_NE(TimeoutHelper(), nullptr);
  EXPECT_EQ(TimeoutHelper()->name(), "TimeoutCallback5000AutoFocusButton");
}

TEST_F(UIUtilsTest, ZeroDelayTimeouts) {
  int unscaled = 0;
  // With unscaled time a zero delay runs the callback inside SetTimeout itself, so a caller must
  // have its state ready before the call.
  UIUtils::SetTimeout([&] { ++unscaled; }, 0, "Now", true, false);
  EXPECT_EQ(unscaled, 1) << "unscaled time is checked at once";

  int scaled = 0;
  UIUtils::SetTimeout([&] { ++scaled; }, 0, "Soon", false, false);
  EXPECT_EQ(scaled, 0) << "game time always waits for a later frame";
  pump.Step();
  EXPECT_EQ(scaled, 1);
  // One more frame lets the helpers disappear, and the counter shows that the unscaled callback
  // did not run a second time meanwhile.
  pump.Step();
  EXPECT_EQ(TimeoutHelper(), nullptr) << "each helper goes once its time-out fired";
  EXPECT_EQ(unscaled, 1);
}

TEST_F(UIUtilsTest, OnlyUnscaledTimeoutsRunWhileTheGameIsPaused) {
  int unscaled = 0;
  int scaled = 0;
  // A scale of zero stops game time while the frames and the unscaled clock go on.
  platform::Time::SetTimeScale(0.0f);
  UIUtils::SetTimeout([&] { ++unscaled; }, 500, "Unscaled", true, false);
  UIUtils::SetTimeout([&] { ++scaled; }, 500, "Scaled", false, false);

  // Four frames make 0.4 s, just short of the 500 ms delay.
  pump.Step(4);
  EXPECT_EQ(unscaled, 0);
  pump.Step();  // 0.5 s of real time
  EXPECT_EQ(unscaled, 1);
  // Two more seconds of real time, four times the delay, must not move the scaled time-out.
  pump.Step(20);
  EXPECT_EQ(scaled, 0);

  platform::Time::SetTimeScale(1.0f);
  // 0.6 s of game time, one frame more than the delay asks for. The paused frames counted for
  // nothing, so the whole delay is still to run.
  pump.Step(6);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(unscaled, 1);
}

TEST_F(UIUtilsTest, DestroyingTheHelperCancelsTheTimeout) {
  int calls = 0;
  UIUtils::SetTimeout([&] { ++calls; }, 500, "Cancelled", true, false);
  // The time-out runs on its helper object, so destroying the helper is the way to cancel it;
  // SetTimeout's result is not needed.
  platform::Object::Destroy(TimeoutHelper());
  // One second, twice the delay, so a time-out still alive would have fired.
  pump.Step(10);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(log.Count(), 0u) << "dropped without any report";
}

TEST_F(UIUtilsTest, SceneLoadsCancelTimeoutsUnlessKept) {
  platform::SceneManager::RegisterScene("Next", [] {});
  int dropped = 0;
  int kept = 0;
  UIUtils::SetTimeout([&] { ++dropped; }, 2000, "Dropped", true, false);
  // Differs from the one above only in the last flag, which lets the helper survive the scene
  // load.
  UIUtils::SetTimeout([&] { ++kept; }, 2000, "Kept", true, true);
  Load("Next");
  // Three seconds exceed the 2000 ms delay by themselves, however many frames the load took.
  pump.StepSeconds(3.0);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(kept, 1);
}

TEST_F(UIUtilsTest, TimeoutWithProgressReportsALastFractionBeforeItCallsBack) {
  std::vector<float> reports;
  std::vector<std::string> order;
  // A routine needs a component to run on; this one is made by hand because the routine is started
  // directly and not through SetTimeout.
  auto* host = GameObject::Create("Host")->AddComponent<UIUtils::TimeoutObject>();
  // A quarter second is exact in binary, so the fractions below can be compared without a
  // tolerance.
  pump.SetDelta(0.25);
  // The duration is in seconds here, unlike the milliseconds of SetTimeout: 1.0 takes four frames
  // of 0.25.
  host->StartCoroutine(UIUtils::TimeoutRoutineWithProgress(
      1.0f,
      [&](float fraction) {
        reports.push_back(fraction);
        order.push_back("progress");
      },
      [&] { order.push_back("done"); }));
  EXPECT_EQ(reports, std::vector<float>{0.0f}) << "the first report comes in the starting frame";
  // Two frames more than the four needed, to show that neither the progress report nor the
  // callback repeats after the end.
  pump.Step(6);
  EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), "done");
  EXPECT_EQ(std::count(order.begin(), order.end(), "done"), 1);
}

TEST_F(UIUtilsTest, ColourHelpers) {
  const platform::Color base(0.2f, 0.4f, 0.6f, 0.5f);
  struct {
    int32_t alpha;
    float expected;
  } cases[] = {{0, 0.0f}, {1, 1.0f}, {255, 255.0f}};
  // The integer goes into the alpha channel as it is, without division by 255: 1 gives 1.0 and 255
  // gives 255.0. The other channels are kept.
  for (const auto& c : cases) {
    const platform::Color result = UIUtils::SetColorAlpha(base, c.alpha);
    EXPECT_FLOAT_EQ(result.a, c.expected);
    EXPECT_FLOAT_EQ(result.r, 0.2f);
    EXPECT_FLOAT_EQ(result.g, 0.4f);
    EXPECT_FLOAT_EQ(result.b, 0.6f);
  }

  // The running animations are shared by the whole process, so they are cleared here and again at
  // the end of the test.
  platform::ValueAnimation::Reset();
  platform::HeadlessBackend backend;
  auto* sprite = GameObject::Create("Sprite")->AddComponent<platform::SpriteRenderer>();
  sprite->color = platform::Color::black;
  UIUtils::AnimateColorTo(sprite, platform::Color(1, 1, 1, 0), 1.0f);
  pump.Step(5);
  // Five frames are 0.5 s, half the duration, and the change is linear: red has gone from 0 to 0.5
  // on its way to 1.
  EXPECT_NEAR(sprite->color.r, 0.5f, 1e-4f);
  UIUtils::AnimateColorTo(sprite, platform::Color::red, 0.5f);  // replaces the running animation
  pump.Step(5);
  // The comparison is exact, so an animation that has run its time must land on the target colour
  // itself and not merely near it.
  EXPECT_EQ(sprite->color, platform::Color::red);
  EXPECT_EQ(platform::ValueAnimation::runningCount(), 0);

  // A null sprite is reported in the log and otherwise ignored.
  UIUtils::AnimateColorTo(nullptr, platform::Color::red, 1.0f);
  EXPECT_TRUE(log.Contains("UIUtils.AnimateColorTo"));
  platform::ValueAnimation::Reset();
}

TEST_F(UIUtilsTest, CameraSizeIsTheMainOrthographicCamerasView) {
  // Without a main camera the height is 0 and an error is logged, so a caller that divides by it
  // has to check first.
  EXPECT_EQ(UIUtils::GetCameraHeight(), 0.0f);
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            std::vector<std::string>{"UIUtils.GetCameraHeight: no main camera"});

  GameObject* object = GameObject::Create("Camera");
  // The main camera is found by this tag; the object's name plays no part.
  object->SetTag("MainCamera");
  auto* camera = object->AddComponent<platform::Camera>();
  camera->orthographic = true;
  // The orthographic size is half the visible height, so 7.5 gives 15, and the width is that
  // height times the aspect, about 26.67.
  camera->orthographicSize = 7.5f;
  camera->SetAspect(16.0f / 9.0f);
  EXPECT_FLOAT_EQ(UIUtils::GetCameraHeight(), 15.0f);
  EXPECT_FLOAT_EQ(UIUtils::GetCameraWidth(), 15.0f * 16.0f / 9.0f);
}

namespace {

class Mark : public platform::Component {};
// A subtype of Mark, so a search for Mark finds it too unless the search is strict.
class SubMark : public Mark {};

// "object:Class" of each found component.
template <typename T>
std::vector<std::string> Names(const std::vector<T*>& found) {
  std::vector<std::string> names;
  // The pointers are typed by the search, so the cast is needed to tell which class was really
  // found.
  for (T* c : found)
    names.push_back(c->gameObject()->name() + (dynamic_cast<SubMark*>(c) != nullptr ? ":SubMark" : ":Mark"));
  return names;
}

// root [Mark, SubMark]
//   A [Mark]
//     G [SubMark]
//   B (inactive) [Mark]
class ComponentSearchTest : public UIUtilsTest {
 protected:
  void SetUp() override {
    // The base reset comes first, so the objects below are created after it.
    UIUtilsTest::SetUp();
    root = GameObject::Create("root");
    root->AddComponent<Mark>();
    // Root now holds two components that count as Mark, so tests can see both the order within one
    // object and the effect of strict.
    root->AddComponent<SubMark>();
    a = Child(root, "A");
    a->AddComponent<Mark>();
    g = Child(a, "G");
    g->AddComponent<SubMark>();
    b = Child(root, "B");
    b->AddComponent<Mark>();
    b->SetActive(false);
  }

  GameObject* root = nullptr;
  GameObject* a = nullptr;
  GameObject* g = nullptr;
  GameObject* b = nullptr;
};

}  // namespace

TEST_F(ComponentSearchTest, ChildrenSearchKeepsWhatEveryFlagAllows) {
  using V = std::vector<std::string>;
  // The flags stand in the order in which the search takes them, so a row can be read as a call.
  struct {
    const char* flags;
    bool includeInactive, skipThis, strict, onlyThis, onlyChildren;
    V expected;
  } cases[] = {
      {"none", false, false, false, false, false, V{"root:Mark", "root:SubMark", "A:Mark", "G:SubMark"}},
      {"includeInactive", true, false, false, false, false,
       V{"root:Mark", "root:SubMark", "A:Mark", "G:SubMark", "B:Mark"}},
      {"skipThis", false, true, false, false, false, V{"A:Mark", "G:SubMark"}},
      {"strict", false, false, true, false, false, V{"root:Mark", "A:Mark"}},
      {"onlyThis", false, false, false, true, false, V{"root:Mark", "root:SubMark"}},
      {"onlyChildren", true, false, false, false, true, V{"A:Mark", "B:Mark"}},
      {"strict onlyChildren", false, false, true, false, true, V{"A:Mark"}},
      {"skipThis onlyThis", true, true, false, true, false, V{}},
  };
  // The flags narrow the result together. With onlyChildren just the direct children remain: B
  // appears because the row also includes inactive objects, and G is left out as a grandchild.
  // With skipThis and onlyThis both set, nothing can remain.
  for (const auto& c : cases)
    EXPECT_EQ(Names(UIUtils::GetComponentsInChildren<Mark>(root->transform(), c.includeInactive, c.skipThis,
                                                           c.strict, c.onlyThis, c.onlyChildren)),
              c.expected)
        << c.flags;
  EXPECT_EQ(Names(UIUtils::GetComponentsInChildren<SubMark>(root->transform(), true)),
            (V{"root:SubMark", "G:SubMark"}));
}

TEST_F(ComponentSearchTest, SingleResultSearches) {
  // Mind the flag order: the third argument of GetComponent is strict, while in the searches
  // through children it is skipThis.
  EXPECT_EQ(UIUtils::GetComponent<Mark>(g->transform(), false, true), nullptr) << "strict ignores a subtype";
  EXPECT_EQ(UIUtils::GetComponent<Mark>(g->transform()), g->GetComponent<SubMark>());
  EXPECT_EQ(UIUtils::GetComponent<Mark>(b->transform()), nullptr) << "inactive";
  EXPECT_EQ(UIUtils::GetComponent<Mark>(b->transform(), true), b->GetComponent<Mark>());
  // Root has a Mark of its own, so the answer from A shows that the third argument skips the
  // starting object.
  EXPECT_EQ(UIUtils::GetComponentInChildren<Mark>(root->transform(), false, true), a->GetComponent<Mark>());
  // The last flag acts as onlyChildren here, although the list search has onlyThis in that place.
  // Root's own SubMark is not returned, and neither direct child has one.
  EXPECT_EQ(UIUtils::GetComponentInChildren<SubMark>(root->transform(), false, false, false, true), nullptr)
      << "G is a grandchild";
  EXPECT_EQ(UIUtils::GetComponentInParent<Mark>(g->transform(), false, true), a->GetComponent<Mark>());
  // A has no SubMark itself, so the search climbs to root.
  EXPECT_EQ(UIUtils::GetComponentInParent<SubMark>(a->transform()), root->GetComponent<SubMark>());
  EXPECT_EQ(UIUtils::GetComponentInChildren<Mark>(nullptr), nullptr);
}

TEST_F(ComponentSearchTest, ParentSearchGoesUpNearestFirst) {
  using V = std::vector<std::string>;
  // The starting object is included. Within one object the components come in the order they were
  // added, as root shows.
  EXPECT_EQ(Names(UIUtils::GetComponentsInParent<Mark>(g->transform())),
            (V{"G:SubMark", "A:Mark", "root:Mark", "root:SubMark"}));
  // The third argument skips the starting object and is not strict, since root's SubMark is still
  // listed.
  EXPECT_EQ(Names(UIUtils::GetComponentsInParent<Mark>(g->transform(), false, true)),
            (V{"A:Mark", "root:Mark", "root:SubMark"}));

  // Under is active itself, but B above it is not, which makes Under inactive in the hierarchy.
  // Both are left out, yet the climb does not stop at them and reaches root.
  GameObject* under = Child(b, "Under");
  under->AddComponent<Mark>();
  EXPECT_EQ(Names(UIUtils::GetComponentsInParent<Mark>(under->transform())), (V{"root:Mark", "root:SubMark"}))
      << "objects inactive in the hierarchy are passed over";
  EXPECT_EQ(Names(UIUtils::GetComponentsInParent<Mark>(under->transform(), true)),
            (V{"Under:Mark", "B:Mark", "root:Mark", "root:SubMark"}));
}
