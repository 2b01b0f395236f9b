// The market's new-offer panel on a small scene: the slider's two halves against the market's capacity and
// free space, the offers of other resources using up that space, a resource chosen again keeping its amount,
// an entry's cancel button, and what the submit sends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Template.h"
#include "platform/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "social/GuiPanelNewOffer.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/support/Translations.h"

namespace {

namespace ui = platform::ui;
using gui_test::Compact;

// Works the new-offer panel through its toggles, slider and buttons and checks the amounts it
// keeps. An amount is signed: below zero it is an offer, which uses up market space, and above
// zero it is a demand, which uses none. Fill feeds the market's figures to the panel, Choose picks
// the resource that the slider edits, Slide sets its amount, and Submitted shows what would be
// sent. Amounts stay with their resource when another is chosen, so the order of Choose and Slide
// calls within a test matters. SetUp leaves the editor open on stone with 600 of 1000 units free.
class NewOfferTest : public gui_test::GuiSceneTest {
 protected:
  void SetUp() override {
    GuiSceneTest::SetUp();
    // The caption's pattern is fixed here, so the expected captions do not depend on the game's
    // own translations.
    testing_support::Translate("en", R"({"popup.trade.selectedValue":"{0} of {1}"})");
    platform::Template::Register("TestOfferEntry", [] {
      platform::GameObject* root = platform::GameObject::Create("Entry");
      auto* entry = root->AddComponent<OfferResourceRenderer>();
      entry->_amountLabel = ui::CreateLabel("Amount", root->transform(), {60.0f, 30.0f}, "");
      entry->_cancelButton = ui::CreateButton("Cancel", root->transform(), {30.0f, 30.0f}, "x", platform::Color::white);
      return root;
    });
    {
      // The inner block ends the scope before the pump steps, so the panel wakes with its
      // references set and can then start.
      platform::detail::BuildScope scope;
      platform::GameObject* root = Node(nullptr, "NewOffer");
      panel = root->AddComponent<GuiPanelNewOffer>();
      panel->_newOfferContainer = ui::CreateRect("Editor", root->transform());
      panel->_newOfferButton = ui::CreateButton("New", root->transform(), {80, 40}, "New", platform::Color::white);
      panel->_cancelButton = ui::CreateButton("Cancel", root->transform(), {80, 40}, "Cancel", platform::Color::white);
      platform::Transform* editor = panel->_newOfferContainer.get();
      slider = Node(editor->gameObject(), "Slider")->AddComponent<platform::Slider>();
      panel->_resourceSlider = slider;
      panel->_resourceSliderValue = ui::CreateLabel("Caption", editor, {200, 40}, "");
      panel->_myOfferResourceList = ui::CreateRect("Offers", editor);
      panel->_myRequestResourceList = ui::CreateRect("Requests", editor);
      auto* group = Node(editor->gameObject(), "Kinds")->AddComponent<platform::ToggleGroup>();
      // The order must match GuiPanelNewOffer::kResources, because Choose uses an index into that
      // array to pick from toggles. A different order would switch on the wrong resource.
      platform::Ref<platform::Toggle>* fields[] = {&panel->_stoneButton, &panel->_woodButton, &panel->_ironButton,
                                                   &panel->_foodButton};
      for (platform::Ref<platform::Toggle>* field : fields) {
        auto* toggle = Node(group->gameObject(), "Kind")->AddComponent<platform::Toggle>();
        toggle->SetGroup(group);
        *field = toggle;
        toggles.push_back(toggle);
      }
      panel->_resourceTemplate = platform::Template("TestOfferEntry");
    }
    pump.Step();  // the panel starts
    // The free space is max minus current, here 1000 - 400 = 600.
    Fill(R"({"storageResources":{"STONE":50,"WOOD":900,"IRON":0,"FOOD":10},"capacity":{"max":1000,"current":400}})");
    // Noted before the button below opens the editor, as the starting state could not be seen
    // afterwards.
    editorShownAtStart = panel->_newOfferContainer->gameObject()->activeSelf();
    // The kinds and the slider lie in the editor, which the player opens first.
    panel->_newOfferButton->onClick.Invoke();
  }

  void Fill(const std::string& json) { panel->SetValueToField(gui_test::JsonValue(json)); }
  // Switches on the toggle at the kind's place in kResources. Choosing the kind that is already on
  // changes nothing, so a test that needs a fresh choice picks another kind in between.
  void Choose(ResourceKind kind) {
    for (std::size_t i = 0; i < GuiPanelNewOffer::kResources.size(); ++i)
      if (GuiPanelNewOffer::kResources[i] == kind) toggles[i]->SetIsOn(true);
  }
  // The player moves the slider.
  void Slide(float to) { slider->SetValue(to); }
  OfferResourceRenderer* Entry(ResourceKind kind) { return panel->renderers[kind].get(); }
  platform::Transform* ListOf(ResourceKind kind) { return Entry(kind)->transform()->parent(); }
  std::string Submitted() { return Compact(panel->GetObjectFromField()->ToValue()->toJson()); }

  GuiPanelNewOffer* panel = nullptr;
  platform::Slider* slider = nullptr;
  std::vector<platform::Toggle*> toggles;
  bool editorShownAtStart = true;
};

TEST_F(NewOfferTest, StartsOnStoneWithNothingChosenAndTheEditorHidden) {
  EXPECT_EQ(panel->selectedResource, ResourceKind::STONE);
  EXPECT_FALSE(editorShownAtStart);
  EXPECT_TRUE(panel->_newOfferContainer->gameObject()->activeSelf()) << "the new-offer button shows it";
  ASSERT_NE(Entry(ResourceKind::STONE), nullptr);
  EXPECT_FALSE(Entry(ResourceKind::STONE)->gameObject()->activeSelf()) << "an entry of nothing is hidden";
  EXPECT_EQ(panel->maxMarketSpace, 1000);
  EXPECT_EQ(panel->availableMarketFreeSpace, 600);
  EXPECT_EQ(panel->availableResources[ResourceKind::WOOD], 900);
  EXPECT_EQ(Submitted(), R"({"newDeal":{"offer":{},"demand":{}}})");
}

// The middle of the slider is zero and the two halves have different scales. Left of it the amount
// is -(1 - 2 * slider) * free space, so 0.25 gives -0.5 * 600 = -300. Right of it the amount is (2
// * slider - 1) * capacity, so 0.75 gives 0.5 * 1000 = 500.
TEST_F(NewOfferTest, TheSliderOffersUpToTheFreeSpaceAndAsksUpToTheCapacity) {
  struct Case {
    float slider;
    float amount;
    const char* caption;
  };
  const Case cases[] = {
      {0.0f, -600.0f, "600 of 600"},  // the far left offers all the free space
      {1.0f, 1000.0f, "1000 of 1000"},  // the far right asks for the whole capacity
      {0.5f, 0.0f, "0 of 600"},         // the middle is nothing
      {0.25f, -300.0f, "300 of 600"},
      {0.75f, 500.0f, "500 of 1000"},
  };
  for (const Case& c : cases) {
    // The middle case starts from 0.6, since setting 0.5 twice would be no change.
    Slide(c.slider == 0.5f ? 0.6f : 0.5f);  // from elsewhere, so the move is a change
    Slide(c.slider);
    EXPECT_FLOAT_EQ(panel->Amount(ResourceKind::STONE), c.amount) << c.slider;
    EXPECT_EQ(panel->_resourceSliderValue->text, c.caption) << c.slider;
  }
}

TEST_F(NewOfferTest, AnEntryShowsItsAmountUnderTheListOfItsSide) {
  Slide(0.25f);
  OfferResourceRenderer* stone = Entry(ResourceKind::STONE);
  EXPECT_TRUE(stone->gameObject()->activeSelf());
  EXPECT_EQ(stone->_amountLabel->text, "300");
  EXPECT_EQ(ListOf(ResourceKind::STONE), panel->_myOfferResourceList.get());
  // (2 * 0.875 - 1) * 1000 = 750. The sign has flipped, so the same entry must move from the
  // offers to the requests.
  Slide(0.875f);
  EXPECT_EQ(stone->_amountLabel->text, "750");
  EXPECT_EQ(ListOf(ResourceKind::STONE), panel->_myRequestResourceList.get());
  Slide(0.5f);
  EXPECT_FALSE(stone->gameObject()->activeSelf());
}

TEST_F(NewOfferTest, OtherResourcesOffersUseTheSpaceAndAsksUseNone) {
  Choose(ResourceKind::WOOD);
  // Solves the left half for 200 units: 0.5 - 200 / 600 * 0.5 is about 0.333. The division is not
  // exact in floats, hence the tolerance below.
  Slide(0.5f - 200.0f / 600.0f * 0.5f);  // offers 200 wood
  EXPECT_NEAR(panel->Amount(ResourceKind::WOOD), -200.0f, 0.01f);
  Choose(ResourceKind::IRON);
  Slide(0.75f);  // asks 500 iron
  Choose(ResourceKind::STONE);
  // 600 free minus the 200 wood on offer. The 500 iron asked for is not subtracted.
  EXPECT_EQ(panel->currentMarketFreeSpace, 400);
  Slide(0.0f);
  EXPECT_NEAR(panel->Amount(ResourceKind::STONE), -400.0f, 0.5f) << "the stone offer gets what wood left";
}

TEST_F(NewOfferTest, ChoosingAResourceAgainKeepsItsAmount) {
  // All the free space offered as wood, then stone chosen (nothing left for it), then wood again.
  Choose(ResourceKind::WOOD);
  Slide(0.0f);
  EXPECT_FLOAT_EQ(panel->Amount(ResourceKind::WOOD), -600.0f);
  Choose(ResourceKind::STONE);
  EXPECT_EQ(panel->currentMarketFreeSpace, 0);
  // Wood's own offer must not count against wood. If it did, its free space would be 0 and the 600
  // would be lost on coming back.
  Choose(ResourceKind::WOOD);
  EXPECT_FLOAT_EQ(panel->Amount(ResourceKind::WOOD), -600.0f);
  // The slider is placed from the kept amount: 600 of 600 lies at the far left.
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(panel->_resourceSliderValue->text, "600 of 600");

  // Half the space each: each offer is all the space the other leaves, so either slider stands at the far end.
  Slide(0.25f);
  Choose(ResourceKind::FOOD);
  // Wood now holds 300 of the 600, so the far left offers the remaining 300 as food.
  Slide(0.0f);
  EXPECT_FLOAT_EQ(panel->Amount(ResourceKind::FOOD), -300.0f);
  Choose(ResourceKind::WOOD);
  EXPECT_FLOAT_EQ(panel->Amount(ResourceKind::WOOD), -300.0f);
  // Wood was set at 0.25, but food has since taken half of the space. The same 300 is now
  // everything wood can have, so the slider stands at 0 while the amount stays.
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(panel->_resourceSliderValue->text, "300 of 300");
  Choose(ResourceKind::FOOD);
  EXPECT_FLOAT_EQ(panel->Amount(ResourceKind::FOOD), -300.0f);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(NewOfferTest, AnEntrysCancelClearsItsOwnResource) {
  Choose(ResourceKind::WOOD);
  Slide(0.25f);  // offers 300 wood
  Choose(ResourceKind::STONE);
  Slide(0.75f);  // asks 500 stone

  // Cancelling wood while stone is selected leaves stone and the slider alone.
  Entry(ResourceKind::WOOD)->_cancelButton->onClick.Invoke();
  EXPECT_FLOAT_EQ(panel->Amount(ResourceKind::WOOD), 0.0f);
  EXPECT_FALSE(Entry(ResourceKind::WOOD)->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(panel->Amount(ResourceKind::STONE), 500.0f);
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  // It was 300 while the wood offer stood; the figure has to be refreshed even though the
  // selection did not change.
  EXPECT_EQ(panel->currentMarketFreeSpace, 600) << "the wood offer no longer uses space";

  // Cancelling the selected resource puts the slider in the middle.
  Entry(ResourceKind::STONE)->_cancelButton->onClick.Invoke();
  EXPECT_FLOAT_EQ(panel->Amount(ResourceKind::STONE), 0.0f);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_EQ(panel->_resourceSliderValue->text, "0 of 600");
  EXPECT_EQ(Submitted(), R"({"newDeal":{"offer":{},"demand":{}}})");
}

TEST_F(NewOfferTest, TheSubmitTakesWholeAmountsInTheFixedOrderWithoutZeros) {
  Choose(ResourceKind::FOOD);
  Slide(0.375f);  // offers 150 food
  Choose(ResourceKind::IRON);
  Slide(0.625f);  // asks 250 iron
  Choose(ResourceKind::STONE);
  // The slider position for a demand of 250.9 stone. Both the label and the submit cut it to 250.
  Slide(0.5f + 250.9f / 1000.0f * 0.5f);
  EXPECT_EQ(Entry(ResourceKind::STONE)->_amountLabel->text, "250");
  // Stone was chosen last but comes before iron, so the order is not that of the choices. Wood has
  // no amount and is left out.
  EXPECT_EQ(Submitted(), R"({"newDeal":{"offer":{"FOOD":150},"demand":{"STONE":250,"IRON":250}}})");
}

TEST_F(NewOfferTest, ACancelKeepsTheAmountsAndTheNextNewOfferClearsThem) {
  Slide(0.875f);
  // This is the panel's own cancel button, not an entry's: it hides the editor and clears no
  // amount. The clearing happens when the editor is opened again.
  panel->_cancelButton->onClick.Invoke();
  EXPECT_FALSE(panel->_newOfferContainer->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(panel->Amount(ResourceKind::STONE), 750.0f);
  panel->_newOfferButton->onClick.Invoke();
  EXPECT_FLOAT_EQ(panel->Amount(ResourceKind::STONE), 0.0f);
  EXPECT_FALSE(Entry(ResourceKind::STONE)->gameObject()->activeSelf());
}

TEST_F(NewOfferTest, MissingStorageAndCapacityReadAsZeros) {
  // Replaces the figures from SetUp, so the zeros below also show that a value without these
  // members does not leave the old numbers standing.
  Fill(R"({"title":"Market"})");
  EXPECT_EQ(panel->maxMarketSpace, 0);
  EXPECT_EQ(panel->availableMarketFreeSpace, 0);
  EXPECT_EQ(panel->availableResources[ResourceKind::STONE], 0);
  // Goes to both ends, so the offer half and the demand half are each tried with a range of zero.
  Slide(0.0f);
  Slide(1.0f);
  EXPECT_FLOAT_EQ(panel->Amount(ResourceKind::STONE), 0.0f) << "no capacity, nothing to trade";
}

TEST_F(NewOfferTest, CapacitiesBeyondTheIntRangeAreHeldAtItsEdgesNeverCutToTheirLowBits) {
  struct Case {
    const char* max;
    const char* current;
    int maxSpace;
    int freeSpace;
  };
  // The difference has to be taken in full before it is limited. In the third case 1000 + 2^32 is
  // held at INT32_MAX, while cutting current first would give 1000. In the last case the
  // subtraction itself goes beyond 64 bits, so it must be held there too.
  const Case cases[] = {
      {"1000", "400", 1000, 600},
      {"4294968296", "400", INT32_MAX, INT32_MAX},  // 2^32 + 1000: its low bits are 1000
      {"1000", "-4294967296", 1000, INT32_MAX},     // -2^32: its low bits are 0
      {"1000", "4294967296", 1000, INT32_MIN},
      {"9223372036854775807", "-9223372036854775808", INT32_MAX, INT32_MAX},
  };
  for (const Case& c : cases) {
    // The stone in storage is 2^32 + 1, whose low bits are 1, so a cut value would be plainly
    // different from INT32_MAX.
    Fill(std::string(R"({"storageResources":{"STONE":4294967297},"capacity":{"max":)") + c.max + R"(,"current":)" +
         c.current + "}}");
    EXPECT_EQ(panel->maxMarketSpace, c.maxSpace) << c.max << " " << c.current;
    EXPECT_EQ(panel->availableMarketFreeSpace, c.freeSpace) << c.max << " " << c.current;
    EXPECT_EQ(panel->availableResources[ResourceKind::STONE], INT32_MAX);
  }
  Fill(R"({"capacity":{"max":4294968296,"current":0}})");
  // The capacity is held at 2147483647, and the nearest float is 2147483648, one more than an int
  // can hold. The submit has to limit the amount again when it turns it into a whole number.
  Slide(1.0f);  // asks the whole capacity, which a float rounds beyond the int range
  EXPECT_EQ(Submitted(), R"({"newDeal":{"offer":{},"demand":{"STONE":2147483647}}})");
}

}  // namespace
