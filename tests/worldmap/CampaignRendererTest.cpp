// A campaign on the world map: arrows by the turn rule, light ahead and dark under the token, the token's
// walk on game time and its pictures by direction, and the renderer's life with the campaign model and the
// world map view (one subscription, one rebuild per change, gone with the model or the scene).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/events/EventManager.h"
#include "data/models/CampaignModel.h"
#include "data/models/ModelManager.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "worldmap/CampaignRenderer.h"
#include "worldmap/WorldMapView.h"

namespace {

using Style = CampaignPathRendererElement::Style;

// The tests compare pictures by name, so a 1 x 1 rectangle is enough.
std::shared_ptr<const platform::Sprite> Named(const std::string& name) {
  return std::make_shared<platform::Sprite>(name, "", platform::Rect(0, 0, 1, 1));
}

// Counts runs of the arrow template's factory, which shows how often a renderer rebuilt its
// arrows. The static is shared by all tests in the program, so SetUp puts it back to 0.
int& ArrowsMade() {
  static int made = 0;
  return made;
}

void RegisterTemplates() {
  platform::Template::Register("TestCampaignArrow", [] {
    ++ArrowsMade();
    platform::GameObject* o = platform::GameObject::Create("Arrow");
    auto* arrow = o->AddComponent<CampaignPathRendererElement>();
    arrow->_rend = o->AddComponent<platform::SpriteRenderer>();
    arrow->_straightArrowLight = Named("straight-light");
    arrow->_straightArrowDark = Named("straight-dark");
    arrow->_curveLeftArrowLight = Named("left-light");
    arrow->_curveLeftArrowDark = Named("left-dark");
    arrow->_curveRightArrowLight = Named("right-light");
    arrow->_curveRightArrowDark = Named("right-dark");
    return o;
  });
  platform::Template::Register("TestCampaignRenderer", [] {
    platform::GameObject* o = platform::GameObject::Create("CampaignRenderer");
    auto* renderer = o->AddComponent<CampaignRenderer>();
    // The arrow template is given by name and made later, one arrow per inner step of the path.
    renderer->arrowTemplate = platform::Template("TestCampaignArrow");
    platform::GameObject* t = platform::GameObject::Create("Token");
    t->transform()->SetParent(o->transform(), false);
    auto* token = t->AddComponent<CampaignArmyRendererElement>();
    token->_rend = t->AddComponent<platform::SpriteRenderer>();
    // The first half of a name is the side the army came from, the second the side it leaves by:
    // leftTop entered from the left and goes up. The tests read these names back, so a swapped
    // pair here would show as a wrong turn.
    token->botRight = Named("botRight"), token->botTop = Named("botTop"), token->botLeft = Named("botLeft");
    token->rightTop = Named("rightTop"), token->rightBot = Named("rightBot"), token->rightLeft = Named("rightLeft");
    token->leftRight = Named("leftRight"), token->leftTop = Named("leftTop"), token->leftBot = Named("leftBot");
    token->topLeft = Named("topLeft"), token->topRight = Named("topRight"), token->topBot = Named("topBot");
    token->armyIn = Named("armyIn");
    renderer->campaignToken = token;
    return o;
  });
}

// With the defaults a step lasts 2.0 x 1.5 = 3 seconds of game time. The model is not registered,
// so a test can hand it straight to a renderer or call RegisterModel to let the world map view
// react.
std::shared_ptr<CampaignModel> Campaign(std::int64_t id, std::vector<MapPosition> path, int currentStep,
                                        float movementSpeed = 2.0f, float moveFactor = 1.5f) {
  auto model = std::make_shared<CampaignModel>();
  auto modelId = std::make_shared<CampaignModelId>();
  modelId->id = id;
  model->modelId = modelId;
  model->path = std::make_shared<PathModel>();
  model->path->steps = std::make_shared<std::vector<std::shared_ptr<StepModel>>>();
  // Every step carries the same move factor, so all steps of a path take equally long.
  for (const MapPosition& p : path)
    model->path->steps->push_back(std::make_shared<StepModel>(std::make_shared<MapPosition>(p), moveFactor));
  model->currentStep = currentStep;
  model->movementSpeed = movementSpeed;
  return model;
}

// Right, right, then down the screen: (0,0) (1,0) (2,0) (2,1).
const std::vector<MapPosition> kTurningPath{{0, 0}, {1, 0}, {2, 0}, {2, 1}};

class CampaignRendererTest : public ::testing::Test {
 protected:
  // The shared services and events are cleared first, so no subscription from an earlier test can
  // reach the models and renderers made here.
  void SetUp() override {
    The::ResetForTesting();
    EventManager::ResetForTesting();
    RegisterTemplates();
    ArrowsMade() = 0;
  }
  void TearDown() override {
    // Puts the frame length back to zero, so the half second of the last frame does not leak into
    // the next test.
    platform::Time::BeginFrame(0.0);
    EventManager::ResetForTesting();
  }

  CampaignRenderer* Renderer() {
    return platform::Instantiate<CampaignRenderer>(platform::Template("TestCampaignRenderer"), nullptr);
  }
  // A missing arrow, renderer or sprite all read as "none", so a failed expectation prints a name
  // where a null would have crashed the test.
  static std::string Picture(const platform::Ref<CampaignPathRendererElement>& arrow) {
    return arrow && arrow->_rend && arrow->_rend->sprite ? arrow->_rend->sprite->name() : "none";
  }
  static std::string TokenPicture(CampaignRenderer* r) {
    auto* rend = r->campaignToken->_rend.get();
    return rend->sprite ? rend->sprite->name() : "none";
  }
  // One frame of the renderer's own walk, of that length.
  static void Frame(CampaignRenderer* r, double seconds) {
    platform::Time::BeginFrame(seconds);
    r->UpdateSteps();
  }

  testing_support::FramePump pump;
  testing_support::LogCapture log;
};

}  // namespace

TEST_F(CampaignRendererTest, ArrowsStandOnInnerStepsBentByTheTurnRuleAndDarkenUnderTheToken) {
  // SetData already runs one walk step, so the frame length must be zero here for the count of six
  // frames below to come out.
  platform::Time::BeginFrame(0.0);
  CampaignRenderer* r = Renderer();
  r->SetData(Campaign(1, kTurningPath, 0), nullptr);
  // There is one entry per path step, with an arrow on the inner ones; the first and last keep an
  // empty reference because they lack a step before or after to bend from.
  ASSERT_EQ(r->steps.size(), 4u);
  EXPECT_FALSE(r->steps[0].second);
  EXPECT_FALSE(r->steps[3].second);
  ASSERT_TRUE(r->steps[1].second);
  ASSERT_TRUE(r->steps[2].second);
  EXPECT_EQ(r->steps[1].second->style, Style::STRAIGHT);
  // In (1, 0, 0), out (0, -1, 0) in world terms: +90 degrees about (0, 0, -1).
  EXPECT_EQ(r->steps[2].second->style, Style::CURVE_LEFT);
  EXPECT_EQ(Picture(r->steps[1].second), "straight-light");
  EXPECT_EQ(Picture(r->steps[2].second), "left-light");
  EXPECT_EQ(r->steps[2].second->transform()->position(), platform::Vector3(2, 0, 0));
  EXPECT_EQ(TokenPicture(r), "none") << "a campaign at step 0 places no token";

  // Six half-second frames at 2 x 1.5 bring the army to step 1; its arrow turns dark, the next stays light.
  for (int i = 0; i < 6; ++i) Frame(r, 0.5);
  // Six times 0.5 is exactly 3.0, the length of one step, so reaching the limit is enough to
  // advance.
  EXPECT_EQ(r->_model->currentStep, 1);
  EXPECT_EQ(Picture(r->steps[1].second), "straight-dark");
  EXPECT_EQ(Picture(r->steps[2].second), "left-light");
  EXPECT_EQ(TokenPicture(r), "leftRight") << "the first advance places the token";
  // At step 1 the token stands on (1,0). Row 0 has no sign to flip; the picture test below covers
  // rows that become negative heights.
  EXPECT_EQ(r->campaignToken->transform()->position(), platform::Vector3(1, 0, 0));

  // A change rebuilds every arrow: those behind the current step are dark from the start.
  auto ahead = Campaign(1, kTurningPath, 2);
  // A different model object with the same id, as a fresh state would arrive. The current step is
  // 2, so the arrows at 1 and 2 are both dark.
  r->ModelChanged(ahead);
  EXPECT_EQ(Picture(r->steps[1].second), "straight-dark");
  EXPECT_EQ(Picture(r->steps[2].second), "left-dark") << "the arrow under the token";
  EXPECT_EQ(TokenPicture(r), "leftBot") << "came from the left, goes on down the screen";
  // Two inner arrows were made by SetData and two by the change; the walk in between recoloured
  // arrows without making new ones.
  EXPECT_EQ(ArrowsMade(), 4);
}

TEST_F(CampaignRendererTest, TheTokenWalksOnGameTimeAtMostOneStepAFrame) {
  struct Case {
    const char* name;
    int startStep;
    float startTime;
    int frames;
    int step;
    float time;
  };
  // A step takes 3 seconds. For the long wait, SetData takes one step at once, 30 - 3 = 27 at step
  // 2; the single frame adds 0.5 and takes another, 27.5 - 3 = 24.5 at step 3. The time beyond a
  // step is carried over, not dropped. Index 3 is the last step of the path and 4 is past it,
  // where time no longer runs.
  for (const Case& c : {
           Case{"five frames fall short", 1, 0.0f, 5, 1, 2.5f},
           Case{"the sixth frame steps, leaving 0", 1, 0.0f, 6, 2, 0.0f},
           Case{"a long wait steps once when drawn and once a frame", 1, 30.0f, 1, 3, 24.5f},
           Case{"on the last step the time runs on", 3, 0.0f, 4, 3, 2.0f},
           Case{"arrived: the time stops", 4, 1.0f, 4, 4, 1.0f},
           Case{"below the path counts as its start", -3, 0.0f, 2, 0, 1.0f},
       }) {
    SCOPED_TRACE(c.name);
    // The case before left a frame of half a second. SetData would add that to the start time and
    // shift every expected value.
    platform::Time::BeginFrame(0.0);
    CampaignRenderer* r = Renderer();
    auto model = Campaign(1, kTurningPath, c.startStep);
    // Set before SetData, which already reads the time and may step on it.
    model->currentTime = c.startTime;
    r->SetData(model, nullptr);
    for (int i = 0; i < c.frames; ++i) Frame(r, 0.5);
    EXPECT_EQ(model->currentStep, c.step) << "written into the model";
    EXPECT_FLOAT_EQ(model->currentTime, c.time);
    // Removed at once, so the renderer of one case is gone before the next one starts.
    platform::Object::DestroyImmediate(r->gameObject());
  }
}

TEST_F(CampaignRendererTest, TheTokensPictureFollowsWhereItCameFromAndGoesTo) {
  struct Case {
    const char* name;
    std::vector<MapPosition> path;
    int step;
    const char* picture;
  };
  // Rows grow down the screen, so going from (1,1) to (1,0) is up. The steps before and after the
  // token give the two sides; a diagonal step has no side, and a reversal would enter and leave by
  // the same one, so no picture fits and the old one stays.
  for (const Case& c : {
           Case{"right then up", {{0, 1}, {1, 1}, {1, 0}}, 1, "leftTop"},
           Case{"down then left", {{1, 0}, {1, 1}, {0, 1}}, 1, "topLeft"},
           Case{"up then up", {{0, 2}, {0, 1}, {0, 0}}, 1, "botTop"},
           Case{"arrival", {{0, 0}, {1, 0}, {2, 0}}, 2, "armyIn"},
           Case{"a diagonal keeps the picture", {{0, 0}, {1, 1}, {2, 2}}, 1, "none"},
           Case{"a reversal keeps the picture", {{0, 0}, {1, 0}, {0, 0}}, 1, "none"},
       }) {
    SCOPED_TRACE(c.name);
    CampaignRenderer* r = Renderer();
    // A campaign at step 0 places no token, so the picture starts as "none" and the two cases that
    // keep it can be recognised.
    r->SetData(Campaign(1, c.path, 0), nullptr);
    r->SetTokenPosition(c.step, true);
    EXPECT_EQ(TokenPicture(r), c.picture);
    const MapPosition& at = c.path[static_cast<std::size_t>(c.step)];
    // The token moves even where its picture stays. The row is negated because world height grows
    // upward: (1,1) stands at (1, -1, 0).
    EXPECT_EQ(r->campaignToken->transform()->position(),
              platform::Vector3(static_cast<float>(at.x), -static_cast<float>(at.y), 0.0f));
    platform::Object::DestroyImmediate(r->gameObject());
  }
}

TEST_F(CampaignRendererTest, WithoutAPathOrATokenNothingMovesAndTheTokenIsReported) {
  CampaignRenderer* r = Renderer();
  // The step is 1 and a frame is run, so a walk that ignored the missing path would show in the
  // campaign's time.
  auto pathless = Campaign(1, {}, 1);
  pathless->path = nullptr;
  r->SetData(pathless, nullptr);
  EXPECT_TRUE(r->steps.empty());
  Frame(r, 0.5);
  EXPECT_EQ(pathless->currentTime, 0.0f);

  platform::Object::DestroyImmediate(r->campaignToken->gameObject());
  // Step 1 is needed here, since at step 0 no token would be placed and its loss could go
  // unnoticed.
  r->ModelChanged(Campaign(1, kTurningPath, 1));
  EXPECT_TRUE(log.Contains("the campaign token is not set"));
  EXPECT_TRUE(r->steps[2].second) << "the arrows still work";
}

// The view and its map both draw a campaign that appears while the map is open; one renderer follows it.
TEST_F(CampaignRendererTest, OneRendererPerCampaignFollowsItsChangesAndGoesWithItOrTheScene) {
  platform::SceneManager::RegisterScene("CampaignRendererTest", [] {
    platform::GameObject* o = platform::GameObject::Create("WorldMapView");
    o->AddComponent<WorldMapView>()->uiCampaignRenderer = platform::Template("TestCampaignRenderer");
  });
  auto load = platform::SceneManager::LoadSceneAsync("CampaignRendererTest");
  // Loading takes several frames; the limit of ten makes a load that hangs fail at the assertion
  // below and not block the run.
  for (int i = 0; i < 10 && !load->isDone(); ++i) pump.Step();
  ASSERT_TRUE(load->isDone());
  WorldMapView* view = platform::Object::FindObjectOfType<WorldMapView>();
  ASSERT_NE(view, nullptr);

  auto first = Campaign(7, kTurningPath, 1);
  // Registering is what makes the open view draw the campaign, so the direct call below is a
  // second drawing of the same one.
  first->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  view->DrawCampaign(first);  // as the map does for the same appearance
  ASSERT_EQ(view->campaignRenderers.size(), 1u);
  CampaignRenderer* renderer = view->campaignRenderers.begin()->second.get();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(first->modelChanged()->Count(), 1u) << "one subscription, however often drawn";
  // Taken after both drawings, so that the next difference counts the change alone.
  const int made = ArrowsMade();

  // Another object with the same id 7 replaces the first on registering. The existing renderer
  // moves over to it, and the turning path has two inner steps, hence two new arrows.
  auto second = Campaign(7, kTurningPath, 2);
  second->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(renderer->_model, second);
  EXPECT_EQ(ArrowsMade(), made + 2) << "one rebuild of the two arrows";

  second->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  pump.Step();
  // The map entry stays under its key; its reference tests false because the renderer behind it
  // was destroyed.
  EXPECT_FALSE(view->campaignRenderers.begin()->second) << "the renderer went with its campaign";
  EXPECT_EQ(second->modelChanged()->Count(), 0u);

  // The same id again: the entry that went counts as missing, and a new renderer draws it.
  auto again = Campaign(7, kTurningPath, 1);
  again->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  ASSERT_TRUE(view->campaignRenderers.begin()->second);

  // The scene goes; the campaign stays registered and hears no destroyed renderer.
  platform::SceneManager::RegisterScene("Empty", [] {});
  auto empty = platform::SceneManager::LoadSceneAsync("Empty");
  for (int i = 0; i < 10 && !empty->isDone(); ++i) pump.Step();
  // One more frame after the load, so the old scene's objects are gone before the subscriptions
  // are counted.
  pump.Step();
  EXPECT_EQ(again->modelChanged()->Count(), 0u);
  EXPECT_EQ(again->modelRemoved()->Count(), 0u);
  // A change to the same id is the event a left-over subscription would pass on to the destroyed
  // renderer.
  auto later = Campaign(7, kTurningPath, 3);
  later->RegisterModel(ModelRegisterKind::ReceivedFromServer);  // must not reach a destroyed renderer
}
