#pragma once
// Rasterises a draw list with SDL2's renderer: triangles through SDL_RenderGeometry, text through SDL2_ttf,
// images through SDL2_image. Keeps what it loads: each image once (and its grey copy once, when a grayscale
// material first asks for it), and each distinct text run (rendered white, tinted when drawn; the cache is
// emptied when it grows past a bound). An image that cannot be loaded draws as a magenta placeholder with
// the sprite's name written on it, so a missing picture is visible, never silent. A camera's render texture is
// an SDL target texture under the texture's name, drawn into before the screen and then shown like an image.

#include <map>
#include <string>
#include <tuple>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlPainter {
 public:
  explicit SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  // Draws the list onto a target of that height in pixels (screen y up becomes SDL's y down here).
  void Paint(const DrawList& list, int targetWidth, int targetHeight);

 private:
  struct Image {
    SDL_Texture* texture = nullptr;
    SDL_Texture* grey = nullptr;
    int width = 0;
    int height = 0;
    bool missing = false;
    bool greyTried = false;
  };
  Image& LoadImage(const std::string& path);
  // Makes (or remakes, when its size changed) the target texture of every render texture drawn this frame.
  void EnsureTargets(const DrawList& list);
  SDL_Texture* GreyOf(const std::string& path, Image& image);
  void PaintGeometry(const DrawCommand& cmd);
  void PaintText(const DrawCommand& cmd);
  void PaintRun(const ScreenTextRun& run, const Color& color);
  void PaintPlaceholder(const DrawCommand& cmd);
  void SetClip(const DrawCommand& cmd);

  SDL_Renderer* renderer_;
  int height_ = 0;
  std::map<std::string, Image> images_;
  struct Glyphs {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  std::map<std::tuple<std::string, int, int>, Glyphs> texts_;
};

}  // namespace platform
