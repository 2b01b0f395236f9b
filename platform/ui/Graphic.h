#pragma once
// UI graphics as model components: what a UI element shows (a colour, a material, a sprite or a text) and
// whether the pointer can hit it. Nothing is drawn here; the presentation framework's renderer draws them
// from these fields.
//
// Every graphic that is enabled on an active object is kept in one registry (in the order enabled), so a UI
// ray cast visits only those. Subclasses that override OnEnable or OnDisable must call the base.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace platform {

class Canvas;
class Material;
class RectTransform;
class Sprite;

class Graphic : public Component {
 public:
  Color color = Color::white;
  // Null: the graphic's default material.
  std::shared_ptr<Material> material;
  // Whether UI ray casts can hit it.
  bool raycastTarget = true;

  // Text graphics are the labels (grey-scale switches and the like leave them alone).
  virtual bool isTextGraphic() const { return false; }

  // The object's rectangle transform, or null when it has a plain transform.
  RectTransform* rectTransform() const;
  // The nearest canvas at or above the graphic, or null.
  Canvas* canvas() const;

  // The graphics enabled on active objects, in the order they were enabled.
  static const std::vector<Graphic*>& ActiveGraphics();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// A graphic that shows a sprite (none: a plain rectangle of its colour).
class Image : public Graphic {
 public:
  std::shared_ptr<const Sprite> sprite;
  bool preserveAspect = false;
};

// A text label.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;

  bool isTextGraphic() const override { return true; }
};

}  // namespace platform
