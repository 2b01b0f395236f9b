/*
 * Draws a frame's DrawList with SDL's 2D renderer, to the screen or into target textures. Paint
 * readies the targets, then goes through the commands in order, switching target, setting the clip
 * and passing each on to the geometry or text painter. Images and rendered texts are cached
 * between frames. Draw lists count y from the bottom and SDL from the top, so each step flips y
 * with height_, which must always be the height of the target being drawn into.
 */
#include "platform/backend/SdlPainter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Log.h"
#include "platform/render/Font.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"

namespace platform {
namespace {

// Reaching this number of entries empties the whole text cache.
constexpr std::size_t kMaxCachedTexts = 1024;
constexpr Color kPlaceholder{0.85f, 0.2f, 0.75f, 1.0f};

// Clamps before scaling, so values outside 0..1 cannot wrap in the byte; 0.5 becomes 127.5 and
// rounds to 128.
Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(const Color& c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Whether some screen-level or upright edge of a triangle runs along the texture's other axis (a picture
// turned by a quarter). SDL's software renderer draws a pair of triangles that forms an upright rectangle
// as a rectangle copy, which can mirror a texture but not turn it.
bool QuarterTurned(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
  // Tolerance in pixels for calling an edge level or upright. Edges shorter than a pixel are
  // passed over.
  constexpr float kFlat = 0.01f;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      const SDL_Vertex& a = vertices[static_cast<std::size_t>(indices[t + static_cast<std::size_t>(e)])];
      const SDL_Vertex& b = vertices[static_cast<std::size_t>(indices[t + static_cast<std::size_t>((e + 1) % 3)])];
      const float dx = std::fabs(a.position.x - b.position.x), dy = std::fabs(a.position.y - b.position.y);
      const float du = std::fabs(a.tex_coord.x - b.tex_coord.x), dv = std::fabs(a.tex_coord.y - b.tex_coord.y);
      // For example, an edge from (0, 0) to (100, 0) whose texture coordinates go from (0, 0) to
      // (0, 1): it runs across the screen but down the texture.
      if (dy < kFlat && dx >= 1.0f && du < 1e-6f && dv > 1e-6f) return true;
      if (dx < kFlat && dy >= 1.0f && dv < 1e-6f && du > 1e-6f) return true;
    }
  }
  return false;
}

}  // namespace

// Must run while the renderer still exists; SdlBackend resets its painter before destroying the
// renderer.
SdlPainter::~SdlPainter() {
  for (auto& [path, image] : images_) {
    if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
    if (image.grey != nullptr) SDL_DestroyTexture(image.grey);
  }
  for (auto& [key, glyphs] : texts_) {
    if (glyphs.texture != nullptr) SDL_DestroyTexture(glyphs.texture);
  }
}

// Returns the cached entry for a path, loading it on first use. Failures are cached as missing
// too, so a bad path is tried and logged once rather than every frame.
SdlPainter::Image& SdlPainter::LoadImage(const std::string& path) {
  auto [it, added] = images_.try_emplace(path);
  Image& image = it->second;
  // Target textures made by EnsureTargets are found here under their own path, so a command can
  // use one as its picture.
  if (!added) return image;
  SDL_Surface* surface = nullptr;
  if (path.starts_with("runtime:")) {
    // A decoded texture: its pixels, copied, as it may go before the painter does.
    if (auto runtime = Texture2D::FindRuntime(path); runtime != nullptr && !runtime->pixels().empty()) {
      surface = SDL_CreateRGBSurfaceWithFormat(0, runtime->width(), runtime->height(), 32, SDL_PIXELFORMAT_RGBA32);
      if (surface != nullptr) {
        SDL_LockSurface(surface);
        for (int y = 0; y < runtime->height(); ++y) {
          // Copied row by row, since the surface's pitch may be wider than width x 4 bytes.
          std::memcpy(static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                      runtime->pixels().data() + static_cast<std::size_t>(y) * runtime->width() * 4,
                      static_cast<std::size_t>(runtime->width()) * 4);
        }
        SDL_UnlockSurface(surface);
      }
    }
  } else {
    std::filesystem::path file = Resources::Root() / path;
    // A name that fails either check is not opened and ends as a placeholder, like a file that
    // cannot be read.
    if (Resources::IsSafeName(path) && Resources::IsInsideRoot(file)) surface = IMG_Load(file.string().c_str());
  }
  if (surface == nullptr) {
    image.missing = true;
    Log::Warning("SDL backend: no image " + path + ", drawing a placeholder");
    return image;
  }
  image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  image.width = surface->w;
  image.height = surface->h;
  SDL_FreeSurface(surface);
  if (image.texture == nullptr) {
    image.missing = true;
  } else {
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
  }
  return image;
}

// Makes the grey copy once, on first demand. The flag is set before the work, so a failure is not
// repeated; the null it leaves makes PaintGeometry use the coloured texture.
SDL_Texture* SdlPainter::GreyOf(const std::string& path, Image& image) {
  if (image.greyTried) return image.grey;
  image.greyTried = true;
  std::filesystem::path file = Resources::Root() / path;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) return nullptr;
  // Fixes the byte order to R, G, B, A, which the loop below indexes directly; alpha, the fourth
  // byte, stays as it is. Pure red (255, 0, 0) becomes 76.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return nullptr;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    auto* row = static_cast<Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      Uint8* p = row + x * 4;
      // Luma of the sRGB primaries, the weights grey shaders use.
      auto grey = static_cast<Uint8>(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
      p[0] = p[1] = p[2] = grey;
    }
  }
  SDL_UnlockSurface(rgba);
  image.grey = SDL_CreateTextureFromSurface(renderer_, rgba);
  SDL_FreeSurface(rgba);
  if (image.grey != nullptr) SDL_SetTextureBlendMode(image.grey, SDL_BLENDMODE_BLEND);
  return image.grey;
}

void SdlPainter::SetClip(const DrawCommand& cmd) {
  if (!cmd.clipped) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Rounds outwards so partly covered pixels stay visible: x from 10.4 to 20.2 gives 10 to 21. The
  // upper y edge becomes SDL's top: at height 600, a yMax of 100.5 gives 499.
  int x0 = static_cast<int>(std::floor(cmd.clip.xMin()));
  int x1 = static_cast<int>(std::ceil(cmd.clip.xMax()));
  int top = height_ - static_cast<int>(std::ceil(cmd.clip.yMax()));
  int bottom = height_ - static_cast<int>(std::floor(cmd.clip.yMin()));
  SDL_Rect r{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  // An empty clip rectangle would mean "no clipping" to SDL: draw nothing instead.
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlPainter::Paint(const DrawList& list, int targetWidth, int targetHeight) {
  height_ = targetHeight;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color bg = ToSdl(list.background);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
  (void)targetWidth;
  // Targets must exist before the loop, as commands may draw into them or use them as textures.
  EnsureTargets(list);
  std::string drawingInto;  // the texture being drawn into; empty: the screen
  bool skipping = false;     // a texture that could not be made: its pass draws nothing
  std::vector<std::string> cleared;
  for (const DrawCommand& cmd : list.commands) {
    // The renderer is switched only when the target changes, so a run of commands for one target
    // shares the setup.
    if (cmd.target != drawingInto) {
      drawingInto = cmd.target;
      auto found = drawingInto.empty() ? images_.end() : images_.find(drawingInto);
      skipping = !drawingInto.empty() && (found == images_.end() || found->second.texture == nullptr);
      if (drawingInto.empty() || skipping) {
        SDL_SetRenderTarget(renderer_, nullptr);
        height_ = targetHeight;
      } else {
        SDL_SetRenderTarget(renderer_, found->second.texture);
        height_ = found->second.height;
        // A target texture starts each frame transparent, whatever its cameras clear.
        if (std::find(cleared.begin(), cleared.end(), drawingInto) == cleared.end()) {
          cleared.push_back(drawingInto);
          SDL_RenderSetClipRect(renderer_, nullptr);
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
          SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
          SDL_RenderClear(renderer_);
        }
      }
    }
    if (skipping) continue;
    switch (cmd.kind) {
      case DrawCommand::Kind::Clear: {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_Color c = ToSdl(cmd.color);
        // Without blending, the fill replaces colour and alpha outright, so a transparent clear
        // really leaves transparent pixels.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // For a clear, the clip rectangle is the area to fill: at height 600, y 100 with height
        // 200 has its yMax at 300, so SDL's top is 300.
        SDL_Rect r{static_cast<int>(std::lround(cmd.clip.x)),
                   height_ - static_cast<int>(std::lround(cmd.clip.yMax())),
                   static_cast<int>(std::lround(cmd.clip.width)), static_cast<int>(std::lround(cmd.clip.height))};
        SDL_RenderFillRect(renderer_, &r);
        break;
      }
      case DrawCommand::Kind::Geometry:
        SetClip(cmd);
        PaintGeometry(cmd);
        break;
      case DrawCommand::Kind::Text:
        SetClip(cmd);
        PaintText(cmd);
        break;
    }
  }
  // Leaves the screen as the target, since the screenshot is read from whatever target is current.
  SDL_SetRenderTarget(renderer_, nullptr);
  height_ = targetHeight;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlPainter::EnsureTargets(const DrawList& list) {
  for (const DrawTarget& target : list.targets) {
    Image& image = images_[target.path];
    // An unchanged size keeps its texture. A changed one is rebuilt, and one that failed before is
    // tried again on the next Paint.
    if (image.texture != nullptr && image.width == target.width && image.height == target.height) continue;
    if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
    image = Image{};
    image.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, target.width, target.height);
    if (image.texture == nullptr) {
      image.missing = true;
      Log::Warning("SDL backend: no target texture " + target.path + ": " + SDL_GetError());
      continue;
    }
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    image.width = target.width;
    image.height = target.height;
  }
}

// Converts the command's vertices to SDL's and draws them as indexed triangles. Without a texture
// the vertex colours alone fill them; a missing image goes to PaintPlaceholder instead.
void SdlPainter::PaintGeometry(const DrawCommand& cmd) {
  if (cmd.indices.empty()) return;
  SDL_Texture* texture = nullptr;
  float tw = 1.0f, th = 1.0f;
  Rect area(0.0f, 0.0f, 1.0f, 1.0f);
  if (!cmd.texture.empty()) {
    Image& image = LoadImage(cmd.texture);
    if (image.missing) {
      PaintPlaceholder(cmd);
      return;
    }
    texture = cmd.grayscale ? GreyOf(cmd.texture, image) : image.texture;
    if (texture == nullptr) texture = image.texture;
    tw = static_cast<float>(image.width);
    th = static_cast<float>(image.height);
    // An empty textureRect stands for the whole image.
    area = cmd.textureRect.width > 0.0f && cmd.textureRect.height > 0.0f ? cmd.textureRect : Rect(0.0f, 0.0f, tw, th);
  }
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(cmd.vertices.size());
  for (const DrawVertex& v : cmd.vertices) {
    SDL_Vertex out;
    out.position = {v.position.x, static_cast<float>(height_) - v.position.y};
    Color c = v.color;
    if (cmd.grayscale && texture == nullptr) {
      // Only untextured shapes have their vertex colours greyed; with a texture, the grey copy
      // does that work and the tint keeps its colour.
      float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
      c = Color(grey, grey, grey, c.a);
    }
    out.color = ToSdl(c);
    if (texture != nullptr) {
      float px = area.x + v.uv.x * area.width;
      float py = area.y + v.uv.y * area.height;  // from the bottom of the texture
      // In a 200 x 100 texture with the area x 50, y 0, width 100, height 50, uv (0.5, 1) is pixel
      // (100, 50), so (0.5, 0.5) without an offset. The v is turned over because SDL counts it
      // from the top.
      out.tex_coord = {px / tw + cmd.uvOffset.x, 1.0f - (py / th + cmd.uvOffset.y)};
    } else {
      out.tex_coord = {0.0f, 0.0f};
    }
    vertices.push_back(out);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (texture != nullptr && QuarterTurned(vertices, cmd.indices)) {
    // One triangle at a time, so no pair is taken for a rectangle copy.
    for (std::size_t t = 0; t + 2 < cmd.indices.size(); t += 3)
      SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), cmd.indices.data() + t, 3);
    return;
  }
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), cmd.indices.data(),
                     static_cast<int>(cmd.indices.size()));
}

void SdlPainter::PaintPlaceholder(const DrawCommand& cmd) {
  DrawCommand flat = cmd;
  // With no texture name left, PaintGeometry fills the shape and cannot come back here.
  flat.texture.clear();
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (DrawVertex& v : flat.vertices) {
    // Keeps each vertex's own alpha, so a fading picture fades as a placeholder too.
    v.color = Color(kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, v.color.a);
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  PaintGeometry(flat);
  // Small shapes get no label. A command without vertices also stops here, as its bounds are still
  // infinite and the differences negative.
  if (cmd.label.empty() || x1 - x0 < 8.0f || y1 - y0 < 8.0f) return;
  // A quarter of the height, within limits: 60 pixels give 15, while 200 would give 50 and are
  // held at 24.
  int size = std::clamp(static_cast<int>((y1 - y0) * 0.25f), 8, 24);
  ScreenTextRun run;
  run.text = cmd.label;
  run.pixelSize = size;
  const Font& font = Font::Get(FontStyle::Normal, size);
  run.width = font.Width(run.text);
  run.height = font.lineHeight();
  // Centres the label; y still points up here, so the top is half a line above the middle.
  run.topLeft = Vector2((x0 + x1) * 0.5f - run.width * 0.5f, (y0 + y1) * 0.5f + run.height * 0.5f);
  PaintRun(run, Color::white);
}

void SdlPainter::PaintText(const DrawCommand& cmd) {
  for (const ScreenTextRun& run : cmd.runs) PaintRun(run, run.color);
}

void SdlPainter::PaintRun(const ScreenTextRun& run, const Color& color) {
  if (run.text.empty() || color.a <= 0.0f) return;
  // Colour is not part of the key: text is rendered in white and tinted when drawn, so one texture
  // serves every colour.
  auto key = std::make_tuple(run.text, run.pixelSize, static_cast<int>(run.style));
  auto found = texts_.find(key);
  if (found == texts_.end()) {
    if (texts_.size() >= kMaxCachedTexts) {
      for (auto& [k, glyphs] : texts_) SDL_DestroyTexture(glyphs.texture);
      texts_.clear();
    }
    Glyphs glyphs;
    if (_TTF_Font* font = Font::Get(run.style, run.pixelSize).handle()) {
      if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255})) {
        glyphs.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        glyphs.width = surface->w;
        glyphs.height = surface->h;
        SDL_FreeSurface(surface);
      }
    }
    // A text that could not be rendered is stored with a null texture, so it is not tried again
    // until the cache is emptied.
    found = texts_.emplace(key, glyphs).first;
  }
  const Glyphs& glyphs = found->second;
  if (glyphs.texture == nullptr) return;
  SDL_Color c = ToSdl(color);
  // Set on every draw, because the shared texture still carries the tint of its last use.
  SDL_SetTextureColorMod(glyphs.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(glyphs.texture, c.a);
  SDL_SetTextureBlendMode(glyphs.texture, SDL_BLENDMODE_BLEND);
  // The size comes from the rendered texture, not from the run's own width and height, so glyphs
  // are drawn unscaled.
  SDL_FRect dst{run.topLeft.x, static_cast<float>(height_) - run.topLeft.y, static_cast<float>(glyphs.width),
                static_cast<float>(glyphs.height)};
  SDL_RenderCopyF(renderer_, glyphs.texture, nullptr, &dst);
}

}  // namespace platform
