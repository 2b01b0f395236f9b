#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

using platform::Color;
using platform::Gradient;
using platform::GradientMode;

TEST(Gradient, ANewGradientIsOpaqueWhite) {
  Gradient g;
  for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) EXPECT_EQ(g.Evaluate(t), Color::white);
}

TEST(Gradient, BlendsBetweenKeysAndHoldsTheEnds) {
  Gradient g;
  // Given out of order on purpose: keys are sorted by time.
  g.SetKeys({{Color(0, 0, 1), 0.75f}, {Color(1, 0, 0), 0.25f}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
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
  asset.name = "cellHexFogFull";
  asset.color = Color(0.2f, 0.4f, 0.6f, 1.0f);
  auto copy = platform::Material::Copy(asset);
  std::shared_ptr<platform::Material> sharedByAnotherCell = copy;
  copy->SetAlpha(0.25f);
  copy->mainTextureOffset = {0.5f, 0};
  EXPECT_EQ(sharedByAnotherCell->color, Color(0.2f, 0.4f, 0.6f, 0.25f));
  EXPECT_EQ(sharedByAnotherCell->mainTextureOffset, platform::Vector2(0.5f, 0));
  EXPECT_EQ(asset.alpha(), 1.0f);
  EXPECT_EQ(asset.mainTextureOffset, platform::Vector2(0, 0));
  EXPECT_EQ(copy->shader, "Unlit/Color");
  EXPECT_NE(copy->name, asset.name);
}
