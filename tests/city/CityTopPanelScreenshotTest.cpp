// The city screen's top panel drawn offscreen: the counters show the city's resources from the server's
// task, with their storage bars, tick up with the income, and the binders show the city.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "city/ResourceTasks.h"
#include "content/CityScreen.h"
#include "data/core/AppService.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "platform/input/InputScript.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "presentation/ui/ScreenComponents.h"
#include "presentation/ui/UIRepositioner.h"
#include "platform/ui/UiFactory.h"
#include "tests/city/CityScreenFixture.h"
#include "tests/presentation/OffscreenPictures.h"

namespace city_test {
namespace {

// Draws the panel with a real but offscreen backend. Tests can then look at it in two ways:
// through the list of draw commands, for texts and areas, and through the pixels of a taken
// picture.
class CityTopPanelScreenshotTest : public CityScreenTest {
 protected:
  void SetUp() override {
    CityScreenTest::SetUp();
    // The update tasks are decoded from their "_t" names, so the decoders have to be registered
    // before a test sends one.
    Engine::RegisterAllDecoders();
    std::string error;
    // Skipping in SetUp keeps the test body from running on a machine without a display. TearDown
    // is called even then, so closing the pictures must also work after a failed opening.
    if (pictures.Open(error) == nullptr) GTEST_SKIP() << "no offscreen display: " << error;
  }
  void TearDown() override {
    pictures.Close();
    CityScreenTest::TearDown();
  }
  // The texts drawn by objects of that name in the last frame.
  std::vector<std::string> Drawn(std::string_view source) const {
    // The texts come in drawing order, which lets a test pick a counter by its place: index 1 of
    // "Current" is the wood.
    std::vector<std::string> texts;
    for (const platform::DrawCommand& c : pictures.backend->drawList().commands)
      if (c.kind == platform::DrawCommand::Kind::Text && c.source == source) texts.push_back(c.text);
    return texts;
  }
  // Goes the way of a server message: JSON text, then the task named by "_t", then its update. It
  // returns nothing because ASSERT_NE can be used only in a void function.
  static void Update(std::string_view json) {
    auto task = Task::DeserializeJson(std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(json)));
    ASSERT_NE(task, nullptr);
    task->Update();
  }

  gui_test::OffscreenPictures pictures;
};

TEST_F(CityTopPanelScreenshotTest, CountersShowTheCitysResourcesAndTickWithTheIncome) {
  ShowCity(1, [](CityModel& city) {
    city.name = "Alderbrook";
    city.ownerName = "Ann";
  });
  platform::Canvas* canvas = platform::ui::CreateCanvas("Canvas");
  AddCityTopPanel(canvas->transform());
  // Gold belongs to the player and not to the city. It is registered apart from the five resources
  // below and still fills the sixth counter.
  Player(Amounts({{ResourceKind::GOLD, 1200}}))->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // The id "1" has to match the city shown above. Incomes are per hour: 36,000 wood makes 10 a
  // second, while 120 food makes one in 30 seconds and 60 stone one a minute. In this short test
  // only the wood moves visibly.
  Update(R"({"_t":"TaskCityResourcesUpdate","model":{"_t":"CityResourcesModel",
      "modelId":{"_t":"DefaultModelId","type":"CityResources","id":"1"},
      "current":{"map":{"FOOD":150,"WOOD":40,"IRON":0,"STONE":75,"PEOPLE":12}},
      "maximum":{"map":{"FOOD":300,"WOOD":100,"IRON":100,"STONE":100,"PEOPLE":20}},
      "income":{"map":{"FOOD":120,"WOOD":36000,"IRON":0,"STONE":60,"PEOPLE":0}}}})");

  testing_support::Picture shot = pictures.Shoot(pump, "top_panel.png");
  EXPECT_EQ(Drawn("CityName"), (std::vector<std::string>{"Alderbrook"}));
  EXPECT_EQ(Drawn("CityOwner"), (std::vector<std::string>{"Ann"}));
  EXPECT_EQ(Drawn("Current"), (std::vector<std::string>{"150", "40", "0", "75", "12", AppService::GetShortNumber(1200)}))
      << "in panel order: food, wood, iron, stone, people, gold";
  const std::vector<std::string> incomes = Drawn("Income");
  ASSERT_EQ(incomes.size(), 6u);
  EXPECT_EQ(incomes[1], "36,000");

  // The wood bar is 40% full: gold at a fifth of its width, dark at four fifths.
  const platform::Rect storage = pictures.DrawnArea("Storage");
  ASSERT_GT(storage.width, 0.0f);
  // The bounding box of the second "Storage" shape, since food is drawn first and wood next. The
  // limits start crossed over, so if no such shape is drawn the width comes out as -2e9 and the
  // check below stops the test.
  const platform::Rect wood = [&] {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    int index = 0;
    for (const platform::DrawCommand& c : pictures.backend->drawList().commands) {
      if (c.kind != platform::DrawCommand::Kind::Geometry || c.source != "Storage") continue;
      // The counter moves on for matching shapes alone, as the line above has already dropped
      // texts and other sources.
      if (index++ != 1) continue;
      for (const platform::DrawVertex& v : c.vertices) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
      }
    }
    return platform::Rect(minX, minY, maxX - minX, maxY - minY);
  }();
  ASSERT_GT(wood.width, 0.0f);
  // Half the bar's height, away from its edges. The fill ends at 40 / 100 of the width, so the
  // samples at 0.2 and 0.8 lie well to either side of it.
  const int y = static_cast<int>(wood.y + wood.height / 2);
  const platform::Color gold(0.85f, 0.68f, 0.3f, 1.0f);
  EXPECT_TRUE(testing_support::Picture::Near(shot.At(static_cast<int>(wood.x + wood.width * 0.2f), y), gold, 0.06f));
  EXPECT_FALSE(testing_support::Picture::Near(shot.At(static_cast<int>(wood.x + wood.width * 0.8f), y), gold, 0.06f));

  // Two seconds of fixed steps at 36,000 an hour: about twenty more wood, with a gain label under the counter.
  pump.StepWith(1.0 / 60.0, 120);
  pictures.Shoot(pump, "top_panel_later.png");
  const int woodNow = std::stoi(Drawn("Current").at(1));
  EXPECT_GE(woodNow, 58);
  EXPECT_LE(woodNow, 61);
  const std::vector<std::string> gains = Drawn("CityResourceGain(Clone)");
  EXPECT_FALSE(gains.empty()) << "the wood's gains are shown";
  // 150 is the food amount of the first update. Its label has to be gone by now, while the wood
  // keeps making new ones.
  EXPECT_EQ(std::count(gains.begin(), gains.end(), "150"), 0) << "the first gains faded out and went";
}

// Another lord's computer-run city: its standing in the standing's colour, the computer mark, and the way home.
TEST_F(CityTopPanelScreenshotTest, AForeignCityShowsItsOwnersStandingAndTheWayHome) {
  struct Case {
    AttitudeKind attitude;
    bool npc;
    const char* text;
    bool home;
  };
  // The two cases are opposites in each field: an enemy's computer-run city with a way home, and
  // an owned city without the mark or the button.
  for (const Case& c : {Case{AttitudeKind::Enemy, true, "Enemy", true}, Case{AttitudeKind::Owner, false, "Owner", false}}) {
    SCOPED_TRACE(c.text);
    ShowCity(2, [&](CityModel& city) {
      city.name = "Greyfen";
      city.ownerAttitude = c.attitude;
      city.ownerIsNpc = c.npc;
    });
    platform::Canvas* canvas = platform::ui::CreateCanvas("Canvas");
    platform::GameObject* panel = AddCityTopPanel(canvas->transform());
    ASSERT_NE(panel->GetComponent<TopPanel>(), nullptr) << "the city's GUI logic finds the panel by its marker";
    // No picture is taken here; stepping the frames is enough to fill the draw list that is read
    // below.
    pump.Step();
    pump.Step();
    EXPECT_EQ(Drawn("CityAttitude"), (std::vector<std::string>{c.text}));
    EXPECT_EQ(Drawn("CityOwnerNpc").size(), c.npc ? 1u : 0u);
    EXPECT_EQ(platform::InputScript::FindActive("ButtonCurrentCity") != nullptr, c.home);
    const platform::DrawCommand* attitude = nullptr;
    for (const platform::DrawCommand& d : pictures.backend->drawList().commands)
      if (d.kind == platform::DrawCommand::Kind::Text && d.source == "CityAttitude") attitude = &d;
    ASSERT_NE(attitude, nullptr);
    // Comparing red with green tells the two standings apart without fixing their exact shades.
    EXPECT_EQ(attitude->color.r > attitude->color.g, c.attitude == AttitudeKind::Enemy) << "red for an enemy, green for the owner";
    // Each round builds its own canvas. If the old one stayed, its texts would be drawn beside the
    // new ones and the exact lists of the next round would fail.
    platform::Object::DestroyImmediate(canvas->gameObject());
  }
}

// The side menu waits past the right edge; its tab slides it in, and again out.
TEST_F(CityTopPanelScreenshotTest, TheSideMenuSlidesInAndOutByItsTab) {
  ShowCity(1);
  platform::Canvas* canvas = platform::ui::CreateCanvas("Canvas");
  auto* menu = static_cast<platform::RectTransform*>(AddCitySideMenu(canvas->transform())->transform());
  auto* slider = menu->gameObject()->GetComponent<UIRepositioner>();
  ASSERT_NE(slider, nullptr);
  // Twenty steps are a third of a second. The slide has to be over by then, because the position
  // is compared with its exact end value.
  pump.StepWith(1.0 / 60.0, 20);
  EXPECT_FLOAT_EQ(menu->anchoredPosition().x, 290.0f) << "closed: one menu width past the edge";
  // Found among the active objects while the menu is closed, so the tab must stay reachable when
  // the rest is past the edge. The same button is pressed again later to close it.
  platform::Button* tab = platform::InputScript::FindActive("SideMenuTab")->GetComponent<platform::Button>();
  tab->onClick.Invoke();
  pump.StepWith(1.0 / 60.0, 20);
  EXPECT_TRUE(slider->isOpen());
  EXPECT_FLOAT_EQ(menu->anchoredPosition().x, 0.0f);
  EXPECT_NE(platform::InputScript::FindActive("ButtonProfile"), nullptr);
  tab->onClick.Invoke();
  pump.StepWith(1.0 / 60.0, 20);
  EXPECT_FLOAT_EQ(menu->anchoredPosition().x, 290.0f);
}

}  // namespace
}  // namespace city_test
