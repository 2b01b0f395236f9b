// The small asset tables: class defaults, values read from a fixture of data documents, the material copies,
// the terraform-process records, the attitude colours, the stylesheet and valley lookups, the loader's
// errors, and the shipped documents.

#include <gtest/gtest.h>

#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "data/assets/ValleyComponents.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "presentation/gui/GuiButtonStyled.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using platform::Color;
using platform::GameObject;
using platform::ScriptableObject;
using testing_support::LogCapture;
using State = GuiButtonStyled::State;
using Style = GuiButtonStyled::Style;
using Type = GuiButtonStyled::Type;

namespace {

// A fixture folder of documents, installed as the assets folder for the test.
class AssetTablesTest : public ::testing::Test {
 protected:
  // The cache is emptied before the root moves to the test's own folder. The tests reuse document
  // names such as "Debug", "Materials" and "Colors", so a table kept from an earlier test would
  // otherwise be handed out in place of the one just written. The folder starts without documents:
  // each test writes its own before the first Load of that name.
  AssetTablesTest() {
    AssetTables::Clear();
    platform::Resources::SetRoot(assets.path());
  }
  // This body runs before the members are destroyed, so the tables are dropped and the root is
  // reset while the temporary folder and the frame pump still exist.
  ~AssetTablesTest() override {
    AssetTables::Clear();
    platform::Resources::SetRoot({});
  }

  // Members are built in this order and before the constructor body, which is why the body can
  // already use assets.path(). The log comes last, so it is the first to be destroyed.
  testing_support::FramePump pump;
  testing_support::TempDir assets;
  LogCapture log;
};

}  // namespace

// CreateInstance reads no document, so the first half sees the bare class defaults. The second
// half loads a partial document and shows which values replace those defaults and which stay.
TEST_F(AssetTablesTest, AFreshDebugTableHasExactlyTheNetworkLogsOn) {
  auto fresh = ScriptableObject::CreateInstance<SO_Debug>();
  EXPECT_TRUE(fresh->debugWebsocketManager());
  EXPECT_TRUE(fresh->debugNetworkSend());
  EXPECT_TRUE(fresh->debugNetworkReceive());
  const bool others[] = {fresh->debugPopupManager(),      fresh->debugGuiStateCityDefault(),
                         fresh->debugTaskAdd(),           fresh->debugTaskDone(),
                         fresh->debugCityGrid(),          fresh->debugCombatUpdateModel(),
                         fresh->overlayCityCell(),        fresh->overlayValleyCities(),
                         fresh->gizmosCombatEntityPath(), fresh->debugGuiStateCityEnemyArmySelected()};
  for (bool on : others) EXPECT_FALSE(on);
  EXPECT_EQ(fresh->backgroundColor(), Color(0, 0, 0, 0.6f));
  EXPECT_EQ(fresh->guiStyle(), nullptr);

  // One switch is turned off, one is turned on and debugNetworkReceive is left out. The colour has
  // three numbers: its alpha becomes 1, as in Color::red, and is not taken from the default's 0.6.
  assets.Write("Debug.json",
               R"({"debugNetworkSend": false, "debugTaskAdd": true, "backgroundColor": [1, 0, 0],
                                 "guiStyle": {"fontSize": 20}})");
  auto stored = AssetTables::Load<SO_Debug>("Debug");
  ASSERT_NE(stored, nullptr);
  EXPECT_FALSE(stored->debugNetworkSend());
  EXPECT_TRUE(stored->debugNetworkReceive()) << "a switch the document leaves out keeps its default";
  EXPECT_TRUE(stored->debugTaskAdd());
  EXPECT_EQ(stored->backgroundColor(), Color::red);
  ASSERT_NE(stored->guiStyle(), nullptr);
  EXPECT_EQ(stored->guiStyle()->fontSize, 20);
  // The comparison is of pointers, not contents: a second Load of the same name must give the very
  // same object.
  EXPECT_EQ(AssetTables::Load<SO_Debug>("Debug"), stored) << "one table per document";
  EXPECT_EQ(log.Count(), 0u);
}

// Reading cellHexEmpty makes a copy on the first call and returns that copy from then on, while
// spritesGrayscale returns the stored material itself. Code that alters a material needs to know
// which of the two it holds.
TEST_F(AssetTablesTest, CellMaterialsAreRunTimeCopiesMadeOnce) {
  assets.Write("Materials.json", R"({
    "cellHexEmpty": {"shader": "Cells/Hex", "color": [1, 1, 1, 0.5], "mainTextureOffset": [0.25, 0]},
    "spritesGrayscale": {"shader": "Sprites/Grayscale"}})");
  auto materials = AssetTables::Load<SO_Materials>("Materials");
  ASSERT_NE(materials, nullptr);

  auto copy = materials->cellHexEmpty();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, materials->_cellHexEmpty);
  EXPECT_EQ(materials->cellHexEmpty(), copy) << "the second read gives the same copy";
  EXPECT_EQ(copy->shader(), "Cells/Hex");
  EXPECT_FLOAT_EQ(copy->mainTextureOffset().x, 0.25f);
  // The stored alpha of 0.5 comes from the fourth number of "color". Setting the copy to 0 must
  // leave it at 0.5, or a fade at run time would change the loaded asset.
  copy->SetAlpha(0.0f);
  EXPECT_FLOAT_EQ(materials->_cellHexEmpty->alpha(), 0.5f) << "the stored material is untouched";

  // Since this is the stored object, a change made through it would be seen by everyone who reads
  // the table.
  EXPECT_EQ(materials->spritesGrayscale(), materials->_spritesGrayscale) << "handed out as stored";
  EXPECT_EQ(materials->cellHexEnemy(), nullptr) << "no stored material, no copy";
}

// The records are searched in document order. For ROCK, the WATER record does not match, the first
// ROCK record has no template and is passed over, and the next gives "RockDust". "RockDust2" is
// not reached, so the order of the records matters.
TEST_F(AssetTablesTest, TerraformProcessTakesTheFirstRecordOfTheTileThatHasATemplate) {
  platform::Template::Register("RockDust", [] { return GameObject::Create("RockDust"); });
  platform::Template::Register("RockDust2", [] { return GameObject::Create("RockDust2"); });
  platform::Template::Register("Waves", [] { return GameObject::Create("Waves"); });
  assets.Write("Materials.json", R"({"cellTerraformProcessRecords": [
    {"tileType": "WATER", "templateTerraformProcess": "Waves"},
    {"tileType": "ROCK"},
    {"tileType": "ROCK", "templateTerraformProcess": "RockDust"},
    {"tileType": "ROCK", "templateTerraformProcess": "RockDust2"}]})");
  auto materials = AssetTables::Load<SO_Materials>("Materials");
  ASSERT_NE(materials, nullptr);

  GameObject* rock = materials->CreateCellTerraformProcess(CityTile::ROCK);
  ASSERT_NE(rock, nullptr);
  // The "(Clone)" suffix shows that the result is a new instance of the template and not the
  // template object.
  EXPECT_EQ(rock->name(), "RockDust(Clone)");
  EXPECT_TRUE(platform::Vector3::ExactlyEqual(rock->transform()->position(), platform::Vector3::zero));
  // A tile without a record gives null, as does a table without a record list, so callers have to
  // check the result.
  EXPECT_EQ(materials->CreateCellTerraformProcess(CityTile::SAND), nullptr);
  EXPECT_EQ(ScriptableObject::CreateInstance<SO_Materials>()->CreateCellTerraformProcess(CityTile::ROCK),
            nullptr)
      << "no list";
}

// GetAttitudeColor is static and needs no loaded table, so this test does without the fixture. The
// rows cover all six attitudes; magenta is the answer for those without a colour of their own.
TEST(AttitudeColorTest, OwnerEnemyAndAllyHaveTheirColoursAndTheRestMagenta) {
  struct Case {
    AttitudeKind attitude;
    Color color;
  } cases[] = {
      {AttitudeKind::Owner, Color::green},   {AttitudeKind::Enemy, Color::red},
      {AttitudeKind::Ally, Color::blue},     {AttitudeKind::Neutral, Color::magenta},
      {AttitudeKind::Mixed, Color::magenta}, {AttitudeKind::None, Color::magenta},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SO_Colors::GetAttitudeColor(c.attitude), c.color) << Engine::EnumToString(c.attitude);
}

TEST_F(AssetTablesTest, StylesheetsFindTheSpriteByStyleTypeAndState) {
  // A sprite listed as a plain string gets its picture path from the atlas name and its own, so
  // "neg" becomes "Atlases/Buttons/neg.png". The entry written as an object names its texture
  // itself.
  assets.Write("Atlases/Buttons.json", R"({"sprites": ["pos", "pos_pressed", "neg",
                                          {"name": "round_info", "texture": "Ui/round.png", "rect": [0, 0, 64, 64]}]})");
  // Each level is a pair of parallel lists: the position of a key in "styles", "types" or "states"
  // selects the entry at the same position in "values". ROUND is at 1, and INFO and DEFAULT are
  // both at 0 below it, which leads to "round_info". Inserting a key without its value would shift
  // all the later ones.
  assets.Write("Sheets.json", R"({
    "styles": ["RECTANGULAR", "ROUND", "RECTANGULAR"],
    "values": [
      {"types": ["POSITIVE", "NEGATIVE"],
       "values": [{"states": ["DEFAULT", "PRESSED"],
                   "values": [{"atlas": "Atlases/Buttons", "sprite": "pos"},
                              {"atlas": "Atlases/Buttons", "sprite": "pos_pressed"}]},
                  {"states": ["DEFAULT"], "values": [{"atlas": "Atlases/Buttons", "sprite": "neg"}]}]},
      {"types": ["INFO"],
       "values": [{"states": ["DEFAULT"], "values": [{"atlas": "Atlases/Buttons", "sprite": "round_info"}]}]},
      {"types": ["ATTENTION"], "values": [{"states": ["DEFAULT"], "values": [null]}]}]})");
  auto sheets = AssetTables::Load<SO_UI_Stylesheets>("Sheets");
  ASSERT_NE(sheets, nullptr);

  struct Case {
    Style style;
    Type type;
    State state;
    const char* sprite;  // null: none
  } cases[] = {
      {Style::RECTANGULAR, Type::POSITIVE, State::DEFAULT, "pos"},
      {Style::RECTANGULAR, Type::POSITIVE, State::PRESSED, "pos_pressed"},
      {Style::RECTANGULAR, Type::NEGATIVE, State::DEFAULT, "neg"},
      {Style::ROUND, Type::INFO, State::DEFAULT, "round_info"},
      {Style::RECTANGULAR, Type::POSITIVE, State::HOVERED, nullptr},   // state not listed
      {Style::RECTANGULAR, Type::ATTENTION, State::DEFAULT, nullptr},  // the first RECTANGULAR sheet answers
      {Style::ROUNDED_RECTANGULAR, Type::INFO, State::DEFAULT, nullptr},
  };
  for (const auto& c : cases) {
    auto sprite = sheets->GetSprite(c.style, c.type, c.state);
    if (c.sprite == nullptr) {
      EXPECT_EQ(sprite, nullptr) << Engine::EnumToString(c.style) << " " << Engine::EnumToString(c.type);
    } else {
      ASSERT_NE(sprite, nullptr) << c.sprite;
      EXPECT_EQ(sprite->name(), c.sprite);
    }
  }
  EXPECT_EQ(sheets->GetSprite(Style::ROUND, Type::INFO, State::DEFAULT)->texturePath(), "Ui/round.png");
  EXPECT_EQ(sheets->GetSprite(Style::RECTANGULAR, Type::NEGATIVE, State::DEFAULT)->texturePath(),
            "Atlases/Buttons/neg.png");
  // Neither the failed lookups nor the null sprite in the document logs anything; a missing
  // combination is an ordinary answer here.
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(AssetTablesTest, ValleyAnswersTileSpritesByNameAndCopiesItsTemplates) {
  platform::Template::Register("CellTemplate", [] {
    GameObject* o = GameObject::Create("Cell");
    o->AddComponent<WorldMapCell>();
    return o;
  });
  // The atlas does list a sprite called "Default", so the null expected for that tile cannot come
  // from a failed atlas lookup.
  assets.Write("Atlases/Valley.json", R"({"sprites": ["Tree3", "Rock0110", "Transparent", "Default"]})");
  assets.Write("Valley.json", R"({"templateCell": "CellTemplate", "spriteAtlas": "Atlases/Valley"})");
  auto valley = AssetTables::Load<SO_Valley>("Valley");
  ASSERT_NE(valley, nullptr);

  EXPECT_EQ(valley->GetValleySprite(WorldMapTile::Default), nullptr) << "the atlas is not asked";
  for (WorldMapTile tile : {WorldMapTile::Tree3, WorldMapTile::Rock0110, WorldMapTile::Transparent}) {
    auto sprite = valley->GetValleySprite(tile);
    ASSERT_NE(sprite, nullptr);
    // The tile's enum name is the sprite's name in the atlas, so renaming either one alone breaks
    // the lookup.
    EXPECT_EQ(sprite->name(), Engine::EnumToString(tile));
  }
  // Water1111 is a valid tile, but this atlas has no sprite for it, and the result is null rather
  // than a substitute.
  EXPECT_EQ(valley->GetValleySprite(WorldMapTile::Water1111), nullptr);
  EXPECT_NE(valley->GetSprite("Tree3"), nullptr);
  EXPECT_EQ(valley->GetSprite("flag_red"), nullptr);
  EXPECT_NE(valley->GetValleyCellInstance(), nullptr);

  log.Clear();
  EXPECT_EQ(valley->GetValleyCityInfoInstance(), nullptr) << "no label template";
}

TEST_F(AssetTablesTest, TablesReferToSharedOrInlineTables) {
  assets.Write("Colors.json", R"({"missingRequirement": "Red"})");
  assets.Write("Red.json", R"({"value": [1, 0, 0, 1]})");
  // A reference may be a string naming another document, as for "colors", or an object holding the
  // table's own values, as for the other two keys.
  assets.Write("Db.json", R"({"colors": "Colors", "hexMainFadeSpeed": {"value": 2.5},
                              "selectionColorPulse": {"value": {"colorKeys": [{"color": [0, 0, 1], "time": 0}],
                                                                "mode": "Fixed"}}})");
  auto database = AssetTables::Load<SO_Database>("Db");
  ASSERT_NE(database, nullptr);
  ASSERT_NE(database->Colors(), nullptr);
  // A table reached through a reference is the same object as one loaded directly by name, so both
  // share one cache.
  EXPECT_EQ(database->Colors(), AssetTables::Load<SO_Colors>("Colors"));
  EXPECT_EQ(database->Colors()->missingRequirement()->value(), Color::red);
  EXPECT_FLOAT_EQ(database->hexMainFadeSpeed()->value(), 2.5f);
  // The gradient has a single key, blue at time 0, so evaluating it at 0.7 still gives blue.
  EXPECT_EQ(database->selectionColorPulse()->value().Evaluate(0.7f), Color::blue);
  // A reference the document leaves out is null and, as the log count below shows, is not
  // reported.
  EXPECT_EQ(database->Materials(), nullptr);
  EXPECT_EQ(log.Count(), 0u);
}

// Every document here is wrong in its own way. The loads come first and the messages are checked
// together at the end, so one load may contribute several lines.
TEST_F(AssetTablesTest, BadDocumentsAndValuesNameTheDocumentAndTheKey) {
  assets.Write("Broken.json", "{\"debugTaskAdd\": tru");
  assets.Write("Colors.json", R"({"missingRequirement": "Debug"})");
  assets.Write("Debug.json", R"({"debugTaskAdd": 1, "backgroundColor": [1, 0], "debugCityView": true})");
  assets.Write("Loop.json", R"({"colors": "Loop"})");
  assets.Write("Sheets.json", R"({"styles": ["SQUARE"], "values": [{"types": ["POSITIVE"],
                                  "values": [{"states": ["DEFAULT"], "values": [{"atlas": "Nope", "sprite": "x"}]}]}]})");

  EXPECT_EQ(AssetTables::Load<SO_Debug>("Missing"), nullptr);
  EXPECT_EQ(AssetTables::Load<SO_Debug>("Broken"), nullptr);
  // This load must come before the one of "Colors". It caches the document as an SO_Debug, and the
  // later requests for it as an SO_Color and an SO_Materials are refused with messages that name
  // the type it was loaded as.
  auto debug = AssetTables::Load<SO_Debug>("Debug");
  ASSERT_NE(debug, nullptr);
  EXPECT_FALSE(debug->debugTaskAdd()) << "a value of the wrong kind keeps the default";
  EXPECT_EQ(debug->backgroundColor(), Color(0, 0, 0, 0.6f));
  EXPECT_TRUE(debug->debugCityView()) << "the good values of the document still count";
  auto colors = AssetTables::Load<SO_Colors>("Colors");
  ASSERT_NE(colors, nullptr);
  // The wrong reference costs only its own key: the SO_Colors table still loads. Two lines are
  // logged, one for the document of the wrong type and one for the key that asked for it.
  EXPECT_EQ(colors->missingRequirement(), nullptr);
  EXPECT_EQ(AssetTables::Load<SO_Materials>("Debug"), nullptr);
  // The outer table loads and only the reference back to itself is null, so the loader does not
  // recurse without end.
  EXPECT_EQ(AssetTables::Load<SO_Database>("Loop")->Colors(), nullptr);
  // The result is not needed, only the messages. The unknown style does not stop the reading: the
  // missing atlas further down is reported too, with the index of each nested level in its path.
  AssetTables::Load<SO_UI_Stylesheets>("Sheets");

  for (const char* line : {
           "AssetTables: Missing: no such document",
           "AssetTables: Broken: not a JSON object",
           "AssetTables: Debug: debugTaskAdd: expected true or false",
           "AssetTables: Debug: backgroundColor: expected a colour [r, g, b, a]",
           "AssetTables: Debug: loaded as a SO_Debug, not a SO_Color",
           "AssetTables: Colors: missingRequirement: cannot load the SO_Color 'Debug'",
           "AssetTables: Debug: loaded as a SO_Debug, not a SO_Materials",
           "AssetTables: Loop: the table refers to itself",
           "AssetTables: Sheets: styles[0]: not a known name",
           "AssetTables: Sheets: values[0]: values[0]: values[0]: no sprite atlas 'Nope'",
       }) {
    EXPECT_TRUE(log.Contains(line)) << line;
  }
}

// No root is set here, so the documents come from the default assets folder. The cache is cleared
// at both ends, so that no fixture table is taken for a shipped one and no shipped table reaches a
// later test.
TEST(ShippedAssetTablesTest, TheShippedDatabaseLoadsCleanlyWithTheNetworkLogsOff) {
  testing_support::FramePump pump;
  AssetTables::Clear();
  LogCapture log;
  auto database = AssetTables::Load<SO_Database>("Tables/Database");
  ASSERT_NE(database, nullptr);
  ASSERT_NE(database->Materials(), nullptr);
  EXPECT_NE(database->Materials()->cellHexEmpty(), nullptr);
  EXPECT_NE(database->Materials()->spritesGrayscale(), nullptr);
  ASSERT_NE(database->Audio(), nullptr);
  EXPECT_NE(database->Audio()->buttonClick(), nullptr);
  EXPECT_NE(database->Colors()->missingRequirement(), nullptr);
  EXPECT_NE(database->UiStyleSheetSheet()->GetSprite(Style::ROUND, Type::INFO, State::DISABLED), nullptr);
  // The loop runs over the enum itself, so a newly added tile fails here until the shipped atlas
  // has a sprite of that name. Default is left out because it has no sprite by rule.
  for (const auto& entry : Engine::EnumEntries<WorldMapTile>()) {
    if (entry.value != WorldMapTile::Default) {
      EXPECT_NE(database->Durira()->GetValleySprite(entry.value), nullptr) << entry.name;
    }
  }
  EXPECT_GT(database->hexFogFadeSpeed()->value(), 0.0f);

  auto debug = AssetTables::Load<SO_Debug>("Tables/Debug");
  ASSERT_NE(debug, nullptr);
  // The class turns these three switches on by default, so the shipped document has to set each of
  // them to false; leaving one out would turn its logging back on.
  EXPECT_FALSE(debug->debugWebsocketManager());
  EXPECT_FALSE(debug->debugNetworkSend());
  EXPECT_FALSE(debug->debugNetworkReceive());
  EXPECT_EQ(log.Count(), 0u) << (log.Count() ? log.Texts()[0] : "");
  AssetTables::Clear();
}
