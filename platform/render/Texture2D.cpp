#include "platform/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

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
  width_ = rgba->w;
  height_ = rgba->h;
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < height_; ++y) {
    std::memcpy(pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(width_) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  if (!path_.starts_with(kRuntimePrefix)) {
    path_ = std::string(kRuntimePrefix) + std::to_string(Runtime().next++);
    Runtime().live[path_] = weak_from_this();
  }
  return true;
}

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
  return it != live.end() ? it->second.lock() : nullptr;
}

}  // namespace platform
