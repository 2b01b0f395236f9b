#pragma once
// One frame's drawing as data, built once per frame in the Render phase from the scene: what both backends
// draw (the SDL backend rasterises it, the headless twin keeps it for tests).
//
// Order: the cameras that draw into a texture first, then the others, each by ascending depth (ties in the
// order enabled); a texture camera's commands name its texture as their target and use its pixels. Each camera pass clears its rect
// (SolidColor) or not (Nothing), then draws the sprites, run-time meshes and world canvases on the layers
// it sees, together with the camera canvases that name it, by sorting layer, then order in layer, then back
// to front (farther first). Meshes and sprites are projected through the camera and clipped at its near
// plane. A playing or paused particle system draws its burst as a few camera-facing quads of its material's
// texture, fading out over its lifetime (platform/render/ParticleSystem.h). A mesh under a canvas is drawn in
// that canvas's pass instead, flat, in hierarchy order with its graphics. After every camera come the
// overlay canvases (and camera canvases without a camera). Canvases draw
// as sorting groups (platform/render/Canvas.h), their graphics in hierarchy order, alpha multiplied down the
// canvas groups, clipped by the RectMask2D rectangles above them.
//
// Positions are screen pixels from the bottom-left corner, y up. UVs are fractions of the sprite's
// rectangle in its texture (of the whole texture when the rectangle is empty), v up.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/TextLayout.h"

namespace platform {

struct DrawVertex {
  Vector2 position;
  Color color = Color::white;
  Vector2 uv;
};

// A run of text placed on the screen.
struct ScreenTextRun {
  std::string text;
  int pixelSize = 14;
  FontStyle style = FontStyle::Normal;
  Color color = Color::white;
  Vector2 topLeft;  // screen pixels, y up
  float width = 0.0f;
  float height = 0.0f;
};

// A mesh's content as some command was made from it (platform/render/DrawList.cpp): shared by the commands
// made while the content stays the same, and never changed, so a command projects what its mesh held then.
struct MeshSnapshot;

// A mesh command made without its vertices: the mesh as it was and the way from its space to the screen.
// DrawList::Resolve works the vertices out from them, as building them at once would have.
struct PendingProjection {
  std::shared_ptr<const MeshSnapshot> mesh;  // null: nothing pending
  Matrix4x4 toEye;                           // the renderer's space to the camera's eye space
  Rect pixels;                               // the camera's pixel rectangle
  Vector2 half;                              // the view's half extents (CameraView)
  Color color;                               // the material's colour, multiplied into the vertex colours
  bool orthographic = false;
};

struct DrawCommand {
  enum class Kind { Clear, Geometry, Text };
  Kind kind = Kind::Geometry;
  std::string source;  // the drawing object's name
  int instanceId = 0;  // the drawing component's instance id
  int camera = -1;     // index in the frame's camera order; -1 after every camera
  std::string target;  // the render texture drawn into; empty: the screen
  int sortingLayer = 0;
  int sortingOrder = 0;
  bool clipped = false;
  Rect clip;    // screen pixels; a Clear fills it
  Color color;  // Clear: the fill; Text: the label's colour after tint and alpha

  // Geometry: triangles over the vertices. In a list that defers projection a mesh renderer's command may
  // hold them pending instead (empty until the list is resolved).
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
  std::string texture;  // asset path of the image; empty: untextured
  Rect textureRect;     // pixels within the texture (bottom-left origin); empty: all of it
  Vector2 uvOffset;     // the material's texture offset, in fractions of the texture
  bool grayscale = false;
  std::string label;  // the sprite's name, written on the placeholder when the image is missing

  // Text: the label's text as laid out (markup removed when rich text is on) and its placed runs.
  std::string text;
  std::vector<ScreenTextRun> runs;

  PendingProjection pending;
};

// A render texture some camera draws into this frame.
struct DrawTarget {
  std::string path;
  int width = 0;
  int height = 0;
};

class DrawList {
 public:
  DrawList();
  ~DrawList();
  // A copy has the commands, projected (from what they were made from, whatever changed since); what a list
  // keeps between frames for its next build, and its deferral, stay with the original.
  DrawList(const DrawList& other);
  DrawList& operator=(const DrawList& other);

  std::vector<DrawCommand> commands;
  std::vector<DrawTarget> targets;  // each texture once, in the order first drawn
  int cameraCount = 0;
  Color background;  // what the frame is cleared to before the first camera

  void Clear() {
    commands.clear();
    targets.clear();
    cameraCount = 0;
  }
  // The first / every command drawn for an object of that name.
  const DrawCommand* Find(std::string_view source) const;
  std::vector<const DrawCommand*> FindAll(std::string_view source) const;
  // Position in the list of the first command of that object; -1 when none.
  int IndexOf(std::string_view source) const;

  // Builds the frame's list from the scene (runs pending layout rebuilds first).
  void Build();
  // What building does to the scene, for a frame that is not drawn: the renderers' visibility (and its
  // OnBecameVisible / OnBecameInvisible) and the immediate-mode GUI pass; no camera or canvas commands.
  void BuildWithoutDrawing();

  // With deferral on, Build leaves a mesh command wholly in front of its camera with its vertices pending
  // (DrawCommand::pending), to be worked out when the list is read: a figure that only moved costs a
  // matrix, not its vertices. Off, as a list starts, Build projects every command at once. Whoever reads
  // a deferring list's vertices resolves it first (the backend's drawList() does).
  void SetDeferredProjection(bool on) { deferProjection_ = on; }
  // Works out the vertices of every pending command, once each; a list with none pending costs nothing.
  void Resolve();

 private:
  // Per sprite and mesh renderer and camera: what its last command was made from, and that command's place
  // in the last frame's list, so a renderer nothing changed for hands its command on instead of projecting
  // it again (platform/render/DrawList.cpp).
  struct Kept;
  std::unique_ptr<Kept> kept_;
  // Per canvas sorting group: what each graphic's last command was made from and where it lies, so a
  // graphic nothing changed for hands its command on (made on the first build; a copy starts without).
  friend class CanvasEmitter;
  struct CanvasKept;
  std::unique_ptr<CanvasKept> canvasKept_;
  bool deferProjection_ = false;
  bool pending_ = false;  // some command may hold its vertices pending
  // The build whose list was resolved last: a command left pending since still holds what it was left with.
  std::uint64_t resolvedBuild_ = 0;
};

}  // namespace platform
