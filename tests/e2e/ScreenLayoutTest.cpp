// Every shipped input script of tools/scripts/, played against the demo world at the screen sizes the client
// must hold (a small desktop window, the default, full HD and a wide phone), and the final frame read from the
// draw list, with no eyes needed:
// - every visible top-level element of a screen canvas lies inside the screen's safe area (the wide phone's
//   size has a notch's and a home bar's insets) — its drawn geometry and text, not only its own rectangle, so
//   a child that sticks out counts;
// - a closed sliding panel lies wholly past the screen's edge but for its handle, which stands inside the safe
//   area: no part of its body shows in the strip between the safe area and the screen's edge;
// - no two panels of the HUD overlap (popups, notices and hints lie above the HUD by design, and the markers
//   that follow the world are checked among themselves: no two nameplates overlap);
// - no marker that follows the world (a nameplate, a building's label or job button) lies under a control of
//   the HUD, no marker's button covers a text of the HUD, and no marker's name lies under another's button;
// - every drawn picture has an image file;
// - on no frame of the run does an image show a stand-in for a sprite its atlas lacks, a lettered placeholder
//   ("?", a code) or a plain white square (the colour an image keeps while its sprite is unset)
//   (tests/e2e/PictureCheck.h), so a report or popup that shows for a moment counts.
// A failure names the script, the size and the elements.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/Startup.h"
#include "platform/backend/Backend.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputScript.h"
#include "platform/math/Rect.h"
#include "platform/render/Canvas.h"
#include "platform/render/DrawList.h"
#include "platform/render/RectTransform.h"
#include "platform/Text.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "presentation/ui/UIRepositioner.h"
#include "tests/e2e/ClientScript.h"
#include "tests/e2e/PictureCheck.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = testing_support::SourceRoot();

// Children of a screen canvas that lie above the HUD by design: they may cover its panels.
// The selection menus open over whatever they were opened from, the tutorial's layers cover the screen and
// lift the element they point at, and the waiting icon shows for a moment in the header's empty left corner.
const std::set<std::string> kOverlays = {"Popups",          "Notices",          "HintPanel",
                                         "TutorialFade",    "TutorialFaded",    "TutorialHighlighted",
                                         "Highlights",      "Hints",            "DebugInspector",
                                         "DeveloperTools",  "DefaultSelectionButtons", "SelectionButtons",
                                         "WaitForResponse"};
// Full-screen layers whose children follow the world (labels over buildings, army nameplates).
const std::set<std::string> kWorldLayers = {"BuildingCanvas", "ArmyEmblems", "ArmyStats", "KillFeed"};

struct Size {
  int width;
  int height;
  // A phone's insets: its notch or rounded corners on the left and right, the home bar at the bottom.
  int sideInset = 0;
  int bottomInset = 0;
};
const Size kSizes[] = {{1024, 768}, {1280, 720}, {1920, 1080}, {2340, 1080, 96, 42}};

std::vector<std::string> ShippedScripts() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kSource / "tools" / "scripts"))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Bounds {
  bool empty = true;
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  void Add(float x0, float y0, float x1, float y1) {
    if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return;
    if (empty) {
      xMin = x0, yMin = y0, xMax = x1, yMax = y1;
      empty = false;
      return;
    }
    xMin = std::min(xMin, x0), yMin = std::min(yMin, y0), xMax = std::max(xMax, x1), yMax = std::max(yMax, y1);
  }
  void Add(const Bounds& other) {
    if (!other.empty) Add(other.xMin, other.yMin, other.xMax, other.yMax);
  }
  std::string Text() const {
    std::ostringstream out;
    out << "[" << xMin << ".." << xMax << " x " << yMin << ".." << yMax << "]";
    return out.str();
  }
};

// How far two bounds cover each other (pixels of the smaller side of the common area); 0 when apart.
float Overlap(const Bounds& a, const Bounds& b) {
  const float w = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
  const float h = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
  return w > 0 && h > 0 ? std::min(w, h) : 0.0f;
}

// What one command draws on the screen, cut to its clip rectangle; empty for a clear or a nearly clear command.
Bounds Drawn(const platform::DrawCommand& command) {
  Bounds bounds;
  if (command.kind == platform::DrawCommand::Kind::Geometry) {
    bool visible = false;
    for (const auto& vertex : command.vertices) visible = visible || vertex.color.a > 0.05f;
    if (!visible) return bounds;
    Bounds all;
    for (const auto& vertex : command.vertices)
      all.Add(vertex.position.x, vertex.position.y, vertex.position.x + 1.0f, vertex.position.y + 1.0f);
    if (!all.empty) bounds.Add(all.xMin, all.yMin, all.xMax - 1.0f, all.yMax - 1.0f);
  } else if (command.kind == platform::DrawCommand::Kind::Text) {
    if (command.color.a <= 0.05f) return bounds;
    for (const auto& run : command.runs) {
      if (run.text.find_first_not_of(" \t") == std::string::npos) continue;
      bounds.Add(run.topLeft.x, run.topLeft.y - run.height, run.topLeft.x + run.width, run.topLeft.y);
    }
  }
  if (!bounds.empty && command.clipped) {
    Bounds cut;
    cut.Add(std::max(bounds.xMin, command.clip.x), std::max(bounds.yMin, command.clip.y),
            std::min(bounds.xMax, command.clip.x + command.clip.width),
            std::min(bounds.yMax, command.clip.y + command.clip.height));
    return cut;
  }
  return bounds;
}

std::string PathOf(const platform::GameObject* object);

class Frame {
 public:
  // `seen`: the screen's safe area; `screen`: the whole screen.
  Frame(const platform::DrawList& list, const platform::Rect& seen, const platform::Rect& screen)
      : seen_(seen), screen_(screen) {
    for (const auto& command : list.commands)
      if (command.camera == -1 && command.target.empty()) byComponent_[command.instanceId].push_back(&command);
    // A closed sliding panel lies past the screen's edge on purpose, with its handle in sight: the handle
    // counts as any element (wholly inside the safe area); of the body only what reaches into the safe area
    // counts (and must then be wholly inside), and what shows beside it is listed by BodiesBesideSafeArea.
    // (A tutorial may have switched a panel's mover off while the panel shows.) An open panel's handle is
    // the edge of the panel; a closed one's stands over the world.
    for (UIRepositioner* slider : platform::Object::FindObjectsOfType<UIRepositioner>(true)) {
      if (!slider->isOpen() && slider->_group.get() != nullptr) {
        closed_.insert(slider->_group->gameObject());
        if (slider->_buttonResize.get() != nullptr) closedHandles_.insert(slider->_buttonResize->gameObject());
      }
      if (slider->isOpen() && slider->_buttonResize.get() != nullptr)
        openHandles_.insert(slider->_buttonResize->gameObject());
    }
  }

  // The parts of closed panels' bodies drawn on the screen but wholly outside the safe area (under a notch or
  // a rounded corner, or over the home bar), each named by its path.
  std::vector<std::pair<std::string, Bounds>> BodiesBesideSafeArea() const {
    std::vector<std::pair<std::string, Bounds>> found;
    for (const platform::GameObject* group : closed_) Beside(group, found);
    return found;
  }

  bool IsOpenPanelHandle(const platform::GameObject* object) const { return openHandles_.count(object) != 0; }

  // What the object's own components draw, without its children.
  Bounds OwnOf(const platform::GameObject* object) const {
    Bounds bounds;
    if (!object->activeInHierarchy()) return bounds;
    for (const auto& component : object->components()) {
      auto found = byComponent_.find(component->GetInstanceID());
      if (found == byComponent_.end()) continue;
      for (const platform::DrawCommand* command : found->second) bounds.Add(Drawn(*command));
    }
    return bounds;
  }

  // What an object and everything under it draws in the frame's overlay pass.
  Bounds Of(const platform::GameObject* object, bool inClosedPanel = false) const {
    Bounds bounds;
    if (!object->activeInHierarchy()) return bounds;
    inClosedPanel = (inClosedPanel || closed_.count(object) != 0) && closedHandles_.count(object) == 0;
    for (const auto& component : object->components()) {
      auto found = byComponent_.find(component->GetInstanceID());
      if (found == byComponent_.end()) continue;
      for (const platform::DrawCommand* command : found->second) {
        const Bounds drawn = Drawn(*command);
        if (inClosedPanel && !drawn.empty && Outside(drawn, seen_)) continue;
        bounds.Add(drawn);
      }
    }
    for (const auto& child : object->childObjects()) bounds.Add(Of(child.get(), inClosedPanel));
    return bounds;
  }

 private:
  static bool Outside(const Bounds& drawn, const platform::Rect& area) {
    return drawn.xMax <= area.x + 1.0f || drawn.yMax <= area.y + 1.0f || drawn.xMin >= area.x + area.width - 1.0f ||
           drawn.yMin >= area.y + area.height - 1.0f;
  }

  void Beside(const platform::GameObject* object, std::vector<std::pair<std::string, Bounds>>& found) const {
    if (!object->activeInHierarchy() || closedHandles_.count(object) != 0) return;
    Bounds shown;
    for (const auto& component : object->components()) {
      auto commands = byComponent_.find(component->GetInstanceID());
      if (commands == byComponent_.end()) continue;
      for (const platform::DrawCommand* command : commands->second) {
        const Bounds drawn = Drawn(*command);
        if (!drawn.empty && Outside(drawn, seen_) && !Outside(drawn, screen_)) shown.Add(drawn);
      }
    }
    if (!shown.empty) found.emplace_back(PathOf(object), shown);
    for (const auto& child : object->childObjects()) Beside(child.get(), found);
  }

  platform::Rect seen_;
  platform::Rect screen_;
  std::set<const platform::GameObject*> closed_;
  std::set<const platform::GameObject*> closedHandles_;
  std::set<const platform::GameObject*> openHandles_;
  std::map<int, std::vector<const platform::DrawCommand*>> byComponent_;
};

struct Element {
  std::string name;
  Bounds bounds;
  const platform::GameObject* owner = nullptr;  // the marker or HUD panel it is part of
  int order = 0;       // where its screen-level element stands in the canvas's draw order
  bool loose = false;  // a HUD part outside its panel's own background: it stands over the world
};

std::string PathOf(const platform::GameObject* object) {
  std::string path = object->name();
  for (const platform::GameObject* up = object->parentObject(); up != nullptr; up = up->parentObject())
    path = up->name() + "/" + path;
  return path;
}

struct Layout {
  std::vector<Element> hud;         // panels that must stand beside each other
  std::vector<Element> overlays;    // above the HUD; only kept inside the screen
  std::vector<Element> nameplates;  // world markers that must not cover each other
  // What a player reads or taps on the HUD, and what follows the world: no marker lies under a control of the
  // HUD, no marker's button covers a text or control of the HUD, and no marker's name lies under a button of
  // another marker.
  std::vector<Element> hudControls;
  std::vector<Element> hudTexts;
  std::vector<Element> markerLabels;   // nameplates and building labels: the parts that take no tap
  std::vector<Element> markerButtons;  // the buildings' job buttons and any other tappable marker part
  std::vector<Element> closedBodiesInSight;  // closed panels' parts drawn between the safe area and the screen's edge
};

bool IsControl(const platform::GameObject* object) {
  auto* selectable = object->GetComponent<platform::Selectable>();
  return selectable != nullptr && selectable->enabled() && selectable->interactable();
}

bool Contains(const Bounds& outer, const Bounds& inner) {
  return !outer.empty && inner.xMin >= outer.xMin - 1.0f && inner.yMin >= outer.yMin - 1.0f &&
         inner.xMax <= outer.xMax + 1.0f && inner.yMax <= outer.yMax + 1.0f;
}

// Sorts what lies under the object into its controls (each with its own children) and the rest: texts when
// `texts` is given, else every drawn part. A marker's parts are named by the marker, a HUD panel's by their
// own path.
void Split(const Frame& frame, const platform::GameObject* owner, int order, bool hud,
           const platform::GameObject* object, std::vector<Element>& controls, std::vector<Element>* texts,
           std::vector<Element>* rest) {
  if (!object->activeInHierarchy()) return;
  const Bounds background = hud ? frame.OwnOf(owner) : Bounds();
  auto add = [&](std::vector<Element>& list, const Bounds& bounds) {
    if (bounds.empty) return;
    const bool loose = hud && !Contains(background, bounds) && !frame.IsOpenPanelHandle(object);
    list.push_back({PathOf(hud ? object : owner), bounds, owner, order, loose});
  };
  if (IsControl(object)) {
    add(controls, frame.Of(object));
    return;
  }
  if (texts != nullptr ? object->GetComponent<platform::Text>() != nullptr : rest != nullptr)
    add(texts != nullptr ? *texts : *rest, frame.OwnOf(object));
  for (const auto& child : object->childObjects())
    Split(frame, owner, order, hud, child.get(), controls, texts, rest);
}

Layout ReadLayout(const platform::DrawList& list, const platform::Rect& seen, const platform::Rect& screen) {
  Frame frame(list, seen, screen);
  Layout layout;
  for (auto& [name, bounds] : frame.BodiesBesideSafeArea()) layout.closedBodiesInSight.push_back({name, bounds});
  for (platform::Canvas* canvas : platform::Object::FindObjectsOfType<platform::Canvas>()) {
    if (!canvas->isRootCanvas() || !canvas->enabled() ||
        canvas->renderMode == platform::RenderMode::WorldSpace)
      continue;
    int order = 0;
    for (const auto& child : canvas->gameObject()->childObjects()) {
      ++order;
      if (!child->activeInHierarchy()) continue;
      const std::string& name = child->name();
      if (kWorldLayers.count(name) != 0) {
        for (const auto& marker : child->childObjects())
          Split(frame, marker.get(), order, false, marker.get(), layout.markerButtons, nullptr, &layout.markerLabels);
        if (name != "ArmyEmblems") continue;
        for (const auto& marker : child->childObjects()) {
          Bounds bounds = frame.Of(marker.get());
          if (!bounds.empty) layout.nameplates.push_back({PathOf(marker.get()), bounds});
        }
        continue;
      }
      if (name == "DefaultSelectionButtons") {
        for (const auto& marker : child->childObjects())
          Split(frame, marker.get(), order, false, marker.get(), layout.markerButtons, nullptr, &layout.markerLabels);
      }
      if (name == "Popups") {
        for (const auto& popup : child->childObjects()) {
          Bounds bounds = frame.Of(popup.get());
          if (!bounds.empty) layout.overlays.push_back({PathOf(popup.get()), bounds});
        }
        continue;
      }
      Bounds bounds = frame.Of(child.get());
      if (bounds.empty) continue;
      const bool overlay = kOverlays.count(name) != 0;
      (overlay ? layout.overlays : layout.hud).push_back({PathOf(child.get()), bounds});
      if (!overlay) Split(frame, child.get(), order, true, child.get(), layout.hudControls, &layout.hudTexts, nullptr);
    }
  }
  return layout;
}

struct Case {
  std::string script;
  Size size;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.script + "_" + std::to_string(info.param.size.width) + "x" +
                     std::to_string(info.param.size.height);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const std::string& script : ShippedScripts())
    for (const Size& size : kSizes) cases.push_back({script, size});
  return cases;
}

class ScreenLayout : public ::testing::TestWithParam<Case> {
 protected:
  ScreenLayout() {
    world.firstLogin = GetParam().script == "first-login";
    e2e_test::ServeDemoWorld(fixture, world, kSource);
    // As the local server does: the pushed lines and reports arrive by their delays after the login.
    world.StartPushing();
    platform::BackendOptions options;
    options.width = GetParam().size.width;
    options.height = GetParam().size.height;
    std::string error;
    backend = platform::Backend::Create(platform::Backend::Kind::Headless, options, error);
    backendError = error;
    const Size& size = GetParam().size;
    if (size.sideInset != 0 || size.bottomInset != 0)
      platform::Screen::SetSafeArea(platform::Rect(static_cast<float>(size.sideInset),
                                                   static_cast<float>(size.bottomInset),
                                                   static_cast<float>(size.width - 2 * size.sideInset),
                                                   static_cast<float>(size.height - size.bottomInset)));
  }
  ~ScreenLayout() override {
    backend.reset();
    testing_support::ResetClientState();
  }

  // Plays the script to its end; false with the failure when it does not finish.
  void Play() {
    std::string error;
    auto script = platform::InputScript::Load(kSource / "tools" / "scripts" / (GetParam().script + ".txt"), error);
    ASSERT_TRUE(script) << error;
    StartClient();
    platform::SceneManager::LoadSceneAsync("Loader");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (script->Advance() == platform::InputScript::State::Running && std::chrono::steady_clock::now() < end) {
      pump.Step();
      pictures.Check(backend->drawList());
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(script->state(), platform::InputScript::State::Done) << script->failure();
    // What the player then sees, once the panels the last lines opened or closed have come to rest.
    pump.StepSeconds(1.5);
    pictures.Check(backend->drawList());
  }

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  std::string backendError;
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
  e2e_test::PictureCheck pictures{kSource};
};

// A fault the final frame shows: `key` names it without coordinates, `text` says where.
struct Problem {
  std::string key;
  std::string text;
};

// Faults the screens still show, each by the script that shows it ("*": any) and its key; they are listed in
// the test's output and do not fail it. Any fault not listed fails it.
struct KnownProblem {
  const char* script;
  const char* key;
};
// None at present: every shipped script's final frame holds at every size.
const std::vector<KnownProblem> kKnownProblems = {};

bool Known(const std::string& script, const std::string& key) {
  for (const KnownProblem& known : kKnownProblems)
    if ((std::string(known.script) == "*" || known.script == script) && key == known.key) return true;
  return false;
}

TEST_P(ScreenLayout, TheFinalFrameHoldsItsLayout) {
  ASSERT_TRUE(backend) << backendError;
  Play();
  if (HasFatalFailure()) return;
  const platform::DrawList& list = backend->drawList();
  const float width = static_cast<float>(GetParam().size.width);
  const float height = static_cast<float>(GetParam().size.height);
  const platform::Rect safe = platform::Screen::safeArea();
  const Layout layout = ReadLayout(list, safe, platform::Rect(0.0f, 0.0f, width, height));
  constexpr float kSlack = 1.0f;
  constexpr float kTouch = 2.0f;  // borders that merely touch are no overlap
  std::vector<Problem> problems;

  // Inside the safe area, unless it covers the whole screen on purpose (a fade, a backdrop).
  auto inside = [&](const Element& element) {
    const Bounds& b = element.bounds;
    if (b.xMin <= kSlack && b.yMin <= kSlack && b.xMax >= width - kSlack && b.yMax >= height - kSlack) return;
    if (b.xMin >= safe.x - kSlack && b.yMin >= safe.y - kSlack && b.xMax <= safe.x + safe.width + kSlack &&
        b.yMax <= safe.y + safe.height + kSlack)
      return;
    problems.push_back({element.name + " is cut", element.name + " is cut at the safe area's edge: " + b.Text()});
  };
  for (const Element& element : layout.hud) inside(element);
  for (const Element& element : layout.overlays) inside(element);
  for (const Element& element : layout.closedBodiesInSight)
    problems.push_back({element.name + " of a closed panel shows beside the safe area",
                        element.name + " of a closed panel shows between the safe area and the screen's edge: " +
                            element.bounds.Text()});
  for (size_t i = 0; i < layout.hud.size(); ++i)
    for (size_t j = i + 1; j < layout.hud.size(); ++j)
      if (Overlap(layout.hud[i].bounds, layout.hud[j].bounds) > kTouch)
        problems.push_back({layout.hud[i].name + " and " + layout.hud[j].name + " overlap",
                            layout.hud[i].name + " " + layout.hud[i].bounds.Text() + " and " + layout.hud[j].name +
                                " " + layout.hud[j].bounds.Text() + " overlap"});
  for (size_t i = 0; i < layout.nameplates.size(); ++i)
    for (size_t j = i + 1; j < layout.nameplates.size(); ++j)
      if (Overlap(layout.nameplates[i].bounds, layout.nameplates[j].bounds) > kTouch) {
        const std::string key =
            "the nameplates " + layout.nameplates[i].name + " and " + layout.nameplates[j].name + " overlap";
        problems.push_back({key, key + ": " + layout.nameplates[i].bounds.Text() + " " +
                                     layout.nameplates[j].bounds.Text()});
      }

  // Markers and the HUD's controls and texts: a marker drawn over a control or text of the HUD covers it, and a
  // control or text of the HUD that stands outside its panel, over the world, covers the marker under it (an
  // open panel that hides the world under it is no fault); among markers, a button covers the names under it.
  std::set<std::string> covered;
  auto cover = [&](const std::vector<Element>& markers, const std::vector<Element>& parts, bool hud) {
    for (const Element& a : markers)
      for (const Element& b : parts) {
        if (a.owner == b.owner || Overlap(a.bounds, b.bounds) <= kTouch) continue;
        if (hud && a.order < b.order && !b.loose) continue;
        const bool markerAbove = hud ? a.order > b.order : false;
        const std::string key =
            markerAbove ? a.name + " covers " + b.name : a.name + " lies under " + b.name;
        if (covered.insert(key).second)
          problems.push_back({key, key + ": " + a.bounds.Text() + " " + b.bounds.Text()});
      }
  };
  cover(layout.markerLabels, layout.hudControls, true);
  cover(layout.markerButtons, layout.hudControls, true);
  cover(layout.markerButtons, layout.hudTexts, true);
  cover(layout.markerLabels, layout.markerButtons, false);

  // Pictures: every image file the frame names exists (a texture made at run time has none).
  const fs::path assets = kSource / "assets";
  std::set<std::string> reported;
  for (const auto& command : list.commands) {
    if (command.kind != platform::DrawCommand::Kind::Geometry || command.texture.empty() ||
        command.texture.rfind("runtime:", 0) == 0)
      continue;
    if (reported.insert(command.texture).second && !fs::exists(assets / command.texture) &&
        !fs::exists(command.texture)) {
      const std::string key = command.source + " draws " + command.label + " without a picture";
      problems.push_back({key, key + " (" + command.texture + ")"});
    }
  }
  // Stand-ins, lettered placeholders and images left white without a sprite, on any frame of the run.

  EXPECT_TRUE(pictures.listed()) << "tools/assets/placeholders.txt is missing";
  for (const auto& finding : pictures.findings()) problems.push_back({finding.key, finding.text});

  for (const Problem& problem : problems) {
    if (Known(GetParam().script, problem.key))
      std::cout << "known: " << problem.text << "\n";
    else
      ADD_FAILURE() << problem.text;
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedScripts, ScreenLayout, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
