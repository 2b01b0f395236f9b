#pragma once
// UI graphics: what a UI element shows (a colour, a material, a sprite or a text) and whether the pointer
// can hit it. The draw list (platform/render/DrawList.h) reads these fields each frame.
//
// Every graphic that is enabled on an active object is kept in one registry (in the order enabled), so a UI
// ray cast visits only those. Subclasses that override OnEnable or OnDisable must call the base.
//
// Drawn colour = color × the transition tint (set by a selectable's colour-tint transition) × the material's
// colour, with alpha multiplied down the canvas groups above.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EnabledList.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/render/TextLayout.h"

namespace platform {

class Canvas;
class Material;
class RectTransform;
class Sprite;

namespace detail {
// Moves with every change of any graphic's raycastTarget.
inline std::uint64_t raycastTargetChanges = 0;
}  // namespace detail

// A graphic's raycastTarget: read and set as a bool. A change is counted, so the ray cast keeps its list of
// targets from one frame to the next instead of reading every graphic's flag each frame.
class RaycastTargetFlag {
 public:
  RaycastTargetFlag(bool on = true) : on_(on) {}  // NOLINT(google-explicit-constructor): set as a bool
  RaycastTargetFlag(const RaycastTargetFlag& other) = default;
  RaycastTargetFlag& operator=(const RaycastTargetFlag& other) { return *this = other.on_; }
  RaycastTargetFlag& operator=(bool on) {
    if (on != on_) {
      on_ = on;
      ++detail::raycastTargetChanges;
    }
    return *this;
  }
  operator bool() const { return on_; }  // NOLINT(google-explicit-constructor): read as a bool

 private:
  bool on_;
};

class Graphic : public Component {
 public:
  Graphic() { AddKind(component_kind::kGraphic); }
  Color color = Color::white;
  // Null: the graphic's default material.
  std::shared_ptr<Material> material;
  // Whether UI ray casts can hit it.
  RaycastTargetFlag raycastTarget = true;

  // Text graphics are the labels (grey-scale switches and the like leave them alone).
  virtual bool isTextGraphic() const { return false; }

  // The colour a selectable's transition lays over this graphic (white: none). Takes effect at once.
  const Color& tintColor() const { return tint_; }
  void CrossFadeColor(const Color& tint) { tint_ = tint; }

  // The object's rectangle transform, or null when it has a plain transform.
  RectTransform* rectTransform() const;
  // The nearest canvas at or above the graphic, or null.
  Canvas* canvas() const;

  // The graphics enabled on active objects, in the order they were enabled.
  static const std::vector<Graphic*>& ActiveGraphics();
  // Of those, the ones that take ray casts, in the same order; made again only after a graphic joined or
  // left the registry or a raycastTarget changed.
  static const std::vector<Graphic*>& ActiveRaycastTargets();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color tint_ = Color::white;
  EnabledPlace enabledPlace_;
};

// A graphic that shows a sprite (none: a plain rectangle of its colour).
class Image : public Graphic {
 public:
  Image() { AddKind(component_kind::kImage); }
  enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  enum Origin { OriginLeftOrBottom = 0, OriginRightOrTop = 1 };

  std::shared_ptr<const Sprite> sprite;
  // Shown instead of sprite while set (a sprite-swap transition sets it).
  std::shared_ptr<const Sprite> overrideSprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  // Sliced: whether the middle patch is drawn.
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;

  const Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
  // The shown share of a filled image, kept within 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

// A text label, laid out in its rectangle (platform/render/TextLayout.h).
class Text : public Graphic {
 public:
  Text() { AddKind(component_kind::kText); }
  enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
  enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Off: markup is shown as typed.
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;

  bool isTextGraphic() const override { return true; }

  // The layout for the current text, settings and rectangle; laid out again only when one of them changed.
  const TextLayout& layout() const;
  // The size the text wants unwrapped (width) and wrapped at the rectangle's width (height).
  float preferredWidth() const { return layout().preferredWidth; }
  float preferredHeight() const { return layout().preferredHeight; }

 private:
  mutable std::string laidOutText_;
  mutable TextSettings laidOutSettings_;
  mutable bool laidOut_ = false;
  mutable TextLayout layout_;
};

}  // namespace platform
