// A text a player chose never reads as markup: one row per place where a player's, city's or army's name, a
// chat line, a chat's title or a report's text reaches a label — the tutorial hint, the exit-city popup, the
// army multi-selection, the chat's tabs, lines and reports, the city's top panel, the army on the city map,
// the world map's city marker, the player's name and the login line. Each shows the typed text as typed,
// with none of its tags applied, whether its label reads markup or not; a translation around it keeps its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "city/CityBinders.h"
#include "city/PopupMultiSelection.h"
#include "city/combat/CityCombatEntities.h"
#include "content/Login.h"
#include "content/Popups.h"
#include "data/assets/ValleyComponents.h"
#include "data/models/CombatEntity.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/WorldMapModel.h"
#include "platform/core/Template.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ui/ScreenComponents.h"
#include "tests/city/CityFixture.h"
#include "tests/social/ChatFixture.h"
#include "tutorials/Hint.h"

namespace {

using chat_test::Channel;
using chat_test::File;

// Tags a player might type: a colour, a size, one left open (no blanks: the army's label drops them).
const std::string kTyped = "<color=#FF0000>Evil</color><size=40>big</size><color=#FF0000FF>open";

// What a place put into its label, and whether the label reads markup.
struct Shown {
  std::string text;
  bool richText = true;
};

Shown Of(const platform::Text* label) {
  return label != nullptr ? Shown{label->text, label->supportRichText} : Shown{"(no label)", false};
}

class PlayerTextTest : public chat_test::ChatWindowTest {
 protected:
  void SetUp() override {
    ChatWindowTest::SetUp();
    RegisterPopupTemplates();
    testing_support::Translate("en", R"({"chat.msg.PLAYER":"[AUTHOR]: [TEXT]","chat.CITY_TACTICS":"Tactics",
        "chat.GLOBAL":"Everyone","chat.report.ATTACK":"Attack",
        "chat.report.RAID":"<color=#00FF00FF>raid</color> by [COMMANDER] on [TEXT]",
        "tutorial.hail":"Hail, <color=#00FF00FF>%COMMANDER%</color>!"})");
  }

  static void RegisterPlayer(const std::string& name) {
    auto player = std::make_shared<PlayerLocalModel>();
    auto id = std::make_shared<PlayerModelId>();
    id->id = 3;
    player->modelId = id;
    player->name = name;
    player->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  }

  static platform::Text* NewLabel(const std::string& name) {
    return platform::GameObject::Create(name)->AddComponent<platform::Text>();
  }

  // The labels of the chat's line view at that index.
  std::vector<platform::Text*> LineLabels(int index) const {
    platform::Transform* content = list()._scrollContent.get();
    if (index >= content->childCount()) return {};
    return content->GetChild(index)->gameObject()->GetComponentsInChildren<platform::Text>(true);
  }
};

TEST_F(PlayerTextTest, EveryPlaceShowsAPlayersTextAsTypedAndKeepsTheMarkupOfTheTextAroundIt) {
  struct Place {
    const char* name;
    std::function<Shown()> show;
    bool serverMarkup;  // the place shows the text inside a translation whose own tag must still apply
    std::string typed = kTyped;  // what the place shows of the typed text
  };
  CombatEntityPresentation shortened;
  shortened.name = kTyped;
  const std::vector<Place> places = {
      {"tutorial hint",
       [] {
         RegisterPlayer(kTyped);
         return Shown{Tutorials::HintManager::PreprocessText("tutorial.hail"), true};  // the bubble reads markup
       },
       true},
      {"exit-city popup item",
       [] {
         platform::GameObject* item = platform::Object::Instantiate(platform::Template("PopupExitCityItem"), nullptr);
         auto* field = item->GetComponentInChildren<ContentTextField>(true);
         field->SetValueToField(chat_test::Json(R"({"name":")" + kTyped + "\"}")->Get("name"));
         return Of(field->label.get());
       },
       false},
      {"army multi-selection option",
       [] {
         auto* popup = platform::GameObject::Create("Popup")->AddComponent<Skarde::Popups::PopupMultiSelection>();
         popup->optionTemplate = platform::Template("PopupMultiSelectionOption");
         popup->parentPanel = platform::ui::CreateRect("Options", popup->transform(), {400.0f, 200.0f});
         city_test::TestArmyView* army = city_test::MakeEntity(5, AttitudeKind::Owner);
         army->_model->presentation = std::make_shared<CombatEntityPresentation>();
         army->_model->presentation->name = kTyped;
         popup->SetData({army});
         return Of(popup->GetComponentInChildren<platform::Toggle>(true)->GetComponentInChildren<platform::Text>(true));
       },
       false},
      {"chat tab title",
       [this] {
         Channel(7, "GLOBAL", kTyped);
         OpenWindow();
         return Of(Tab(7)->uiText.get());
       },
       false},
      {"chat line: author and message",
       [this] {
         File(R"({"_t":"TaskChatMessage","type":"PLAYER","msg":")" + kTyped + R"(","author":{"name":")" + kTyped +
              R"("},"id":1,"chatId":7})");
         const std::vector<platform::Text*> labels = LineLabels(0);
         return Of(labels.empty() ? nullptr : labels.front());
       },
       true},
      {"battle report: its text and commander",
       [this] {
         File(R"({"_t":"TaskChatBattleReport","type":"RAID","text":")" + kTyped + R"(","commander":{"name":")" +
              kTyped + R"("},"id":2,"chatId":7})");
         const std::vector<platform::Text*> labels = LineLabels(1);
         return Of(labels.empty() ? nullptr : labels.front());
       },
       true},
      {"combat report: the attacker's army",
       [this] {
         File(R"({"_t":"TaskChatCombatReport","count":3,"attacker":{"name":")" + kTyped +
              R"("},"defender":{"name":"x"},"id":3,"chatId":7})");
         platform::Transform* content = list()._scrollContent.get();
         auto* view = content->GetChild(content->childCount() - 1)->gameObject()->GetComponent<UI_Chat_CombatReport>();
         return Of(view != nullptr ? view->uiArmyNameAttacker.get() : nullptr);
       },
       false},
      {"city's name on the city's top panel",
       [] {
         auto* binder = platform::GameObject::Create("CityName")->AddComponent<AutoTextByCityName>();
         binder->_text = NewLabel("CityNameLabel");
         binder->model = std::make_shared<CityModel>();
         binder->model->name = kTyped;
         binder->OnApply();
         return Of(binder->_text.get());
       },
       false},
      {"city owner's name on the city's top panel",
       [] {
         auto* binder = platform::GameObject::Create("CityOwner")->AddComponent<AutoCityOwnerName>();
         binder->_text = NewLabel("CityOwnerLabel");
         binder->model = std::make_shared<CityModel>();
         binder->model->ownerName = kTyped;
         binder->OnApply();
         return Of(binder->_text.get());
       },
       false},
      {"army's name on the city map",
       [] {
         auto* army = platform::GameObject::Create("Army")->AddComponent<CityCombatEntityArmy>();
         army->_textArmyName = NewLabel("ArmyName");
         army->_data = std::make_shared<CombatEntityArmy>();
         army->_data->presentation = std::make_shared<CombatEntityPresentation>();
         army->_data->presentation->name = kTyped;
         army->RefreshArmyName();
         return Of(army->_textArmyName.get());
       },
       false, shortened.GetLessShortName()},
      {"city's name on the world map",
       [] {
         auto* marker = platform::GameObject::Create("Marker")->AddComponent<ValleyCityInfo>();
         marker->_textCityName = NewLabel("MarkerName");
         auto city = std::make_shared<WorldMapCityModel>();
         city->name = kTyped;
         marker->SetCityInfo(city);
         return Of(marker->_textCityName.get());
       },
       false},
      {"player's name on the screen",
       [this] {
         RegisterPlayer(kTyped);
         auto* name = platform::GameObject::Create("PlayerName")->AddComponent<AutoTextByPlayerName>();
         name->_text = NewLabel("PlayerNameLabel");
         pump.Step();
         return Of(name->_text.get());
       },
       false},
      {"login status line",
       [this] {
         auto* line = platform::GameObject::Create("Status")->AddComponent<LoginStatusLine>();
         line->label = NewLabel("StatusLabel");
         pump.Step();
         RegisterPlayer(kTyped + " ");  // a changed player: the line follows it
         return Of(line->label.get());
       },
       false},
  };

  for (const Place& place : places) {
    const Shown shown = place.show();
    platform::TextSettings settings;
    settings.rect = platform::Rect(0, 0, 8000, 400);
    settings.wrap = false;
    settings.richText = shown.richText;
    const platform::TextLayout layout = platform::TextLayout::Build(shown.text, settings);
    EXPECT_NE(layout.visibleText.find(place.typed), std::string::npos) << place.name << ": shows " << layout.visibleText;
    bool serverTag = false;
    for (const platform::TextRun& run : layout.runs) {
      EXPECT_FALSE(run.hasColor && run.color.r == 1.0f && run.color.g == 0.0f) << place.name << ": \"" << run.text << "\" is red";
      EXPECT_NE(run.size, 40) << place.name << ": \"" << run.text << "\" is big";
      serverTag = serverTag || run.hasColor;
    }
    if (place.serverMarkup) {
      EXPECT_TRUE(shown.richText) << place.name;
      EXPECT_TRUE(serverTag) << place.name << ": the translation's own tag applies";
    }
  }
}

}  // namespace
