// The label localiser: it translates at start and on each later enable, takes its key from the label's
// text when it has none (once), and keeps following language changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/translations/TaskTranslations.h"
#include "platform/ui/Graphic.h"
#include "presentation/ui/UILocalize.h"
#include "tests/support/FramePump.h"
#include "tests/support/Translations.h"

using Engine::UILocalize;
using platform::GameObject;

namespace {

// The registry is reset before the English table goes in, so the reset cannot wipe the
// translations the test is about to use. The table holds two keys, which lets a test tell a kept
// key from one read again.
class UILocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    Translate("en", R"({"title":"Title","other":"Other"})");
  }
  void TearDown() override { The::ResetForTesting(); }

  static void Translate(std::string_view language, std::string_view translations) {
    testing_support::Translate(language, translations);
  }

  testing_support::FramePump pump{0.1};
};

TEST_F(UILocalizeTest, AnEmptyKeyIsTakenFromTheLabelOnceAndKept) {
  GameObject* object = GameObject::Create("Label");
  auto* label = object->AddComponent<platform::Text>();
  label->text = "title";
  auto* localizer = object->AddComponent<UILocalize>();
  EXPECT_EQ(label->text, "title") << "nothing happens before start without a key";
  // The step runs the component's start: it reads "title" from the label as the key, then writes
  // the translation "Title" over it.
  pump.Step();
  EXPECT_EQ(localizer->key, "title");
  EXPECT_EQ(label->text, "Title");

  // "other" is a key of the table too, so a localiser that read its key from the text again would
  // show "Other" below.
  label->text = "other";
  localizer->SetEnabled(false);
  localizer->SetEnabled(true);
  EXPECT_EQ(localizer->key, "title") << "the key is kept when the text changes";
  EXPECT_EQ(label->text, "Title");

  // No frame passes and the localiser is not called, so the label can only change because the
  // localiser follows the new language.
  Translate("de", R"({"title":"Titel"})");
  EXPECT_EQ(label->text, "Titel");
}

TEST_F(UILocalizeTest, EachEnableAfterStartRefreshesTheLabel) {
  GameObject* object = GameObject::Create("Label");
  auto* label = object->AddComponent<platform::Text>();
  object->AddComponent<UILocalize>()->key = "other";
  pump.Step();
  EXPECT_EQ(label->text, "Other");

  label->text = "changed elsewhere";
  // Here the whole object is switched, where the test above switches the component; both must lead
  // to the same refresh.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(label->text, "Other");

  // A key without a translation shows itself; an empty value leaves the label alone.
  object->GetComponent<UILocalize>()->key = "missing.key";
  object->GetComponent<UILocalize>()->Localize();
  EXPECT_EQ(label->text, "missing.key");
  // The label still shows "missing.key", so writing the empty value through would be visible as an
  // empty text.
  object->GetComponent<UILocalize>()->SetValue("");
  EXPECT_EQ(label->text, "missing.key");
}

TEST_F(UILocalizeTest, WithoutKeyOrTextNothingChanges) {
  GameObject* object = GameObject::Create("Label");
  auto* label = object->AddComponent<platform::Text>();
  auto* localizer = object->AddComponent<UILocalize>();
  // Key and text are both empty at start, so there is nothing to derive a key from.
  pump.Step();
  EXPECT_TRUE(localizer->key.empty());
  EXPECT_EQ(label->text, "");
  GameObject* bare = GameObject::Create("Bare");
  bare->AddComponent<UILocalize>()->key = "title";
  pump.Step();  // no label: nothing to set, no crash
}

}  // namespace
