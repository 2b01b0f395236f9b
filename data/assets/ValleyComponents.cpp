#include "data/assets/ValleyComponents.h"

#include "data/assets/SO_Database.h"
#include "data/assets/SO_Valley.h"
#include "data/models/WorldMapModel.h"
#include "foundation/core/AppService.h"
#include "platform/render/Sprite.h"
#include "platform/ui/SpriteRenderer.h"

void WorldMapCell::SetOrUpdateModel(const std::shared_ptr<WorldMapCellModelv2>& model) {
  _model = model;
  if (!model) return;
  const SO_Database* database = AppService::Database();
  const SO_Valley* valley = database != nullptr ? database->Durira().get() : nullptr;
  SetTile(valley != nullptr ? valley->GetValleySprite(model->tile) : nullptr);
  transform()->SetLocalPosition(platform::Vector3(static_cast<float>(model->x), 0.0f, static_cast<float>(model->y)));
}

void WorldMapCell::SetTile(const std::shared_ptr<const platform::Sprite>& sprite) {
  platform::SpriteRenderer* renderer = _terrainTop.get();
  if (renderer == nullptr) return;
  renderer->sprite = sprite;
  renderer->SetEnabled(sprite != nullptr);
}
