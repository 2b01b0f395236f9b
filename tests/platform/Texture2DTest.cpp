// Run-time textures decoded from downloaded bytes: a good image gives its size, pixels and a name the painter
// finds; bytes that are no image, or an image past the texture limit, fail with a reason and change nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/render/Texture2D.h"

namespace {

// A PNG of a flat colour, encoded by SDL2_image.
std::vector<std::uint8_t> Png(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 20, 30, 255));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4 + 4096);
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  IMG_SavePNG_RW(surface, out, 0);
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return bytes;
}

TEST(Texture2DTest, ADecodedImageIsFoundByItsRuntimeNameWhileItLives) {
  auto texture = std::make_shared<platform::Texture2D>();
  std::string error;
  ASSERT_TRUE(texture->LoadImage(Png(3, 2), error)) << error;
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  ASSERT_EQ(texture->pixels().size(), 24u);
  EXPECT_EQ(texture->pixels()[0], 10);
  EXPECT_EQ(texture->pixels()[2], 30);
  const std::string name = texture->path();
  EXPECT_EQ(name.rfind("runtime:", 0), 0u);
  EXPECT_EQ(platform::Texture2D::FindRuntime(name), texture);
  texture.reset();
  EXPECT_EQ(platform::Texture2D::FindRuntime(name), nullptr);
}

TEST(Texture2DTest, BytesThatAreNoImageOrTooLargeFailAndLeaveTheTextureAsItWas) {
  auto texture = std::make_shared<platform::Texture2D>();
  std::string error;
  EXPECT_FALSE(texture->LoadImage({}, error));
  EXPECT_FALSE(texture->LoadImage({'<', 'h', 't', 'm', 'l', '>'}, error));
  EXPECT_NE(error.find("not an image"), std::string::npos) << error;
  EXPECT_FALSE(texture->LoadImage(Png(platform::Texture2D::kMaxSize + 1, 1), error));
  EXPECT_NE(error.find("past the texture limit"), std::string::npos) << error;
  EXPECT_EQ(texture->width(), 0);
  EXPECT_TRUE(texture->path().empty());
}

}  // namespace
