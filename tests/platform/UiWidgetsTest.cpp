// The widgets' own rules: toggle groups, slider and dropdown values and their signals, input field edits,
// scroll positions and layout groups.

#include "platform/core/Application.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/UiFixture.h"

using platform::Vector2;

namespace {

// The canvas, the pump and the pointer helpers come from the fixture. Its screen is 720 x 1280, so
// {360, 640} in the tests below is the centre.
class UiWidgetsTest : public ui_test::UiFixture {};

}  // namespace

TEST_F(UiWidgetsTest, ToggleGroupKeepsExactlyOneOn) {
  auto* group = canvas->gameObject()->AddComponent<platform::ToggleGroup>();
  std::vector<platform::Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    // The three toggles stand in a column at y = 400, 600 and 800, which is how the clicks below
    // choose one: {360, 800} is the third and {360, 600} the second.
    platform::Image* image = ImageAt(("T" + std::to_string(i)).c_str(), {360.0f, 400.0f + 200.0f * i}, {100, 100});
    auto* toggle = image->gameObject()->AddComponent<platform::Toggle>();
    // Each toggle joins the group before its listener is added, so the record holds only what
    // happens after the set-up.
    toggle->SetGroup(group);
    toggle->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(toggle);
  }
  toggles[0]->SetIsOn(true);
  toggles[2]->SetIsOn(true);
  // The order matters: the toggle that was on reports its switching off before the new one reports
  // that it is on. No listener is told of the new one while the old one's signal is still to come.
  EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));

  // The last one on stays on, by code or by a click.
  toggles[2]->SetIsOn(false);
  Click({360, 800});
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_EQ(group->ActiveToggles(), std::vector<platform::Toggle*>{toggles[2]});

  Click({360, 600});
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_FALSE(toggles[2]->isOn());

  changes.clear();
  // The second toggle is on at this point. The empty record covers all three listeners, so neither
  // the toggle set silently nor any other in the group may signal.
  toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(changes.empty());
  // This lifts the rule that one toggle stays on, so a group with none on becomes a valid state.
  group->allowSwitchOff = true;
  group->SetAllTogglesOff();
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiWidgetsTest, SliderClampFiresOnceAndSilentSetsNever) {
  platform::Slider* slider = platform::ui::CreateSlider("S", canvas->transform(), {400, 40}, platform::Color::gray,
                                                        platform::Color::green);
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

  // The value is still inside the new range, so raising the maximum sends nothing. The first
  // signal is the 30 below.
  slider->SetMaxValue(100.0f);
  slider->SetValue(30.0f);
  slider->SetValue(30.0f);  // no change, no signal
  slider->SetMaxValue(20.0f);  // moves the value: one signal
  slider->SetMinValue(0.0f);
  EXPECT_EQ(values, (std::vector<float>{30.0f, 20.0f}));

  // The silent setter clamps too: 500 becomes 20, the maximum.
  slider->SetValueWithoutNotify(500.0f);
  EXPECT_EQ(slider->value(), 20.0f);
  slider->SetValueWithoutNotify(5.0f);
  EXPECT_EQ(values.size(), 2u);
  // The fill follows a silent set as well: 5 in the range 0 to 20 is a quarter, so the fill's
  // right anchor is at 0.25.
  EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.25f, 1e-5f);

  // From here on values are rounded to whole numbers, so 7.4 is stored as 7.
  slider->SetWholeNumbers(true);
  slider->SetValue(7.4f);
  EXPECT_EQ(slider->value(), 7.0f);

  // A press puts the value under the pointer: three quarters along the fill area.
  Press({360.0f - 196.0f + 0.75f * 392.0f, 640.0f});
  // The fill area is 392 pixels wide and starts at 360 - 196 = 164, so the press at x = 458 is
  // three quarters along. 0.75 of 20 is 15, already whole, so the rounding leaves it alone.
  EXPECT_EQ(slider->value(), 15.0f);
  Release();
}

TEST_F(UiWidgetsTest, DropdownValueStaysWithinItsOptions) {
  platform::Image* image = ImageAt("D", {360, 640}, {300, 60});
  auto* dropdown = image->gameObject()->AddComponent<platform::Dropdown>();
  dropdown->captionText = platform::ui::CreateLabel("Caption", image->transform(), {300, 60}, "");
  dropdown->AddOptions({"one", "two"});
  std::vector<int> values;
  dropdown->onValueChanged.AddListener([&](int v) { values.push_back(v); });

  // With two options the valid indexes are 0 and 1, so 5 is clamped to 1 and the signal carries
  // the clamped value, not the one asked for.
  dropdown->SetValue(5);
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(dropdown->captionText->text, "two");
  // The silent set back to 0 leaves no entry. -3 is then clamped to 0, which is no change, so the
  // list still holds just the 1.
  dropdown->SetValueWithoutNotify(0);
  dropdown->SetValue(-3);  // already 0
  EXPECT_EQ(values, std::vector<int>{1});

  // A click opens the list; a click on an option picks it.
  Click({360, 640});
  ASSERT_TRUE(dropdown->IsExpanded());
  pump.Step();
  // The y is counted down from the dropdown's centre: 30 to its lower edge, 60 past the whole
  // first row, then 30 to the middle of the second, which gives 520 and the option "two". A change
  // of row height moves this point.
  Click({360, 640 - 30 - 60 - 30});
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_FALSE(dropdown->IsExpanded());
}

// Choosing in the list raises onItemChosen first, even when the same option is picked again, and
// onValueChanged only if the value differs. Setting the value from code skips the first signal. A
// listener that must react to each pick therefore belongs on onItemChosen.
TEST_F(UiWidgetsTest, DropdownChoosingRaisesTheItemThenTheChangeAndCodeOnlyTheChange) {
  platform::Image* image = ImageAt("D", {360, 640}, {300, 60});
  auto* dropdown = image->gameObject()->AddComponent<platform::Dropdown>();
  dropdown->captionText = platform::ui::CreateLabel("Caption", image->transform(), {300, 60}, "");
  dropdown->AddOptions({"one", "two"});
  std::vector<std::string> events;
  dropdown->onValueChanged.AddListener([&](int v) { events.push_back("changed " + std::to_string(v)); });
  dropdown->onItemChosen.AddListener([&](int v) { events.push_back("chosen " + std::to_string(v)); });

  Click({360, 640});
  pump.Step();
  Click({360, 640 - 30 - 60 - 30});  // "two"
  Click({360, 640});
  pump.Step();
  Click({360, 640 - 30 - 60 - 30});  // "two" again: no change
  // kNothing is -1 and is kept as a value, unlike other negative indexes, which are clamped to 0.
  // It counts as a change from 1 and empties the caption.
  dropdown->SetValue(platform::Dropdown::kNothing);
  EXPECT_EQ(dropdown->captionText->text, "") << "nothing chosen";
  dropdown->SetValue(0);
  // An index outside the options is ignored here, not clamped as in SetValue, so neither signal is
  // raised and "changed 0" stays the last entry.
  dropdown->Choose(7);  // outside the options
  EXPECT_EQ(events, (std::vector<std::string>{"chosen 1", "changed 1", "chosen 1", "changed -1", "changed 0"}));
}

TEST_F(UiWidgetsTest, TypedTextAndReturnEndTheEditOnce) {
  platform::Image* box = ImageAt("Input", {360, 640}, {400, 60});
  auto* field = box->gameObject()->AddComponent<platform::InputField>();
  field->textComponent = platform::ui::CreateLabel("Typed", box->transform(), {400, 60}, "");
  std::vector<std::string> ends;
  int changes = 0;
  field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
  field->onValueChanged.AddListener([&](const std::string&) { ++changes; });

  Click({360, 640});
  ASSERT_TRUE(field->isFocused());
  // The events of one frame are applied in the order they were queued: "héj" loses its j to
  // Backspace and gains "y!", giving "héy!". Handling all text before all keys would delete the
  // "!" instead.
  platform::InputEvents::TypeText("héj");
  platform::InputEvents::PressKey(platform::KeyCode::Backspace);
  platform::InputEvents::ReleaseKey(platform::KeyCode::Backspace);
  platform::InputEvents::TypeText("y!");
  pump.Step();
  // The arrow moves the caret back over the "!", so the "o" goes in before it and not at the end.
  platform::InputEvents::PressKey(platform::KeyCode::LeftArrow);
  platform::InputEvents::TypeText("o");
  pump.Step();
  EXPECT_EQ(field->text(), "héyo!");
  EXPECT_EQ(field->textComponent->text, "héyo!");

  platform::InputEvents::ReleaseKey(platform::KeyCode::LeftArrow);
  platform::InputEvents::PressKey(platform::KeyCode::Return);
  // This text is queued in the same frame as Return but after it. The edit has ended by then, so
  // the text is dropped.
  platform::InputEvents::TypeText("lost");
  pump.Step();
  EXPECT_EQ(ends, std::vector<std::string>{"héyo!"});
  EXPECT_FALSE(field->isFocused());
  Click({50, 50});  // losing the selection after the edit ended raises nothing more
  EXPECT_EQ(ends.size(), 1u);
  // Only that changes were signalled is checked. Whether several keystrokes in one frame give one
  // signal or more is left open.
  EXPECT_GT(changes, 0);

  // The click and the typing are the same as for an editable field, but the text must stay as it
  // was.
  field->readOnly = true;
  Click({360, 640});
  platform::InputEvents::TypeText("x");
  pump.Step();
  EXPECT_EQ(field->text(), "héyo!");
  field->onEndEdit.RemoveAllListeners();  // the teardown ends the edit after the locals are gone
}

TEST_F(UiWidgetsTest, ScrollPositionRoundTripsAndFollowsDrags) {
  platform::Image* view = ImageAt("View", {360, 640}, {200, 200});
  view->gameObject()->AddComponent<platform::RectMask2D>();
  auto* scroll = view->gameObject()->AddComponent<platform::ScrollRect>();
  platform::RectTransform* content = platform::ui::CreateRect("Content", view->transform(), {200, 1000});
  // Anchors and pivot are all at the top left, so the anchored position {0, 0} puts the content's
  // top edge on the view's. That is the scroll position 1. The content is 1000 high in a view of
  // 200, which leaves 800 of travel.
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({0, 1});
  content->SetPivot({0, 1});
  content->SetAnchoredPosition({0, 0});
  // The item is itself a raycast target inside the view, so a press there can land on a child and
  // the drag must still reach the scroll rect above it.
  platform::ui::CreateImage("Item", content, {200, 1000})->raycastTarget = true;
  scroll->content = content;
  scroll->horizontal = false;
  std::vector<Vector2> seen;
  scroll->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p); });
  pump.Step();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

  for (float y : {0.0f, 0.25f, 0.8f}) {
    scroll->SetVerticalNormalizedPosition(y);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), y, 1e-4f);
  }
  pump.Step();
  ASSERT_FALSE(seen.empty());
  // Only the last reported position is compared, so the number of signals for the three sets is
  // not fixed here.
  EXPECT_NEAR(seen.back().y, 0.8f, 1e-4f);

  // Dragging up by 160 pixels shows content further down: 160 of the 800 of travel.
  Press({360, 640});
  // The drag is split into moves of 60 and 100 pixels, and both count in full, including the one
  // that starts it. 160 / 800 = 0.2, so the position goes from 0.8 to 0.6.
  MoveTo({360, 700});
  MoveTo({360, 800});
  Release();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.6f, 1e-3f);
  // The content never leaves the view's reach.
  scroll->SetVerticalNormalizedPosition(3.0f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(UiWidgetsTest, VerticalGroupLaysThreeChildrenOutWithSpacing) {
  platform::RectTransform* column = platform::ui::CreateRect("Column", canvas->transform(), {300, 500});
  auto* group = column->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  group->spacing = 10.0f;
  group->padding = {5, 5, 20, 0};
  // Without forced expansion the spare height stays empty below the rows and is not shared among
  // them: 20 of padding, 180 of rows and 20 of spacing use 220 of the 500.
  group->childForceExpandHeight = false;
  group->childForceExpandWidth = false;
  // With control on, the group takes the sizes from the layout elements. The 10 x 10 given to each
  // row at creation must not survive.
  group->childControlWidth = true;
  group->childControlHeight = true;
  std::vector<platform::RectTransform*> rows;
  for (float h : {40.0f, 60.0f, 80.0f}) {
    platform::RectTransform* row = platform::ui::CreateRect("Row", column, {10, 10});
    auto* element = row->gameObject()->AddComponent<platform::LayoutElement>();
    element->preferredHeight = h;
    element->preferredWidth = 100.0f;
    rows.push_back(row);
  }
  pump.Step();  // laid out at the end of the frame

  // Tops from the column's top edge (250 above its centre): 20, then 20+40+10, then 70+60+10.
  float tops[3] = {20.0f, 70.0f, 140.0f};
  float heights[3] = {40.0f, 60.0f, 80.0f};
  for (int i = 0; i < 3; ++i) {
    platform::Rect r = rows[static_cast<std::size_t>(i)]->rect();
    // The row's top edge is taken to world space and back into the column's, so the check doesn't
    // depend on the anchors or pivot the group gives its rows.
    platform::Vector3 top = column->InverseTransformPoint(rows[static_cast<std::size_t>(i)]->TransformPoint({0, r.yMax(), 0}));
    EXPECT_NEAR(250.0f - top.y, tops[i], 1e-3f) << i;
    EXPECT_NEAR(r.height, heights[i], 1e-3f);
    EXPECT_NEAR(r.width, 100.0f, 1e-3f);
  }

  // A fourth child is placed at the next frame's end.
  platform::RectTransform* last = platform::ui::CreateRect("Row", column, {10, 10});
  last->gameObject()->AddComponent<platform::LayoutElement>()->preferredHeight = 10.0f;
  pump.Step();
  platform::Vector3 top = column->InverseTransformPoint(last->TransformPoint({0, last->rect().yMax(), 0}));
  // The third row begins at 140 and is 80 high, and 10 of spacing follows, so the fourth starts at
  // 230.
  EXPECT_NEAR(250.0f - top.y, 230.0f, 1e-3f);
}

// The default is the full screen. The override takes 60 pixels off each end (60 + 1160 = 1220 of
// 1280), and nullopt brings the default back, which also keeps the static setting from reaching
// other tests.
TEST_F(UiWidgetsTest, SafeAreaCanBeSetForTests) {
  EXPECT_EQ(platform::Screen::safeArea(), platform::Rect(0, 0, 720, 1280));
  platform::Screen::SetSafeArea(platform::Rect(0, 60, 720, 1160));
  EXPECT_EQ(platform::Screen::safeArea(), platform::Rect(0, 60, 720, 1160));
  platform::Screen::SetSafeArea(std::nullopt);
  EXPECT_EQ(platform::Screen::safeArea().height, 1280.0f);
}
