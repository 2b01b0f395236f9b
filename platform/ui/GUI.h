#pragma once
// An immediate-mode GUI for developer overlays. Drawers registered with AddDrawer run once a frame, in
// registration order, at the end of the frame's draw-list build, and draw with the calls below: textures and
// plain-text labels in rectangles, and groups that offset and clip what is drawn inside them. Coordinates
// are screen pixels from the top-left corner, y down. What they draw comes after every canvas; the calls of
// the last pass are also kept as data (calls()), which is all a headless run has of them. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/GUIStyle.h"

namespace platform {

class DrawList;
class Texture2D;

class GUI {
 public:
  using Drawer = std::function<void()>;
  // The id to remove it with (never 0).
  static int AddDrawer(Drawer drawer);
  static void RemoveDrawer(int id);

  // The style of labels drawn without one.
  static GUIStyle& defaultStyle();

  static void DrawTexture(const Rect& position, const std::shared_ptr<Texture2D>& texture);
  static void Label(const Rect& position, std::string_view text);
  static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
  static void BeginGroup(const Rect& position);
  static void EndGroup();

  // One call of the last pass, its rectangle on the screen (groups applied; top-left origin, y down).
  struct Call {
    enum class Kind { Texture, Label, BeginGroup, EndGroup };
    Kind kind = Kind::Label;
    Rect rect;
    std::string text;     // Label
    std::string texture;  // Texture: the texture's path
    TextAnchor alignment = TextAnchor::UpperLeft;
  };
  static const std::vector<Call>& calls();

  // Runs the drawers into the list; called by DrawList::Build. Calls outside a pass draw nothing.
  static void RunPass(DrawList& list);
  static void ResetForTesting();
};

}  // namespace platform
