#include "platform/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/GUI.h"

namespace platform {
namespace {

constexpr Color kDefaultBackground{24.0f / 255.0f, 28.0f / 255.0f, 36.0f / 255.0f, 1.0f};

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
  Vector2 ToScreen(const Vector3& eye) const {
    float d = orthographic ? 1.0f : -eye.z;
    float nx = eye.x / (half.x * d);
    float ny = eye.y / (half.y * d);
    return {pixels.x + (nx + 1.0f) * 0.5f * pixels.width, pixels.y + (ny + 1.0f) * 0.5f * pixels.height};
  }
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

// Emits the graphics of one canvas sorting group.
class CanvasEmitter {
 public:
  CanvasEmitter(DrawList& list, int camera) : list_(list), camera_(camera) {}

  void Emit(Canvas& group) {
    group_ = &group;
    // Screen-space groups share one root-to-screen mapping: worked out once, not once per graphic.
    Canvas* root = group.rootCanvas();
    screenSpace_ = root->renderMode != RenderMode::WorldSpace;
    if (screenSpace_) rootToScreen_ = group.rootToScreenMatrix() * root->transform()->worldToLocalMatrix();
    sortingLayer_ = group.sortingLayerID();
    sortingOrder_ = group.sortingOrder;
    Visit(*group.transform(), 1.0f, false, Rect(), true);
  }

 private:
  void Visit(const Transform& t, float alpha, bool clipped, Rect clip, bool isGroupRoot) {
    GameObject* object = t.gameObject();
    if (!object->activeInHierarchy()) return;
    // One pass over the object's components (no lookups that allocate).
    const auto& components = object->components();
    if (!isGroupRoot) {
      for (const auto& c : components) {
        if (auto* nested = dynamic_cast<Canvas*>(c.get())) {
          if (!nested->enabled() || nested->overrideSorting) return;  // hidden, or a sorting group of its own
        }
      }
    }
    for (const auto& c : components) {
      if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g != nullptr && g->isActiveAndEnabled()) {
        alpha = (g->ignoreParentGroups ? 1.0f : alpha) * g->alpha;
      }
    }
    if (alpha <= 0.0f) return;
    for (const auto& c : components) {
      auto* mask = dynamic_cast<RectMask2D*>(c.get());
      if (mask == nullptr || !mask->isActiveAndEnabled()) continue;
      Rect r;
      if (ScreenBounds(t, r)) {
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
      }
    }
    for (const auto& c : components) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (graphic != nullptr && graphic->isActiveAndEnabled()) EmitGraphic(*graphic, alpha, clipped, clip);
    }
    for (const auto& c : components) {
      auto* mesh = dynamic_cast<MeshRenderer*>(c.get());
      if (mesh != nullptr && mesh->isActiveAndEnabled()) EmitMesh(*mesh, t, alpha, clipped, clip);
    }
    for (int i = 0; i < t.childCount(); ++i) Visit(*t.GetChild(i), alpha, clipped, clip, false);
  }

  bool Projection(const Transform& t, UiProjection& p) const {
    if (!screenSpace_) return UiProjection::For(t, *group_, p);
    p.screenSpace = true;
    p.localToScreen = rootToScreen_ * t.localToWorldMatrix();
    return true;
  }

  bool ScreenBounds(const Transform& t, Rect& out) {
    const auto* rt = dynamic_cast<const RectTransform*>(&t);
    UiProjection p;
    if (rt == nullptr || !Projection(t, p)) return false;
    Rect r = rt->rect();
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
    if (mesh == nullptr || mesh->triangles.empty() || !mesh->IsValid()) return;
    UiProjection p;
    if (!Projection(t, p)) return;
    Color color = Color::white;
    std::string texture;
    if (const Material* m = renderer.material.get()) {
      color = m->color;
      texture = m->mainTexture;
    }
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    DrawCommand& cmd = list_.commands.emplace_back();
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
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
      Vector2 screen;
      if (!p.Project(mesh->vertices[i], screen)) {
        list_.commands.pop_back();
        return;
      }
      cmd.vertices.push_back({screen, color, mesh->uv.empty() ? Vector2() : mesh->uv[i]});
    }
    cmd.indices.assign(mesh->triangles.begin(), mesh->triangles.end());
  }

  DrawCommand& Begin(const Graphic& graphic, DrawCommand::Kind kind, bool clipped, const Rect& clip) {
    DrawCommand& cmd = list_.commands.emplace_back();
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

  void EmitGraphic(const Graphic& graphic, float alpha, bool clipped, Rect clip) {
    const RectTransform* rt = graphic.rectTransform();
    UiProjection p;
    if (rt == nullptr || !Projection(*rt, p)) return;
    Color color = graphic.color * graphic.tintColor();
    const Material* material = graphic.material.get();
    if (material != nullptr) color = color * material->color;
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    Rect r = rt->rect();
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
      EmitText(*text, p, color, clipped, clip);
      return;
    }
    const auto* image = dynamic_cast<const Image*>(&graphic);
    const Sprite* sprite = image != nullptr ? image->activeSprite() : nullptr;
    DrawCommand& cmd = Begin(graphic, DrawCommand::Kind::Geometry, clipped, clip);
    cmd.color = color;
    if (sprite != nullptr) {
      cmd.texture = sprite->texturePath();
      cmd.textureRect = sprite->rect();
      cmd.label = sprite->name();
    } else if (material != nullptr && !material->mainTexture.empty()) {
      cmd.texture = material->mainTexture;
      cmd.label = material->mainTexture;
    }
    if (material != nullptr) {
      cmd.grayscale = material->grayscale();
      cmd.uvOffset = material->mainTextureOffset;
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

  void EmitText(const Text& text, const UiProjection& p, const Color& color, bool clipped, Rect clip) {
    const TextLayout& layout = text.layout();
    if (text.horizontalOverflow == Text::HorizontalWrapMode::Wrap &&
        text.verticalOverflow == Text::VerticalWrapMode::Truncate) {
      Rect own;
      if (ScreenBounds(*text.transform(), own)) {
        clip = clipped ? Intersect(clip, own) : own;
        clipped = true;
      }
    }
    DrawCommand& cmd = Begin(text, DrawCommand::Kind::Text, clipped, clip);
    cmd.color = color;
    cmd.text = layout.visibleText;
    float scale = p.PixelScale();
    cmd.runs.reserve(layout.runs.size());
    for (const TextRun& run : layout.runs) {
      ScreenTextRun placed;
      placed.text = run.text;
      placed.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * scale)));
      placed.style = run.style;
      placed.color = run.hasColor ? Color(run.color.r, run.color.g, run.color.b, run.color.a * color.a) : color;
      p.Project(Vector3(run.position.x, run.position.y, 0.0f), placed.topLeft);
      placed.width = run.width * scale;
      placed.height = run.height * scale;
      cmd.runs.push_back(std::move(placed));
    }
  }

  DrawList& list_;
  int camera_;
  Canvas* group_ = nullptr;
  bool screenSpace_ = true;
  Matrix4x4 rootToScreen_;
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
};

// Something a camera pass draws, with its sort key.
struct PassItem {
  int layerValue;
  int order;
  float distance;
  std::vector<int> path;  // hierarchy, for canvases
  Renderer* renderer = nullptr;
  Canvas* canvas = nullptr;
};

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

DrawCommand& BeginRenderer(DrawList& list, int camera, Renderer& renderer) {
  DrawCommand& cmd = list.commands.emplace_back();
  cmd.kind = DrawCommand::Kind::Geometry;
  cmd.source = renderer.gameObject()->name();
  cmd.instanceId = renderer.GetInstanceID();
  cmd.camera = camera;
  cmd.sortingLayer = renderer.sortingLayerID();
  cmd.sortingOrder = renderer.sortingOrder;
  if (const Material* m = renderer.material.get()) {
    cmd.grayscale = m->grayscale();
    cmd.uvOffset = m->mainTextureOffset;
  }
  return cmd;
}

void EmitSprite(DrawList& list, const CameraView& view, int camera, SpriteRenderer& renderer) {
  const Sprite* sprite = renderer.sprite.get();
  if (sprite == nullptr) return;
  Color color = renderer.color;
  if (const Material* m = renderer.material.get()) color = color * m->color;
  if (color.a <= 0.0f) return;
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
  DrawCommand& cmd = BeginRenderer(list, camera, renderer);
  cmd.texture = sprite->texturePath();
  cmd.textureRect = sprite->rect();
  cmd.label = sprite->name();
  cmd.color = color;
  EmitTriangles(cmd, view, eye, kQuad, color);
  if (cmd.indices.empty()) list.commands.pop_back();
}

void EmitMesh(DrawList& list, const CameraView& view, int camera, MeshRenderer& renderer) {
  const Mesh* mesh = renderer.mesh.get();
  if (mesh == nullptr || mesh->triangles.empty() || !mesh->IsValid()) return;
  Color color = Color::white;
  std::string texture;
  if (const Material* m = renderer.material.get()) {
    color = m->color;
    texture = m->mainTexture;
  }
  if (color.a <= 0.0f) return;
  Matrix4x4 toEye = view.worldToEye * renderer.transform()->localToWorldMatrix();
  std::vector<EyeVertex> eye;
  eye.reserve(mesh->vertices.size());
  for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
    eye.push_back({toEye.MultiplyPoint3x4(mesh->vertices[i]), mesh->uv.empty() ? Vector2() : mesh->uv[i],
                   mesh->colors.empty() ? Color::white : mesh->colors[i]});
  }
  DrawCommand& cmd = BeginRenderer(list, camera, renderer);
  cmd.texture = texture;
  cmd.label = texture;
  cmd.color = color;
  EmitTriangles(cmd, view, eye, mesh->triangles, color);
  if (cmd.indices.empty()) list.commands.pop_back();
}

// Whether any part of the renderer's box lies in the camera's view. A perspective box reaching behind the
// camera counts as seen: conservative, never a missed first sight.
bool SeesBounds(const CameraView& view, Renderer& renderer) {
  Vector3 lo, hi;
  if (!renderer.LocalBounds(lo, hi)) return false;
  Matrix4x4 toEye = view.worldToEye * renderer.transform()->localToWorldMatrix();
  float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY, minD = INFINITY, maxD = -INFINITY;
  bool behind = false;
  for (int i = 0; i < 8; ++i) {
    Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    Vector3 eye = toEye.MultiplyPoint3x4(corner);
    float depth = -eye.z;
    minD = std::min(minD, depth);
    maxD = std::max(maxD, depth);
    float x = eye.x, y = eye.y;
    if (!view.orthographic) {
      if (depth <= 1e-6f) {
        behind = true;
        continue;
      }
      x /= depth;
      y /= depth;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  if (maxD < view.nearPlane) return false;
  if (behind) return true;
  return maxX >= -view.half.x && minX <= view.half.x && maxY >= -view.half.y && minY <= view.half.y;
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
    color = m->color;
    texture = m->mainTexture;
  }
  color.a *= 1.0f - age;
  if (color.a <= 0.0f) return;
  const Vector3 centre = view.worldToEye.MultiplyPoint3x4(renderer.transform()->position());
  const float half = system->particleSize * 0.5f;
  const float reach = system->spread * age;
  static constexpr std::array<int, 6> kQuad{0, 1, 2, 0, 2, 3};
  DrawCommand& cmd = BeginRenderer(list, camera, renderer);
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

}  // namespace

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
  Clear();
  std::vector<Camera*> cameras = Camera::DrawOrder();
  cameraCount = static_cast<int>(cameras.size());
  background = kDefaultBackground;

  // The sorting groups: root canvases and nested ones that override sorting.
  std::vector<Canvas*> groups;
  for (Canvas* canvas : Canvas::ActiveCanvases()) {
    if (canvas->isActiveAndEnabled() && canvas->sortingCanvas() == canvas) groups.push_back(canvas);
  }
  // A nested group under a disabled canvas or an inactive parent is not drawn; the walk from its own root
  // covers activity, a disabled canvas above it hides it.
  std::erase_if(groups, [](Canvas* c) {
    for (Transform* t = c->transform()->parent(); t != nullptr; t = t->parent()) {
      if (auto* above = t->gameObject()->GetComponent<Canvas>(); above != nullptr && !above->enabled()) return true;
    }
    return false;
  });

  RootIndexCache rootIndex;
  const std::vector<Renderer*>& renderers = Renderer::ActiveRenderers();
  std::vector<char> seen(renderers.size(), 0);
  for (int ci = 0; ci < cameraCount; ++ci) {
    Camera& camera = *cameras[static_cast<std::size_t>(ci)];
    CameraView view(camera);
    const std::size_t firstCommand = commands.size();
    for (std::size_t ri = 0; ri < renderers.size(); ++ri) {
      Renderer* renderer = renderers[ri];
      if (seen[ri] || !renderer->isActiveAndEnabled() || camera.Culls(renderer->gameObject()->layer())) continue;
      seen[ri] = SeesBounds(view, *renderer) ? 1 : 0;
    }
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
      DrawCommand& clear = commands.emplace_back();
      clear.kind = DrawCommand::Kind::Clear;
      clear.source = camera.gameObject()->name();
      clear.instanceId = camera.GetInstanceID();
      clear.camera = ci;
      clear.clip = view.pixels;
      clear.clipped = true;
      clear.color = camera.backgroundColor;
    }
    std::vector<PassItem> items;
    for (Renderer* renderer : renderers) {
      if (!renderer->isActiveAndEnabled() || camera.Culls(renderer->gameObject()->layer())) continue;
      // A mesh under a canvas is drawn in the canvas's pass.
      if (dynamic_cast<MeshRenderer*>(renderer) != nullptr &&
          renderer->gameObject()->GetComponentInParent<Canvas>() != nullptr)
        continue;
      Vector3 eye = view.worldToEye.MultiplyPoint3x4(renderer->transform()->position());
      items.push_back({SortingLayer::GetLayerValueFromID(renderer->sortingLayerID()), renderer->sortingOrder,
                       view.Distance(eye), {}, renderer, nullptr});
    }
    for (Canvas* group : groups) {
      if (group->renderCamera() != &camera || camera.Culls(group->gameObject()->layer())) continue;
      Canvas* root = group->rootCanvas();
      float distance = root->renderMode == RenderMode::ScreenSpaceCamera
                           ? root->planeDistance
                           : view.Distance(view.worldToEye.MultiplyPoint3x4(group->transform()->position()));
      items.push_back({SortingLayer::GetLayerValueFromID(group->sortingLayerID()), group->sortingOrder, distance,
                       DrawPath(group->transform(), rootIndex), nullptr, group});
    }
    std::stable_sort(items.begin(), items.end(), [](const PassItem& a, const PassItem& b) {
      if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
      if (a.order != b.order) return a.order < b.order;
      if (a.distance != b.distance) return a.distance > b.distance;
      return a.path < b.path;
    });
    for (PassItem& item : items) {
      if (item.canvas != nullptr) {
        CanvasEmitter(*this, ci).Emit(*item.canvas);
      } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(item.renderer)) {
        EmitSprite(*this, view, ci, *sprite);
      } else if (auto* mesh = dynamic_cast<MeshRenderer*>(item.renderer)) {
        EmitMesh(*this, view, ci, *mesh);
      } else if (auto* particles = dynamic_cast<ParticleSystemRenderer*>(item.renderer)) {
        EmitParticles(*this, view, ci, *particles);
      }
    }
    if (const std::shared_ptr<RenderTexture>& texture = camera.targetTexture) {
      for (std::size_t i = firstCommand; i < commands.size(); ++i) commands[i].target = texture->path();
      if (std::none_of(targets.begin(), targets.end(), [&](const DrawTarget& t) { return t.path == texture->path(); }))
        targets.push_back({texture->path(), texture->width(), texture->height()});
    }
  }

  // Overlays, and camera canvases without a camera, after every camera.
  struct Overlay {
    int layerValue;
    int order;
    std::vector<int> path;
    Canvas* canvas;
  };
  std::vector<Overlay> overlays;
  for (Canvas* group : groups) {
    if (group->rootCanvas()->renderMode == RenderMode::WorldSpace || group->renderCamera() != nullptr) continue;
    overlays.push_back({SortingLayer::GetLayerValueFromID(group->sortingLayerID()), group->sortingOrder,
                        DrawPath(group->transform(), rootIndex), group});
  }
  std::stable_sort(overlays.begin(), overlays.end(), [](const Overlay& a, const Overlay& b) {
    if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
    if (a.order != b.order) return a.order < b.order;
    return a.path < b.path;
  });
  for (Overlay& overlay : overlays) CanvasEmitter(*this, -1).Emit(*overlay.canvas);
  // The immediate-mode overlays, over everything.
  GUI::RunPass(*this);

  // Visibility changes last, over a copy, so a handler that enables or disables renderers changes no list
  // being walked (a handler destroys through Destroy, which waits for the end of the frame).
  std::vector<Renderer*> walked(renderers.begin(), renderers.end());
  for (std::size_t ri = 0; ri < walked.size(); ++ri) {
    if (!walked[ri]->destroyed()) walked[ri]->SetVisibleThisFrame(seen[ri] != 0);
  }
}

}  // namespace platform
