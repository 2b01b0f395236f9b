// Activation, appearance and image fields: the truth of every value kind in both wire forms, each kind's
// effect on its control, the sticky image type and the random coalition placeholder, the sign colour
// against a reference label, a list's template switched by name, and the shared tooltip outliving the
// field it lay under.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiFieldActivate.h"
#include "presentation/gui/GuiFieldImage.h"
#include "presentation/gui/GuiList.h"
#include "tests/presentation/FieldKindsFixture.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/support/LogCapture.h"

using namespace gui_test;
using platform::GameObject;
using testing_support::LogCapture;

namespace {

class GuiActivationFieldsTest : public GuiSceneTest {};

// Records the truth it is handed.
class TruthProbe : public GuiFieldActivate {
 public:
  ENGINE_TYPE_NAME(TruthProbe)
  std::vector<bool> seen;
  // Overriding one overload hides the others of that name, so the using line below brings them
  // back. The test calls the one that takes a value; it works out the truth, applies _invert and
  // ends up here.
  void SetValueToField(bool isActive) override { seen.push_back(isActive); }
  using GuiFieldActivate::SetValueToField;
};

TEST_F(GuiActivationFieldsTest, EveryValueKindHasItsTruthInBothFormsAndInvertTurnsNothingIntoTrue) {
  struct Case {
    const char* json;
    bool truth;
  };
  // The less obvious cases: the text "0" is true because it is not empty, while the number 0 is
  // false. Negative numbers are false, and 0.5 is true, so fractions are not cut down to 0 first.
  // [0] is true because the list has an entry, whatever that entry is.
  const Case cases[] = {
      {"", false},        {"null", false},   {"\"\"", false},  {"\"0\"", true},   {"0", false},
      {"-1", false},      {"3", true},       {"0.5", true},    {"-0.5", false},   {"{}", false},
      {"{\"a\":1}", true}, {"[]", false},     {"[0]", true},    {"false", false},  {"true", true},
  };
  for (const auto& form : wire_test::WireForms()) {
    for (const Case& c : cases) {
      // A new probe for each case, so that seen holds exactly two results: the plain one and the
      // inverted one.
      TruthProbe* probe = Field<TruthProbe>(nullptr, "flag");
      probe->SetValueToField(ValueOf(form, c.json));
      probe->_invert = true;
      probe->SetValueToField(ValueOf(form, c.json));
      EXPECT_EQ(probe->seen, (std::vector<bool>{c.truth, !c.truth})) << form.name << " " << c.json;
    }
  }
  EXPECT_FALSE(GuiFieldActivate::ToBool(nullptr));
  // Unsigned values come only from JSON text beyond the signed range.
  ASSERT_EQ(JsonValue("18446744073709551615")->Type(), Engine::TovValueType::Ulong);
  // This is the largest 64-bit unsigned number. Read as signed it would be -1 and so false, which
  // is why the unsigned kind needs its own check.
  EXPECT_TRUE(GuiFieldActivate::ToBool(JsonValue("18446744073709551615")));
}

TEST_F(GuiActivationFieldsTest, EachActivationKindSwitchesItsControl) {
  GameObject* top = Node(nullptr, "Popup");

  auto* group = Field<GuiFieldActivateCanvasGroup>(top, "group");
  // Added after the field, so the field cannot have picked the group up when it was created and
  // has to find it by the time a value arrives.
  auto* canvasGroup = group->gameObject()->AddComponent<platform::CanvasGroup>();
  group->SetValueToField(JsonValue("false"));
  EXPECT_FLOAT_EQ(canvasGroup->alpha, 0.9f) << "dimmed, not hidden";
  EXPECT_FALSE(canvasGroup->interactable);
  group->SetValueToField(JsonValue("true"));
  EXPECT_FLOAT_EQ(canvasGroup->alpha, 1.0f);
  EXPECT_TRUE(canvasGroup->interactable);

  GameObject* shownObject = Node(top, "shown");
  auto* shown = Add<GuiFieldSetActive>(shownObject, "shown");
  shown->SetValueToField(JsonValue("0"));
  EXPECT_FALSE(shownObject->activeSelf());
  shown->SetValueToField(JsonValue("1"));
  EXPECT_TRUE(shownObject->activeSelf()) << "a hidden field still receives values";

  GameObject* buttonObject = Node(top, "buy");
  auto* button = buttonObject->AddComponent<platform::Button>();
  auto* locked = Add<GuiFieldSetActive>(buttonObject, "buy");
  // Setting the button changes what the field acts on: its object stays active, unlike the one
  // above.
  locked->button = button;
  locked->SetValueToField(JsonValue("false"));
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(buttonObject->activeSelf()) << "with a button only its interactability changes";

  GameObject* labelObject = Node(top, "title");
  auto* label = labelObject->AddComponent<platform::Text>();
  auto* font = Add<GuiFieldChangeFontProperties>(labelObject, "title");
  font->target = label;
  font->activatedFontSize = 30;
  font->activatedStyle = platform::FontStyle::Bold;
  font->activatedFontColor = platform::Color::red;
  font->SetValueToField(JsonValue("true"));
  EXPECT_EQ(label->fontSize, 30);
  EXPECT_EQ(label->fontStyle, platform::FontStyle::Bold);
  font->SetValueToField(JsonValue("false"));
  // Compared with the field's own default, since switching off applies that size rather than one
  // remembered from the label.
  EXPECT_EQ(label->fontSize, font->defaultFontSize);
  EXPECT_EQ(label->fontStyle, platform::FontStyle::Normal);

  GameObject* markObject = Node(top, "ok");
  auto* mark = markObject->AddComponent<platform::Image>();
  auto* byBool = Add<GuiFieldGraphicsColorByBool>(markObject, "ok");
  byBool->SetValueToField(JsonValue("true"));
  // Compared as 8-bit channels, because a float channel such as 47 / 255 has no exact value to
  // test against.
  EXPECT_EQ(platform::Color32(mark->color), platform::Color32(47, 212, 66, 255));
  byBool->SetValueToField(JsonValue("false"));
  EXPECT_EQ(platform::Color32(mark->color), platform::Color32(221, 69, 62, 255));

  GameObject* greyObject = Node(top, "grey");
  auto* grey = greyObject->AddComponent<platform::Image>();
  auto* greyField = Add<GuiFieldActivateGrayscale>(greyObject, "grey");
  greyField->SetValueToField(JsonValue("false"));
  EXPECT_EQ(grey->material, nullptr) << "the default material while not active";

  // Captured only from here on, so the message has to come from the selectable field below.
  LogCapture log;
  // No selectable is put on this object; the field has to log that and carry on.
  auto* selectable = Field<GuiFieldActivateSelectable>(top, "pick");
  selectable->SetValueToField(JsonValue("true"));
  EXPECT_TRUE(log.Contains("Selectable is null"));
}

TEST_F(GuiActivationFieldsTest, VisibleTakesOnlyBooleansAndObjectsByNameShowAtMostOne) {
  LogCapture log;
  GameObject* top = Node(nullptr, "Popup");
  GameObject* visibleObject = Node(top, "v");
  auto* visible = Add<GuiFieldVisible>(visibleObject, "v");
  visible->SetValueToField(JsonValue("false"));
  EXPECT_FALSE(visibleObject->activeSelf());
  // The object was hidden just before, so if the number were taken as true it would show again.
  visible->SetValueToField(JsonValue("1"));
  EXPECT_FALSE(visibleObject->activeSelf()) << "a number is no boolean";
  EXPECT_TRUE(log.Contains("Value is not boolean"));

  GameObject* a = Node(top, "a");
  GameObject* b = Node(top, "b");
  GameObject* second = Node(top, "second a");
  GuiFieldActivateObjectsByName* objects = nullptr;
  {
    platform::detail::BuildScope build;  // the lists are set before creation, as a template sets them
    objects = Node(top, "state")->AddComponent<GuiFieldActivateObjectsByName>();
    // Keys and values pair up by position: "a" with a, "b" with b, then "a" again with the second
    // object, which is left out because the key is taken. "unpaired" has no value at its position
    // and must do no harm.
    objects->_keys = {"a", "b", "a", "unpaired"};
    objects->_values = {a, b, second};
  }
  objects->SetValueToField(JsonValue("\"a\""));
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(second->activeSelf()) << "a repeated key keeps its first object; the second is not mapped";
  objects->SetValueToField(JsonValue("\"b\""));
  // Choosing one name also hides the object shown before.
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  objects->SetValueToField(nullptr);
  EXPECT_TRUE(b->activeSelf()) << "no value changes nothing";
}

TEST_F(GuiActivationFieldsTest, TheSignColourComparesWithTheReferenceLabel) {
  GameObject* top = Node(nullptr, "Popup");
  auto* reference = Node(top, "ref")->AddComponent<platform::Text>();
  reference->text = "10";
  GameObject* object = Node(top, "delta");
  auto* graphic = object->AddComponent<platform::Image>();
  auto* sign = Add<GuiFieldGraphicColorBySign>(object, "delta");
  sign->compareTo = reference;
  struct Case {
    const char* json;
    platform::Color32 colour;
  };
  const platform::Color32 plus(47, 212, 66, 255), minus(221, 69, 62, 255), zero(106, 106, 106, 255);
  // Compared with 10: 11 is above and 9 below. 10.5 is above, so it is not cut down to 10 first.
  // The text "3" is compared as a number and falls below, although as text it would sort after
  // "10". A boolean gets the zero colour and is not treated as 1, which would be below.
  const Case cases[] = {{"10", zero},  {"11", plus},   {"9", minus},  {"10.5", plus},
                        {"\"3\"", minus}, {"\"10\"", zero}, {"true", zero}};
  for (const auto& form : wire_test::WireForms()) {
    for (const Case& c : cases) {
      // Reset before each case, so a colour left over from the one before cannot pass for a
      // result.
      graphic->color = platform::Color::white;
      sign->SetValueToField(ValueOf(form, c.json));
      EXPECT_EQ(platform::Color32(graphic->color), c.colour) << form.name << " " << c.json;
    }
  }
  // Read as signed this would be -1 and take the minus colour.
  sign->SetValueToField(JsonValue("18446744073709551615"));
  EXPECT_EQ(platform::Color32(graphic->color), plus) << "an unsigned value beyond the signed range";
  graphic->color = platform::Color::white;
  // Text that does not parse leaves the graphic as it was, here the white set just above.
  sign->SetValueToField(JsonValue("\"ten\""));
  EXPECT_EQ(platform::Color32(graphic->color), platform::Color32(platform::Color::white)) << "not an integer";
}

TEST_F(GuiActivationFieldsTest, AnImageTypeSticksAndAnUnknownTypeChangesNothing) {
  // Set up before the field is filled, as the sprite names below are looked up in this database.
  asset_test::AssetHub hub(FieldKindsDatabase());
  GameObject* object = Node(nullptr, "portrait");
  auto* image = object->AddComponent<platform::Image>();
  auto* field = Add<GuiFieldImage>(object, "portrait");

  field->SetValueToField(JsonValue("\"crown\""));
  EXPECT_EQ(SpriteName(image->sprite), "crown");
  EXPECT_TRUE(image->enabled());
  // The object form carries both the image and its type. With the hero type "knight" is found as
  // "hero_knight", so the prefix comes from the type and not from the value.
  field->SetValueToField(JsonValue(R"({"image":"knight","type":"HeroIcon"})"));
  EXPECT_EQ(field->_type, GuiFieldImage::Type::HeroIcon);
  EXPECT_EQ(SpriteName(image->sprite), "hero_knight");
  // There is no "hero_nobody" in the atlas, so the unknown hero stands in.
  field->SetValueToField(JsonValue("\"nobody\""));
  EXPECT_EQ(SpriteName(image->sprite), "hero_unknown_small") << "later fills keep the hero type";
  // "crown" exists as a canvas sprite, so the unchanged picture shows that the whole value is
  // dropped, not just its type.
  field->SetValueToField(JsonValue(R"({"image":"crown","type":"Wizard"})"));
  EXPECT_EQ(field->_type, GuiFieldImage::Type::HeroIcon);
  EXPECT_EQ(SpriteName(image->sprite), "hero_unknown_small") << "a type that names no member changes nothing";

  // Set by hand, because the hero type would otherwise stay in force.
  field->_type = GuiFieldImage::Type::Sprite;
  field->SetValueToField(JsonValue("\"missing\""));
  EXPECT_EQ(image->sprite, nullptr);
  EXPECT_FALSE(image->enabled());

  LogCapture log;
  field->_type = GuiFieldImage::Type::None;
  field->SetValueToField(JsonValue("\"crown\""));
  EXPECT_EQ(SpriteName(image->sprite), "crown");
  EXPECT_TRUE(log.Contains("GuiFieldImage.SetValueToField: type None, try to use as Sprite"));

  // The placeholder is picked at random, but the database holds a single one, which makes the
  // result certain.
  field->_type = GuiFieldImage::Type::CoalitionIcon;
  field->SetValueToField(nullptr);
  EXPECT_EQ(SpriteName(image->sprite), "ally-1") << "a placeholder even without a value";
  field->_type = GuiFieldImage::Type::Sprite;
  field->SetValueToField(nullptr);
  EXPECT_TRUE(log.Contains("Trying to set real image from null!"));
}

TEST_F(GuiActivationFieldsTest, AListRendererSwapsTheListsTemplateByName) {
  // The two rows differ in the component they carry, so looking for EchoField tells which template
  // a row was built from.
  platform::Template::Register("RowA", [] {
    GameObject* row = GameObject::Create("RowA");
    row->AddComponent<ProbeField>();
    return row;
  });
  platform::Template::Register("RowB", [] {
    GameObject* row = GameObject::Create("RowB");
    row->AddComponent<EchoField>();
    return row;
  });
  GameObject* listObject = Node(nullptr, "items");
  auto* list = Add<GuiList>(listObject, "items");
  list->templateItemSource = platform::Template("RowA");
  list->SetValueToField(JsonValue("[1]"));
  // Stops the test if there is no row, because the next line takes the first child.
  ASSERT_EQ(listObject->transform()->childCount(), 1);
  EXPECT_EQ(listObject->transform()->GetChild(0)->gameObject()->GetComponent<EchoField>(), nullptr);

  auto* renderer = Field<GuiFieldSetListRenderer>(nullptr, "look");
  renderer->targetGuiList = list;
  renderer->keys = {"a", "b"};
  // Paired with the keys by position, so "b" selects RowB.
  renderer->values = {platform::Template("RowA"), platform::Template("RowB")};
  renderer->SetValueToField(JsonValue("\"c\""));
  EXPECT_EQ(list->templateItemSource.name(), "RowA") << "an unknown key changes nothing";
  renderer->SetValueToField(JsonValue("\"b\""));
  EXPECT_EQ(list->templateItemSource.name(), "RowB");
  // The swap drops the list's fields at once, without waiting for the next fill.
  EXPECT_TRUE(list->fields.empty());
  // Gives the old row a frame to go away, as destroyed objects leave only then; the exact count of
  // two below would otherwise include it.
  pump.Step();
  list->SetValueToField(JsonValue("[1,2]"));
  ASSERT_EQ(listObject->transform()->childCount(), 2);
  EXPECT_NE(listObject->transform()->GetChild(0)->gameObject()->GetComponent<EchoField>(), nullptr)
      << "built from the new template";
}

TEST_F(GuiActivationFieldsTest, TheSharedTooltipIsMadeAgainAfterTheFieldItLayUnderDies) {
  // Counts how often the template is built, which is how the test tells a reused tooltip from a
  // new one.
  int made = 0;
  platform::Template::Register("Tip", [&made] {
    ++made;
    return GameObject::Create("Tip");
  });
  GameObject* first = Node(nullptr, "first");
  auto* one = Add<GuiFieldTooltipBase>(first, "first");
  one->tooltipTemplate = platform::Template("Tip");
  auto* two = Add<GuiFieldTooltipBase>(Node(nullptr, "second"), "second");
  two->tooltipTemplate = platform::Template("Tip");
  platform::PointerEventData press;

  one->OnPointerDown(press);
  ASSERT_NE(GuiFieldTooltipBase::tooltip(), nullptr);
  EXPECT_EQ(GuiFieldTooltipBase::tooltip()->transform()->parent(), first->transform());
  one->OnPointerUp(press);
  // Letting go only hides the tooltip, which leaves it there for the next field to use.
  EXPECT_FALSE(GuiFieldTooltipBase::tooltip()->activeSelf());
  two->OnPointerDown(press);
  EXPECT_EQ(made, 1) << "one tooltip for every field";
  // The same object is moved under the field that is pressed now.
  EXPECT_EQ(GuiFieldTooltipBase::tooltip()->transform()->parent(), two->transform());

  // Brings the tooltip back under the first field, so that destroying this field takes the tooltip
  // with it.
  one->OnPointerDown(press);
  platform::Object::Destroy(first);
  // Destroy takes effect only when the frame runs, so the step is needed before the check.
  pump.Step();
  EXPECT_EQ(GuiFieldTooltipBase::tooltip(), nullptr) << "gone with the field it lay under";
  // The second field must notice that the shared tooltip is gone and build another, which raises
  // the count to 2, instead of using the dead one.
  two->OnPointerDown(press);
  EXPECT_EQ(made, 2);
  ASSERT_NE(GuiFieldTooltipBase::tooltip(), nullptr);
  EXPECT_TRUE(GuiFieldTooltipBase::tooltip()->activeSelf());
}

}  // namespace
