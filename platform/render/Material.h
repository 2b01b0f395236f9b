#pragma once
// A material as data: shader name, main colour, main texture with its offset and scale. Materials are shared
// by reference between renderers; a run-time copy (Material::Copy) lets the game change colour, alpha or
// texture offset for everything that shares the copy while the stored asset stays as it was.
// Every change takes a new version (a copy too), so a reader that kept what it drew compares one number.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Version.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace platform {

class Material {
 public:
  Material() = default;
  explicit Material(std::string shader) { SetShader(std::move(shader)); }
  Material(const Material& other) { *this = other; }
  Material& operator=(const Material& other) {
    name_ = other.name_;
    shader_ = other.shader_;
    color_ = other.color_;
    mainTexture_ = other.mainTexture_;
    mainTextureOffset_ = other.mainTextureOffset_;
    mainTextureScale_ = other.mainTextureScale_;
    grayscale_ = other.grayscale_;
    version_ = NextVersion();
    return *this;
  }

  // A new material with the same values, named as the engine names copies.
  static std::shared_ptr<Material> Copy(const Material& source);

  // Each setter keeps the version when the value is the same bit for bit (a fade that holds its alpha
  // every frame changes nothing).
  const std::string& name() const { return name_; }
  void SetName(std::string name) { Set(name_, std::move(name)); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) {
    if (Set(shader_, std::move(shader))) grayscale_ = shader_.find("Grayscale") != std::string::npos;
  }
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { Set(color_, color); }
  // The asset path of the image; empty for none.
  const std::string& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::string path) { Set(mainTexture_, std::move(path)); }
  const Vector2& mainTextureOffset() const { return mainTextureOffset_; }
  void SetMainTextureOffset(const Vector2& offset) { Set(mainTextureOffset_, offset); }
  const Vector2& mainTextureScale() const { return mainTextureScale_; }
  void SetMainTextureScale(const Vector2& scale) { Set(mainTextureScale_, scale); }

  // Drawn as a grey copy of its texture (shaders named "…Grayscale…", as the sprite and UI grey materials).
  bool grayscale() const { return grayscale_; }

  // Changes with every write that changes a value and with every copy; never the same for two materials.
  std::uint64_t version() const { return version_; }

  // Named properties as shaders expose them: "_Color" is the main colour, "_MainTex" the main texture.
  static constexpr std::string_view kColorProperty = "_Color";
  static constexpr std::string_view kMainTexProperty = "_MainTex";
  bool HasProperty(std::string_view property) const {
    return property == kColorProperty || property == kMainTexProperty;
  }
  // The colour of a colour property; black for any other name.
  Color GetColor(std::string_view property) const { return property == kColorProperty ? color_ : Color::black; }
  // Sets a colour property; other names change nothing.
  void SetColor(std::string_view property, const Color& value) {
    if (property == kColorProperty) SetColor(value);
  }

  float alpha() const { return color_.a; }
  void SetAlpha(float a) {
    Color c = color_;
    c.a = a;
    SetColor(c);
  }

 private:
  // Takes the value and a new version when it differs from what is held; tells whether it did.
  bool Set(std::string& held, std::string&& value) {
    if (held == value) return false;
    held = std::move(value);
    version_ = NextVersion();
    return true;
  }
  template <typename T>
  bool Set(T& held, const T& value) {
    if (std::memcmp(&held, &value, sizeof(T)) == 0) return false;
    held = value;
    version_ = NextVersion();
    return true;
  }

  // What a draw list reads of every renderer's material each frame (the version) and on a change (the
  // colour, texture placement and grey flag) lies in the first line; the strings after.
  std::uint64_t version_ = NextVersion();
  Color color_ = Color::white;
  Vector2 mainTextureOffset_;
  Vector2 mainTextureScale_ = Vector2::one;
  bool grayscale_ = false;
  std::string name_;
  std::string shader_;
  std::string mainTexture_;
};

}  // namespace platform
