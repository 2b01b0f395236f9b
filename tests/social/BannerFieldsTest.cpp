// The banner fields and the keyed template fields on small scenes: the banner made by its "background"
// (none for none, an empty or an unknown one, the previous one gone each time), its slots filled by key from
// the whole banner object, the editor's first slot selected and the palette acting on the selected slot,
// a chosen foreground rebuilding the banner as its type, and the mail and auction looks by their own keys.

#include <gtest/gtest.h>

#include <string>

#include "data/models/PlayerModel.h"
#include "platform/core/Template.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"
#include "social/GuiFieldCoatOfArmsProvider.h"
#include "social/GuiFieldTemplateProviders.h"
#include "tests/presentation/GuiFixture.h"

namespace {

namespace ui = platform::ui;
using gui_test::Compact;
using gui_test::JsonValue;

// A slot on its own object, with its image and its selected marker.
GuiFieldCoatOfArmsElement* Slot(platform::Transform* parent, const std::string& key) {
  platform::Image* image = ui::CreateImage(key, parent, {40.0f, 40.0f});
  auto* slot = image->gameObject()->AddComponent<GuiFieldCoatOfArmsElement>();
  // The key under which the banner looks up this slot's value in its data object; the tests find
  // the slot by it too.
  slot->entityId = key;
  platform::GameObject* marker = platform::GameObject::Create("Selected");
  marker->transform()->SetParent(image->transform(), false);
  // The slot shows that it is selected by switching this child on and off, so the tests read the
  // selection from the marker's active flag.
  slot->_selection = marker;
  return slot;
}

// Compact JSON of what the slot holds, so a string keeps its quotes: lion reads as "lion" with
// them. The bare word none, without quotes, stands for no data and cannot be mixed up with a
// string.
std::string Data(const GuiFieldCoatOfArmsElement* slot) {
  return slot->data ? Compact(slot->data->toJson()) : "none";
}

void RegisterBanners() {
  for (const char* name : {"TestBannerRed", "TestBannerBlue"}) {
    // The name is captured by value because the factory runs long after this loop has ended, each
    // time a banner is made.
    platform::Template::Register(name, [name] {
      platform::GameObject* root = platform::GameObject::Create(name);
      root->AddComponent<GuiFieldCoatOfArms>();
      Slot(root->transform(), "foreground");
      Slot(root->transform(), "slot1");
      return root;
    });
  }
  platform::Template::Register("TestBannerEditable", [] {
    platform::GameObject* root = platform::GameObject::Create("TestBannerEditable");
    auto* banner = root->AddComponent<GuiFieldCoatOfArmsEditable>();
    // The order here is the order of the editor's slots: it decides which slot is selected first
    // and which index ShowSlot takes.
    for (const char* key : {"slot1", "slot2", "slot3"}) banner->slots.emplace_back(Slot(root->transform(), key));
    return root;
  });
  for (const char* name : {"TestMailPlayer", "TestMailReport", "TestAuctionUnit"}) {
    platform::Template::Register(name, [name] {
      platform::GameObject* root = platform::GameObject::Create(name);
      platform::GameObject* text = platform::GameObject::Create("text");
      text->transform()->SetParent(root->transform(), false);
      // The probe is keyed "text", so it receives that member of the item's data and lets a test
      // see that the made template was filled.
      text->AddComponent<gui_test::ProbeField>()->entityId = "text";
      return root;
    });
  }
}

// Holds one banner field on a bare scene. A test gives the provider a whole banner object; the
// provider matches its "background" against the keys, makes the template at the same position in
// the values and hands the object on to the banner, whose slots each take the member named by
// their key. The results are read back through SlotOf and Data.
class BannerFieldsTest : public gui_test::GuiSceneTest {
 protected:
  void SetUp() override {
    GuiSceneTest::SetUp();
    RegisterBanners();
    platform::detail::BuildScope scope;
    provider = Add<GuiFieldCoatOfArmsProvider>(Node(nullptr, "Banner"), "icon");
    // Keys and values pair up by position. There are four keys but three templates, so
    // "banner_unmade" is a known key with nothing to make.
    provider->_keys = {"banner_red", "banner_blue", "banner_editable", "banner_unmade"};
    provider->_values = {platform::Template("TestBannerRed"), platform::Template("TestBannerBlue"),
                         platform::Template("TestBannerEditable")};
  }

  // Starts from the provider's current banner at each call, because a rebuilt banner has new slots
  // and a slot pointer kept from before would dangle. Hidden slots are found too. Gives null when
  // there is no banner or no such key.
  GuiFieldCoatOfArmsElement* SlotOf(const char* key) {
    GuiFieldCoatOfArms* banner = provider->banner();
    if (banner == nullptr) return nullptr;
    for (auto* slot : banner->gameObject()->GetComponentsInChildren<GuiFieldCoatOfArmsElement>(true))
      if (slot->entityId == key) return slot;
    return nullptr;
  }

  GuiFieldCoatOfArmsProvider* provider = nullptr;
};

TEST_F(BannerFieldsTest, AKnownBackgroundMakesItsBannerAndFillsItsSlotsByKey) {
  auto model = std::make_shared<PlayerBannerModel>();
  model->background = "banner_red";
  model->foreground = "lion";
  model->slot1 = "star";
  provider->SetData(model);
  ASSERT_NE(provider->banner(), nullptr);
  EXPECT_EQ(provider->banner()->gameObject()->name(), "TestBannerRed(Clone)");
  EXPECT_EQ(provider->banner()->transform()->parent(), provider->transform());
  EXPECT_TRUE(provider->gameObject()->activeSelf());
  EXPECT_EQ(Data(SlotOf("foreground")), R"("lion")");
  EXPECT_EQ(Data(SlotOf("slot1")), R"("star")");
}

TEST_F(BannerFieldsTest, NoBackgroundOrAnUnknownOneShowsNoBannerAndDropsThePreviousOne) {
  const char* values[] = {R"({"foreground":"lion"})", R"({"background":"","foreground":"lion"})",
                          R"({"background":"banner_green"})", R"({"background":"banner_unmade"})", "null", ""};
  for (const char* value : values) {
    // Each round first makes a blue banner, so that there is always a previous one to drop.
    provider->SetValueToField(JsonValue(R"({"background":"banner_blue"})"));
    // A raw pointer is enough here: the dropped banner is detached at once but destroyed only in
    // the pump step below, so its parent can still be read before that.
    platform::GameObject* previous = provider->_instance.get();
    ASSERT_NE(previous, nullptr);
    provider->SetValueToField(JsonValue(value));
    EXPECT_EQ(provider->banner(), nullptr) << value;
    EXPECT_FALSE(provider->gameObject()->activeSelf()) << value;
    EXPECT_EQ(previous->transform()->parent(), nullptr) << "the old banner left the field at once: " << value;
    pump.Step();
    // The field has switched itself off. It is switched on again so that the next round, and the
    // null check after the loop, can see it go off anew.
    provider->gameObject()->SetActive(true);
  }
  provider->SetData(nullptr);
  EXPECT_FALSE(provider->gameObject()->activeSelf());
}

TEST_F(BannerFieldsTest, AChosenForegroundRebuildsTheBannerAsItsType) {
  provider->SetValueToField(JsonValue(R"({"background":"banner_red","foreground":"lion","slot1":"star"})"));
  // A Ref, not a raw pointer, because it is read after the banner is gone: it then gives null
  // instead of dangling.
  platform::Ref<platform::GameObject> red = provider->_instance;
  // The foreground chosen is itself a background key. It is written to both members, so the banner
  // is made again from the blue template, while slot1 keeps its star.
  provider->SetForeground(gui_test::Text("banner_blue"));
  ASSERT_NE(provider->banner(), nullptr);
  EXPECT_EQ(provider->banner()->gameObject()->name(), "TestBannerBlue(Clone)");
  EXPECT_EQ(Data(SlotOf("foreground")), R"("banner_blue")");
  EXPECT_EQ(Data(SlotOf("slot1")), R"("star")") << "the other slots stay";
  EXPECT_EQ(Compact(provider->value->toJson()),
            R"({"background":"banner_blue","foreground":"banner_blue","slot1":"star"})");
  pump.Step();
  EXPECT_EQ(red.get(), nullptr);
}

TEST_F(BannerFieldsTest, TheEditorStartsOnItsFirstSlotAndThePaletteFillsTheSelectedOne) {
  // There is no slot3 member, so that slot stays without data to the end of the test.
  provider->SetValueToField(JsonValue(R"({"background":"banner_editable","slot1":"star","slot2":"moon"})"));
  auto* editor = dynamic_cast<GuiFieldCoatOfArmsEditable*>(provider->banner());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->selectedSlot.get(), SlotOf("slot1"));
  EXPECT_TRUE(SlotOf("slot1")->_selection->activeSelf());
  EXPECT_FALSE(SlotOf("slot2")->_selection->activeSelf());

  GuiFieldCoatOfArmsElementSelector* palette = nullptr;
  {
    platform::detail::BuildScope scope;
    palette = Add<GuiFieldCoatOfArmsElementSelector>(Node(nullptr, "Palette"), "");
    palette->_target = provider;
  }
  palette->SetValueToField(gui_test::Text("crown"));
  EXPECT_EQ(palette->GetValueFromField(), nullptr) << "a palette item sends nothing";
  platform::PointerEventData click;
  // The palette item puts its own value into whichever slot is selected in the target's banner,
  // here the first.
  palette->OnPointerClick(click);
  EXPECT_EQ(Data(SlotOf("slot1")), R"("crown")");

  // A click on a slot moves the selection: the old marker goes off and the new one on. The next
  // palette click must then fill slot2 and leave slot1 as it was.
  SlotOf("slot2")->OnPointerClick(click);
  EXPECT_FALSE(SlotOf("slot1")->_selection->activeSelf());
  EXPECT_TRUE(SlotOf("slot2")->_selection->activeSelf());
  palette->OnPointerClick(click);
  EXPECT_EQ(Data(SlotOf("slot2")), R"("crown")");
  EXPECT_EQ(Data(SlotOf("slot1")), R"("crown")");
  EXPECT_EQ(Data(SlotOf("slot3")), "none");

  // The index counts from 0, so 2 is slot3. With three slots, 3 and -1 are just outside the range
  // at either end and must change nothing.
  editor->ShowSlot(2, false);
  EXPECT_FALSE(SlotOf("slot3")->gameObject()->activeSelf());
  editor->ShowSlot(3, false);  // out of range: nothing
  editor->ShowSlot(-1, false);
  EXPECT_TRUE(SlotOf("slot2")->gameObject()->activeSelf());
}

TEST_F(BannerFieldsTest, MailAndAuctionItemsChooseTheirLookByTheirOwnKey) {
  GuiFieldMailTemplateProvider* mail = nullptr;
  GuiFieldAuctionItemTemplateProvider* auction = nullptr;
  {
    platform::detail::BuildScope scope;
    mail = Add<GuiFieldMailTemplateProvider>(Node(nullptr, "Mail"), "mail");
    mail->_keys = {"PLAYER", "REPORT"};
    mail->_values = {platform::Template("TestMailPlayer"), platform::Template("TestMailReport")};
    auction = Add<GuiFieldAuctionItemTemplateProvider>(Node(nullptr, "Auction"), "item");
    auction->_keys = {"UNIT"};
    auction->_values = {platform::Template("TestAuctionUnit")};
  }
  struct Case {
    GuiFieldKeyedTemplateProvider* field;
    const char* value;
    const char* made;  // null: nothing
  };
  // Mail goes by "type" and auction items by "selectedType". Each field is also given the other's
  // key with a value it knows, which must make nothing, so a mix-up of the two keys would show.
  const Case cases[] = {
      {mail, R"({"type":"PLAYER","text":"hi"})", "TestMailPlayer(Clone)"},
      {mail, R"({"type":"REPORT","text":"won"})", "TestMailReport(Clone)"},
      {mail, R"({"selectedType":"PLAYER"})", nullptr},
      {mail, R"({"type":"GUILD"})", nullptr},
      {auction, R"({"selectedType":"UNIT","text":"x"})", "TestAuctionUnit(Clone)"},
      {auction, R"({"type":"UNIT"})", nullptr},
      {auction, R"({"selectedType":""})", nullptr},
  };
  for (const Case& c : cases) {
    // A case that made nothing may have left the shared field switched off, so it is switched on
    // before each case.
    c.field->gameObject()->SetActive(true);
    c.field->SetValueToField(JsonValue(c.value));
    // For a null case this also shows that the instance made by the case before it was dropped.
    platform::GameObject* made = c.field->_instance.get();
    if (c.made == nullptr) {
      EXPECT_EQ(made, nullptr) << c.value;
      continue;
    }
    ASSERT_NE(made, nullptr) << c.value;
    EXPECT_EQ(made->name(), c.made);
    auto* text = made->GetComponentInChildren<gui_test::ProbeField>(true);
    ASSERT_NE(text, nullptr);
    // The probe must hold just the "text" member of the input, not the whole object.
    EXPECT_EQ(text->last(), Compact(JsonValue(c.value)->Obj()->Get("text")->toJson())) << "filled by key";
  }
  EXPECT_EQ(auction->GetValueFromField(), nullptr);
}

}  // namespace
