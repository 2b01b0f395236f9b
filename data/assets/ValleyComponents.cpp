/*
 * Puts world map models on screen. A cell gets its sprite from the database's valley table and
 * places itself by the model's coordinates; a label stores its model in SetCityInfo, and Refresh
 * carries it to the colour, background, texts and banner. Each widget reference is checked before
 * use, so a template may lack some of them. A model changed in place shows only after another
 * call.
 */
#include "data/assets/ValleyComponents.h"
#include "platform/Text.h"

#include "data/assets/SO_Database.h"
#include "data/assets/SO_Valley.h"
#include "data/models/WorldMapModel.h"
#include "data/core/AppService.h"
#include "platform/render/Canvas.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"

void WorldMapCell::SetOrUpdateModel(const std::shared_ptr<WorldMapCellModelv2>& model) {
  _model = model;
  // A null model is stored, but the sprite and position of the last one stay.
  if (!model) return;
  const SO_Database* database = AppService::Database();
  const SO_Valley* valley = database != nullptr ? database->Durira().get() : nullptr;
  // Without a database or valley table the sprite is null, which makes SetTile disable the
  // renderer.
  SetTile(valley != nullptr ? valley->GetValleySprite(model->tile) : nullptr);
  // The map's y becomes the z axis: a cell at x 3, y 5 stands at (3, 0, 5) relative to its parent.
  transform()->SetLocalPosition(platform::Vector3(static_cast<float>(model->x), 0.0f, static_cast<float>(model->y)));
}

void WorldMapCell::SetTile(const std::shared_ptr<const platform::Sprite>& sprite) {
  platform::SpriteRenderer* renderer = _terrainTop.get();
  if (renderer == nullptr) return;
  renderer->sprite = sprite;
  renderer->SetEnabled(sprite != nullptr);
}

// ---- ValleyCityInfo ----

void ValleyCityInfo::SetCityInfo(const std::shared_ptr<WorldMapCityModel>& model) {
  _model = model;
  Refresh();
}

void ValleyCityInfo::Refresh() {
  SetColor(_model);
  SetBackground(_model);
  if (platform::Text* name = _textCityName.get()) {
    name->supportRichText = false;
    // A missing model or name is passed on as an empty string, so the text is overwritten and the
    // previous city's name does not linger.
    name->text = platform::PlayerText(_model ? _model->name.value_or(std::string()) : std::string());
  }
  if (platform::Text* owner = _textCityOwnerName.get()) {
    owner->supportRichText = false;
    owner->text = platform::PlayerText(_model ? _model->ownerName.value_or(std::string()) : std::string());
  }
  if (platform::Image* banner = _iconBanner.get()) {
    const SO_Database* database = AppService::Database();
    // The banner does not depend on the model: every label asks for "bg", and the image is
    // disabled when no sprite comes back.
    banner->sprite = database != nullptr ? database->GetBannerImage(std::string("bg")) : nullptr;
    banner->SetEnabled(banner->sprite != nullptr);
  }
}

void ValleyCityInfo::SetColor(const std::shared_ptr<WorldMapCityModel>& model) {
  platform::Image* background = _background.get();
  // Unlike the texts, the colour is left as it was when there is no model; SetBackground treats
  // its sprite the same way.
  if (!model || background == nullptr) return;
  switch (model->attitude) {
    case AttitudeKind::Owner: background->color = _ownColor; break;
    case AttitudeKind::Enemy: background->color = _enemyColor; break;
    case AttitudeKind::Ally: background->color = _allyColor; break;
    default: background->color = _neutralColor; break;
  }
}

void ValleyCityInfo::SetBackground(const std::shared_ptr<WorldMapCityModel>& model) {
  platform::Image* background = _background.get();
  if (!model || background == nullptr) return;
  const SO_Database* database = AppService::Database();
  // Without a database the sprite is cleared, though the image stays enabled and keeps its colour.
  background->sprite =
      database != nullptr ? database->GetSpriteWorldMap(std::string(model->isCity ? "BannerCity" : "BannerLocation"))
                          : nullptr;
}

void ValleyCityInfo::SetPosition(const platform::Vector3& position) { transform()->SetPosition(position); }

void ValleyCityInfo::SetAlpha(float alpha) {
  if (platform::CanvasGroup* group = _canvasGroup.get()) group->alpha = alpha;
}
