/*
 * Checks the data that drawing reads: gradients evaluated over time, sprites looked up by name,
 * materials copied at run time, and the version numbers that tell a reader whether something it
 * kept has changed. The version test is the central one: it runs one table of writes against a
 * mesh, a material, a sprite and an object name, and collects their versions in a single set. The
 * rows of that table depend on their order, since each starts from what the rows before it left
 * behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/SameBits.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

using platform::Color;
using platform::Gradient;
using platform::GradientMode;

TEST(Gradient, ANewGradientIsOpaqueWhite) {
  // Times outside 0 to 1 are included because evaluation has to accept them too.
  Gradient g;
  for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) EXPECT_EQ(g.Evaluate(t), Color::white);
}

TEST(Gradient, BlendsBetweenKeysAndHoldsTheEnds) {
  Gradient g;
  // Given out of order on purpose: keys are sorted by time.
  g.SetKeys({{Color(0, 0, 1), 0.75f}, {Color(1, 0, 0), 0.25f}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
  // Colour and alpha have separate keys and blend separately. At 0.5 the colour is halfway from
  // red at 0.25 to blue at 0.75, giving (0.5, 0, 0.5), while alpha is halfway from 1 at 0 to 0 at
  // 1. At 0.25 the colour is still pure red but alpha has already fallen to 0.75.
  struct Case {
    float t;
    Color expected;
  } cases[] = {
      {0.0f, Color(1, 0, 0, 1)},  // before the first colour key
      {0.25f, Color(1, 0, 0, 0.75f)}, {0.5f, Color(0.5f, 0, 0.5f, 0.5f)}, {0.75f, Color(0, 0, 1, 0.25f)},
      {1.0f, Color(0, 0, 1, 0)},      {5.0f, Color(0, 0, 1, 0)},  // clamped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    Color got = g.Evaluate(c.t);
    EXPECT_NEAR(got.r, c.expected.r, 1e-6f);
    EXPECT_NEAR(got.g, c.expected.g, 1e-6f);
    EXPECT_NEAR(got.b, c.expected.b, 1e-6f);
    EXPECT_NEAR(got.a, c.expected.a, 1e-6f);
  }
}

TEST(Gradient, FixedModeTakesTheNextKey) {
  Gradient g;
  g.mode = GradientMode::Fixed;
  g.SetKeys({{Color::red, 0.0f}, {Color::green, 0.5f}, {Color::blue, 1.0f}}, {});
  // The colour is that of the first key at or after the time: 0.1 already takes green from 0.5,
  // exactly 0.5 still takes it, and 0.51 moves on to blue.
  EXPECT_EQ(g.Evaluate(0.0f), Color::red);
  EXPECT_EQ(g.Evaluate(0.1f), Color::green);
  EXPECT_EQ(g.Evaluate(0.5f), Color::green);
  EXPECT_EQ(g.Evaluate(0.51f), Color::blue);
  EXPECT_EQ(g.Evaluate(0.51f).a, 1.0f);  // no alpha keys: opaque
}

TEST(SpriteAtlas, AnswersASpriteByNameOrNone) {
  platform::SpriteAtlas atlas("Icons");
  atlas.Add(std::make_shared<platform::Sprite>("resource-wood", "Textures/icons.png",
                                               platform::Rect(0, 0, 32, 32)));
  atlas.Add(std::make_shared<platform::Sprite>("resource-wood", "Textures/icons2.png",
                                               platform::Rect(0, 0, 64, 64), platform::Vector2(0, 0)));
  // Adding null is ignored. With the second sprite replacing the first of the same name, the count
  // stays at 1.
  atlas.Add(nullptr);
  EXPECT_EQ(atlas.spriteCount(), 1);
  auto sprite = atlas.GetSprite("resource-wood");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texturePath(), "Textures/icons2.png");  // the later one replaced the first
  EXPECT_EQ(sprite->size(), platform::Vector2(64, 64));
  EXPECT_EQ(atlas.GetSprite("resource-stone"), nullptr);
  EXPECT_EQ(atlas.GetSprite(""), nullptr);
}

TEST(Material, ARunTimeCopyChangesWithoutTouchingTheAsset) {
  platform::Material asset("Unlit/Color");
  asset.SetName("cellHexFogFull");
  asset.SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
  auto copy = platform::Material::Copy(asset);
  // This is a second pointer to the same copy, not another material, so changes made through one
  // must be seen through the other.
  std::shared_ptr<platform::Material> sharedByAnotherCell = copy;
  copy->SetAlpha(0.25f);
  copy->SetMainTextureOffset({0.5f, 0});
  // Setting the alpha replaces the fourth component and keeps the three colour values. The asset's
  // alpha of 1 and zero offset, checked below, show that the copy shares no state with it.
  EXPECT_EQ(sharedByAnotherCell->color(), Color(0.2f, 0.4f, 0.6f, 0.25f));
  EXPECT_EQ(sharedByAnotherCell->mainTextureOffset(), platform::Vector2(0.5f, 0));
  EXPECT_EQ(asset.alpha(), 1.0f);
  EXPECT_EQ(asset.mainTextureOffset(), platform::Vector2(0, 0));
  EXPECT_EQ(copy->shader(), "Unlit/Color");
  EXPECT_NE(copy->name(), asset.name());
}

// Readers that keep what they drew compare versions: every write that changes a mesh, a material, a sprite or
// a name takes a version none of them had before; a write of what is already held keeps the version.
TEST(ContentVersion, EveryChangeTakesAVersionNeverSeenBeforeAndAWriteOfTheSameKeepsIt) {
  platform::Mesh mesh;
  platform::Material material("Unlit/Color");
  platform::Sprite sprite("Icon", "Icons/icon.png", platform::Rect(0, 0, 32, 32));
  platform::GameObject* object = platform::GameObject::Create("Versioned");
  auto* renderer = object->AddComponent<platform::MeshRenderer>();
  // The version is kept as a function, not a number, because it has to be read both before and
  // after the write.
  struct Case {
    const char* what;
    std::function<void()> write;
    std::function<std::uint64_t()> version;
    bool changes;
  };
  auto ofMesh = [&] { return mesh.version(); };
  auto ofMaterial = [&] { return material.version(); };
  auto ofSprite = [&] { return sprite.version(); };
  auto ofName = [&] { return object->nameVersion(); };
  // A row marked as the same repeats the value just written and must therefore stay directly
  // behind it. The vertex row with -0.0f has to change the version although 0.0f == -0.0f, so the
  // comparison goes by bits. Writing a colour property other than the material's main one keeps
  // the version.
  const std::vector<Case> cases = {
      {"mesh vertices", [&] { mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}); }, ofMesh, true},
      {"the same vertices", [&] { mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}); }, ofMesh, false},
      {"a vertex's zero turned negative", [&] { mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, -0.0f}}); }, ofMesh, true},
      {"mesh triangles", [&] { mesh.SetTriangles({0, 1, 2}); }, ofMesh, true},
      {"the same triangles", [&] { mesh.SetTriangles({0, 1, 2}); }, ofMesh, false},
      {"mesh uvs", [&] { mesh.SetUV({{0, 0}, {0, 1}, {1, 1}}); }, ofMesh, true},
      {"the same uvs", [&] { mesh.SetUV({{0, 0}, {0, 1}, {1, 1}}); }, ofMesh, false},
      {"mesh colours", [&] { mesh.SetColors({Color::red, Color::green, Color::blue}); }, ofMesh, true},
      {"the same colours", [&] { mesh.SetColors({Color::red, Color::green, Color::blue}); }, ofMesh, false},
      {"fewer colours", [&] { mesh.SetColors({Color::red, Color::green}); }, ofMesh, true},
      {"mesh name", [&] { mesh.SetName("Triangle"); }, ofMesh, true},
      {"the same mesh name", [&] { mesh.SetName("Triangle"); }, ofMesh, false},
      {"mesh bounds", [&] { mesh.RecalculateBounds(); }, ofMesh, true},
      {"the same bounds", [&] { mesh.RecalculateBounds(); }, ofMesh, false},
      {"bounds of moved vertices", [&] {
         // The vertex at y = 2 pushes the bounds out. Both writes belong to one row, so the
         // version is read after the second.
         mesh.SetVertices({{0, 0, 0}, {0, 2, 0}, {1, 1, 0}});
         mesh.RecalculateBounds();
       }, ofMesh, true},
      {"mesh cleared", [&] { mesh.Clear(); }, ofMesh, true},
      {"an empty mesh cleared", [&] { mesh.Clear(); }, ofMesh, false},
      {"mesh assigned", [&] { mesh = platform::Mesh(); }, ofMesh, true},
      {"material name", [&] { material.SetName("Tint"); }, ofMaterial, true},
      {"material shader", [&] { material.SetShader("UI/Grayscale"); }, ofMaterial, true},
      {"the same shader", [&] { material.SetShader("UI/Grayscale"); }, ofMaterial, false},
      {"material colour", [&] { material.SetColor(Color::red); }, ofMaterial, true},
      {"the same colour", [&] { material.SetColor(Color::red); }, ofMaterial, false},
      {"material colour property",
       [&] { material.SetColor(platform::Material::kColorProperty, Color::blue); }, ofMaterial, true},
      {"another property", [&] { material.SetColor("_EmissionColor", Color::green); }, ofMaterial, false},
      {"material alpha", [&] { material.SetAlpha(0.5f); }, ofMaterial, true},
      {"the same alpha", [&] { material.SetAlpha(0.5f); }, ofMaterial, false},
      {"material texture", [&] { material.SetMainTexture("Icons/food"); }, ofMaterial, true},
      {"the same texture", [&] { material.SetMainTexture("Icons/food"); }, ofMaterial, false},
      {"material texture offset", [&] { material.SetMainTextureOffset({0.5f, 0}); }, ofMaterial, true},
      {"the same offset", [&] { material.SetMainTextureOffset({0.5f, 0}); }, ofMaterial, false},
      {"material texture scale", [&] { material.SetMainTextureScale({2, 2}); }, ofMaterial, true},
      {"the same scale", [&] { material.SetMainTextureScale({2, 2}); }, ofMaterial, false},
      {"material assigned", [&] { material = platform::Material("Unlit/Color"); }, ofMaterial, true},
      {"sprite name", [&] { sprite.SetName("Badge"); }, ofSprite, true},
      {"the same sprite name", [&] { sprite.SetName("Badge"); }, ofSprite, false},
      {"sprite borders", [&] { sprite.SetBorder({4, 4, 4, 4}); }, ofSprite, true},
      {"the same borders", [&] { sprite.SetBorder({4, 4, 4, 4}); }, ofSprite, false},
      {"a border's zero turned negative", [&] {
         sprite.SetBorder({0, 4, 4, 4});
         sprite.SetBorder({-0.0f, 4, 4, 4});
       }, ofSprite, true},
      {"sprite assigned another", [&] {
         sprite = platform::Sprite("Other", "Icons/other.png", platform::Rect(0, 0, 16, 16));
       }, ofSprite, true},
      {"object name", [&] { object->SetName("Renamed"); }, ofName, true},
      {"the same name", [&] { object->SetName("Renamed"); }, ofName, false},
      {"object name through a component", [&] { renderer->SetName("Versioned"); }, ofName, true},
  };
  // The starting versions go in first, so that no change can pass by returning to one of them.
  std::set<std::uint64_t> seen = {mesh.version(), material.version(), sprite.version(), object->nameVersion()};
  for (const Case& c : cases) {
    const std::uint64_t before = c.version();
    c.write();
    if (c.changes) {
      // Inserting fails if the version was seen before, on this object or on one of the others.
      // That is stricter than comparing with the version before the write: a number that went back
      // to an older value, or matched another object's, would be caught.
      EXPECT_TRUE(seen.insert(c.version()).second) << c.what;
    } else {
      EXPECT_EQ(c.version(), before) << c.what;
    }
  }
  // A copy is another content: it never shares its source's version, nor does a new one.
  const platform::Mesh meshCopy(mesh);
  const platform::Material materialCopy(material);
  const platform::Sprite spriteCopy(sprite);
  // Copies made by the constructor or by Copy and newly made objects go into the same set, so they
  // must differ from one another as well as from all versions seen before.
  for (std::uint64_t fresh : {meshCopy.version(), materialCopy.version(), spriteCopy.version(), platform::Mesh().version(),
                              platform::Material::Copy(material)->version(), platform::Material().version()}) {
    EXPECT_TRUE(seen.insert(fresh).second);
  }
  // Although the version is new, the content is carried over unchanged. The border is compared by
  // bits, which would also notice a zero that changed its sign.
  EXPECT_EQ(meshCopy.vertices(), mesh.vertices());
  EXPECT_EQ(materialCopy.shader(), material.shader());
  EXPECT_EQ(spriteCopy.texturePath(), sprite.texturePath());
  EXPECT_TRUE(platform::SameBits(spriteCopy.border(), sprite.border()));
  // No frame pump runs in this test, so there is no end of frame for a deferred Destroy to wait
  // for. The object and its renderer are removed at once.
  platform::Object::DestroyImmediate(object);
}

TEST(Material, IsGreyWhileItsShaderIsAGreyOne) {
  // The answer follows the current shader: it is carried into a copy, turns false with the default
  // sprite shader and true again with the grey interface one. A material made without a shader
  // name is not grey.
  platform::Material material("Sprites/Grayscale");
  EXPECT_TRUE(material.grayscale());
  EXPECT_TRUE(platform::Material(material).grayscale());
  material.SetShader("Sprites/Default");
  EXPECT_FALSE(material.grayscale());
  material.SetShader("UI/Grayscale");
  EXPECT_TRUE(material.grayscale());
  EXPECT_FALSE(platform::Material().grayscale());
}
