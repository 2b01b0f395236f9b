#pragma once
// The components on the roots of the world map's templates: a single world-map cell shown as one sprite,
// and the label of a city.

#include <memory>

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {
class CanvasGroup;
class Image;
class Sprite;
class SpriteRenderer;
class Text;
}  // namespace platform

class WorldMapCellModelv2;
class WorldMapCityModel;

// One compact cell (it names its own position) drawn with the world-map atlas sprite of its tile.
class WorldMapCell : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(WorldMapCell)

  platform::Ref<platform::SpriteRenderer> _terrainTop;

  const std::shared_ptr<WorldMapCellModelv2>& model() const { return _model; }
  // Keeps the model, shows its tile's sprite (none for Default) and stands at (x, 0, y).
  void SetOrUpdateModel(const std::shared_ptr<WorldMapCellModelv2>& model);
  // The renderer shows the sprite, and is enabled only when there is one.
  void SetTile(const std::shared_ptr<const platform::Sprite>& sprite);

 private:
  std::shared_ptr<WorldMapCellModelv2> _model;
};

// The label over a city on the world map: its name, its owner's name, a background coloured by the
// player's attitude to the owner and a banner. Names are other players' text: they are shown as typed,
// never read as markup.
class ValleyCityInfo : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ValleyCityInfo)

  platform::Ref<platform::Text> _textCityName;
  platform::Ref<platform::Text> _textCityOwnerName;
  platform::Ref<platform::Image> _iconBanner;
  platform::Ref<platform::Image> _background;
  platform::Ref<platform::CanvasGroup> _canvasGroup;
  platform::Color _ownColor = platform::Color::white;
  platform::Color _allyColor = platform::Color::white;
  platform::Color _enemyColor = platform::Color::white;
  platform::Color _neutralColor = platform::Color::white;

  const std::shared_ptr<WorldMapCityModel>& Model() const { return _model; }
  void SetCityInfo(const std::shared_ptr<WorldMapCityModel>& model);
  void Refresh();
  // The background's colour by the attitude; nothing without a model.
  void SetColor(const std::shared_ptr<WorldMapCityModel>& model);
  // "BannerCity" for a city, "BannerLocation" for a location; nothing without a model.
  void SetBackground(const std::shared_ptr<WorldMapCityModel>& model);
  void SetPosition(const platform::Vector3& position);
  void SetAlpha(float alpha);

 private:
  std::shared_ptr<WorldMapCityModel> _model;
};
