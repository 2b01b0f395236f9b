// The social widgets against the demo world, drawn offscreen: the local player's banner and statuses in the
// city's top panel, a status chosen, the mailbox with its two kinds of mail, and the townhall's market and
// diplomacy popups with their submits, each answered by a notice.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "city/CityView.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/core/The.h"
#include "platform/Text.h"
#include "platform/backend/Backend.h"
#include "platform/input/InputScript.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "server/ServerManager.h"
#include "social/GuiDiplomacyResourceDeal.h"
#include "social/GuiFieldCoatOfArmsProvider.h"
#include "social/GuiPanelNewOffer.h"
#include "social/PlayerStatus.h"
#include "tests/e2e/CityInput.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/Picture.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDir.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LocalServerFixture;
using testing_support::Picture;

const fs::path kSource = testing_support::SourceRoot();
// The top panel test compares one pixel with this colour at a tolerance of 0.08, so a small shift
// in rendering passes but another banner's colour should not.
const platform::Color kBannerRed(0.72f, 0.16f, 0.14f, 1.0f);

// A request body without the printer's line breaks and indentation.
std::string Compact(std::string text) {
  // Only newlines and tabs go; spaces stay. The expected JSON below is therefore written without
  // any layout, and a printer that indented with spaces would break the comparisons.
  std::erase_if(text, [](char c) { return c == '\n' || c == '\t'; });
  return text;
}

// Each test gets its own server, demo world and offscreen backend. A test logs in, fires the
// widgets' handlers directly, pumps frames until the server has recorded the request, then checks
// the request body and either the draw list of the last frame or the live labels.
class SocialEndToEnd : public ::testing::Test {
 protected:
  // A constructor cannot use ASSERT_*, which returns from the function, so a missing backend is
  // only recorded here. That is why every test begins by asserting that the backend exists.
  SocialEndToEnd() {
    e2e_test::ServeDemoWorld(fixture, world, kSource);
    std::string error;
    backend = e2e_test::OffscreenBackend(error);
    EXPECT_NE(backend, nullptr) << error;
  }
  ~SocialEndToEnd() override {
    // Released by hand because members are destroyed only after this body, which would leave the
    // backend alive while the client state is reset.
    backend.reset();
    testing_support::ResetClientState();
  }

  bool LogIn() { return e2e_test::LogInToTheCity(pump); }
  // The screenshot is requested first and the following frame produces the file, so that step must
  // stay between the request and the load. It also renews the draw list, which is why the tests
  // call Drawn after a Shoot.
  Picture Shoot(const std::string& name) {
    backend->RequestScreenshot((dir / name).string());
    pump.Step();
    Picture picture;
    EXPECT_TRUE(picture.Load(dir / name)) << name;
    return picture;
  }
  static platform::GameObject* Active(const char* name) { return platform::InputScript::FindActive(name); }
  // Invokes the handler without any pointer input, so it does not prove that the button can be
  // reached on the screen. A failed ASSERT leaves only this helper; the calling test carries on.
  static void Click(const char* name) {
    platform::GameObject* object = Active(name);
    ASSERT_NE(object, nullptr) << name;
    object->GetComponent<platform::Button>()->onClick.Invoke();
  }
  static void Choose(const char* name) {
    platform::GameObject* object = Active(name);
    ASSERT_NE(object, nullptr) << name;
    object->GetComponent<platform::Toggle>()->SetIsOn(true);
  }
  // The texts the objects of that name drew in the last frame.
  std::vector<std::string> Drawn(std::string_view source) const {
    // Texts come in drawing order with duplicates kept, so a test that compares the whole vector
    // also fixes the order and the number of the texts.
    std::vector<std::string> texts;
    for (const platform::DrawCommand& c : backend->drawList().commands)
      if (c.kind == platform::DrawCommand::Kind::Text && c.source == source) texts.push_back(c.text);
    return texts;
  }
  // Looks at live labels rather than at the draw list: the text must match exactly and the label's
  // parents must be active too, but it need not be visible in the picture.
  static bool Shows(const std::string& text) {
    for (platform::Text* label : platform::Object::FindObjectsOfType<platform::Text>())
      if (label->text == text && label->gameObject()->activeInHierarchy()) return true;
    return false;
  }
  // Counts what the server has recorded for the path so far, not just what arrives after the call.
  // To wait for a second request to the same path, pass a count of 2.
  bool AwaitRequest(const char* path, std::size_t count = 1) {
    return LocalServerFixture::PumpUntil(pump, [&] { return fixture.server().RequestsTo(path).size() >= count; });
  }
  bool AwaitPopup(const char* name) {
    if (!LocalServerFixture::PumpUntil(pump, [&] { return Active(name) != nullptr; })) return false;
    pump.StepSeconds(1.0);  // the opening animation
    return true;
  }

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::TempDir dir;
};

TEST_F(SocialEndToEnd, TheTopPanelShowsTheBannerAndTheStatusesAndAStatusIsReported) {
  ASSERT_NE(backend, nullptr);
  ASSERT_TRUE(LogIn());
  platform::GameObject* banner = Active("BannerRed(Clone)");
  ASSERT_NE(banner, nullptr) << "the player's banner is the red one";
  auto statuses = platform::Object::FindObjectsOfType<PlayerStatusList>();
  ASSERT_EQ(statuses.size(), 1u);
  platform::Transform* list = statuses[0]->_list.get();
  ASSERT_EQ(list->childCount(), 3);
  // The statuses are picked by position: the third child is the war status, whose badge must be
  // on, while the first has its badge hidden.
  auto* war = list->GetChild(2)->gameObject()->GetComponent<PlayerStatus>();
  EXPECT_TRUE(war->_amountContainer->activeSelf());
  EXPECT_FALSE(list->GetChild(0)->gameObject()->GetComponent<PlayerStatus>()->_amountContainer->activeSelf());

  Picture shot = Shoot("top_panel.png");
  const platform::Rect cloth = e2e_test::ScreenRect(dynamic_cast<platform::RectTransform*>(banner->transform()));
  ASSERT_GT(cloth.width, 10.0f);
  // Samples near a corner of the cloth, not its middle: a cloth 100 wide and 50 high at the origin
  // is read at (92, 47).
  EXPECT_TRUE(Picture::Near(shot.At(static_cast<int>(cloth.x + cloth.width * 0.92f),
                                    static_cast<int>(cloth.y + cloth.height * 0.94f)),
                            kBannerRed, 0.08f))
      << "the banner's cloth is drawn";
  const std::vector<std::string> amounts = Drawn("Amount");
  EXPECT_NE(std::find(amounts.begin(), amounts.end(), "2"), amounts.end()) << "the war status's badge";
  const platform::Rect first = e2e_test::ScreenRect(dynamic_cast<platform::RectTransform*>(list->GetChild(0)));
  EXPECT_GT(shot.InkIn(first, platform::Color(0.36f, 0.55f, 0.3f, 1.0f)), 100) << "the first status is drawn";

  // Relies on the list's order again: the first child has to be the status that is reported as
  // STATE_ONLINE.
  list->GetChild(0)->gameObject()->GetComponent<platform::Button>()->onClick.Invoke();
  ASSERT_TRUE(AwaitRequest("/rest/commander/stateSelected"));
  EXPECT_EQ(Compact(fixture.server().RequestsTo("/rest/commander/stateSelected")[0].BodyText()),
            R"({"id":"STATE_ONLINE"})");
  EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return Shows("Your status is set."); }));
}

TEST_F(SocialEndToEnd, TheMailboxShowsBothKindsOfMailWithThePlayersTextAsTyped) {
  ASSERT_NE(backend, nullptr);
  ASSERT_TRUE(LogIn());
  Click("ButtonMailbox");
  ASSERT_TRUE(AwaitRequest("/rest/commander/openMailbox"));
  ASSERT_TRUE(AwaitPopup("POPUP_MAILBOX(Clone)"));
  Shoot("mailbox.png");
  // Two senders but a single title below: both kinds of mail are listed, and just one of them
  // draws a title.
  EXPECT_EQ(Drawn("sender"), (std::vector<std::string>{"Brother Anselm", "Lady Maud"}));
  const std::vector<std::string> texts = Drawn("text");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "<b>Greetings</b>, neighbour!"), texts.end())
      << "a player's words are not read as markup: " << ::testing::PrintToString(texts);
  EXPECT_EQ(Drawn("title"), (std::vector<std::string>{"Battle report"}));
}

TEST_F(SocialEndToEnd, TheMarketsNewOfferIsComposedAndSubmitted) {
  ASSERT_NE(backend, nullptr);
  ASSERT_TRUE(LogIn());
  // Sends the job straight through the server manager, so the test needs no tap on the building or
  // its menu.
  The::serverManager().ClickJobButton("MARKET", std::make_shared<BuildingModelId>(4, 1), nullptr);
  ASSERT_TRUE(AwaitPopup("POPUP_MARKET_NEW_OFFER(Clone)"));
  auto* offer = Active("POPUP_MARKET_NEW_OFFER(Clone)")->GetComponent<GuiPanelNewOffer>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->availableMarketFreeSpace, 600);
  Click("NewOfferButton");
  Choose("Wood");
  // The slider takes a position, not an amount, and acts on the resource chosen last, so Choose
  // has to come before SetValue. Here 0.25 gives 300 wood, and later 0.625 gives 250 iron.
  offer->_resourceSlider->SetValue(0.25f);  // 300 wood offered
  Choose("Iron");
  offer->_resourceSlider->SetValue(0.625f);  // 250 iron asked
  pump.Step(2);
  Shoot("new_offer.png");
  // The caption follows the current choice, iron, alone; the 300 wood set earlier must still be
  // drawn among the amounts.
  EXPECT_EQ(Drawn("AmountCaption"), (std::vector<std::string>{"250 of 1000"}));
  const std::vector<std::string> amounts = Drawn("Amount");
  EXPECT_NE(std::find(amounts.begin(), amounts.end(), "300"), amounts.end());

  Click("buttonSubmit");
  ASSERT_TRUE(AwaitRequest("/rest/ui/panelSubmit"));
  const std::string body = Compact(fixture.server().RequestsTo("/rest/ui/panelSubmit")[0].BodyText());
  // Matches a fragment, so the rest of the body may change, but the offer must be written before
  // the demand.
  EXPECT_NE(body.find(R"("newDeal":{"offer":{"WOOD":300},"demand":{"IRON":250}})"), std::string::npos) << body;
  EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return Active("POPUP_MARKET_NEW_OFFER(Clone)") == nullptr; }));
  EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return Shows("The market received your offer."); }));
}

TEST_F(SocialEndToEnd, TheDiplomacyDealIsEditedAndSubmitted) {
  ASSERT_NE(backend, nullptr);
  ASSERT_TRUE(LogIn());
  The::serverManager().ClickJobButton("DIPLOMACY", std::make_shared<BuildingModelId>(4, 1), nullptr);
  ASSERT_TRUE(AwaitPopup("POPUP_DIPLOMACY_DEAL(Clone)"));
  auto* deal = Active("deal")->GetComponent<GuiDiplomacyResourceDeal>();
  ASSERT_NE(deal, nullptr);
  EXPECT_EQ(deal->_selectedResourceType, "WOOD");
  platform::Slider* slider = Active("AmountSlider")->GetComponent<platform::Slider>();
  // This slider holds the amount itself. The fraction is dropped, not rounded: 250.7 is submitted
  // as 250.
  slider->SetValue(250.7f);
  // Switching to the daily deal moves the same slider from wood, 0 to 500, to food, 0 to 100. The
  // wood amount must survive the switch, since the submit carries both.
  Choose("Daily");
  EXPECT_EQ(deal->_selectedResourceType, "FOOD");
  slider->SetValue(80.0f);
  pump.Step(2);
  Shoot("diplomacy.png");
  Click("buttonSubmit");
  ASSERT_TRUE(AwaitRequest("/rest/ui/panelSubmit"));
  const std::string body = Compact(fixture.server().RequestsTo("/rest/ui/panelSubmit")[0].BodyText());
  EXPECT_NE(body.find(R"("deal":{"daily":{"FOOD":{"min":0,"max":100,"current":80})"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("once":{"WOOD":{"min":0,"max":500,"current":250})"), std::string::npos) << body;
  EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return Shows("Fenwick received your deal."); }));
}

}  // namespace
