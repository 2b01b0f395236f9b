// The world map in the running client. As opened by the world map script: every city in sight carries its
// name, no two labels cover each other, the campaigns' arrows lie only over drawn tiles and the coordinate
// box is drawn over them. Then the actions script logs in, opens the map, zooms in over Alderbrook and
// Greyfen and taps Greyfen. The picture shows both labels (Greyfen's owner name with its markup as typed),
// the marker, the tile panel and the menu of Greyfen's actions, each caption clear of the other buttons; a
// click on ATTACK sends it for the tile and the demo world answers the campaign popup, whose march adds a
// campaign and closes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "content/Startup.h"
#include "data/config/ProjectConfig.h"
#include "foundation/core/The.h"
#include "foundation/json/JsonValue.h"
#include "platform/backend/Backend.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Graphic.h"
#include "presentation/selection/SelectionButtons.h"
#include "server/requests/RequestSender.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Picture.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"
#include "data/models/CampaignModel.h"
#include "data/models/ModelManager.h"
#include "data/models/WorldMapModel.h"
#include "platform/ui/Selectable.h"
#include "worldmap/CampaignPopupFields.h"
#include "worldmap/SelectedTilePanel.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapCity.h"
#include "worldmap/WorldMapView.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LocalServerFixture;

const fs::path kSource = testing_support::SourceRoot();
const platform::Color kButtonFace(0.24f, 0.2f, 0.16f, 1.0f);  // the menu button's face in the content

class WorldMapActionsEndToEnd : public ::testing::Test {
 protected:
  WorldMapActionsEndToEnd() { e2e_test::ServeDemoWorld(fixture, world, kSource); }
  ~WorldMapActionsEndToEnd() override {
    backend.reset();
    testing_support::ResetClientState();
  }

  void PlayScript(const fs::path& file) {
    std::string error;
    auto script = platform::InputScript::Load(file, error);
    ASSERT_TRUE(script) << error;
    StartClient();
    platform::SceneManager::LoadSceneAsync("Loader");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (script->Advance() == platform::InputScript::State::Running && std::chrono::steady_clock::now() < end) {
      pump.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(script->state(), platform::InputScript::State::Done) << script->failure();
  }
  testing_support::Picture Shoot(const std::string& name) {
    const fs::path file = fs::temp_directory_path() / ("worldmap-actions-" + name);
    backend->RequestScreenshot(file.string());
    pump.Step();
    EXPECT_EQ(backend->screenshotState(), platform::Backend::ScreenshotState::Saved);
    testing_support::Picture picture;
    EXPECT_TRUE(picture.Load(file));
    return picture;
  }
  std::vector<std::string> DrawnTexts() const {
    std::vector<std::string> texts;
    for (const platform::DrawCommand& command : backend->drawList().commands)
      if (command.kind == platform::DrawCommand::Kind::Text) texts.push_back(command.text);
    return texts;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
};

TEST_F(WorldMapActionsEndToEnd, AsOpenedCitiesCarryTheirNamesAndTheHudIsDrawnOverThePaths) {
  std::string error;
  backend = e2e_test::OffscreenBackend(error, 1024, 768);
  if (backend == nullptr) GTEST_SKIP() << "no offscreen display: " << error;
  PlayScript(kSource / "tools" / "scripts" / "worldmap.txt");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WorldMapView::IsCurrent());
  WorldMapView* view = WorldMapView::View();
  WorldMap* map = view->uiValleyMap.get();
  platform::Camera* camera = platform::Camera::main();
  pump.Step();
  const platform::DrawList& list = backend->drawList();
  const platform::Rect screen(0.0f, 0.0f, 1024.0f, 768.0f);

  // Each city whose tile is in sight has its label, its name drawn as a text, and the labels lie apart.
  std::vector<std::pair<std::string, platform::Rect>> labels;
  for (const auto& [position, marker] : map->cities) {
    ASSERT_TRUE(marker);
    const platform::Vector3 at = camera->WorldToScreenPoint(marker->transform()->position());
    if (!screen.Contains(platform::Vector2(at.x, at.y))) continue;
    const std::string name = marker->model()->name.value_or("");
    SCOPED_TRACE(name);
    ASSERT_NE(marker->info(), nullptr) << "the label of a city in sight";
    EXPECT_FLOAT_EQ(marker->targetAlpha(), 1.0f);
    const platform::DrawCommand* text = nullptr;
    for (const platform::DrawCommand* command : list.FindAll("CityName"))
      if (command->text == name) text = command;
    ASSERT_NE(text, nullptr) << "its name is drawn";
    ASSERT_FALSE(text->runs.empty());
    EXPECT_GE(text->runs[0].height, 12.0f) << "large enough to read";
    platform::Rect board = e2e_test::ScreenRect(marker->info()->rectTransform());
    EXPECT_LE(text->runs[0].topLeft.x + text->runs[0].width, board.xMax() + 0.5f) << "the name fits its label";
    labels.emplace_back(name, board);
  }
  EXPECT_GE(labels.size(), 2u) << "Alderbrook's surroundings hold more than one city";
  for (std::size_t i = 0; i < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_FALSE(labels[i].second.Overlaps(labels[j].second)) << labels[i].first << " and " << labels[j].first;

  // Every arrow and token drawn stands on a tile the map draws: none over the dark around the map.
  int pathPictures = 0;
  for (const platform::DrawCommand& command : list.commands) {
    if (command.source != "Picture" && command.source != "CampaignToken") continue;
    if (command.vertices.empty()) continue;
    platform::Vector2 centre;
    for (const platform::DrawVertex& v : command.vertices) centre = centre + v.position;
    centre = centre * (1.0f / static_cast<float>(command.vertices.size()));
    const MapPosition tile = view->WorldToLogic(camera->ScreenToWorldPoint(platform::Vector3(centre.x, centre.y, 0.0f)));
    EXPECT_TRUE(map->TileDrawn(tile)) << command.source << " at " << tile.x << "," << tile.y;
    ++pathPictures;
  }
  EXPECT_GT(pathPictures, 10) << "the city's campaigns are in sight";

  // The coordinate box: whatever is drawn after it over its rectangle is its own.
  platform::GameObject* box = platform::InputScript::FindActive("CurrentPositionPanel");
  ASSERT_NE(box, nullptr);
  const platform::Rect boxRect = e2e_test::ScreenRect(dynamic_cast<platform::RectTransform*>(box->transform()));
  const int boxIndex = list.IndexOf("CurrentPositionPanel");
  ASSERT_GE(boxIndex, 0);
  for (std::size_t i = static_cast<std::size_t>(boxIndex) + 1; i < list.commands.size(); ++i) {
    const platform::DrawCommand& command = list.commands[i];
    if (command.kind != platform::DrawCommand::Kind::Geometry || command.vertices.empty()) continue;
    platform::Rect bounds(command.vertices[0].position.x, command.vertices[0].position.y, 0.0f, 0.0f);
    for (const platform::DrawVertex& v : command.vertices)
      bounds = platform::Rect::MinMaxRect(std::min(bounds.xMin(), v.position.x), std::min(bounds.yMin(), v.position.y),
                                          std::max(bounds.xMax(), v.position.x), std::max(bounds.yMax(), v.position.y));
    EXPECT_FALSE(bounds.Overlaps(boxRect)) << command.source << " is drawn over the coordinate box";
  }
  // Nothing is selected yet: the selection ring covers no tile.
  for (const platform::DrawCommand* ring : list.FindAll("SelectionRing")) {
    float low = 1e9f, high = -1e9f;
    for (const platform::DrawVertex& v : ring->vertices) {
      low = std::min(low, v.position.x);
      high = std::max(high, v.position.x);
    }
    EXPECT_LE(high - low, 0.5f) << "the ring is drawn before any selection";
  }
  // The way back to the city is in sight, whole.
  platform::GameObject* city = platform::InputScript::FindActive("ButtonCurrentCity");
  ASSERT_NE(city, nullptr);
  const platform::Rect cityRect = e2e_test::ScreenRect(dynamic_cast<platform::RectTransform*>(city->transform()));
  EXPECT_TRUE(screen.Contains(cityRect.min()) && cityRect.xMax() <= screen.xMax() && cityRect.yMax() <= screen.yMax());
  EXPECT_GE(list.IndexOf("ButtonCurrentCity"), 0);
}

TEST_F(WorldMapActionsEndToEnd, ZoomedOverGreyfenATapShowsLabelsPanelAndActionsAndAttackSendsItsJob) {
  std::string error;
  backend = e2e_test::OffscreenBackend(error, 1280, 720);
  if (backend == nullptr) GTEST_SKIP() << "no offscreen display: " << error;
  PlayScript(kSource / "tools" / "scripts" / "worldmap-actions.txt");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WorldMapView::IsCurrent());
  WorldMapView* view = WorldMapView::View();
  EXPECT_NEAR(platform::Camera::main()->orthographicSize, 8.0f * std::pow(2.0f, -0.2f), 1e-3f)
      << "one notch of the wheel from the opening size 8";

  WorldMap* map = view->uiValleyMap.get();
  WorldMapCity* greyfen = map->GetCityByPosition(MapPosition(9, -6));
  WorldMapCity* alderbrook = map->GetCityByPosition(MapPosition(-3, 4));
  ASSERT_NE(greyfen, nullptr);
  ASSERT_NE(alderbrook, nullptr);
  ASSERT_TRUE(view->selectedTile());
  EXPECT_EQ(*view->selectedTile(), MapPosition(9, -6));
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return SelectionButtons::Singleton()->IsOpen(); }));
  pump.StepSeconds(1.0);  // the buttons glide out; the labels are fully shown

  testing_support::Picture shown = Shoot("greyfen.png");
  // Both labels, the owner's markup as typed.
  ASSERT_NE(greyfen->info(), nullptr);
  ASSERT_NE(alderbrook->info(), nullptr);
  const std::vector<std::string> texts = DrawnTexts();
  EXPECT_TRUE(Has(texts, "<color=#ff0000>Grey</color> Baron"));
  EXPECT_TRUE(Has(texts, "Alderbrook"));
  // The marker's picture and the label's enemy background at their places on the screen.
  const platform::Vector3 marker = platform::Camera::main()->WorldToScreenPoint(greyfen->transform()->position());
  EXPECT_FALSE(testing_support::Picture::Near(shown.At(static_cast<int>(marker.x), static_cast<int>(marker.y - 10.0f)),
                                              platform::Color(0.55f, 0.75f, 0.39f, 1.0f), 0.1f))
      << "the marker covers the open land";
  // The panel names the tile.
  auto panels = platform::Object::FindObjectsOfType<SelectedTilePanel>(false);
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0]->_cityNameLabel->text, "Greyfen");
  EXPECT_TRUE(Has(texts, "Greyfen"));
  // The menu's three buttons are drawn.
  SelectionButtonsPacker* lower = SelectionButtons::Singleton()->_buttonsLower.get();
  ASSERT_EQ(lower->buttons.size(), 3u);
  SelectionButton* attack = lower->buttons[0].get();
  ASSERT_EQ(attack->GetButtonId(), "ATTACK");
  const platform::Rect face = e2e_test::ScreenRect(dynamic_cast<platform::RectTransform*>(attack->_background->transform()));
  ASSERT_GT(face.width, 20.0f);
  EXPECT_TRUE(testing_support::Picture::Near(
      shown.At(static_cast<int>(face.x + face.width * 0.1f), static_cast<int>(face.y + face.height * 0.5f)), kButtonFace,
      0.08f));
  EXPECT_TRUE(Has(texts, "Attack"));
  // Each caption as drawn keeps a clear margin to every other button's face, so it reads as its own button's.
  constexpr float kMargin = 12.0f;
  for (const platform::DrawCommand* caption : backend->drawList().FindAll("Title")) {
    if (caption->runs.empty() || caption->text.empty()) continue;
    const platform::ScreenTextRun& run = caption->runs[0];
    const platform::Rect drawn(run.topLeft.x - kMargin, run.topLeft.y - run.height - kMargin, run.width + 2 * kMargin,
                               run.height + 2 * kMargin);
    for (const auto& other : lower->buttons) {
      if (other->_titleText.get() != nullptr && other->_titleText->text == caption->text) continue;
      const platform::Rect otherFace =
          e2e_test::ScreenRect(dynamic_cast<platform::RectTransform*>(other->_background->transform()));
      EXPECT_FALSE(drawn.Overlaps(otherFace)) << caption->text << " runs into " << other->GetButtonId();
    }
  }

  // A click on ATTACK sends it for Greyfen's tile; the answer is the campaign popup against Greyfen.
  platform::InputEvents::MoveMouse({face.x + face.width * 0.5f, face.y + face.height * 0.5f});
  pump.Step();
  platform::InputEvents::PressMouseButton(0);
  pump.Step();
  platform::InputEvents::ReleaseMouseButton(0);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return platform::InputScript::FindActive("POPUP_CAMPAIGN(Clone)") != nullptr; }));
  Engine::JsonObjectPtr attackBody;
  for (const auto& request : fixture.server().RequestsTo("/rest/ui/jobClick")) {
    auto body = Engine::JsonObject::Parse(request.BodyText());
    if (body && body->GetString("jobId") == "ATTACK") attackBody = body;
  }
  ASSERT_TRUE(attackBody);
  EXPECT_EQ(attackBody->GetObject("modelId")->GetLong("x"), 9);
  EXPECT_EQ(attackBody->GetObject("modelId")->GetLong("y"), -6);
  EXPECT_FALSE(SelectionButtons::Singleton()->IsOpen());
  pump.StepSeconds(1.0);
  Shoot("attack.png");
  platform::GameObject* popup = platform::InputScript::FindActive("POPUP_CAMPAIGN(Clone)");
  auto* units = popup->GetComponentInChildren<GuiListCampaignUnits>();
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->_selectedUnits, (GuiListCampaignUnits::Sums{{"knight", 18}, {"archer", 8}}))
      << "the two chosen armies, 6.5 knights counted as 6";
  EXPECT_TRUE(Has(DrawnTexts(), "200%"));

  // The march goes out as the panel's submit; the answer brings the new campaign and closes the popup.
  platform::GameObject* march = platform::InputScript::FindActive("buttonCampaignStart");
  ASSERT_NE(march, nullptr);
  march->GetComponent<platform::Button>()->onClick.Invoke();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return platform::InputScript::FindActive("POPUP_CAMPAIGN(Clone)") == nullptr; }));
  const auto submits = fixture.server().RequestsTo("/rest/ui/panelSubmit");
  ASSERT_EQ(submits.size(), 1u);
  auto submitted = Engine::JsonObject::Parse(submits[0].BodyText());
  ASSERT_TRUE(submitted);
  EXPECT_EQ(submitted->GetString("popupId"), "campaign");
  EXPECT_EQ(submitted->GetString("speed"), "FASTER2");
  auto id = std::make_shared<CampaignModelId>();
  id->id = 4;
  EXPECT_NE(The::modelManager().Get<CampaignModel>(id), nullptr) << "the march is on the map";
}

}  // namespace
