#include "platform/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <unordered_map>

#include "platform/core/Application.h"
#include "platform/math/SameBits.h"
#include "platform/render/BoxSight.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderersStamp.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/GUI.h"

namespace platform {

// A mesh's content as the list last compared it, with the box of its vertices measured from them (whatever
// bounds the mesh was given): every vertex lies in it when they are all finite.
struct MeshSnapshot {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  Vector3 lo, hi;
  bool finite = false;  // every vertex coordinate is a finite number
  bool valid = false;   // Mesh::IsValid of this content

  bool Same(const Mesh& mesh) const;

  void Take(const Mesh& mesh) {
    vertices = mesh.vertices();
    triangles = mesh.triangles();
    uv = mesh.uv();
    colors = mesh.colors();
    valid = mesh.IsValid();
    finite = true;
    lo = hi = vertices.empty() ? Vector3() : vertices.front();
    for (const Vector3& v : vertices) {
      finite = finite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
      lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
      hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
    }
  }
};

namespace {

constexpr Color kDefaultBackground{24.0f / 255.0f, 28.0f / 255.0f, 36.0f / 255.0f, 1.0f};

// An eye-space point on the screen: pixels, the view's half extents at distance 1 (perspective) or at any
// distance (orthographic).
inline Vector2 EyeToScreen(const Vector3& eye, const Rect& pixels, const Vector2& half, bool orthographic) {
  float d = orthographic ? 1.0f : -eye.z;
  float nx = eye.x / (half.x * d);
  float ny = eye.y / (half.y * d);
  return {pixels.x + (nx + 1.0f) * 0.5f * pixels.width, pixels.y + (ny + 1.0f) * 0.5f * pixels.height};
}

// A camera's projection worked out once per frame: eye space is right-handed, looking down -z.
struct CameraView {
  const Camera* camera = nullptr;
  Matrix4x4 worldToEye;
  Rect pixels;
  Vector2 half;  // half extents of the view at distance 1 (perspective) or at any distance
  bool orthographic = false;
  float nearPlane = 0.3f;

  explicit CameraView(const Camera& c) : camera(&c) {
    worldToEye = c.worldToCameraMatrix();
    pixels = c.pixelRect();
    orthographic = c.orthographic;
    nearPlane = c.nearClipPlane;
    if (orthographic) {
      half = {c.orthographicSize * c.aspect(), c.orthographicSize};
    } else {
      float h = std::tan(c.fieldOfView * Mathf::Deg2Rad * 0.5f);
      half = {h * c.aspect(), h};
    }
  }
  float Distance(const Vector3& eye) const { return -eye.z; }
  Vector2 ToScreen(const Vector3& eye) const { return EyeToScreen(eye, pixels, half, orthographic); }
  detail::SightView Sight() const { return {half, nearPlane, orthographic}; }
};

struct EyeVertex {
  Vector3 eye;
  Vector2 uv;
  Color color = Color::white;  // the mesh's vertex colour
};

// Clips a triangle to the part in front of the near plane (Sutherland-Hodgman on one plane).
int ClipNear(const std::array<EyeVertex, 3>& in, float nearPlane, std::array<EyeVertex, 4>& out) {
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    const EyeVertex& a = in[i];
    const EyeVertex& b = in[(i + 1) % 3];
    float da = -a.eye.z - nearPlane;
    float db = -b.eye.z - nearPlane;
    if (da >= 0.0f) out[n++] = a;
    if ((da >= 0.0f) != (db >= 0.0f)) {
      float t = da / (da - db);
      out[n++] = {a.eye + (b.eye - a.eye) * t, a.uv + (b.uv - a.uv) * t, a.color + (b.color - a.color) * t};
    }
  }
  return n;
}

void AddQuad(DrawCommand& cmd, const std::array<Vector2, 4>& pos, const std::array<Vector2, 4>& uv, const Color& color) {
  int base = static_cast<int>(cmd.vertices.size());
  for (int i = 0; i < 4; ++i) cmd.vertices.push_back({pos[i], color, uv[i]});
  for (int i : {0, 1, 2, 0, 2, 3}) cmd.indices.push_back(base + i);
}

// A root's place among the roots costs a walk over every root: asked once per root and frame.
using RootIndexCache = std::unordered_map<const Transform*, int>;

std::vector<int> DrawPath(const Transform* t, RootIndexCache& roots) {
  std::vector<int> path;
  for (; t != nullptr; t = t->parent()) {
    if (t->parent() != nullptr) {
      path.push_back(t->GetSiblingIndex());
      continue;
    }
    auto [it, added] = roots.try_emplace(t, 0);
    if (added) it->second = t->GetSiblingIndex();
    path.push_back(it->second);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin());
  float y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax());
  float y1 = std::min(a.yMax(), b.yMax());
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

template <typename T>
void Zero(T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memset(static_cast<void*>(&value), 0, sizeof(T));
}

// SameBits for a block compared every frame per item: whole words folded together with no early exit, which
// the compiler unrolls in place of a call to memcmp.
template <typename T>
bool SameWords(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(std::uint64_t) == 0);
  constexpr std::size_t kWords = sizeof(T) / sizeof(std::uint64_t);
  std::uint64_t wa[kWords], wb[kWords];
  std::memcpy(wa, &a, sizeof(T));
  std::memcpy(wb, &b, sizeof(T));
  std::uint64_t differ = 0;
  for (std::size_t i = 0; i < kWords; ++i) differ |= wa[i] ^ wb[i];
  return differ == 0;
}

// Whether the kept text is the text now; it is the text now afterwards either way.
bool KeepText(std::string& kept, const std::string& now) {
  if (kept == now) return true;
  kept = now;
  return false;
}

// What a graphic's command is made from, but for its text, its world matrix and what its whole sorting group
// shares (the group's way to the screen, its sorting, its reference pixels per unit). What carries a version
// (the object's name, the material, the sprite, the matrix) is kept as that number, so a steady graphic costs
// one compare of this block and none of the strings or matrices behind those versions.
struct GraphicInputs {
  int instanceId;
  float alpha;  // multiplied down the canvas groups
  Rect clip;
  Rect rect;
  Color color;
  Color tint;
  std::uint64_t worldVersion;
  std::uint64_t nameVersion;
  const Material* material;
  std::uint64_t materialVersion;
  // An image's sprite and how it lays it out.
  const Sprite* sprite;
  std::uint64_t spriteVersion;
  float fillAmount;
  int type;
  int fillMethod;
  int fillOrigin;
  // A text's settings.
  int fontSize;
  int fontStyle;
  int alignment;
  float lineSpacing;
  bool clipped;
  bool preserveAspect;
  bool fillCenter;
  bool fillClockwise;
  bool richText;
  bool wrap;
  bool truncate;
};

// How a sorting group's root reaches the screen: the root-to-screen mapping of a screen-space root, or the
// projection of a world canvas's camera.
struct GroupProjection {
  bool screenSpace;
  Matrix4x4 rootToScreen;
  const Camera* camera;
  Matrix4x4 worldToCamera;
  Rect pixels;
  float aspect;
  float fieldOfView;
  float orthographicSize;
  float nearClipPlane;
  bool orthographic;
  // What every graphic of the group is drawn with besides.
  int sortingLayer;
  int sortingOrder;
  float referencePixelsPerUnit;
};

// Asks for the cache lines that hold bytes [from, to) of the object at p, and only those: the renderer and
// canvas walks read a few members of each object they pass, and a line asked for in vain takes the place of
// one they wait on.
template <int Write = 0>
inline void PrefetchBytes(const void* p, std::size_t from, std::size_t to) {
  constexpr std::uintptr_t kLine = 64;
  const auto base = reinterpret_cast<std::uintptr_t>(p);
  for (std::uintptr_t at = (base + from) & ~(kLine - 1); at < base + to; at += kLine) {
    __builtin_prefetch(reinterpret_cast<const void*>(at), Write);
  }
}

// Where the members the walks read lie in each object, in bytes from its start. A span that no longer covers
// them (the classes laid out anew) costs waits, never a wrong result; the classes' own layout checks keep
// these members on the lines named here.
struct HotBytes {
  std::size_t from, to;
};
// A renderer's instance id, object, state, kinds, transform, material, sorting and slot, a mesh renderer's
// mesh (a sprite renderer's sprite, colour and flips reach a little further, within the same line).
constexpr HotBytes kRendererHot{24, 136};
// Whether it was visible.
constexpr HotBytes kRendererVisible{108, 109};
// An object's layer, activity, transform and name version.
constexpr HotBytes kObjectHot{29, 48};
// With them its components and their kinds, which a walk of its tree reads.
constexpr HotBytes kObjectTree{0, 2 * detail::kCacheLine - detail::kSharedCountBytes};
// A transform's chain, stamps and kept canvas, which every read of its world matrix (and a mesh renderer's
// canvas lookup) looks at; with them its local placement and matrix, which a moved one is worked out from
// and compared by, and a graphic's projection reads.
constexpr HotBytes kTransformStamps{112, 154};
// Its kinds and its children, which a walk of its tree reads.
constexpr HotBytes kTransformChildren{0, 2 * detail::kCacheLine - detail::kSharedCountBytes};
constexpr HotBytes kTransformMatrix{156, 304};
// What the canvas pass compares of a graphic: its state, object and instance id, its colours and material,
// and an image's sprites and layout or a text's text and settings.
constexpr HotBytes kGraphicCompared{0, 212};
// A material's version.
constexpr HotBytes kMaterialVersion{0, 8};

inline void Prefetch(const void* p, HotBytes bytes) {
  if (p != nullptr) PrefetchBytes(p, bytes.from, bytes.to);
}
// For lines the step writes: asked for as its own, so the write does not wait for them a second time.
inline void PrefetchToWrite(const void* p, HotBytes bytes) {
  if (p != nullptr) PrefetchBytes<1>(p, bytes.from, bytes.to);
}

// One graphic's command as last made: what from, and where it lies in the last built list. A steady graphic
// reads the front of its entry, up to its source; the matrix behind the world version lies last.
struct GraphicEntry {
  const Graphic* graphic = nullptr;  // compared, never followed
  GraphicInputs inputs{};
  bool emitted = false;     // the last emission was made from these inputs
  bool hasCommand = false;  // and made a command: the one below
  std::uint64_t commandBuild = 0;  // the build whose list holds it at index
  std::size_t index = 0;
  std::string source;  // the object's name at inputs.nameVersion
  std::string text;    // a text's, at the last emission
  Matrix4x4 localToWorld;  // the matrix at inputs.worldVersion
};

// An active object of a sorting group's tree as its last walk found it: what on it the pass reads (in
// `parts`, from `firstPart`: its nested canvases, canvas groups, masks, graphics and mesh renderers, so many
// of each, each kind in component order), and where its subtree ends. An object with none of these and
// nothing kept below it is left out: no rectangle worked out under it is read.
struct CanvasNode {
  const Transform* transform;
  const GameObject* object;  // the transform's, whose name version each graphic on it compares
  std::uint32_t end;  // the index past the last node of its subtree
  std::uint32_t firstPart;
  std::uint16_t canvases, groups, masks, graphics, meshes;
  bool rect;  // the transform is a RectTransform
  // Its rectangle as worked out at that count of rectangle changes (0: not yet): the same while it stands.
  std::uint64_t rectAt;
  Rect rectangle;
};

// One sorting group in one camera's pass (or after the cameras): its graphics' entries in drawing order.
struct CanvasGroupMemo {
  std::uint64_t used = 0;  // the build that drew it last
  GroupProjection projection{};
  std::vector<GraphicEntry> entries;
  // What the walk of the group's tree found, while the root's tree stamp stays `treeStamp`: the pass goes
  // over these instead of the tree, reading again only the values that change without moving the stamp.
  const Transform* root = nullptr;
  std::uint64_t treeStamp = 0;
  std::vector<CanvasNode> nodes;  // in the walk's order
  std::vector<Component*> parts;
};

// What a list keeps, per drawing object (a renderer, a canvas group) and camera pass.
template <class T>
struct PerCamera {
  const T* what;
  int camera;
  bool operator==(const PerCamera& o) const { return what == o.what && camera == o.camera; }
};
struct PerCameraHash {
  template <class T>
  std::size_t operator()(const PerCamera<T>& k) const {
    return std::hash<const void*>()(k.what) * 31u + static_cast<std::size_t>(k.camera);
  }
};
using CanvasGroupKey = PerCamera<Canvas>;
using CanvasGroupKeyHash = PerCameraHash;

// An entry is looked for this far ahead of where the last one was found: a few graphics that came or went
// cost nothing more than their own commands.
constexpr std::size_t kEntryLookAhead = 8;

// Makes a command as a fresh one would be, keeping the storage its vectors and texts already have; with
// keepRuns a text's runs stay for its emitter to overwrite in place.
void ResetKeepingStorage(DrawCommand& cmd, bool keepRuns = false) {
  cmd.kind = DrawCommand::Kind::Geometry;
  cmd.source.clear();
  cmd.instanceId = 0;
  cmd.camera = -1;
  cmd.target.clear();
  cmd.sortingLayer = 0;
  cmd.sortingOrder = 0;
  cmd.clipped = false;
  cmd.clip = Rect();
  cmd.color = Color();
  cmd.vertices.clear();
  cmd.indices.clear();
  cmd.texture.clear();
  cmd.textureRect = Rect();
  cmd.uvOffset = Vector2();
  cmd.grayscale = false;
  cmd.label.clear();
  cmd.text.clear();
  if (!keepRuns) cmd.runs.clear();
}

}  // namespace

// What the canvas pass keeps between frames: each sorting group's graphics with what their commands were
// made from, so a graphic whose inputs are all the same again hands its command on from the last list.
struct DrawList::CanvasKept {
  const void* rendererState = nullptr;  // the list state whose last frame's commands the entries point into
  std::uint64_t build = 0;
  std::unordered_map<CanvasGroupKey, CanvasGroupMemo, CanvasGroupKeyHash> groups;
  std::vector<GraphicEntry> spare;  // the last frame's entries of the group being drawn

  // The entries point into the list built last by this list's own state; after a copy into the list, or a
  // build skipped, they point nowhere.
  void Begin(const void* state, std::uint64_t stateBuild) {
    if (state != rendererState || build + 1 != stateBuild) groups.clear();
    rendererState = state;
    build = stateBuild;
  }
  // Groups nothing drew for a while go, with what they hold.
  void Prune() {
    constexpr std::uint64_t kIdle = 120;
    if (build % kIdle != 0) return;
    std::erase_if(groups, [this](const auto& group) { return group.second.used + kIdle < build; });
  }
};

// Emits the graphics of one canvas sorting group into the list being built, as the renderers' commands
// are (DrawList::Kept): a graphic whose inputs are those of its last command hands that command on where it
// lies (moved up only when the list's order changed); one that changed is made again in that command's
// storage.
class CanvasEmitter {
 public:
  CanvasEmitter(DrawList& list, int camera)
      : list_(list), camera_(camera), canvasKept_(*list.canvasKept_), kept_(*list.kept_) {}

  void Emit(Canvas& group) {
    group_ = &group;
    // Screen-space groups share one root-to-screen mapping: worked out once, not once per graphic.
    Canvas* root = group.rootCanvas();
    screenSpace_ = root->renderMode != RenderMode::WorldSpace;
    if (screenSpace_) rootToScreen_ = UiProjection::ScreenRoot(group);
    sortingLayer_ = group.sortingLayerID();
    sortingOrder_ = group.sortingOrder;
    memo_ = &canvasKept_.groups[CanvasGroupKey{&group, camera_}];
    memo_->used = canvasKept_.build;
    inPlace_ = true;
    cursor_ = 0;
    GroupProjection projection;
    Zero(projection);
    projection.screenSpace = screenSpace_;
    if (screenSpace_) {
      projection.rootToScreen = rootToScreen_;
    } else if (const Camera* camera = group.renderCamera()) {
      projection.camera = camera;
      projection.worldToCamera = camera->worldToCameraMatrix();
      projection.pixels = camera->pixelRect();
      projection.aspect = camera->aspect();
      projection.fieldOfView = camera->fieldOfView;
      projection.orthographicSize = camera->orthographicSize;
      projection.nearClipPlane = camera->nearClipPlane;
      projection.orthographic = camera->orthographic;
    }
    projection.sortingLayer = sortingLayer_;
    projection.sortingOrder = sortingOrder_;
    projection.referencePixelsPerUnit = group.referencePixelsPerUnit;
    projectionChanged_ = !SameBits(projection, memo_->projection);
    memo_->projection = projection;
    const Transform& tree = *group.transform();
    if (memo_->root != &tree || memo_->treeStamp != tree.treeStamp.value()) {
      memo_->root = &tree;
      memo_->treeStamp = detail::TakeTreeStamp(tree);
      memo_->nodes.clear();
      memo_->parts.clear();
      if (tree.gameObject()->activeInHierarchy()) Record(tree, true);
    }
    if (!memo_->nodes.empty()) Visit(0, 1.0f, false, Rect(), nullptr);
    // Entries past the last graphic drawn belong to graphics that went.
    if (inPlace_) memo_->entries.erase(memo_->entries.begin() + static_cast<std::ptrdiff_t>(cursor_), memo_->entries.end());
  }

 private:
  // Lists the active objects of t's tree (t active) with what on them the pass reads, whatever their
  // values: whether a nested canvas hides or sorts, a group's alpha, and whether each part is enabled are
  // read at each visit. Whether it kept t.
  bool Record(const Transform& t, bool isGroupRoot) {
    namespace kind = component_kind;
    const GameObject* object = t.gameObject();
    std::vector<CanvasNode>& nodes = memo_->nodes;
    std::vector<Component*>& parts = memo_->parts;
    const std::size_t at = nodes.size();
    CanvasNode node{};
    node.transform = &t;
    node.object = object;
    node.firstPart = static_cast<std::uint32_t>(parts.size());
    node.rect = t.IsKind(kind::kRectTransform);
    // The object's kinds say which of the passes over its components can find anything.
    const unsigned kinds = object->componentKinds();
    const auto& components = object->components();
    auto collect = [&](unsigned k, std::uint16_t& count) {
      if (!(kinds & k)) return;
      for (const auto& c : components) {
        if (!c->IsKind(k)) continue;
        parts.push_back(c.get());
        ++count;
      }
    };
    if (!isGroupRoot) collect(kind::kCanvas, node.canvases);
    collect(kind::kCanvasGroup, node.groups);
    collect(kind::kRectMask, node.masks);
    collect(kind::kGraphic, node.graphics);
    collect(kind::kMeshRenderer, node.meshes);
    nodes.push_back(node);
    // A canvas may hold thousands of children, each in its own place: the objects a few ahead are asked
    // for now, and their transforms (known from the object) once those have come.
    constexpr std::size_t kObjectAhead = 8, kTransformAhead = 4;
    const auto& children = t.childObjects();
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (i + kObjectAhead < children.size()) Prefetch(children[i + kObjectAhead].get(), kObjectTree);
      if (i + kTransformAhead < children.size()) Prefetch(children[i + kTransformAhead]->transform(), kTransformChildren);
      const GameObject& child = *children[i];
      if (child.activeInHierarchy()) Record(*child.transform(), false);
    }
    nodes[at].end = static_cast<std::uint32_t>(nodes.size());
    if (isGroupRoot || nodes.size() > at + 1 || parts.size() > node.firstPart) return true;
    nodes.pop_back();
    return false;
  }

  // The node's object and its subtree, as a walk of the tree would visit them. parentRect: the rectangle of
  // the node's parent (the empty one under a plain transform), or null to work it out.
  void Visit(std::uint32_t index, float alpha, bool clipped, Rect clip, const Rect* parentRect) {
    // The nodes are visited in their order: what a node a few ahead reads is asked for now (its transform's
    // rectangle and the stamps its matrix is known by, its first parts), so the waits on a large group's
    // scattered objects overlap.
    constexpr std::uint32_t kAhead = 4;
    if (index + kAhead < memo_->nodes.size()) {
      const CanvasNode& ahead = memo_->nodes[index + kAhead];
      Prefetch(ahead.transform, kTransformStamps);
      if (ahead.rect && ahead.rectAt != detail::rectLayoutCount)
        __builtin_prefetch(&static_cast<const RectTransform*>(ahead.transform)->sizeDelta());
      const std::uint32_t drawn = ahead.firstPart + ahead.canvases + ahead.groups + ahead.masks;
      if (ahead.graphics != 0) {
        Prefetch(memo_->parts[drawn], kGraphicCompared);
        Prefetch(ahead.object, kObjectHot);
      }
    }
    CanvasNode& node = memo_->nodes[index];
    Component* const* part = memo_->parts.data() + node.firstPart;
    for (Component* const* last = part + node.canvases; part != last; ++part) {
      const auto* nested = static_cast<const Canvas*>(*part);
      if (!nested->enabled() || nested->overrideSorting) return;  // hidden, or a sorting group of its own
    }
    for (Component* const* last = part + node.groups; part != last; ++part) {
      const auto* g = static_cast<const CanvasGroup*>(*part);
      if (g->isActiveAndEnabled()) alpha = (g->ignoreParentGroups ? 1.0f : alpha) * g->alpha;
    }
    if (alpha <= 0.0f) return;
    const Transform& t = *node.transform;
    const auto* rt = node.rect ? static_cast<const RectTransform*>(&t) : nullptr;
    Rect rect;
    if (rt != nullptr) {
      if (node.rectAt == detail::rectLayoutCount) {
        rect = node.rectangle;
      } else {
        rect = parentRect != nullptr ? rt->RectWithin(*parentRect) : rt->rect();
        node.rectangle = rect;
        node.rectAt = detail::rectLayoutCount;
      }
    }
    for (Component* const* last = part + node.masks; part != last; ++part) {
      if (!(*part)->isActiveAndEnabled()) continue;
      Rect r;
      if (ScreenBounds(t, rect, r)) {
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
      }
    }
    for (Component* const* last = part + node.graphics; part != last; ++part) {
      if ((*part)->isActiveAndEnabled()) DrawGraphic(*static_cast<const Graphic*>(*part), rt, rect, alpha, clipped, clip);
    }
    for (Component* const* last = part + node.meshes; part != last; ++part) {
      if ((*part)->isActiveAndEnabled()) EmitMesh(*static_cast<const MeshRenderer*>(*part), t, alpha, clipped, clip);
    }
    static const Rect kNoRect;
    const Rect* childParentRect = rt != nullptr ? &rect : &kNoRect;
    for (std::uint32_t child = index + 1; child < node.end; child = memo_->nodes[child].end) {
      Visit(child, alpha, clipped, clip, childParentRect);
    }
  }

  bool Projection(const Transform& t, UiProjection& p) const {
    if (!screenSpace_) return UiProjection::For(t, *group_, p);
    p.screenSpace = true;
    p.localToScreen = rootToScreen_ * t.localToWorldMatrix();
    return true;
  }

  // rect: t's rectangle, when t is a RectTransform.
  bool ScreenBounds(const Transform& t, const Rect& rect, Rect& out) {
    const auto* rt = t.IsKind(component_kind::kRectTransform) ? static_cast<const RectTransform*>(&t) : nullptr;
    UiProjection p;
    if (rt == nullptr || !Projection(t, p)) return false;
    const Rect r = rect;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (Vector3 c : {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMax(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
                      Vector3(r.xMax(), r.yMax(), 0)}) {
      Vector2 s;
      if (!p.Project(c, s)) return false;
      x0 = std::min(x0, s.x);
      y0 = std::min(y0, s.y);
      x1 = std::max(x1, s.x);
      y1 = std::max(y1, s.y);
    }
    out = Rect::MinMaxRect(x0, y0, x1, y1);
    return true;
  }

  // A mesh under the canvas: drawn flat through the canvas's mapping, in hierarchy order with the graphics.
  void EmitMesh(const MeshRenderer& renderer, const Transform& t, float alpha, bool clipped, const Rect& clip) {
    const Mesh* mesh = renderer.mesh.get();
    if (mesh == nullptr || mesh->triangles().empty() || !mesh->IsValid()) return;
    UiProjection p;
    if (!Projection(t, p)) return;
    Color color = Color::white;
    std::string texture;
    if (const Material* m = renderer.material.get()) {
      color = m->color();
      texture = m->mainTexture();
    }
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    DrawCommand& cmd = Place(nullptr, false);
    cmd.kind = DrawCommand::Kind::Geometry;
    cmd.source = renderer.gameObject()->name();
    cmd.instanceId = renderer.GetInstanceID();
    cmd.camera = camera_;
    cmd.sortingLayer = sortingLayer_;
    cmd.sortingOrder = sortingOrder_;
    cmd.clipped = clipped;
    cmd.clip = clip;
    cmd.texture = texture;
    cmd.label = texture;
    cmd.color = color;
    for (std::size_t i = 0; i < mesh->vertices().size(); ++i) {
      Vector2 screen;
      if (!p.Project(mesh->vertices()[i], screen)) {
        DropPlaced();
        return;
      }
      cmd.vertices.push_back({screen, color, mesh->uv().empty() ? Vector2() : mesh->uv()[i]});
    }
    cmd.indices.assign(mesh->triangles().begin(), mesh->triangles().end());
    CommitPlaced();
  }

  // The graphic's entry from the last frame, or a new one, placed next in this frame's order. While the
  // graphics come in last frame's order their entries stay where they are; from the first one that does not,
  // the rest of last frame's entries are looked for ahead and moved into a list of their own.
  GraphicEntry& Take(const Graphic& graphic) {
    if (inPlace_) {
      std::vector<GraphicEntry>& entries = memo_->entries;
      if (cursor_ < entries.size() && entries[cursor_].graphic == &graphic) return entries[cursor_++];
      inPlace_ = false;
      std::vector<GraphicEntry>& spare = canvasKept_.spare;
      spare.clear();
      std::swap(spare, entries);
      entries.reserve(spare.size() + 1);
      const auto taken = spare.begin() + static_cast<std::ptrdiff_t>(cursor_);
      entries.insert(entries.end(), std::make_move_iterator(spare.begin()), std::make_move_iterator(taken));
    }
    std::vector<GraphicEntry>& last = canvasKept_.spare;
    const std::size_t end = std::min(last.size(), cursor_ + kEntryLookAhead);
    for (std::size_t k = cursor_; k < end; ++k) {
      if (last[k].graphic != &graphic) continue;
      cursor_ = k + 1;
      return memo_->entries.emplace_back(std::move(last[k]));
    }
    GraphicEntry& entry = memo_->entries.emplace_back();
    entry.graphic = &graphic;
    return entry;
  }

  // Whether the entry was made from what the graphic is now; it holds what the graphic is now afterwards. What
  // the whole group shares is compared once for the group (projectionChanged_).
  bool Capture(GraphicEntry& entry, const Graphic& graphic, const RectTransform& rt, const Rect& rect, float alpha,
               bool clipped, const Rect& clip) {
    GraphicInputs now;
    Zero(now);
    now.instanceId = graphic.GetInstanceID();
    now.clipped = clipped;
    now.clip = clip;
    now.alpha = alpha;
    now.rect = rect;
    now.color = graphic.color;
    now.tint = graphic.tintColor();
    const GameObject& object = *graphic.gameObject();
    now.nameVersion = object.nameVersion();
    // The matrix is compared only when worked out anew since, and may hold the same bits again.
    now.worldVersion = rt.worldVersion();
    bool moved = false;
    if (now.worldVersion != entry.inputs.worldVersion) {
      const Matrix4x4& matrix = rt.localToWorldMatrix();
      moved = !SameBits(matrix, entry.localToWorld);
      if (moved) entry.localToWorld = matrix;
      entry.inputs.worldVersion = now.worldVersion;
    }
    if (const Material* m = graphic.material.get()) {
      now.material = m;
      now.materialVersion = m->version();
    }
    const std::string* text = nullptr;
    if (graphic.IsKind(component_kind::kImage)) {
      const auto& image = static_cast<const Image&>(graphic);
      if (const Sprite* sprite = image.activeSprite()) {
        now.sprite = sprite;
        now.spriteVersion = sprite->version();
      }
      now.fillAmount = image.fillAmount();
      now.type = static_cast<int>(image.type);
      now.fillMethod = static_cast<int>(image.fillMethod);
      now.fillOrigin = image.fillOrigin;
      now.preserveAspect = image.preserveAspect;
      now.fillCenter = image.fillCenter;
      now.fillClockwise = image.fillClockwise;
    } else if (graphic.IsKind(component_kind::kText)) {
      const auto& label = static_cast<const Text&>(graphic);
      now.fontSize = label.fontSize;
      now.fontStyle = static_cast<int>(label.fontStyle);
      now.alignment = static_cast<int>(label.alignment);
      now.lineSpacing = label.lineSpacing;
      now.richText = label.supportRichText;
      now.wrap = label.horizontalOverflow == Text::HorizontalWrapMode::Wrap;
      now.truncate = label.verticalOverflow == Text::VerticalWrapMode::Truncate;
      text = &label.text;
    }
    bool same = SameWords(entry.inputs, now);
    if (!same) {
      if (entry.inputs.nameVersion != now.nameVersion) entry.source = object.name();
      entry.inputs = now;
    }
    same = same && !moved;
    // Only a text keeps one: any other graphic's stays empty.
    return text == nullptr ? same : KeepText(entry.text, *text) && same;
  }

  // The entry's command in the last frame's list, where it lies now, or null when it has none there.
  DrawCommand* Previous(const GraphicEntry& entry);
  // Hands on the graphic's last command (from Previous) unchanged as this frame's next.
  DrawCommand& Keep(DrawCommand& last);
  // The place of this frame's next command, blank (a text's runs left to overwrite), in the storage of
  // recycle (from Previous) when given. CommitPlaced or DropPlaced it next.
  DrawCommand& Place(DrawCommand* recycle, bool keepRuns);
  void CommitPlaced();
  void DropPlaced();

  // rt: the graphic's RectTransform, or null; rect: its rectangle.
  void DrawGraphic(const Graphic& graphic, const RectTransform* rt, const Rect& rect, float alpha, bool clipped,
                   const Rect& clip) {
    if (rt == nullptr) return;  // no rectangle, nothing drawn
    GraphicEntry& entry = Take(graphic);
    const bool same = Capture(entry, graphic, *rt, rect, alpha, clipped, clip) && !projectionChanged_;
    DrawCommand* last = Previous(entry);
    if (same && entry.emitted) {
      if (!entry.hasCommand) return;  // it drew nothing from these inputs
      if (last != nullptr) {
        DrawCommand& kept = Keep(*last);
        if (!kept.target.empty()) kept.target.clear();  // a texture camera's pass sets it again
        entry.index = placedAt_;
        entry.commandBuild = canvasKept_.build;
        return;
      }
    }
    placed_ = false;
    EmitGraphic(graphic, rect, alpha, clipped, clip, last);
    entry.emitted = true;
    entry.hasCommand = placed_;
    entry.index = placedAt_;
    entry.commandBuild = canvasKept_.build;
  }

  // A new command for the graphic; with recycle, made in that (last frame's) command's storage. A text's
  // runs are left for EmitText to overwrite in place.
  DrawCommand& Begin(const Graphic& graphic, DrawCommand::Kind kind, bool clipped, const Rect& clip,
                     DrawCommand* recycle) {
    DrawCommand& cmd = Place(recycle, kind == DrawCommand::Kind::Text);
    CommitPlaced();  // a graphic's command stands once begun, whatever it comes to hold
    cmd.kind = kind;
    cmd.source = graphic.gameObject()->name();
    cmd.instanceId = graphic.GetInstanceID();
    cmd.camera = camera_;
    cmd.sortingLayer = sortingLayer_;
    cmd.sortingOrder = sortingOrder_;
    cmd.clipped = clipped;
    cmd.clip = clip;
    return cmd;
  }

  void EmitGraphic(const Graphic& graphic, const Rect& rect, float alpha, bool clipped, Rect clip,
                   DrawCommand* recycle) {
    const RectTransform* rt = graphic.rectTransform();
    UiProjection p;
    if (rt == nullptr || !Projection(*rt, p)) return;
    Color color = graphic.color * graphic.tintColor();
    const Material* material = graphic.material.get();
    if (material != nullptr) color = color * material->color();
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    Rect r = rect;
    if (graphic.IsKind(component_kind::kText)) {
      EmitText(static_cast<const Text&>(graphic), rect, p, color, clipped, clip, recycle);
      return;
    }
    const auto* image = graphic.IsKind(component_kind::kImage) ? static_cast<const Image*>(&graphic) : nullptr;
    const Sprite* sprite = image != nullptr ? image->activeSprite() : nullptr;
    DrawCommand& cmd = Begin(graphic, DrawCommand::Kind::Geometry, clipped, clip, recycle);
    cmd.color = color;
    if (sprite != nullptr) {
      cmd.texture = sprite->texturePath();
      cmd.textureRect = sprite->rect();
      cmd.label = sprite->name();
    } else if (material != nullptr && !material->mainTexture().empty()) {
      cmd.texture = material->mainTexture();
      cmd.label = material->mainTexture();
    }
    if (material != nullptr) {
      cmd.grayscale = material->grayscale();
      cmd.uvOffset = material->mainTextureOffset();
    }
    auto project = [&](float x, float y) {
      Vector2 s;
      p.Project(Vector3(x, y, 0.0f), s);
      return s;
    };
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
      AddQuad(cmd, {project(x0, y0), project(x0, y1), project(x1, y1), project(x1, y0)},
              {Vector2(u0, v0), Vector2(u0, v1), Vector2(u1, v1), Vector2(u1, v0)}, color);
    };
    if (image == nullptr || sprite == nullptr || image->type == Image::Type::Simple) {
      if (image != nullptr && sprite != nullptr && image->preserveAspect && sprite->size().y > 0.0f && r.height > 0.0f) {
        float aspect = sprite->size().x / sprite->size().y;
        if (r.width / r.height > aspect) {
          float w = r.height * aspect;
          r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
        } else {
          float h = r.width / aspect;
          r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
        }
      }
      quad(r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1);
      return;
    }
    if (image->type == Image::Type::Sliced) {
      EmitSliced(*image, *sprite, r, quad);
      return;
    }
    EmitFilled(*image, r, cmd, project, color);
  }

  template <typename Quad>
  void EmitSliced(const Image& image, const Sprite& sprite, const Rect& r, Quad&& quad) {
    Vector4 border = sprite.border();
    Vector2 size = sprite.size();
    // Borders keep their pixel size in canvas units (at the canvas's reference pixels per unit).
    float unitsPerPixel = group_->referencePixelsPerUnit / (sprite.pixelsPerUnit() > 0.0f ? sprite.pixelsPerUnit() : 100.0f);
    float l = border.x * unitsPerPixel, b = border.y * unitsPerPixel, rr = border.z * unitsPerPixel, t = border.w * unitsPerPixel;
    // A rectangle smaller than its borders shrinks them in proportion.
    if (l + rr > r.width && l + rr > 0.0f) {
      float k = r.width / (l + rr);
      l *= k;
      rr *= k;
    }
    if (b + t > r.height && b + t > 0.0f) {
      float k = r.height / (b + t);
      b *= k;
      t *= k;
    }
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    float us[4] = {0.0f, size.x > 0 ? border.x / size.x : 0.0f, size.x > 0 ? 1.0f - border.z / size.x : 1.0f, 1.0f};
    float vs[4] = {0.0f, size.y > 0 ? border.y / size.y : 0.0f, size.y > 0 ? 1.0f - border.w / size.y : 1.0f, 1.0f};
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        if (x == 1 && y == 1 && !image.fillCenter) continue;
        if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
        quad(xs[x], ys[y], xs[x + 1], ys[y + 1], us[x], vs[y], us[x + 1], vs[y + 1]);
      }
    }
  }

  template <typename Project>
  void EmitFilled(const Image& image, const Rect& r, DrawCommand& cmd, Project&& project, const Color& color) {
    float amount = image.fillAmount();
    if (amount <= 0.0f) return;
    auto vertex = [&](float x, float y) {
      float u = r.width != 0.0f ? (x - r.xMin()) / r.width : 0.0f;
      float v = r.height != 0.0f ? (y - r.yMin()) / r.height : 0.0f;
      cmd.vertices.push_back({project(x, y), color, Vector2(u, v)});
      return static_cast<int>(cmd.vertices.size()) - 1;
    };
    auto rect = [&](float x0, float y0, float x1, float y1) {
      int a = vertex(x0, y0), b = vertex(x0, y1), c = vertex(x1, y1), d = vertex(x1, y0);
      for (int i : {a, b, c, a, c, d}) cmd.indices.push_back(i);
    };
    if (image.fillMethod == Image::FillMethod::Horizontal) {
      float w = r.width * amount;
      if (image.fillOrigin == Image::OriginLeftOrBottom) {
        rect(r.xMin(), r.yMin(), r.xMin() + w, r.yMax());
      } else {
        rect(r.xMax() - w, r.yMin(), r.xMax(), r.yMax());
      }
      return;
    }
    if (image.fillMethod == Image::FillMethod::Vertical) {
      float h = r.height * amount;
      if (image.fillOrigin == Image::OriginLeftOrBottom) {
        rect(r.xMin(), r.yMin(), r.xMax(), r.yMin() + h);
      } else {
        rect(r.xMin(), r.yMax() - h, r.xMax(), r.yMax());
      }
      return;
    }
    // Radial: a fan from the centre, starting at the origin's edge (bottom, right, top, left).
    Vector2 c = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float start = std::array<float, 4>{-90.0f, 0.0f, 90.0f, 180.0f}[static_cast<std::size_t>(std::clamp(image.fillOrigin, 0, 3))];
    float sweep = 360.0f * amount * (image.fillClockwise ? -1.0f : 1.0f);
    auto edge = [&](float degrees) {
      float a = degrees * Mathf::Deg2Rad;
      float dx = std::cos(a), dy = std::sin(a);
      float kx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : INFINITY;
      float ky = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : INFINITY;
      float k = std::min(kx, ky);
      return Vector2(c.x + dx * k, c.y + dy * k);
    };
    int centre = vertex(c.x, c.y);
    int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 5.0f)));
    int previous = -1;
    for (int i = 0; i <= steps; ++i) {
      Vector2 e = edge(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
      int current = vertex(e.x, e.y);
      if (previous >= 0) {
        for (int k : {centre, previous, current}) cmd.indices.push_back(k);
      }
      previous = current;
    }
  }

  void EmitText(const Text& text, const Rect& rect, const UiProjection& p, const Color& color, bool clipped, Rect clip,
                DrawCommand* recycle) {
    const TextLayout& layout = text.layout();
    if (text.horizontalOverflow == Text::HorizontalWrapMode::Wrap &&
        text.verticalOverflow == Text::VerticalWrapMode::Truncate) {
      Rect own;
      if (ScreenBounds(*text.transform(), rect, own)) {
        clip = clipped ? Intersect(clip, own) : own;
        clipped = true;
      }
    }
    DrawCommand& cmd = Begin(text, DrawCommand::Kind::Text, clipped, clip, recycle);
    cmd.color = color;
    cmd.text = layout.visibleText;
    float scale = p.PixelScale();
    // Every field of every run is written, so a recycled command's runs keep their texts' storage.
    cmd.runs.resize(layout.runs.size());
    for (std::size_t i = 0; i < layout.runs.size(); ++i) {
      const TextRun& run = layout.runs[i];
      ScreenTextRun& placed = cmd.runs[i];
      placed.text = run.text;
      placed.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * scale)));
      placed.style = run.style;
      placed.color = run.hasColor ? Color(run.color.r, run.color.g, run.color.b, run.color.a * color.a) : color;
      p.Project(Vector3(run.position.x, run.position.y, 0.0f), placed.topLeft);
      placed.width = run.width * scale;
      placed.height = run.height * scale;
    }
  }

  DrawList& list_;
  int camera_;
  DrawList::CanvasKept& canvasKept_;
  DrawList::Kept& kept_;  // the list's build in progress, which the graphics' commands take part in
  bool placed_ = false;          // the graphic being drawn made a command
  std::size_t placedAt_ = 0;     // where the last command placed or kept lies
  CanvasGroupMemo* memo_ = nullptr;
  std::size_t cursor_ = 0;  // in the last frame's entries: where the next one is looked for first
  bool inPlace_ = true;     // every graphic so far came in last frame's order: its entries are where they were
  bool projectionChanged_ = false;
  Canvas* group_ = nullptr;
  bool screenSpace_ = true;
  Matrix4x4 rootToScreen_;
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
};

namespace {

struct RendererEntry;
struct RendererHeld;

// An item's place in the drawing order but for the hierarchy: what tells a steady item from one to be
// placed again.
struct SortKey {
  int layerValue;
  int order;
  float distance;
  bool canvas;  // ties are broken by its hierarchy, which is not in the key
};

// Where an item's command lay last frame when it is kept unchanged: none (a place no list reaches).
constexpr std::uint32_t kNotKept = (1u << 30) - 1;

// Something a camera pass draws (its sort key lies apart, in a list of its own), in a quarter of a cache
// line: a big city's pass gathers many thousands a frame, and the emission reads them out of order.
struct PassItem {
  // A sprite or mesh renderer (with an entry at slot in the pass's table) that only moved (its way to the
  // eye worked out in the walk: the emission reads its entry and the moved part of what it holds) or not
  // (the renderer too); a canvas (its hierarchy at path in the pass's paths); any other renderer.
  enum class Kind : std::uint32_t { Kept, Moved, Canvas, Other };
  PassItem(void* what, std::uint32_t ref, std::uint32_t keptAt, Kind kind)
      : what(what), ref(ref), keptAt(std::min(keptAt, kNotKept)), kind(kind) {}

  void* what;  // the Renderer or the Canvas
  // Kept and Moved: the renderer's slot; Canvas: its path.
  std::uint32_t ref;
  // A renderer whose command is last frame's unchanged: where that command lay (kNotKept otherwise).
  std::uint32_t keptAt : 30;
  Kind kind : 2;

  bool hasEntry() const { return kind == Kind::Kept || kind == Kind::Moved; }
  Renderer* renderer() const { return static_cast<Renderer*>(what); }
  Canvas* canvas() const { return static_cast<Canvas*>(what); }
};
static_assert(sizeof(PassItem) == 16);

// Drawing order: sorting layer, order in layer, farther first, hierarchy; then the order gathered, so that
// any sort gives what a stable sort of the gathered items gives. The keys lie apart from the items, so a
// check of the order reads them alone.
struct PassOrder {
  const std::vector<SortKey>& keys;
  const std::vector<PassItem>& items;
  const std::vector<std::vector<int>>& paths;  // the hierarchy paths, for canvases that tie on the rest

  bool operator()(std::uint32_t ia, std::uint32_t ib) const {
    const SortKey& a = keys[ia];
    const SortKey& b = keys[ib];
    if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;
    if (a.canvas || b.canvas) {
      // A renderer ties with a canvas as an empty path would.
      static const std::vector<int> kNone;
      const std::vector<int>& pa = a.canvas ? paths[items[ia].ref] : kNone;
      const std::vector<int>& pb = b.canvas ? paths[items[ib].ref] : kNone;
      if (pa != pb) return pa < pb;
    }
    return ia < ib;
  }
};

// Puts order (a permutation of the items) into drawing order. Last frame's order mostly holds: checked in
// one pass, mended by insertion while few items moved, sorted anew otherwise. changed (by item, or null for
// all): the items whose keys may differ from those order was sorted by. Two unchanged items keep the order
// they had, and insertion keeps the order of those it passes, so a place where neither neighbour changed
// needs no comparison.
void SortPass(const PassOrder& before, const std::vector<char>* changed, std::vector<std::uint32_t>& order) {
  std::size_t budget = order.size() * 4 + 64;
  for (std::size_t i = 1; i < order.size(); ++i) {
    // The keys lie by item, the order by place: the ones ahead are asked for early.
    if (i + 16 < order.size()) __builtin_prefetch(&before.keys[order[i + 16]]);
    if (changed != nullptr && !(*changed)[order[i]] && !(*changed)[order[i - 1]]) continue;
    if (!before(order[i], order[i - 1])) continue;
    const std::uint32_t moving = order[i];
    std::size_t j = i;
    for (; j > 0 && before(moving, order[j - 1]); --j) {
      order[j] = order[j - 1];
      if (budget-- == 0) {
        order[j - 1] = moving;
        std::sort(order.begin(), order.end(), before);
        return;
      }
    }
    order[j] = moving;
  }
}

template <typename Vertices, typename Triangles>
void EmitTriangles(DrawCommand& cmd, const CameraView& view, const Vertices& eye, const Triangles& triangles,
                   const Color& color) {
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    std::array<EyeVertex, 3> tri{eye[static_cast<std::size_t>(triangles[i])],
                                 eye[static_cast<std::size_t>(triangles[i + 1])],
                                 eye[static_cast<std::size_t>(triangles[i + 2])]};
    std::array<EyeVertex, 4> clippedVerts;
    int n = ClipNear(tri, view.nearPlane, clippedVerts);
    if (n < 3) continue;
    // A perspective point on the camera's plane has no image.
    if (!view.orthographic) {
      bool onPlane = false;
      for (int k = 0; k < n; ++k) onPlane = onPlane || -clippedVerts[static_cast<std::size_t>(k)].eye.z <= 1e-6f;
      if (onPlane) continue;
    }
    int base = static_cast<int>(cmd.vertices.size());
    for (int k = 0; k < n; ++k) {
      const EyeVertex& v = clippedVerts[static_cast<std::size_t>(k)];
      cmd.vertices.push_back({view.ToScreen(v.eye), color * v.color, v.uv});
    }
    for (int k = 1; k + 1 < n; ++k) {
      cmd.indices.push_back(base);
      cmd.indices.push_back(base + k);
      cmd.indices.push_back(base + k + 1);
    }
  }
}


// Fills in what every renderer's command has, on a fresh (or reset) command.
void BeginRenderer(DrawCommand& cmd, int camera, Renderer& renderer) {
  cmd.kind = DrawCommand::Kind::Geometry;
  cmd.source = renderer.gameObject()->name();
  cmd.instanceId = renderer.GetInstanceID();
  cmd.camera = camera;
  cmd.sortingLayer = renderer.sortingLayerID();
  cmd.sortingOrder = renderer.sortingOrder;
  if (const Material* m = renderer.material.get()) {
    cmd.grayscale = m->grayscale();
    cmd.uvOffset = m->mainTextureOffset();
  }
}

// The sprite's quad in cmd, a fresh (or reset) command; false when it draws nothing (cmd is then to be
// dropped).
bool EmitSprite(DrawCommand& cmd, const CameraView& view, int camera, SpriteRenderer& renderer) {
  const Sprite* sprite = renderer.sprite.get();
  if (sprite == nullptr) return false;
  Color color = renderer.color;
  if (const Material* m = renderer.material.get()) color = color * m->color();
  if (color.a <= 0.0f) return false;
  float ppu = sprite->pixelsPerUnit() > 0.0f ? sprite->pixelsPerUnit() : 100.0f;
  Vector2 size = sprite->size() / ppu;
  Vector2 lo = -Vector2::Scale(sprite->pivot(), size);
  Vector2 hi = lo + size;
  float u0 = renderer.flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
  float v0 = renderer.flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
  Matrix4x4 toEye = view.worldToEye * renderer.transform()->localToWorldMatrix();
  std::array<EyeVertex, 4> eye{EyeVertex{toEye.MultiplyPoint3x4(Vector3(lo.x, lo.y, 0)), {u0, v0}},
                               EyeVertex{toEye.MultiplyPoint3x4(Vector3(lo.x, hi.y, 0)), {u0, v1}},
                               EyeVertex{toEye.MultiplyPoint3x4(Vector3(hi.x, hi.y, 0)), {u1, v1}},
                               EyeVertex{toEye.MultiplyPoint3x4(Vector3(hi.x, lo.y, 0)), {u1, v0}}};
  static constexpr std::array<int, 6> kQuad{0, 1, 2, 0, 2, 3};
  BeginRenderer(cmd, camera, renderer);
  cmd.texture = sprite->texturePath();
  cmd.textureRect = sprite->rect();
  cmd.label = sprite->name();
  cmd.color = color;
  EmitTriangles(cmd, view, eye, kQuad, color);
  return !cmd.indices.empty();
}

// Whether a point through toEye lies in front of the near plane (and, in perspective, off the camera's plane):
// what the clipping path keeps whole.
inline bool InFront(const Vector3& eye, const CameraView& view) { return detail::InFront(eye, view.Sight()); }

// Whether every vertex of the snapshot lies in front, told from its box's corners alone. Each rounded step
// of a point's eye depth grows or shrinks with each coordinate, so no vertex inside the box comes out
// deeper or shallower than the corners bounding it: the corners passing is every vertex passing.
bool BoxInFront(const MeshSnapshot& mesh, const Matrix4x4& toEye, const CameraView& view) {
  if (!mesh.finite) return false;
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner((i & 1) ? mesh.hi.x : mesh.lo.x, (i & 2) ? mesh.hi.y : mesh.lo.y, (i & 4) ? mesh.hi.z : mesh.lo.z);
    if (!InFront(toEye.MultiplyPoint3x4(corner), view)) return false;
  }
  return true;
}

// A mesh wholly in front, nothing to clip: each vertex is projected once and every triangle takes its three
// corners as they are, which is what the clipping path gives them.
// eyes: the vertices through toEye when the caller has them (else they are worked out here, the same way).
void ProjectInFront(DrawCommand& cmd, const Matrix4x4& toEye, const Rect& pixels, const Vector2& half,
                    bool orthographic, const Color& color, const std::vector<Vector3>& vertexList,
                    const std::vector<int>& triangles, const std::vector<Vector2>& uv, const std::vector<Color>& colors,
                    const Vector3* eyes) {
  // A scratch list shared by every mesh, not an allocation each.
  thread_local std::vector<DrawVertex> screen;
  const std::size_t count = vertexList.size();
  screen.resize(count);
  const bool hasUv = !uv.empty();
  const bool hasColors = !colors.empty();
  for (std::size_t i = 0; i < count; ++i) {
    const Vector3 eye = eyes != nullptr ? eyes[i] : toEye.MultiplyPoint3x4(vertexList[i]);
    screen[i] = {EyeToScreen(eye, pixels, half, orthographic),
                 color * (hasColors ? colors[i] : Color::white), hasUv ? uv[i] : Vector2()};
  }
  const std::size_t corners = triangles.size() / 3 * 3;
  const std::size_t base = cmd.vertices.size();
  cmd.vertices.resize(base + corners);
  cmd.indices.resize(cmd.indices.size() + corners);
  DrawVertex* vertices = cmd.vertices.data() + base;
  int* indices = cmd.indices.data() + (cmd.indices.size() - corners);
  for (std::size_t i = 0; i < corners; ++i) {
    indices[i] = static_cast<int>(base + i);
    vertices[i] = screen[static_cast<std::size_t>(triangles[i])];
  }
}

// Leaves the command's vertices to be worked out from the snapshot when the list is read (DrawList::Resolve).
void Pend(PendingProjection& pending, const std::shared_ptr<MeshSnapshot>& snapshot, const Matrix4x4& toEye,
          const CameraView& view, const Color& color) {
  // A figure kept from frame to frame already holds its snapshot: no count to touch.
  if (pending.mesh != snapshot) pending.mesh = snapshot;
  pending.toEye = toEye;
  pending.pixels = view.pixels;
  pending.half = view.half;
  pending.color = color;
  pending.orthographic = view.orthographic;
}

// The mesh's triangles in cmd, as EmitSprite. snapshot: the renderer's mesh's content as compared this
// build, when the caller knows it, else null; with defer, a mesh wholly in front keeps its vertices
// pending on that snapshot.
bool EmitMesh(DrawCommand& cmd, const CameraView& view, int camera, MeshRenderer& renderer,
              const std::shared_ptr<MeshSnapshot>* snapshot, bool defer) {
  const Mesh* mesh = renderer.mesh.get();
  if (mesh == nullptr || mesh->triangles().empty() || !(snapshot != nullptr ? (*snapshot)->valid : mesh->IsValid()))
    return false;
  Color color = Color::white;
  const Material* material = renderer.material.get();
  if (material != nullptr) color = material->color();
  if (color.a <= 0.0f) return false;
  const Matrix4x4 toEye = view.worldToEye * renderer.transform()->localToWorldMatrix();
  if (defer && snapshot != nullptr && BoxInFront(**snapshot, toEye, view)) {
    BeginRenderer(cmd, camera, renderer);
    if (material != nullptr) {
      cmd.texture = material->mainTexture();
      cmd.label = material->mainTexture();
    }
    cmd.color = color;
    Pend(cmd.pending, *snapshot, toEye, view, color);
    return mesh->triangles().size() >= 3;  // the triangles it will have
  }
  // Scratch lists shared by every mesh of the frame, not allocations each.
  thread_local std::vector<Vector3> eyes;
  const std::size_t count = mesh->vertices().size();
  eyes.resize(count);
  bool inFront = true;
  for (std::size_t i = 0; i < count; ++i) {
    const Vector3 e = toEye.MultiplyPoint3x4(mesh->vertices()[i]);
    eyes[i] = e;
    inFront = inFront && InFront(e, view);
  }
  BeginRenderer(cmd, camera, renderer);
  if (material != nullptr) {
    cmd.texture = material->mainTexture();
    cmd.label = material->mainTexture();
  }
  cmd.color = color;
  const bool hasUv = !mesh->uv().empty();
  const bool hasColors = !mesh->colors().empty();
  if (!inFront) {
    thread_local std::vector<EyeVertex> eye;
    eye.clear();
    for (std::size_t i = 0; i < count; ++i) {
      eye.push_back({eyes[i], hasUv ? mesh->uv()[i] : Vector2(), hasColors ? mesh->colors()[i] : Color::white});
    }
    EmitTriangles(cmd, view, eye, mesh->triangles(), color);
  } else {
    ProjectInFront(cmd, toEye, view.pixels, view.half, view.orthographic, color, mesh->vertices(), mesh->triangles(),
                   mesh->uv(), mesh->colors(), eyes.data());
  }
  return !cmd.indices.empty();
}

// Whether any part of the renderer's box lies in the camera's view.
bool SeesBounds(const CameraView& view, Renderer& renderer) {
  Vector3 lo, hi;
  if (!renderer.LocalBounds(lo, hi)) return false;
  return detail::SightOf(lo, hi, view.worldToEye * renderer.transform()->localToWorldMatrix(), view.Sight()).seen;
}

// Camera-facing quads of the burst: one ring of them, spreading and rising as the system's clock runs.
constexpr int kParticleQuads = 6;

void EmitParticles(DrawList& list, const CameraView& view, int camera, ParticleSystemRenderer& renderer) {
  const auto* system = renderer.gameObject()->GetComponent<ParticleSystem>();
  if (system == nullptr || system->isStopped() || system->lifetime <= 0.0f) return;
  const float age = system->time() / system->lifetime;
  if (age >= 1.0f) return;
  Color color = Color::white;
  std::string texture;
  if (const Material* m = renderer.material.get()) {
    color = m->color();
    texture = m->mainTexture();
  }
  color.a *= 1.0f - age;
  if (color.a <= 0.0f) return;
  const Vector3 centre = view.worldToEye.MultiplyPoint3x4(renderer.transform()->position());
  const float half = system->particleSize * 0.5f;
  const float reach = system->spread * age;
  static constexpr std::array<int, 6> kQuad{0, 1, 2, 0, 2, 3};
  DrawCommand& cmd = list.commands.emplace_back();
  BeginRenderer(cmd, camera, renderer);
  cmd.texture = texture;
  cmd.label = texture;
  cmd.color = color;
  for (int i = 0; i < kParticleQuads; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(kParticleQuads);
    const Vector3 c = centre + Vector3(std::cos(angle) * reach, std::sin(angle) * reach * 0.5f + reach, 0.0f);
    std::array<EyeVertex, 4> eye{EyeVertex{c + Vector3(-half, -half, 0.0f), {0.0f, 0.0f}},
                                 EyeVertex{c + Vector3(-half, half, 0.0f), {0.0f, 1.0f}},
                                 EyeVertex{c + Vector3(half, half, 0.0f), {1.0f, 1.0f}},
                                 EyeVertex{c + Vector3(half, -half, 0.0f), {1.0f, 0.0f}}};
    EmitTriangles(cmd, view, eye, kQuad, color);
  }
  if (cmd.indices.empty()) list.commands.pop_back();
}

// Marks the renderers the camera sees (those seen by an earlier camera stay seen).
void MarkSeen(const Camera& camera, const CameraView& view, const std::vector<Renderer*>& renderers,
              std::vector<char>& seen) {
  for (std::size_t ri = 0; ri < renderers.size(); ++ri) {
    Renderer* renderer = renderers[ri];
    if (seen[ri] || !renderer->isActiveAndEnabled() || camera.Culls(renderer->gameObject()->layer())) continue;
    seen[ri] = SeesBounds(view, *renderer) ? 1 : 0;
  }
}

// What a list's last ApplyVisibility left: the renderers' visibility by place in their list, at the
// renderers' stamp then; known only when nothing but that walk changed a renderer while it ran.
struct VisibilityMemo {
  std::vector<char> seen;
  std::uint64_t stamp = 0;
  bool known = false;
};

// Visibility changes last, over a copy, so a handler that enables or disables renderers changes no list
// being walked (a handler destroys through Destroy, which waits for the end of the frame).
void ApplyVisibility(const std::vector<Renderer*>& renderers, const std::vector<char>& seen, VisibilityMemo& memo) {
  // No renderer came, went or changed visibility since the last walk left each as it saw them, and the
  // cameras see the same: nothing would change.
  if (memo.known && memo.stamp == RenderersStamp() && memo.seen == seen) return;
  memo.known = false;
  // Up to the first change no handler runs, so nothing is copied for a frame in which none changes.
  // Each step reads a renderer of its own: the ones ahead are asked for early, and of a steady one only its
  // visibility (whether it was destroyed matters only for one whose visibility changed).
  std::size_t first = 0;
  const std::size_t count = renderers.size();
  while (first < count) {
    if (first + 8 < count) Prefetch(renderers[first + 8], kRendererVisible);
    const Renderer* renderer = renderers[first];
    if (renderer->isVisible() != (seen[first] != 0) && !renderer->destroyed()) break;
    ++first;
  }
  // Each change this walk makes moves the stamp once; any more, and some handler changed a renderer.
  std::uint64_t stamp = RenderersStamp();
  if (first < count) {
    std::vector<Renderer*> walked(renderers.begin(), renderers.end());
    for (std::size_t ri = first; ri < walked.size(); ++ri) {
      if (walked[ri]->destroyed()) continue;
      if (walked[ri]->isVisible() != (seen[ri] != 0)) ++stamp;
      walked[ri]->SetVisibleThisFrame(seen[ri] != 0);
    }
  }
  if (stamp != RenderersStamp()) return;
  memo.seen.assign(seen.begin(), seen.end());
  memo.stamp = stamp;
  memo.known = true;
}

// What a camera's projection was, as a renderer's command depends on it.
struct CameraState {
  Matrix4x4 worldToEye;
  Rect pixels;
  Vector2 half;
  float nearPlane = 0.0f;
  bool orthographic = false;

  explicit CameraState(const CameraView& v)
      : worldToEye(v.worldToEye), pixels(v.pixels), half(v.half), nearPlane(v.nearPlane), orthographic(v.orthographic) {}
  CameraState() = default;
  bool operator==(const CameraState& o) const {
    return SameBits(worldToEye, o.worldToEye) && SameBits(pixels, o.pixels) && SameBits(half, o.half) &&
           SameBits(nearPlane, o.nearPlane) && orthographic == o.orthographic;
  }
};

// A mesh's content as last taken, at the mesh's version then (any write to the mesh, bounds included,
// gives it another); the state holds the mesh, so no other mesh takes its address while it is known.
struct MeshState {
  std::shared_ptr<const Mesh> hold;
  std::uint64_t checked = 0;  // the build that looked at it last
  std::uint64_t version = 0;
  // The content, shared with every mesh that holds the same (never changed: a change takes another).
  std::shared_ptr<MeshSnapshot> content;
};

}  // namespace

bool MeshSnapshot::Same(const Mesh& mesh) const {
  return SameListBits(vertices, mesh.vertices()) && SameListBits(triangles, mesh.triangles()) &&
         SameListBits(uv, mesh.uv()) && SameListBits(colors, mesh.colors());
}

namespace {

// A hash of a mesh's content, byte by byte (FNV-1a), each list's length included.
std::uint64_t ContentHash(const Mesh& mesh) {
  std::uint64_t h = 14695981039346656037ull;
  auto mix = [&h](const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    h = (h ^ bytes) * 1099511628211ull;
  };
  mix(mesh.vertices().data(), mesh.vertices().size() * sizeof(Vector3));
  mix(mesh.triangles().data(), mesh.triangles().size() * sizeof(int));
  mix(mesh.uv().data(), mesh.uv().size() * sizeof(Vector2));
  mix(mesh.colors().data(), mesh.colors().size() * sizeof(Color));
  return h;
}

// What a sprite or mesh renderer's command for one camera was made from, what it gave, and where its
// command lies in the last built list: what a steady frame reads, in two cache lines of their own. What
// the entry holds and reads only on a change lies apart (RendererHeld), so that the whole of the entries
// a steady walk reads stays small. The held part holds what the entry compares by address, so an address
// it knows is never another object's.
struct alignas(128) RendererEntry {
  const Renderer* owner = nullptr;  // whose entry this is; compared, never followed
  std::uint64_t used = 0;           // the build that looked at it last
  std::uint64_t cameraStamp = 0;    // the state of the pass's camera it was made for (PassMemo::cameraStamp)
  std::uint64_t worldVersion = 0;   // the transform's world version that localToWorld was read at
  const Material* material = nullptr;
  std::uint64_t materialVersion = 0;  // the material's version it was made at
  std::uint64_t nameVersion = 0;      // the object's name version it was made at
  int instanceId = 0;
  int sortingLayer = 0;

  const void* visual = nullptr;  // the mesh or the sprite
  std::uint64_t meshVersion = 0;
  std::uint64_t commandBuild = 0;  // the build whose list holds the command at index
  std::uint32_t index = 0;
  int sortingOrder = 0;
  float distance = 0.0f;
  bool seen = false;
  bool emitted = false;     // the last emission was made from these inputs
  bool hasCommand = false;  // the last emission made a command: the one at index
  // Only localToWorld changed since the last emission (read anew here): a mesh's command may be kept with
  // its way to the screen worked out again.
  bool moved = false;
  bool movedLast = false;  // it only moved in the last build that looked at it: likely to again
  bool flipX = false;
  bool flipY = false;
  Color color;
};
static_assert(sizeof(RendererEntry) == 128);

// By cache line: what a move is compared with, what the walk works out for a move, what the emission of
// a move reads besides, and the rest.
struct alignas(64) RendererHeld {
  Matrix4x4 localToWorld;
  // For an entry that moved, worked out as the walk saw it: the way to the camera's eye, and whether the
  // mesh's content lies wholly in front through it (known: the walk told it from the same corners).
  Matrix4x4 toEye;

  MeshState* meshState = nullptr;  // the mesh's state, while meshGeneration is the list's
  std::uint64_t meshGeneration = 0;
  std::uint64_t sightBuild = 0;  // the build toEye and inFront were worked out in
  // The build whose emission left the command pending, still on what it was made from; 0: not pending.
  std::uint64_t pendedAt = 0;
  bool inFrontKnown = false;
  bool inFront = false;
  std::shared_ptr<Material> material;

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<const Sprite> sprite;
};
static_assert(sizeof(RendererHeld) == 256);

// The entries of one camera pass, by the renderers' slots (Renderer::drawSlot): a renderer's entry is at a
// place known from the renderer alone, and renderers enabled one after another lie side by side. Blocks
// of entries never move, so an entry's address holds for as long as the list does.
class SlotTable {
 public:
  struct Slot {
    RendererEntry& entry;
    RendererHeld& held;
  };

  // The renderer's entry, blank when the slot last held another renderer's.
  Slot EntryOf(const Renderer& renderer) {
    const auto at = static_cast<std::size_t>(renderer.drawSlot());
    while (at / kBlock >= entries_.size()) {
      entries_.push_back(std::make_unique<RendererEntry[]>(kBlock));
      held_.push_back(std::make_unique<RendererHeld[]>(kBlock));
    }
    RendererEntry& entry = entries_[at / kBlock][at % kBlock];
    RendererHeld& held = held_[at / kBlock][at % kBlock];
    if (entry.owner != &renderer) {
      entry = RendererEntry();
      entry.owner = &renderer;
      held = RendererHeld();
    }
    return {entry, held};
  }
  // The entry and held part at a slot EntryOf gave out.
  Slot At(std::uint32_t slot) { return {entries_[slot / kBlock][slot % kBlock], held_[slot / kBlock][slot % kBlock]}; }
  // Where the slot's entry and held part lie, or null when no block holds them yet: for reading ahead.
  const RendererEntry* Peek(int slot) const {
    const auto at = static_cast<std::size_t>(slot);
    return at / kBlock < entries_.size() ? &entries_[at / kBlock][at % kBlock] : nullptr;
  }
  const RendererHeld* PeekHeld(int slot) const {
    const auto at = static_cast<std::size_t>(slot);
    return at / kBlock < held_.size() ? &held_[at / kBlock][at % kBlock] : nullptr;
  }
  // Entries nothing looked at since idleBefore become blank, letting go of what they hold.
  void Prune(std::uint64_t idleBefore) {
    for (std::size_t b = 0; b < entries_.size(); ++b) {
      for (std::size_t i = 0; i < kBlock; ++i) {
        RendererEntry& entry = entries_[b][i];
        if (entry.owner != nullptr && entry.used < idleBefore) {
          entry = RendererEntry();
          held_[b][i] = RendererHeld();
        }
      }
    }
  }

 private:
  static constexpr std::size_t kBlock = 256;
  std::vector<std::unique_ptr<RendererEntry[]>> entries_;
  std::vector<std::unique_ptr<RendererHeld[]>> held_;
};

// Trades two commands' contents member by member: no moved-from command on the way to fill and empty again,
// which is what a steady list's reordering costs most.
// The size of a command as the members below make it up: a member added to DrawCommand is to be added here.
constexpr std::size_t kDrawCommandSize = 456;
void SwapCommands(DrawCommand& a, DrawCommand& b) {
  static_assert(sizeof(DrawCommand) == kDrawCommandSize, "every member of DrawCommand is traded here");
  using std::swap;
  swap(a.kind, b.kind);
  a.source.swap(b.source);
  swap(a.instanceId, b.instanceId);
  swap(a.camera, b.camera);
  a.target.swap(b.target);
  swap(a.sortingLayer, b.sortingLayer);
  swap(a.sortingOrder, b.sortingOrder);
  swap(a.clipped, b.clipped);
  swap(a.clip, b.clip);
  swap(a.color, b.color);
  a.vertices.swap(b.vertices);
  a.indices.swap(b.indices);
  a.texture.swap(b.texture);
  swap(a.textureRect, b.textureRect);
  swap(a.uvOffset, b.uvOffset);
  swap(a.grayscale, b.grayscale);
  a.label.swap(b.label);
  a.text.swap(b.text);
  a.runs.swap(b.runs);
  a.pending.mesh.swap(b.pending.mesh);
  swap(a.pending.toEye, b.pending.toEye);
  swap(a.pending.pixels, b.pending.pixels);
  swap(a.pending.half, b.pending.half);
  swap(a.pending.color, b.pending.color);
  swap(a.pending.orthographic, b.pending.orthographic);
}

// What one camera pass kept from the last frame: what it drew in which order, with each item's sort key,
// so a pass whose items keep their keys is not sorted at all, and one where a few changed places only them.
struct PassMemo {
  std::vector<const void*> items;    // the renderer or canvas of each item, in the order gathered
  std::vector<std::uint32_t> order;  // the items' positions in drawing order
  std::vector<SortKey> keys;         // by item, as last sorted
  // The camera's projection as last built, and a stamp that changes with it: an entry compares the stamp
  // instead of the projection.
  CameraState camera;
  std::uint64_t cameraStamp = 0;
  bool targeted = false;  // the pass drew into a texture: its commands name it
};

}  // namespace

struct DrawList::Kept {
  std::vector<SlotTable> tables;  // the renderer entries, by camera index
  std::unordered_map<const Mesh*, MeshState> meshes;
  std::uint64_t meshGeneration = 0;  // counts the prunes that let mesh states go
  std::vector<PassMemo> passes;      // by camera index
  std::uint64_t build = 0;
  // A camera pass's items and their keys, kept for their storage only (the keys trade storage with the
  // pass's memo once sorted).
  std::vector<PassItem> items;
  std::vector<std::vector<int>> paths;  // the canvases' hierarchy paths
  std::vector<SortKey> keys;
  std::vector<char> changed;
  VisibilityMemo visibility;

  // The list is built where last frame's lies: while every command comes out where it lay (or a few swap
  // places), commands stay in place and only the changed ones are made again, in their own storage. Until
  // the first command that needs the end of the list (a canvas's, the overlays'), commands[0, out) are this
  // frame's and the rest last frame's, each kept command's place known to its entry; from then on, the
  // rest of last frame's list waits in previous (old index i at previous[i - oldOffset], for i >= firstOld)
  // and the list grows at its end.
  bool inPlace = false;
  std::size_t out = 0;
  std::vector<RendererEntry*> owners;  // by place in the list: the entry whose command lies there, or null
  std::uint64_t ownersBuild = 0;       // the build the owners were written for
  const RendererEntry* displaced = nullptr;  // whose command the last BringToOut put out of the way
  std::vector<DrawCommand> previous;
  std::size_t firstOld = 0;
  std::size_t oldOffset = 0;
  std::uint64_t nextCameraStamp = 1;

  // The mesh asked for last: renderers one after another often share one.
  const Mesh* lastMesh = nullptr;
  MeshState* lastState = nullptr;

  // The snapshots of the contents meshes hold, by hash: equal contents share one (a kind of figure is made
  // of equal meshes), so comparing a mesh with its snapshot reads one copy for all of them, and a pending
  // command holds it whatever its mesh does next.
  std::unordered_map<std::uint64_t, std::vector<std::weak_ptr<MeshSnapshot>>> snapshots;

  std::shared_ptr<MeshSnapshot> Intern(const Mesh& mesh) {
    std::vector<std::weak_ptr<MeshSnapshot>>& bucket = snapshots[ContentHash(mesh)];
    for (const std::weak_ptr<MeshSnapshot>& held : bucket) {
      std::shared_ptr<MeshSnapshot> snapshot = held.lock();
      if (snapshot != nullptr && snapshot->Same(mesh)) return snapshot;
    }
    std::erase_if(bucket, [](const std::weak_ptr<MeshSnapshot>& held) { return held.expired(); });
    auto snapshot = std::make_shared<MeshSnapshot>();
    snapshot->Take(mesh);
    bucket.push_back(snapshot);
    return snapshot;
  }

  // The state of the entry's mesh, as the entry last knew it or looked up.
  MeshState* StateOf(const std::shared_ptr<Mesh>& mesh, RendererHeld& held) {
    MeshState* known = held.meshState;
    if (known == nullptr || held.meshGeneration != meshGeneration || known->hold.get() != mesh.get()) {
      known = mesh.get() == lastMesh ? lastState : &meshes[mesh.get()];
      held.meshState = known;
      held.meshGeneration = meshGeneration;
    }
    return known;
  }

  // The mesh's version, its state made current: a version the state was taken at is the same content (no
  // compare); another takes the snapshot of the content anew, shared with the meshes that hold the same.
  std::uint64_t MeshVersion(const std::shared_ptr<Mesh>& mesh, RendererHeld& held) {
    if (mesh == nullptr) return 0;
    MeshState& state = *StateOf(mesh, held);
    lastMesh = mesh.get();
    lastState = &state;
    const std::uint64_t version = mesh->version();
    if (state.hold == nullptr || state.content == nullptr || state.version != version) {
      state.hold = mesh;
      state.content = Intern(*mesh);
      state.version = version;
    }
    state.checked = build;
    return version;
  }

  // How the renderer and camera now differ from what the entry was made from: not at all, in the world
  // matrix alone, or otherwise.
  // A transform whose world version is the one the entry read has the same matrix; one worked out again
  // (moved, or set to where it was) is compared.
  enum class Match { Same, Moved, Changed };
  // The entry reads its own fields, the renderer's and those of its object, transform, material and mesh;
  // what it holds apart only when the transform was worked out again.
  Match Compare(RendererEntry& e, const RendererHeld& held, const Renderer& r, std::uint64_t cameraStamp) {
    const Material* material = r.material.get();
    if (e.used == 0 || e.instanceId != r.GetInstanceID() || e.cameraStamp != cameraStamp ||
        e.sortingLayer != r.sortingLayerID() || e.sortingOrder != r.sortingOrder || e.material != material ||
        e.materialVersion != (material != nullptr ? material->version() : 0) ||
        e.nameVersion != r.gameObject()->nameVersion()) {
      return Match::Changed;
    }
    bool same;
    if (r.IsKind(component_kind::kSpriteRenderer)) {
      const auto& s = static_cast<const SpriteRenderer&>(r);
      same = e.visual == s.sprite.get() && SameBits(e.color, s.color) && e.flipX == s.flipX && e.flipY == s.flipY;
    } else {
      const auto& m = static_cast<const MeshRenderer&>(r);
      same = e.visual == m.mesh.get() && e.meshVersion == (m.mesh != nullptr ? m.mesh->version() : 0);
    }
    if (!same) return Match::Changed;
    const Transform& t = *r.transform();
    if (const std::uint64_t world = t.worldVersion(); world != e.worldVersion) {
      if (!SameBits(held.localToWorld, t.localToWorldMatrix())) return Match::Moved;
      e.worldVersion = world;
    }
    return Match::Same;
  }

  // A renderer that only moved: the entry takes its new world matrix and keeps the rest.
  void CaptureMove(RendererEntry& e, RendererHeld& held, const Renderer& r) {
    held.localToWorld = r.transform()->localToWorldMatrix();
    e.worldVersion = r.transform()->worldVersion();
    e.moved = true;
  }

  // The state of the renderer's mesh, made current (what the entry was made from, as Compare or Capture
  // saw it this build), or null for a renderer without a mesh.
  MeshState* KnownMesh(RendererHeld& held, const MeshRenderer& r) {
    if (r.mesh == nullptr) return nullptr;
    MeshVersion(r.mesh, held);
    return held.meshState;
  }

  // Whether the camera sees a mesh renderer that only moved (held: its new world matrix taken), as
  // SeesBounds tells it, with its way to the eye and, when its box is its content's (a mesh without
  // recalculated bounds is seen by its vertices' box), whether its content lies wholly in front, from the
  // same corners.
  bool SeeMoved(const CameraView& view, const MeshRenderer& r, RendererHeld& held) {
    held.toEye = view.worldToEye * held.localToWorld;
    const Mesh* mesh = r.mesh.get();
    if (mesh == nullptr || mesh->vertices().empty()) return false;
    const MeshSnapshot& content = *KnownMesh(held, r)->content;
    Vector3 lo = content.lo, hi = content.hi;  // the vertices' box, as the mesh measures it
    if (mesh->hasBounds()) mesh->GetBounds(lo, hi);
    held.sightBuild = build;
    held.inFrontKnown = SameBits(lo, content.lo) && SameBits(hi, content.hi);
    // Most boxes lie clear of every plane they could cross: told without their corners.
    const detail::BoxSight sight = detail::SightOf(lo, hi, held.toEye, view.Sight());
    if (held.inFrontKnown) held.inFront = content.finite && sight.inFront;
    return sight.seen;
  }

  void Capture(RendererEntry& e, RendererHeld& held, const Renderer& r, std::uint64_t cameraStamp) {
    e.instanceId = r.GetInstanceID();
    e.cameraStamp = cameraStamp;
    held.localToWorld = r.transform()->localToWorldMatrix();
    e.worldVersion = r.transform()->worldVersion();
    e.sortingLayer = r.sortingLayerID();
    e.sortingOrder = r.sortingOrder;
    if (held.material != r.material) held.material = r.material;
    e.material = r.material.get();
    e.nameVersion = r.gameObject()->nameVersion();
    e.materialVersion = r.material != nullptr ? r.material->version() : 0;
    if (r.IsKind(component_kind::kSpriteRenderer)) {
      const auto& s = static_cast<const SpriteRenderer&>(r);
      if (held.sprite != s.sprite) held.sprite = s.sprite;
      held.mesh = nullptr;
      e.visual = s.sprite.get();
      e.color = s.color;
      e.flipX = s.flipX;
      e.flipY = s.flipY;
    } else {
      const auto& m = static_cast<const MeshRenderer&>(r);
      held.sprite = nullptr;
      if (held.mesh != m.mesh) held.mesh = m.mesh;
      e.visual = m.mesh.get();
      e.meshVersion = MeshVersion(m.mesh, held);
    }
    e.emitted = false;
    e.moved = false;
    held.inFrontKnown = false;
  }

  // Starts a build over the list last built (or whatever the list holds now).
  void BeginBuild(std::vector<DrawCommand>& commands) {
    inPlace = true;
    out = 0;
    displaced = nullptr;
    const bool known = ownersBuild + 1 == build && owners.size() == commands.size();
    if (!known) {
      owners.assign(commands.size(), nullptr);
      Diverge(commands);
    }
  }

  // This frame's end of the list.
  std::size_t End(const std::vector<DrawCommand>& commands) const { return inPlace ? out : commands.size(); }

  // From here on the list grows at its end, last frame's remaining commands moved aside. The list keeps
  // its own storage, so a command of this frame lies where the one at its place lay last frame.
  void Diverge(std::vector<DrawCommand>& commands) {
    if (!inPlace) return;
    inPlace = false;
    owners.resize(out);
    firstOld = out;
    oldOffset = out;
    previous.clear();
    previous.reserve(commands.size() - out);
    for (std::size_t i = out; i < commands.size(); ++i) previous.push_back(std::move(commands[i]));
    commands.resize(out);
  }

  // Last frame's command of the entry, where it lies now, or null when it has none there. lastBuild: the
  // entry's command is last frame's (the walk may have marked it this frame's already).
  DrawCommand* Previous(std::vector<DrawCommand>& commands, const RendererEntry& e, int camera, bool lastBuild) {
    if (!e.hasCommand || !lastBuild) return nullptr;
    DrawCommand* cmd = nullptr;
    if (inPlace) {
      if (e.index >= out && e.index < commands.size()) {
        // The place holds the entry's command while the entry owns it there: nothing of it is read.
        if (e.index < owners.size() && owners[e.index] == &e) return &commands[e.index];
        cmd = &commands[e.index];
      }
    } else if (e.index >= firstOld && e.index - oldOffset < previous.size()) {
      cmd = &previous[e.index - oldOffset];
    }
    return cmd != nullptr && cmd->instanceId == e.instanceId && cmd->camera == camera ? cmd : nullptr;
  }

  // Asks for the entry's last command (where Previous would look) ahead of its use: only its pending
  // projection for one that only moved.
  void PrefetchCommand(const std::vector<DrawCommand>& commands, const RendererEntry& e, bool moved) const {
    const DrawCommand* cmd = nullptr;
    if (inPlace) {
      if (e.index < commands.size()) cmd = &commands[e.index];
    } else if (e.index >= firstOld && e.index - oldOffset < previous.size()) {
      cmd = &previous[e.index - oldOffset];
    }
    if (cmd == nullptr) return;
    if (moved) {
      const char* toEye = reinterpret_cast<const char*>(&cmd->pending.toEye);
      __builtin_prefetch(toEye, 1);
      __builtin_prefetch(toEye + sizeof(Matrix4x4) - 1, 1);
      return;
    }
    __builtin_prefetch(cmd);
    __builtin_prefetch(&cmd->pending);
  }

  // In place: brings the command at i (not yet this frame's) to the end of this frame's part, the one it
  // displaces taking its place.
  // An entry's command put out of the way twice running is one drawn later than last frame: it waits at
  // the end instead of moving up one place at each step past every command before its own.
  void BringToOut(std::vector<DrawCommand>& commands, std::size_t i) {
    if (i == out) return;
    if (RendererEntry* holder = owners[out]; holder != nullptr && holder == displaced) {
      DrawCommand held = std::move(commands[out]);
      commands.push_back(std::move(held));
      owners.push_back(holder);
      holder->index = static_cast<std::uint32_t>(commands.size() - 1);
      owners[out] = nullptr;
    }
    SwapCommands(commands[out], commands[i]);
    std::swap(owners[out], owners[i]);
    if (owners[i] != nullptr) owners[i]->index = static_cast<std::uint32_t>(i);
    displaced = owners[i];
  }

  // Hands on the entry's command unchanged where it lies, when that is where this frame's next one goes
  // (at: where the walk found it last frame's): nothing is read of it or moved.
  bool KeepInPlace(const RendererEntry& e, std::uint32_t at) {
    if (!inPlace || at != out || out >= owners.size() || owners[out] != &e) return false;
    ++out;
    return true;
  }

  // Hands on the entry's last command (last, from Previous) unchanged as this frame's next.
  // e: null for a command no renderer entry owns (a canvas graphic's).
  DrawCommand& Keep(std::vector<DrawCommand>& commands, RendererEntry* e, DrawCommand& last) {
    DrawCommand* kept;
    std::size_t at;
    if (inPlace) {
      BringToOut(commands, static_cast<std::size_t>(&last - commands.data()));
      owners[out] = e;
      kept = &commands[out];
      at = out++;
    } else {
      owners.resize(commands.size(), nullptr);
      owners.push_back(e);
      kept = &commands.emplace_back(std::move(last));
      at = commands.size() - 1;
    }
    if (e != nullptr) {
      e->index = static_cast<std::uint32_t>(at);
      e->commandBuild = build;
    }
    return *kept;
  }

  // A blank command to make the next one of this frame in: in the storage of last (the entry's last
  // command, from Previous) when given, else of whatever no entry needs. Commit or Drop it next.
  DrawCommand& Claim(std::vector<DrawCommand>& commands, RendererEntry* e, DrawCommand* last, bool keepRuns = false) {
    if (!inPlace) {
      owners.resize(commands.size(), nullptr);
      owners.push_back(e);
      if (last == nullptr) return commands.emplace_back();
      DrawCommand& cmd = commands.emplace_back(std::move(*last));
      ResetKeepingStorage(cmd, keepRuns);
      cmd.pending.mesh.reset();
      return cmd;
    }
    if (last != nullptr) {
      BringToOut(commands, static_cast<std::size_t>(last - commands.data()));
    } else if (out == commands.size()) {
      commands.emplace_back();
      owners.push_back(nullptr);
    } else if (RendererEntry* holder = owners[out]) {
      // Another entry's command: it waits at the end.
      DrawCommand held = std::move(commands[out]);
      commands.push_back(std::move(held));
      owners.push_back(holder);
      holder->index = static_cast<std::uint32_t>(commands.size() - 1);
    }
    owners[out] = e;
    DrawCommand& cmd = commands[out];
    ResetKeepingStorage(cmd, keepRuns);
    cmd.pending.mesh.reset();
    return cmd;
  }
  void Commit(std::vector<DrawCommand>& commands, RendererEntry* e) {
    const std::size_t at = inPlace ? out++ : commands.size() - 1;
    if (e != nullptr) {
      e->index = static_cast<std::uint32_t>(at);
      e->commandBuild = build;
    }
  }
  void Drop(std::vector<DrawCommand>& commands) {
    if (inPlace) {
      owners[out] = nullptr;
    } else {
      commands.pop_back();
      owners.pop_back();
    }
  }

  // Ends the build: what is left of last frame's list goes.
  void EndBuild(std::vector<DrawCommand>& commands) {
    Diverge(commands);
    previous.clear();
    owners.resize(commands.size(), nullptr);
    ownersBuild = build;
  }

  // Entries and meshes nothing looked at for a while go, with what they hold.
  void Prune() {
    constexpr std::uint64_t kIdle = 120;
    if (build % kIdle != 0) return;
    for (SlotTable& table : tables) table.Prune(build - kIdle);
    if (std::erase_if(meshes, [this](const auto& entry) { return entry.second.checked + kIdle < build; }) > 0) {
      ++meshGeneration;
    }
    for (auto it = snapshots.begin(); it != snapshots.end();) {
      std::erase_if(it->second, [](const std::weak_ptr<MeshSnapshot>& held) { return held.expired(); });
      it = it->second.empty() ? snapshots.erase(it) : std::next(it);
    }
    lastMesh = nullptr;
    lastState = nullptr;
  }
};

DrawCommand* CanvasEmitter::Previous(const GraphicEntry& entry) {
  if (!entry.hasCommand || entry.commandBuild + 1 != canvasKept_.build) return nullptr;
  std::vector<DrawCommand>& commands = list_.commands;
  DrawCommand* cmd = nullptr;
  if (kept_.inPlace) {
    if (entry.index >= kept_.out && entry.index < commands.size()) cmd = &commands[entry.index];
  } else if (entry.index >= kept_.firstOld && entry.index - kept_.oldOffset < kept_.previous.size()) {
    cmd = &kept_.previous[entry.index - kept_.oldOffset];
  }
  // No entry owns a graphic's command: one moved or made over since is known by what it holds.
  return cmd != nullptr && cmd->instanceId == entry.inputs.instanceId && cmd->camera == camera_ &&
                 cmd->source == entry.source
             ? cmd
             : nullptr;
}

DrawCommand& CanvasEmitter::Keep(DrawCommand& last) {
  DrawCommand& cmd = kept_.Keep(list_.commands, nullptr, last);
  placedAt_ = static_cast<std::size_t>(&cmd - list_.commands.data());
  return cmd;
}

DrawCommand& CanvasEmitter::Place(DrawCommand* recycle, bool keepRuns) {
  DrawCommand& cmd = kept_.Claim(list_.commands, nullptr, recycle, keepRuns);
  placedAt_ = static_cast<std::size_t>(&cmd - list_.commands.data());
  return cmd;
}

void CanvasEmitter::CommitPlaced() {
  kept_.Commit(list_.commands, nullptr);
  placed_ = true;
}

void CanvasEmitter::DropPlaced() {
  kept_.Drop(list_.commands);
  placed_ = false;
}

DrawList::DrawList() : kept_(std::make_unique<Kept>()) {}
DrawList::~DrawList() = default;
DrawList::DrawList(const DrawList& other)
    : commands(other.commands), targets(other.targets), cameraCount(other.cameraCount), background(other.background),
      kept_(std::make_unique<Kept>()), pending_(other.pending_) {
  Resolve();
}
DrawList& DrawList::operator=(const DrawList& other) {
  if (this == &other) return *this;
  commands = other.commands;
  targets = other.targets;
  cameraCount = other.cameraCount;
  background = other.background;
  kept_ = std::make_unique<Kept>();
  pending_ = other.pending_;
  resolvedBuild_ = 0;
  Resolve();
  return *this;
}

void DrawList::Resolve() {
  if (!pending_) return;
  pending_ = false;
  resolvedBuild_ = kept_->build;
  for (DrawCommand& cmd : commands) {
    if (cmd.pending.mesh == nullptr) continue;
    const PendingProjection& p = cmd.pending;
    const MeshSnapshot& mesh = *p.mesh;
    ProjectInFront(cmd, p.toEye, p.pixels, p.half, p.orthographic, p.color, mesh.vertices, mesh.triangles, mesh.uv,
                   mesh.colors, nullptr);
    cmd.pending.mesh.reset();
  }
}

void DrawList::BuildWithoutDrawing() {
  Clear();
  std::vector<Camera*> cameras = Camera::DrawOrder();
  cameraCount = static_cast<int>(cameras.size());
  background = kDefaultBackground;
  const std::vector<Renderer*>& renderers = Renderer::ActiveRenderers();
  std::vector<char> seen(renderers.size(), 0);
  for (Camera* camera : cameras) MarkSeen(*camera, CameraView(*camera), renderers, seen);
  GUI::RunPass(*this);
  ApplyVisibility(renderers, seen, kept_->visibility);
}

const DrawCommand* DrawList::Find(std::string_view source) const {
  for (const auto& c : commands) {
    if (c.source == source) return &c;
  }
  return nullptr;
}

std::vector<const DrawCommand*> DrawList::FindAll(std::string_view source) const {
  std::vector<const DrawCommand*> out;
  for (const auto& c : commands) {
    if (c.source == source) out.push_back(&c);
  }
  return out;
}

int DrawList::IndexOf(std::string_view source) const {
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].source == source) return static_cast<int>(i);
  }
  return -1;
}

void DrawList::Build() {
  // Last frame's commands stay at hand for the renderers whose commands are the same again (Kept says how).
  Kept& kept = *kept_;
  ++kept.build;
  kept.BeginBuild(commands);
  targets.clear();
  cameraCount = 0;
  std::vector<Camera*> cameras = Camera::DrawOrder();
  cameraCount = static_cast<int>(cameras.size());
  background = kDefaultBackground;

  // The sorting groups: root canvases and nested ones that override sorting.
  if (canvasKept_ == nullptr) canvasKept_ = std::make_unique<CanvasKept>();
  canvasKept_->Begin(kept_.get(), kept.build);
  std::vector<Canvas*> groups;
  for (Canvas* canvas : Canvas::ActiveCanvases()) {
    if (canvas->isActiveAndEnabled() && canvas->sortingCanvas() == canvas) groups.push_back(canvas);
  }
  // A nested group under a disabled canvas or an inactive parent is not drawn; the walk from its own root
  // covers activity, a disabled canvas above it hides it.
  std::erase_if(groups, [](Canvas* c) {
    for (Transform* t = c->transform()->parent(); t != nullptr;) {
      Canvas* above = Canvas::InParent(*t);
      if (above == nullptr) break;
      if (!above->enabled()) return true;
      t = above->transform()->parent();
    }
    return false;
  });

  RootIndexCache rootIndex;
  const std::vector<Renderer*>& renderers = Renderer::ActiveRenderers();
  std::vector<char> seen(renderers.size(), 0);
  if (kept.passes.size() < static_cast<std::size_t>(cameraCount)) kept.passes.resize(static_cast<std::size_t>(cameraCount));
  std::vector<PassItem>& items = kept.items;
  std::vector<std::vector<int>>& paths = kept.paths;
  std::vector<SortKey>& keys = kept.keys;
  std::vector<char>& changed = kept.changed;
  for (int ci = 0; ci < cameraCount; ++ci) {
    Camera& camera = *cameras[static_cast<std::size_t>(ci)];
    CameraView view(camera);
    const std::size_t firstCommand = kept.End(commands);
    PassMemo& memo = kept.passes[static_cast<std::size_t>(ci)];
    if (const CameraState cameraState(view); memo.cameraStamp == 0 || !(memo.camera == cameraState)) {
      memo.camera = cameraState;
      memo.cameraStamp = kept.nextCameraStamp++;
    }
    if (kept.tables.size() <= static_cast<std::size_t>(ci)) kept.tables.resize(static_cast<std::size_t>(ci) + 1);
    SlotTable& table = kept.tables[static_cast<std::size_t>(ci)];
    // What the camera sees and what it draws, in one walk over the renderers; a sprite or mesh renderer
    // that nothing changed for keeps what it worked out last frame.
    items.clear();
    keys.clear();
    paths.clear();
    bool sameItems = true;
    auto gathered = [&memo, &items, &sameItems](const void* what) {
      const std::size_t at = items.size() - 1;
      if (sameItems && at < memo.items.size() && memo.items[at] == what) return;
      if (sameItems) memo.items.resize(at);
      sameItems = false;
      memo.items.push_back(what);
    };
    const std::size_t count = renderers.size();
    const bool lastTargeted = memo.targeted;  // last frame's commands of this pass name a texture
    for (std::size_t ri = 0; ri < count; ++ri) {
      // The walk is bound by memory, each step a chain of loads (renderer, then its object, transform and
      // entry, then the transform's parent, the material and the mesh): the links of the steps ahead are
      // fetched early, each from one fetched a few steps before, and of each object only the lines the
      // step reads. Entries lie by slot, mostly in the order of the walk.
      if (ri + 48 < count) Prefetch(renderers[ri + 48], kRendererHot);
      if (ri + 24 < count) {
        const Renderer* ahead = renderers[ri + 24];
        Prefetch(ahead->gameObject(), kObjectHot);
        const Transform* t = ahead->transform();
        Prefetch(t, kTransformStamps);
        if (const RendererEntry* next = table.Peek(ahead->drawSlot())) {
          __builtin_prefetch(next);
          __builtin_prefetch(reinterpret_cast<const char*>(next) + 64);
        }
      }
      if (ri + 12 < count) {
        const Renderer* ahead = renderers[ri + 12];
        const Transform* t = ahead->transform();
        // Its stamps came in above: the parent's, which its read looks at next.
        const Transform* parent = t->parent();
        Prefetch(parent, kTransformStamps);
        const int slot = ahead->drawSlot();
        if (const RendererEntry* next = table.Peek(slot); next != nullptr) {
          // Either may be stale (let go since): asked for, never read, until checked.
          Prefetch(next->material, kMaterialVersion);
          if (next->visual != nullptr) __builtin_prefetch(next->visual);
          if (next->movedLast) {
            // Likely worked out anew, from its parent worked out anew before it.
            PrefetchToWrite(t, kTransformMatrix);
            PrefetchToWrite(parent, kTransformMatrix);
            // What it holds apart: compared, then written, line by line.
            const char* held = reinterpret_cast<const char*>(table.PeekHeld(slot));
            __builtin_prefetch(held, 1);
            __builtin_prefetch(held + 64, 1);
            __builtin_prefetch(held + 128, 1);
          }
        }
      }
      Renderer* renderer = renderers[ri];
      if (!renderer->isActiveAndEnabled() || camera.Culls(renderer->gameObject()->layer())) continue;
      // A mesh under a canvas is drawn in the canvas's pass.
      const bool canvasDraws =
          renderer->IsKind(component_kind::kMeshRenderer) && Canvas::InParent(*renderer->transform()) != nullptr;
      RendererEntry* entry = nullptr;
      RendererHeld* held = nullptr;
      float distance = 0.0f;
      std::uint32_t keptAt = kNotKept;
      PassItem::Kind kind = PassItem::Kind::Other;
      if (renderer->IsKind(component_kind::kSpriteRenderer | component_kind::kMeshRenderer)) {
        const SlotTable::Slot slot = table.EntryOf(*renderer);
        entry = &slot.entry;
        held = &slot.held;
        kind = PassItem::Kind::Kept;
        const Kept::Match match = kept.Compare(*entry, *held, *renderer, memo.cameraStamp);
        if (match == Kept::Match::Moved && deferProjection_ && renderer->IsKind(component_kind::kMeshRenderer)) {
          kept.CaptureMove(*entry, *held, *renderer);
          entry->seen = kept.SeeMoved(view, *static_cast<const MeshRenderer*>(renderer), *held);
          if (held->sightBuild == kept.build) kind = PassItem::Kind::Moved;
          entry->distance = view.Distance(view.worldToEye.MultiplyPoint3x4(held->localToWorld.GetPosition()));
        } else if (match != Kept::Match::Same) {
          kept.Capture(*entry, *held, *renderer, memo.cameraStamp);
          entry->seen = SeesBounds(view, *renderer);
          entry->distance = view.Distance(view.worldToEye.MultiplyPoint3x4(renderer->transform()->position()));
        } else if (!canvasDraws && entry->emitted && !entry->moved && entry->hasCommand &&
                   entry->commandBuild + 1 == kept.build && !lastTargeted) {
          // Its command stays last frame's: the emission below finds it by its place alone, the entry
          // marked now, while it is at hand.
          keptAt = entry->index;
          entry->commandBuild = kept.build;
        }
        entry->movedLast = match == Kept::Match::Moved;
        entry->used = kept.build;
        if (!seen[ri]) seen[ri] = entry->seen ? 1 : 0;
        distance = entry->distance;
      } else {
        if (!seen[ri]) seen[ri] = SeesBounds(view, *renderer) ? 1 : 0;
        distance = view.Distance(view.worldToEye.MultiplyPoint3x4(renderer->transform()->position()));
      }
      if (canvasDraws) continue;
      keys.push_back({SortingLayer::GetLayerValueFromID(renderer->sortingLayerID()), renderer->sortingOrder, distance,
                      false});
      items.emplace_back(renderer, static_cast<std::uint32_t>(renderer->drawSlot()), keptAt, kind);
      gathered(renderer);
    }
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
      DrawCommand& clear = kept.Claim(commands, nullptr, nullptr);
      kept.Commit(commands, nullptr);
      clear.kind = DrawCommand::Kind::Clear;
      clear.source = camera.gameObject()->name();
      clear.instanceId = camera.GetInstanceID();
      clear.camera = ci;
      clear.clip = view.pixels;
      clear.clipped = true;
      clear.color = camera.backgroundColor;
    }
    for (Canvas* group : groups) {
      if (group->renderCamera() != &camera || camera.Culls(group->gameObject()->layer())) continue;
      Canvas* root = group->rootCanvas();
      float distance = root->renderMode == RenderMode::ScreenSpaceCamera
                           ? root->planeDistance
                           : view.Distance(view.worldToEye.MultiplyPoint3x4(group->transform()->position()));
      keys.push_back({SortingLayer::GetLayerValueFromID(group->sortingLayerID()), group->sortingOrder, distance, true});
      items.emplace_back(group, static_cast<std::uint32_t>(paths.size()), kNotKept, PassItem::Kind::Canvas);
      paths.push_back(DrawPath(group->transform(), rootIndex));
      gathered(group);
    }
    // The same items as last frame: last frame's order, compared only where an item's key changed (a
    // canvas's hierarchy is not kept, so a canvas counts as changed). Otherwise sorted from the order
    // gathered.
    const PassOrder before{keys, items, paths};
    // Sorted where it lies: last frame's order is this frame's first guess.
    std::vector<std::uint32_t>& order = memo.order;
    if (sameItems && memo.items.size() == items.size() && order.size() == items.size() &&
        memo.keys.size() == items.size()) {
      changed.resize(items.size());
      bool any = false;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        const SortKey& now = keys[i];
        const SortKey& last = memo.keys[i];
        const bool differs = now.canvas || now.layerValue != last.layerValue || now.order != last.order ||
                             !SameBits(now.distance, last.distance);
        changed[i] = differs ? 1 : 0;
        any = any || differs;
      }
      if (any) SortPass(before, &changed, order);
    } else {
      memo.items.resize(items.size());
      order.resize(items.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
      SortPass(before, nullptr, order);
    }
    // This frame's keys are the memo's now, last frame's the storage of the next pass's.
    memo.keys.swap(keys);
    // The entries and renderers were last read in the walk, too long ago to be at hand: each that is to be
    // looked at is asked for a few items ahead, then its command once the entry is in. A renderer whose
    // command stays where it lay is not looked at at all.
    const std::size_t itemCount = order.size();
    for (std::size_t k = 0; k < itemCount; ++k) {
      if (k + 16 < itemCount) __builtin_prefetch(&items[order[k + 16]]);
      if (k + 8 < itemCount) {
        const PassItem& next = items[order[k + 8]];
        if (next.hasEntry() && next.keptAt == kNotKept) {
          const SlotTable::Slot ahead = table.At(next.ref);
          __builtin_prefetch(&ahead.entry);
          __builtin_prefetch(reinterpret_cast<const char*>(&ahead.entry) + 64);
          __builtin_prefetch(&ahead.held.toEye);
          __builtin_prefetch(&ahead.held.meshState);
          if (next.kind != PassItem::Kind::Moved) Prefetch(next.renderer(), kRendererHot);
        }
      }
      if (k + 4 < itemCount) {
        const PassItem& next = items[order[k + 4]];
        if (next.hasEntry() && next.keptAt == kNotKept) {
          kept.PrefetchCommand(commands, table.At(next.ref).entry, next.kind == PassItem::Kind::Moved && !lastTargeted);
        }
      }
      const PassItem& item = items[order[k]];
      if (item.hasEntry()) {
        const SlotTable::Slot slot = table.At(item.ref);
        RendererEntry& entry = slot.entry;
        RendererHeld& held = slot.held;
        if (item.keptAt != kNotKept) {
          if (kept.KeepInPlace(entry, item.keptAt)) continue;
          entry.commandBuild = kept.build - 1;  // the walk marked it this frame's: it is still last frame's
        }
        DrawCommand* last = kept.Previous(commands, entry, ci, entry.commandBuild + 1 == kept.build);
        const bool moved = entry.moved;
        if (moved) entry.moved = false;
        if (entry.emitted && !moved) {
          if (!entry.hasCommand) continue;  // it drew nothing from these inputs
          // Its command from last frame, unchanged.
          if (last != nullptr) {
            DrawCommand& same = kept.Keep(commands, &entry, *last);
            if (!same.target.empty()) same.target.clear();  // set again below for a texture camera
            continue;
          }
        }
        // A mesh that only moved and stays wholly in front: its command from last frame, to be projected
        // from its new matrix when read.
        if (entry.emitted && moved && entry.hasCommand && last != nullptr) {
          const auto& meshRenderer = *static_cast<const MeshRenderer*>(item.renderer());
          // The walk worked out its way to the eye and whether it lies in front, from the corners it was
          // seen by.
          const bool sighted = held.sightBuild == kept.build;
          if (MeshState* state = sighted ? held.meshState : kept.KnownMesh(held, meshRenderer)) {
            if (!sighted) held.toEye = view.worldToEye * held.localToWorld;
            const bool inFront =
                sighted && held.inFrontKnown ? held.inFront : BoxInFront(*state->content, held.toEye, view);
            if (inFront) {
              DrawCommand& same = kept.Keep(commands, &entry, *last);
              if (lastTargeted && !same.target.empty()) same.target.clear();
              if (held.pendedAt != 0 && resolvedBuild_ < held.pendedAt) {
                // Still pending as it was left, on the same content, camera and colour: the way to the
                // screen alone changed.
                same.pending.toEye = held.toEye;
              } else {
                same.vertices.clear();
                same.indices.clear();
                Pend(same.pending, state->content, held.toEye, view, same.color);
              }
              held.pendedAt = kept.build;
              pending_ = true;
              continue;
            }
          }
        }
        // Made anew, in the storage of last frame's command when there is one.
        DrawCommand& cmd = kept.Claim(commands, &entry, last);
        bool made = false;
        held.pendedAt = 0;
        if (item.renderer()->IsKind(component_kind::kSpriteRenderer)) {
          made = EmitSprite(cmd, view, ci, *static_cast<SpriteRenderer*>(item.renderer()));
        } else {
          auto& meshRenderer = *static_cast<MeshRenderer*>(item.renderer());
          MeshState* state = kept.KnownMesh(held, meshRenderer);
          made = EmitMesh(cmd, view, ci, meshRenderer, state != nullptr ? &state->content : nullptr, deferProjection_);
          if (made && cmd.pending.mesh != nullptr) {
            pending_ = true;
            held.pendedAt = kept.build;
          }
        }
        if (made) {
          kept.Commit(commands, &entry);
        } else {
          kept.Drop(commands);
        }
        entry.emitted = true;
        entry.hasCommand = made;
      } else if (item.kind == PassItem::Kind::Canvas) {
        CanvasEmitter(*this, ci).Emit(*item.canvas());
      } else if (item.renderer()->IsKind(component_kind::kParticleRenderer)) {
        kept.Diverge(commands);
        EmitParticles(*this, view, ci, *static_cast<ParticleSystemRenderer*>(item.renderer()));
      }
    }
    memo.targeted = camera.targetTexture != nullptr;
    if (const std::shared_ptr<RenderTexture>& texture = camera.targetTexture) {
      const std::size_t end = kept.End(commands);
      for (std::size_t i = firstCommand; i < end; ++i) commands[i].target = texture->path();
      if (std::none_of(targets.begin(), targets.end(), [&](const DrawTarget& t) { return t.path == texture->path(); }))
        targets.push_back({texture->path(), texture->width(), texture->height()});
    }
  }

  items.clear();  // nothing it points to is to be read after the passes

  // Overlays, and camera canvases without a camera, after every camera: by sorting layer, order in layer,
  // then hierarchy. The hierarchy is looked at only between overlays that tie on the first two, and a
  // root's place among the roots (a walk over every root) only between overlays under different roots.
  struct Overlay {
    int layerValue;
    int order;
    Canvas* canvas;
    const Transform* root = nullptr;
    std::vector<int> below;  // sibling indices from under the root down to the canvas
  };
  std::vector<Overlay> overlays;
  for (Canvas* group : groups) {
    if (group->rootCanvas()->renderMode == RenderMode::WorldSpace || group->renderCamera() != nullptr) continue;
    overlays.push_back({SortingLayer::GetLayerValueFromID(group->sortingLayerID()), group->sortingOrder, group, nullptr, {}});
  }
  std::stable_sort(overlays.begin(), overlays.end(), [](const Overlay& a, const Overlay& b) {
    if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
    return a.order < b.order;
  });
  auto rootPlace = [&rootIndex](const Transform* root) {
    auto [it, added] = rootIndex.try_emplace(root, 0);
    if (added) it->second = root->GetSiblingIndex();
    return it->second;
  };
  for (std::size_t first = 0; first < overlays.size();) {
    std::size_t end = first + 1;
    while (end < overlays.size() && overlays[end].layerValue == overlays[first].layerValue &&
           overlays[end].order == overlays[first].order) {
      ++end;
    }
    if (end - first > 1) {
      for (std::size_t i = first; i < end; ++i) {
        const Transform* t = overlays[i].canvas->transform();
        for (; t->parent() != nullptr; t = t->parent()) overlays[i].below.push_back(t->GetSiblingIndex());
        std::reverse(overlays[i].below.begin(), overlays[i].below.end());
        overlays[i].root = t;
      }
      std::stable_sort(overlays.begin() + static_cast<std::ptrdiff_t>(first),
                       overlays.begin() + static_cast<std::ptrdiff_t>(end),
                       [&rootPlace](const Overlay& a, const Overlay& b) {
                         if (a.root != b.root) {
                           const int ia = rootPlace(a.root), ib = rootPlace(b.root);
                           if (ia != ib) return ia < ib;
                         }
                         return a.below < b.below;
                       });
    }
    first = end;
  }
  for (Overlay& overlay : overlays) CanvasEmitter(*this, -1).Emit(*overlay.canvas);
  canvasKept_->Prune();
  kept.Diverge(commands);  // the immediate-mode pass adds its commands at the list's end
  // The immediate-mode overlays, over everything.
  GUI::RunPass(*this);
  kept.EndBuild(commands);

  ApplyVisibility(renderers, seen, kept.visibility);
  kept.Prune();
}

}  // namespace platform
