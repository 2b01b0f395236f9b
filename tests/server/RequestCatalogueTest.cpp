// The player requests: each class's path, body, description and waiting-indicator flag; what the bodies
// leave out; the panel-submit merge; the percent-encoded queries; the GUI contexts a job click carries; the
// world-map request's bodies and descriptions; the two requests the type-key decoder reads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/ArmiesGuiContext.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/json/FormValue.h"
#include "data/models/GuiContext.h"
#include "tests/server/RequestCatalogue.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using request_catalogue::Entries;

namespace {

Engine::ITovObjectPtr Form(std::string_view json) {
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(json));
}
// The printed text of a JSON text, as bodies are sent.
std::string Printed(std::string_view json) { return Engine::JsonObject::Parse(json)->ToString(); }

class RequestCatalogueTest : public ::testing::Test {
 protected:
  // Decoding by type key looks types up in a registry, which has to be filled first. The
  // constructor runs for each test, so registering again within one process has to be possible.
  RequestCatalogueTest() { Engine::RegisterAllDecoders(); }

  // The catalogue's RequestArmyGroupInfo row creates a game object and needs this in place when
  // make is called.
  testing_support::FramePump pump;
  testing_support::LogCapture log;
};

TEST_F(RequestCatalogueTest, EveryRequestHasItsPathBodyDescriptionAndIndicator) {
  for (const auto& entry : Entries()) {
    // Adds the class name to each failure below, which otherwise would not tell which row failed.
    SCOPED_TRACE(entry.name);
    std::shared_ptr<ResponsiveRequest> request = entry.make();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->TypeName(), entry.name);
    EXPECT_EQ(request->url(), entry.url);
    EXPECT_EQ(request->Serialize(), Printed(entry.body));
    EXPECT_EQ(request->GetStringDescription(), entry.description);
    EXPECT_EQ(request->IsVisible(), entry.visible);
  }
}

// The layout is written out here because the other tests compare against Printed(), which takes
// its text from the JSON printer; a layout change common to both sides would pass there. An object
// value starts on its own line, at the indent of its key.
TEST_F(RequestCatalogueTest, BodiesArePrintedWithNewLinesAndTabs) {
  EXPECT_EQ(SetupRequest().Serialize(), "{\n\t\"_t\":\"SetupRequest\"\n}");
  BuildingBuyRequest buy(std::make_shared<CityModelId>(42), "FARM", MapPosition::Create(3, 5));
  EXPECT_EQ(buy.Serialize(),
            "{\n"
            "\t\"cityId\":\n"
            "\t{\n"
            "\t\t\"_t\":\"CityModelId\",\n"
            "\t\t\"id\":42\n"
            "\t},\n"
            "\t\"buildingKind\":\"FARM\",\n"
            "\t\"pos\":\n"
            "\t{\n"
            "\t\t\"x\":3,\n"
            "\t\t\"y\":5\n"
            "\t}\n"
            "}");
}

TEST_F(RequestCatalogueTest, NullTextsObjectsAndListsAndZeroNumbersAreLeftOut) {
  // Default-constructed requests have nothing set. SetupRequest and PingRequest are not listed
  // because they write a _t key, and RequestToUrl has to be given a path, which does not enter the
  // body.
  const std::vector<std::shared_ptr<ResponsiveRequest>> empty = {
      std::make_shared<BuildingBuyRequest>(), std::make_shared<BuildingJobUpdateRequest>(),
      std::make_shared<ButtonClickRequest>(), std::make_shared<CampaignCancelRequest>(),
      std::make_shared<ChatMessageRequest>(), std::make_shared<CityRequest>(), std::make_shared<DevErrorRequest>(),
      std::make_shared<EnterCampaignRequest>(), std::make_shared<JobRequest>(), std::make_shared<LeaderRequest>(),
      std::make_shared<LoginRequest>(), std::make_shared<ModelRequest>(), std::make_shared<PanelRefreshRequest>(),
      std::make_shared<PanelSubmitRequest>(), std::make_shared<PopupClosedRequest>(),
      std::make_shared<ProfileRequest>(), std::make_shared<RegisterRequest>(),
      std::make_shared<RequestArmyChangeAggression>(), std::make_shared<RequestArmyChangeRange>(),
      std::make_shared<RequestArmyGroupInfo>(), std::make_shared<RequestArmyOrder>(),
      std::make_shared<RequestFormationUnit>(), std::make_shared<RequestPlayerStatusActivation>(),
      std::make_shared<RequestSelectLanguage>(), std::make_shared<RequestShowArmyOptions>(),
      std::make_shared<SaveNotificationTokenRequest>(), std::make_shared<SelectCityRequest>(),
      std::make_shared<SetCurrentCityRequest>(), std::make_shared<UnknownTranslationRequest>(),
      std::make_shared<WorldMapRequest>(), std::make_shared<RequestToUrl>("rest/admin/combatTest")};
  for (const auto& request : empty) EXPECT_EQ(request->Serialize(), "{}") << request->TypeName();

  struct Case {
    std::shared_ptr<ResponsiveRequest> request;
    const char* body;
  };
  using request_catalogue::Ids;
  using request_catalogue::Numbers;
  // Leaving out applies to fields, not to list elements: the 0 in [0,7] and a null army stay,
  // while slotNum 0 and SchemaVersion 0 lose their keys. The position at (0, 0) is an object and
  // so pos stays, but both its numbers are dropped, leaving {}.
  const std::vector<Case> cases = {
      {std::make_shared<SetupRequest>(0), R"({"_t":"SetupRequest"})"},
      {std::make_shared<SetupRequest>(7), R"({"_t":"SetupRequest","SchemaVersion":7})"},
      {std::make_shared<RequestFormationUnit>(Ids({}), "archer", 0), R"({"armies":[],"unitKey":"archer"})"},
      {std::make_shared<RequestArmyChangeAggression>(Numbers({0, 7})), R"({"armies":[0,7]})"},
      {std::make_shared<RequestArmyChangeRange>(Numbers({})), R"({"armies":[]})"},
      {std::make_shared<RequestShowArmyOptions>(Ids({nullptr, request_catalogue::Army(4)})),
       R"({"armies":[null,{"_t":"CombatEntityArmyId","armyId":4}]})"},
      // An empty text is a value.
      {std::make_shared<ButtonClickRequest>("", std::nullopt), R"({"popupId":""})"},
      {std::make_shared<ChatMessageRequest>(0, ""), R"({"message":""})"},
      {std::make_shared<BuildingBuyRequest>(nullptr, std::nullopt, MapPosition::Create(0, 0)), R"({"pos":{}})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.request->Serialize(), Printed(c.body)) << c.request->TypeName();
}

TEST_F(RequestCatalogueTest, PanelDataComesFirstAndTheSystemKeysTakeTheirPlaceOrFollow) {
  EXPECT_EQ(PanelSubmitRequest("p", "b", nullptr).Serialize(), Printed(R"({"popupId":"p","buttonId":"b"})"));
  // The data already holds buttonId, so its value changes from old to b where it stands, between a
  // and c; popupId is new and goes to the end.
  PanelSubmitRequest holdsButton("p", "b", Form(R"({"a":1,"buttonId":"old","c":{"d":2}})"));
  EXPECT_EQ(holdsButton.Serialize(), Printed(R"({"a":1,"buttonId":"b","c":{"d":2},"popupId":"p"})"));

  // A submit button outside any server popup sends no popup.
  PanelSubmitRequest noPopup(std::nullopt, "b", Form(R"({"a":1})"));
  // The query keeps popupId= with no value, while the body drops the key.
  EXPECT_EQ(noPopup.url(), "rest/ui/panelSubmit?popupId=&buttonId=b");
  EXPECT_EQ(noPopup.Serialize(), Printed(R"({"a":1,"buttonId":"b"})"));
  EXPECT_EQ(noPopup.GetStringDescription(), "PanelSubmitRequest[,b]");

  EXPECT_EQ(PanelSubmitRequest("p", "b", nullptr).ToString(), "PanelSubmitRequest[p,b]Data: [null]");
  // Serialize() has already run on this request, so finding old in the text also shows that the
  // merge did not write into the panel's data.
  const std::string withData = holdsButton.ToString();
  // Searching backwards from index 0 can match only at index 0, which makes this a test of the
  // prefix.
  EXPECT_EQ(withData.rfind("PanelSubmitRequest[p,b]Data: [", 0), 0u) << withData;
  EXPECT_NE(withData.find("\"old\""), std::string::npos) << "the data as the panel gave it: " << withData;
}

TEST_F(RequestCatalogueTest, QueryValuesArePercentEncodedAndANullValueIsEmpty) {
  struct Case {
    const char* value;
    const char* encoded;
  };
  // Letters, digits and -_.~ pass unchanged, and the other bytes shown become %XX with capital hex
  // digits. Encoding works on bytes: the two UTF-8 bytes C3 A9 give two escapes. A space becomes
  // %20 rather than +, and a real + becomes %2B.
  const std::vector<Case> cases = {{"AZaz09-_.~", "AZaz09-_.~"}, {"a&b", "a%26b"},     {"a=b", "a%3Db"},
                                   {"Sir Knight", "Sir%20Knight"}, {"\xC3\xA9", "%C3%A9"}, {"a+b/c?", "a%2Bb%2Fc%3F"},
                                   {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(RequestQuery::Encode(std::string(c.value)), c.encoded) << c.value;
  EXPECT_EQ(RequestQuery::Encode(std::nullopt), "");

  RegisterRequest tricky("a&b=c", "me@example.org", "develop", "id");
  const std::string url = tricky.url();
  EXPECT_EQ(url, "rest/register?username=a%26b%3Dc&email=me%40example.org&authType=develop&uniqueId=id");
  const std::string query = url.substr(url.find('?') + 1);
  // Four parameters need three & and four =. One more of either would mean that a character of the
  // user name got through unencoded.
  EXPECT_EQ(std::count(query.begin(), query.end(), '&'), 3);
  EXPECT_EQ(std::count(query.begin(), query.end(), '='), 4);
  EXPECT_EQ(tricky.Serialize(), Printed(R"({"login":"a&b=c","authType":"develop","uniqueId":"id"})"))
      << "the e-mail travels only in the query";

  // Without an id the query still has uniqueId=, the body has no such key, and the description
  // ends after the type with no ellipsis.
  LoginRequest noId("develop", std::nullopt);
  EXPECT_EQ(noId.url(), "rest/authorize?authType=develop&uniqueId=");
  EXPECT_EQ(noId.Serialize(), Printed(R"({"authType":"develop"})"));
  EXPECT_EQ(noId.GetStringDescription(), "LoginRequest[develop]");
}

TEST_F(RequestCatalogueTest, TheDescriptionOfALoginNeverShowsTheWholeUniqueId) {
  LoginRequest login("firebaseAndroid", "Zq81-very-secret-account");
  // The id contributes only its first four characters, Zq81, and ToString() gives the same
  // shortened text. With three characters, as in bob, only the ellipsis shows that there was an
  // id.
  EXPECT_EQ(login.GetStringDescription(), "LoginRequest[firebaseAndroidZq81\u2026]");
  EXPECT_EQ(login.ToString(), login.GetStringDescription());
  // Short ids show nothing of themselves.
  EXPECT_EQ(LoginRequest("develop", "bob").GetStringDescription(), "LoginRequest[develop\u2026]");
  EXPECT_NE(login.url().find("uniqueId=Zq81-very-secret-account"), std::string::npos) << "the wire is unchanged";
}

TEST_F(RequestCatalogueTest, AGuiContextIsDecodedByItsTypeKeyWhenItIsAContext) {
  auto context = GuiContext::DeserializeJson(Form(R"({"_t":"DefaultGuiContext","extra":1})"));
  ASSERT_TRUE(context);
  EXPECT_EQ(context->TypeName(), "DefaultGuiContext");

  // CityModelId is a known type, but its object is not a GuiContext, so the caller gets null.
  EXPECT_EQ(GuiContext::DeserializeJson(Form(R"({"_t":"CityModelId","id":1})")), nullptr);
  // Has to come before the next decode, which logs this very text.
  EXPECT_FALSE(log.Contains("Unknown type hint")) << "a model id is known, just not a context";

  EXPECT_EQ(GuiContext::DeserializeJson(Form(R"({"_t":"GuiContext"})")), nullptr);
  EXPECT_TRUE(log.Contains("Unknown type hint GuiContext"));

  EXPECT_EQ(GuiContext::DeserializeJson(nullptr), nullptr);
  EXPECT_EQ(DefaultGuiContext::DeserializeJson(nullptr), nullptr);
}

TEST_F(RequestCatalogueTest, EachContextWritesItsOwnTypeKeyAndTheArmyListsOnlyWhenPresent) {
  DefaultGuiContext plain;
  EXPECT_EQ(plain.Serialize(), Printed(R"({"_t":"DefaultGuiContext"})"));
  // What a context writes can be read back through the base class by its _t key, and the copy
  // writes the same text again.
  auto back = GuiContext::DeserializeJson(Form(plain.Serialize()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Serialize(), plain.Serialize());

  ArmiesGuiContext armies;
  EXPECT_EQ(armies.Serialize(), Printed(R"({"_t":"ArmiesGuiContext"})"));
  armies.selectedArmies = request_catalogue::Ids({request_catalogue::Army(3), nullptr});
  // Once set, path follows selectedArmies in the output, and the 0 in (0, 3) drops that position's
  // x key.
  armies.path = std::make_shared<std::vector<std::shared_ptr<MapPosition>>>(
      std::vector<std::shared_ptr<MapPosition>>{MapPosition::Create(1, 2), MapPosition::Create(0, 3)});
  EXPECT_EQ(armies.Serialize(),
            Printed(R"({"_t":"ArmiesGuiContext","selectedArmies":[{"_t":"CombatEntityArmyId","armyId":3},null],
                        "path":[{"x":1,"y":2},{"y":3}]})"));
}

TEST_F(RequestCatalogueTest, WorldMapBodiesAndDescriptions) {
  // The arguments are minX, minY, maxX, maxY; both minima are 0 here and drop out.
  EXPECT_EQ(WorldMapRequest(0, 0, 20, 20).Serialize(), Printed(R"({"chunks":[{"maxX":20,"maxY":20}]})"));

  // No list and an empty list are different states: the first prints {} and is described as NULL,
  // the second, further down, prints an empty chunks array and a count of 0.
  WorldMapRequest none;
  EXPECT_EQ(none.Serialize(), "{}");
  EXPECT_EQ(none.GetStringDescription(), "NULL");
  // A rectangle added to a request without a list starts one.
  WorldMapRequest started;
  started.AddChunk(1, 2, 3, 4);
  ASSERT_NE(started.chunks, nullptr);
  EXPECT_EQ(started.Serialize(), Printed(R"({"chunks":[{"minX":1,"minY":2,"maxX":3,"maxY":4}]})"));
  EXPECT_EQ(started.GetStringDescription(), "WorldMapRequest chunks [1]");

  auto list = Wire::NewList<std::shared_ptr<WorldMapRequestChunk>>();
  WorldMapRequest gathered(list);
  EXPECT_EQ(gathered.chunks, list) << "the list itself, not a copy";
  EXPECT_EQ(gathered.Serialize(), Printed(R"({"chunks":[]})"));
  EXPECT_EQ(gathered.GetStringDescription(), "WorldMapRequest chunks [0]");

  // AddChunk and the two push_back calls reach the same list, so the request ends with three
  // entries. The rectangle loses its minY of 0, the null entry prints as null, the default one as
  // {}, and the description counts all three.
  gathered.AddChunk(-4, 0, 6, 1);
  list->push_back(nullptr);
  list->push_back(std::make_shared<WorldMapRequestChunk>());
  EXPECT_EQ(gathered.Serialize(), Printed(R"({"chunks":[{"minX":-4,"maxX":6,"maxY":1},null,{}]})"));
  EXPECT_EQ(gathered.GetStringDescription(), "WorldMapRequest chunks [3]");
}

TEST_F(RequestCatalogueTest, TheTypeKeyDecoderReadsTheSetupAndPingRequests) {
  auto& decoder = Engine::AutoJsonDecoderSkarde::Registry();
  // The cast gives null both for a failed decoding and for an object of another class, so the
  // ASSERT_TRUE below covers both.
  auto setup = std::dynamic_pointer_cast<SetupRequest>(
      decoder.Decode(Form(R"({"_t":"SetupRequest","SchemaVersion":7})"), "SetupRequest"));
  ASSERT_TRUE(setup);
  EXPECT_EQ(setup->SchemaVersion(), 7);
  // A missing version reads as 0, which matches the writer: version 0 is not written.
  auto bare = std::dynamic_pointer_cast<SetupRequest>(decoder.Decode(Form(R"({"_t":"SetupRequest"})"), "SetupRequest"));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->SchemaVersion(), 0);
  EXPECT_TRUE(std::dynamic_pointer_cast<PingRequest>(decoder.Decode(Form(R"({"_t":"PingRequest"})"), "PingRequest")));
  EXPECT_EQ(SetupRequest::DeserializeJson(nullptr), nullptr);
  EXPECT_EQ(PingRequest::DeserializeJson(nullptr), nullptr);
}

}  // namespace
