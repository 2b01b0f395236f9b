/*
 * Runs registered drawer callbacks and turns their immediate-mode calls into draw-list commands.
 * RunPass puts the target list in the shared GuiState, and the drawing and group calls do nothing
 * while that pointer is null. A texture or label call places its rectangle in the innermost open
 * group, records a Call in screen space, then appends a command through Begin, which adds the clip
 * of the open groups. ToDrawList flips y for the commands.
 */
#include "platform/ui/GUI.h"

#include <algorithm>
#include <utility>

#include "platform/core/Application.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture2D.h"

namespace platform {

namespace {

struct GuiState {
  std::vector<std::pair<int, GUI::Drawer>> drawers;
  int nextId = 1;
  GUIStyle defaultStyle;
  std::vector<GUI::Call> calls;
  DrawList* list = nullptr;  // during a pass
  // Open groups: each one's rectangle on the screen (top-left origin, y down).
  std::vector<Rect> groups;
};

GuiState& State() {
  static GuiState state;
  return state;
}

// A rectangle of the innermost group's space on the screen.
Rect Place(const Rect& position) {
  // Group rectangles are stored already placed on the screen, so adding the innermost origin is
  // enough at any depth: (10, 20) in a group at (100, 50) gives (110, 70).
  const auto& groups = State().groups;
  if (groups.empty()) return position;
  return Rect(groups.back().x + position.x, groups.back().y + position.y, position.width, position.height);
}

// Screen rectangle (top-left origin, y down) to draw-list pixels (bottom-left origin, y up).
Rect ToDrawList(const Rect& r) {
  // The result's y is the lower edge: on a screen 600 high, y 10 with height 30 becomes 560.
  return Rect(r.x, static_cast<float>(Screen::height()) - r.y - r.height, r.width, r.height);
}

// Rectangles that do not meet give a zero size, not a negative one: x 0..50 against 80..100 gives
// x 80, width 0.
Rect Intersection(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x);
  float y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width);
  float y1 = std::min(a.y + a.height, b.y + b.height);
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Uses the list without a null check, so callers test it first. The returned reference points into
// the list's commands: fill it before appending another.
DrawCommand& Begin(DrawCommand::Kind kind) {
  GuiState& s = State();
  DrawCommand& cmd = s.list->commands.emplace_back();
  cmd.kind = kind;
  cmd.source = "GUI";
  cmd.camera = -1;
  if (!s.groups.empty()) {
    Rect clip = s.groups.front();
    // Stored groups are not cut to their parents, so the clip must cross all of them, not just the
    // innermost.
    for (const Rect& g : s.groups) clip = Intersection(clip, g);
    cmd.clipped = true;
    cmd.clip = ToDrawList(clip);
  }
  return cmd;
}

}  // namespace

int GUI::AddDrawer(Drawer drawer) {
  GuiState& s = State();
  int id = s.nextId++;
  s.drawers.emplace_back(id, std::move(drawer));
  return id;
}

void GUI::RemoveDrawer(int id) {
  auto& drawers = State().drawers;
  drawers.erase(std::remove_if(drawers.begin(), drawers.end(), [id](const auto& d) { return d.first == id; }),
                drawers.end());
}

GUIStyle& GUI::defaultStyle() { return State().defaultStyle; }

void GUI::DrawTexture(const Rect& position, const std::shared_ptr<Texture2D>& texture) {
  GuiState& s = State();
  if (s.list == nullptr || texture == nullptr) return;
  Rect r = Place(position);
  s.calls.push_back({Call::Kind::Texture, r, {}, texture->path(), TextAnchor::UpperLeft});
  DrawCommand& cmd = Begin(DrawCommand::Kind::Geometry);
  Rect d = ToDrawList(r);
  cmd.texture = texture->path();
  // Corners start at the bottom left, where the texture coordinates are (0, 0); the two triangles
  // share the diagonal from 0 to 2.
  cmd.vertices = {{{d.x, d.y}, Color::white, {0.0f, 0.0f}},
                  {{d.x + d.width, d.y}, Color::white, {1.0f, 0.0f}},
                  {{d.x + d.width, d.y + d.height}, Color::white, {1.0f, 1.0f}},
                  {{d.x, d.y + d.height}, Color::white, {0.0f, 1.0f}}};
  cmd.indices = {0, 1, 2, 0, 2, 3};
}

void GUI::Label(const Rect& position, std::string_view text) { Label(position, text, State().defaultStyle); }

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
  GuiState& s = State();
  if (s.list == nullptr) return;
  Rect r = Place(position);
  s.calls.push_back({Call::Kind::Label, r, std::string(text), {}, style.alignment});
  TextSettings settings;
  settings.fontSize = style.fontSize;
  settings.alignment = style.alignment;
  settings.richText = false;
  settings.rect = ToDrawList(r);
  TextLayout layout = TextLayout::Build(text, settings);
  DrawCommand& cmd = Begin(DrawCommand::Kind::Text);
  cmd.color = style.textColor;
  cmd.text = layout.visibleText;
  for (const TextRun& run : layout.runs) {
    ScreenTextRun placed;
    placed.text = run.text;
    placed.pixelSize = run.size;
    placed.style = run.style;
    placed.color = style.textColor;
    // Copied with no offset added, which is why the layout rectangle is given in draw-list pixels.
    placed.topLeft = run.position;
    placed.width = run.width;
    placed.height = run.height;
    cmd.runs.push_back(std::move(placed));
  }
}

void GUI::BeginGroup(const Rect& position) {
  GuiState& s = State();
  if (s.list == nullptr) return;
  Rect r = Place(position);
  s.calls.push_back({Call::Kind::BeginGroup, r, {}, {}, TextAnchor::UpperLeft});
  s.groups.push_back(r);
}

void GUI::EndGroup() {
  GuiState& s = State();
  // An EndGroup with no group open is ignored and leaves no record.
  if (s.list == nullptr || s.groups.empty()) return;
  s.calls.push_back({Call::Kind::EndGroup, s.groups.back(), {}, {}, TextAnchor::UpperLeft});
  s.groups.pop_back();
}

const std::vector<GUI::Call>& GUI::calls() { return State().calls; }

void GUI::RunPass(DrawList& list) {
  GuiState& s = State();
  // Cleared before the early return, so calls() does not keep an older pass once the last drawer
  // is gone.
  s.calls.clear();
  if (s.drawers.empty()) return;
  s.list = &list;
  // Over a copy: a drawer may add or remove drawers.
  auto drawers = s.drawers;
  // A drawer added during the pass first runs in the next one; one removed during it still runs
  // this time.
  for (auto& [id, drawer] : drawers) {
    drawer();
    // A group left open ends with its drawer.
    s.groups.clear();
  }
  s.list = nullptr;
}

void GUI::ResetForTesting() {
  // nextId is kept, so an id from before the reset cannot remove a drawer added after it.
  GuiState& s = State();
  s.drawers.clear();
  s.calls.clear();
  s.groups.clear();
  s.defaultStyle = GUIStyle();
  s.list = nullptr;
}

}  // namespace platform
