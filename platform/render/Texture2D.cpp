/*
 * Holds a texture's size, pixels and draw name, and finds run-time textures by that name in a
 * shared registry. LoadImage and Create fill the pixels and see that the texture is registered.
 * SetPixel only changes bytes and notes that it did; Apply then registers the texture under a
 * fresh name. The registry keeps weak pointers, so it does not prolong a texture's life.
 */
#include "platform/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/resources/Resources.h"

namespace platform {

namespace {

struct RuntimeTextures {
  int next = 1;
  std::map<std::string, std::weak_ptr<Texture2D>, std::less<>> live;
};

RuntimeTextures& Runtime() {
  static RuntimeTextures textures;
  return textures;
}

constexpr std::string_view kRuntimePrefix = "runtime:";

}  // namespace

Texture2D::~Texture2D() {
  if (path_.starts_with(kRuntimePrefix)) Runtime().live.erase(path_);
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (bytes.empty()) {
    error = "no image data";
    return false;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close the source, also when decoding fails.
  SDL_Surface* decoded = source != nullptr ? IMG_Load_RW(source, 1) : nullptr;
  if (decoded == nullptr) {
    error = std::string("not an image: ") + IMG_GetError();
    return false;
  }
  if (decoded->w > kMaxSize || decoded->h > kMaxSize) {
    error = "image of " + std::to_string(decoded->w) + " x " + std::to_string(decoded->h) +
            " pixels is past the texture limit of " + std::to_string(kMaxSize);
    SDL_FreeSurface(decoded);
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (rgba == nullptr) {
    error = std::string("image conversion failed: ") + SDL_GetError();
    return false;
  }
  // Nothing in the texture is touched before this point, so a failed load leaves its size, pixels
  // and path as they were.
  width_ = rgba->w;
  height_ = rgba->h;
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < height_; ++y) {
    // Copied row by row because SDL may pad its rows: pitch can be more than width * 4.
    std::memcpy(pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(width_) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  if (!path_.starts_with(kRuntimePrefix)) Register();
  return true;
}

void Texture2D::Register() {
  if (path_.starts_with(kRuntimePrefix)) Runtime().live.erase(path_);
  path_ = std::string(kRuntimePrefix) + std::to_string(Runtime().next++);
  // weak_from_this is empty unless a shared_ptr already owns the texture, so this cannot run from
  // a constructor; Create calls it after make_shared.
  Runtime().live[path_] = weak_from_this();
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
  auto texture = std::make_shared<Texture2D>();
  texture->width_ = std::clamp(width, 1, kMaxSize);
  texture->height_ = std::clamp(height, 1, kMaxSize);
  texture->pixels_.assign(static_cast<std::size_t>(texture->width_) * static_cast<std::size_t>(texture->height_) * 4, 0);
  texture->Register();
  return texture;
}

// In a texture 10 wide and 4 high, (2, 0) is in stored row 3, at byte (3 * 10 + 2) * 4 = 128. An
// asset texture has no pixels here, so the call does nothing.
void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // The rows are stored top row first.
  std::size_t at = (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)) * 4;
  const float channels[4] = {color.r, color.g, color.b, color.a};
  for (int i = 0; i < 4; ++i) {
    // Clamped, then rounded: 0.5 becomes 127.5 and is stored as 128. Writing a colour with the
    // same bytes does not set changed_, so on its own it gives Apply nothing to do.
    auto value = static_cast<std::uint8_t>(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f));
    if (pixels_[at + static_cast<std::size_t>(i)] != value) changed_ = true;
    pixels_[at + static_cast<std::size_t>(i)] = value;
  }
}

void Texture2D::Apply() {
  if (!changed_) return;
  changed_ = false;
  Register();
}

// The name is checked before it is joined to the root, and the joined path before the file is
// opened. The image is decoded for its size alone and freed, so pixels_ stays empty.
std::shared_ptr<Texture2D> Texture2D::FromAsset(std::string_view path) {
  if (!Resources::IsSafeName(path)) return nullptr;
  std::filesystem::path file = Resources::Root() / std::string(path);
  if (!Resources::IsInsideRoot(file)) return nullptr;
  SDL_Surface* surface = IMG_Load(file.string().c_str());
  if (surface == nullptr) return nullptr;
  auto texture = std::make_shared<Texture2D>();
  texture->width_ = surface->w;
  texture->height_ = surface->h;
  texture->path_ = std::string(path);
  SDL_FreeSurface(surface);
  return texture;
}

std::shared_ptr<const Texture2D> Texture2D::FindRuntime(std::string_view path) {
  auto& live = Runtime().live;
  auto it = live.find(path);
  // The caller becomes a co-owner, or gets null if the last owner has gone.
  return it != live.end() ? it->second.lock() : nullptr;
}

}  // namespace platform
