#include "content/CityScreen.h"

#include "city/CityComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Canvas.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"

void RegisterCollectResourceTemplate() {
  platform::Template::Register("CollectResourceRenderer", [] {
    platform::GameObject* root = platform::GameObject::Create("CollectResourceRenderer");
    auto* effect = root->AddComponent<CollectResourceRenderer>();

    platform::GameObject* burst = platform::GameObject::Create("Particles");
    burst->transform()->SetParent(root->transform(), false);
    effect->_particles = burst->AddComponent<platform::ParticleSystem>();
    burst->AddComponent<platform::ParticleSystemRenderer>();

    // A small world-space label a little above the building: 1 world unit is 100 canvas units.
    platform::RectTransform* board = platform::ui::CreateRect("Label", root->transform(), {160.0f, 48.0f});
    board->SetLocalPosition(platform::Vector3(0.0f, 1.2f, 0.0f));
    board->SetLocalScale(platform::Vector3(0.01f, 0.01f, 0.01f));
    board->gameObject()->AddComponent<platform::Canvas>()->renderMode = platform::RenderMode::WorldSpace;
    platform::Image* icon = platform::ui::CreateImage("Icon", board, {40.0f, 40.0f});
    icon->rectTransform()->SetAnchoredPosition(platform::Vector2(-50.0f, 0.0f));
    effect->_icon = icon;
    platform::Text* amount = platform::ui::CreateLabel("Amount", board, {100.0f, 48.0f}, "", 32);
    amount->rectTransform()->SetAnchoredPosition(platform::Vector2(30.0f, 0.0f));
    effect->_textAmount = amount;
    return root;
  });
}
