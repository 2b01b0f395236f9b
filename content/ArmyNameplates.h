#pragma once
// The city's layer of army nameplates. Each army places its plate over its banner point every frame; after
// that, this layer
// - fits every plate to its name, so a name of any length is shown whole (the plate grows, never the font
//   shrinks), with the army-count banner beside the name rather than past the plate's edge;
// - stacks the plates that would cover each other: the plate lower on the screen (the nearer army) keeps its
//   place and the other is lifted just above it, so every name stays readable;
// - keeps every plate between the screen's bars (MarkerArea): an army under the header shows its plate just
//   below it, and a plate that stacking would lift into the header goes below the plates it meets instead.
// When no plate moved, resized or came or went since the last frame, the last stacking is kept as it is; a
// plate is fitted again only when its name, its banner or its parts changed.

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

class ArmyEmblem;
class BannerArmyCount;

namespace platform {
class GameObject;
class Image;
class RectTransform;
class Text;
}

class ArmyNameplates : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ArmyNameplates)

  // The gap kept between stacked plates, in the layer's units.
  float gap = 2.0f;
  // A layer of buttons over the city (the buildings' job buttons): the plates step aside from them as from
  // each other, so no button hides a name.
  platform::Ref<platform::RectTransform> avoid;

  // Fits and stacks the plates now (the frame does it after every army has placed its plate).
  void Arrange();

 protected:
  void LateUpdate() override;
  // The plates are left to their armies while the layer is off.
  void OnDisable() override;

 private:
  // What a plate's fit was worked out from: while all of it holds, the plate is fitted as it is.
  struct FitKey {
    const platform::Text* name = nullptr;
    const BannerArmyCount* banner = nullptr;
    const platform::Image* icon = nullptr;
    std::string text;
    int fontSize = 0;
    int fontStyle = 0;
    int alignment = 0;
    bool richText = false;
    int horizontalOverflow = 0;
    int verticalOverflow = 0;
    float lineSpacing = 0.0f;
    platform::Rect nameRect;
    bool bannerShown = false;
    // Every part of the key but the text, which a check reads from the name itself.
    bool SameLook(const FitKey&) const;
  };
  struct Plate {
    const platform::GameObject* object = nullptr;
    // Its parts as last found, kept so that a plate seen again is not searched for them every frame.
    platform::Ref<ArmyEmblem> emblem;
    ArmyEmblem* emblemNow = nullptr;  // the emblem as this stacking found it, alive until it ends
    // Where the parts the next stacking reads first lay at this one (the emblem's count and its order box's
    // handle, the order box and the name): asked for ahead of the plate, never read through.
    std::array<const char*, 4> ahead{};
    platform::RectTransform* rect = nullptr;
    platform::Vector2 wanted;  // where its army put it
    platform::Vector2 placed;  // where it stands after stacking
    float left = 0, right = 0, below = 0, above = 0;  // its extent around its position, scaled
    bool fitted = false;  // fit and width hold for the plate as it is
    FitKey fit;
    float width = 0.0f;
  };
  // Fits the plate unless what its fit reads is as it was; answers the plate's width.
  static float FitPlate(Plate& plate, ArmyEmblem& emblem);
  static void LetGo(std::vector<Plate>& plates);

  std::vector<Plate> plates_;
  std::vector<Plate> obstacles_;
  // This frame's lists, kept between frames so that a frame makes no new ones.
  std::vector<Plate> next_;
  std::vector<Plate> nextObstacles_;
  std::vector<std::size_t> order_;
  // A placed plate's or obstacle's box grown by the gap, in a column of the widest plate's width.
  struct Placed {
    float below, above, left, right;
    std::size_t order;  // when it was placed: of two boxes a plate covers, it steps past the earlier
  };
  struct Column {
    std::vector<Placed> byBottom;
    float tallest = 0.0f;  // the tallest box in it: how far below a box's bottom its top may be
  };
  std::unordered_map<long, Column> columns_;
};
