#include "city/CityComponents.h"

#include "data/assets/SO_Database.h"
#include "foundation/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

void CityObject::AddDynamicRenderer(platform::GameObject* element) {
  if (element == nullptr) return;
  platform::Transform* root = dynamicRenderers != nullptr ? dynamicRenderers : transform();
  platform::Transform* t = element->transform();
  t->SetParent(root, false);
  t->SetLocalPosition(platform::Vector3());
  t->SetLocalRotation(platform::Quaternion::identity);
}

platform::Vector3 CityObject::rendererPosition() const {
  const platform::Transform* root = dynamicRenderers != nullptr ? dynamicRenderers : transform();
  return root->position();
}

void CollectResourceRenderer::SetResource(ResourceKind type, std::int32_t amount) {
  if (platform::Text* text = _textAmount.get()) text->text = AppService::GetCurrencyString(amount);
  const SO_Database* database = AppService::isInitialized() ? AppService::Database() : nullptr;
  const std::shared_ptr<const platform::Sprite> sprite = database != nullptr ? database->GetResourceIcon(type) : nullptr;
  if (platform::Image* icon = _icon.get()) icon->sprite = sprite;
  platform::ParticleSystem* particles = _particles.get();
  if (particles == nullptr) return;
  if (auto* renderer = particles->gameObject()->GetComponent<platform::ParticleSystemRenderer>()) {
    // The effect's own copy: other effects made from the same template keep their pictures.
    renderer->material = renderer->material ? platform::Material::Copy(*renderer->material)
                                            : std::make_shared<platform::Material>();
    renderer->material->mainTexture = sprite ? sprite->texturePath() : std::string();
  }
  particles->Play();
}
