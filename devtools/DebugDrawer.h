#pragma once
// The on-screen inspector: while the developer switches of the debug table ask for it, describes what lies
// under the pointer in the city (its cell, the armies on it, the building) and on the world map (the segment
// and the city marker), in panels drawn by the immediate-mode GUI over everything. Nothing is drawn while
// the pointer is over UI. What a frame shows is first built as data (Describe), then drawn; the picking
// casts its own ray and raises none of the tap signals a player's tap would. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/BaseBehaviour.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

class AbstractCombatEntity;
class CityCell;
class CityObjectBuilding;
class WorldMapCity;
namespace platform {
class Texture2D;
}

// One row of an inspector panel: a left label with its value on the right, or a centred title.
struct DrawContent {
  std::string left;
  std::string right;
  std::string center;

  // A title; none reads "NULL".
  static DrawContent Center(const std::optional<std::string>& center);
  // A label and its value; either one absent reads "NULL".
  static DrawContent Row(const std::optional<std::string>& left, const std::optional<std::string>& right);

  friend bool operator==(const DrawContent&, const DrawContent&) = default;
};

class DebugDrawer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(DebugDrawer)

  static constexpr float kPanelWidth = 310.0f;
  static constexpr float kPanelOffset = 40.0f;
  static constexpr float kRowHeight = 20.0f;

  // One thing drawn: the background over rect, then either the rows (in the rect shrunk by 5) or, for the
  // list of all combat entities, one label in the default style.
  struct Panel {
    platform::Rect rect;
    std::vector<DrawContent> rows;
    std::optional<std::string> label;
  };

  static bool IsCityView();
  static bool IsValleyView();

  // What the inspector shows for a pointer at that screen position (pixels, bottom-left origin), in drawing
  // order; empty over UI or with every switch off.
  static std::vector<Panel> Describe(const platform::Vector2& pointer);

  // The rows of each panel.
  static std::vector<DrawContent> CityCellRows(CityCell& cell);
  static std::vector<DrawContent> BuildingRows(const CityObjectBuilding& building);
  static std::vector<DrawContent> CombatEntityRows(AbstractCombatEntity& entity);
  static std::vector<DrawContent> CombatEntitiesRows(CityCell& cell);
  static std::vector<DrawContent> ValleyCellRows();
  static std::vector<DrawContent> ValleyCityRows(const WorldMapCity& city);

  // 310 wide and height high, centred on the pointer's x, hanging 40 below the pointer (GUI coordinates:
  // top-left origin, y down).
  static platform::Rect GetRectFromHeight(const platform::Vector2& pointer, float height);
  static platform::Rect GetRectFromOffset(const platform::Rect& rect, float offset);
  // The rows from the top of the rectangle shrunk by 5, each 20 high, in the debug table's text style, whose
  // alignment is put back afterwards.
  static void DrawContents(const std::vector<DrawContent>& rows, const platform::Rect& rect);

  // The 1 x 1 texture painted with the debug table's background colour on every read.
  const std::shared_ptr<platform::Texture2D>& backgroundTexture();

  // One inspector frame at the current pointer (the GUI drawer).
  void DrawGUI();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<platform::Texture2D> _backgroundTexture;
  int drawerId_ = 0;
};
