#pragma once
// A material as data: shader name, main colour, main texture with its offset and scale. Materials are shared
// by reference between renderers; a run-time copy (Material::Copy) lets the game change colour, alpha or
// texture offset for everything that shares the copy while the stored asset stays as it was.

#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace platform {

class Material {
 public:
  Material() = default;
  explicit Material(std::string shader) : shader(std::move(shader)) {}

  // A new material with the same values, named as the engine names copies.
  static std::shared_ptr<Material> Copy(const Material& source);

  std::string name;
  std::string shader;
  Color color = Color::white;
  std::string mainTexture;  // asset path of the image; empty for none
  Vector2 mainTextureOffset;
  Vector2 mainTextureScale = Vector2::one;

  // Drawn as a grey copy of its texture (shaders named "…Grayscale…", as the sprite and UI grey materials).
  bool grayscale() const { return shader.find("Grayscale") != std::string::npos; }

  // Named properties as shaders expose them: "_Color" is the main colour, "_MainTex" the main texture.
  static constexpr std::string_view kColorProperty = "_Color";
  static constexpr std::string_view kMainTexProperty = "_MainTex";
  bool HasProperty(std::string_view property) const {
    return property == kColorProperty || property == kMainTexProperty;
  }
  // The colour of a colour property; black for any other name.
  Color GetColor(std::string_view property) const { return property == kColorProperty ? color : Color::black; }
  // Sets a colour property; other names change nothing.
  void SetColor(std::string_view property, const Color& value) {
    if (property == kColorProperty) color = value;
  }

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
};

}  // namespace platform
