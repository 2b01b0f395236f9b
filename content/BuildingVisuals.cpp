#include "content/BuildingVisuals.h"

#include <string>

#include "city/BuildingRenderers.h"
#include "city/CityComponents.h"
#include "content/CityMeshes.h"
#include "foundation/core/DestroyInTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Mesh.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"
#include "presentation/widgets/UI_Progress.h"
#include "presentation/widgets/UI_timer.h"

namespace {

namespace ui = platform::ui;
using content_meshes::AddMesh;
using platform::Color;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;

const Color kBarBack(0.12f, 0.12f, 0.12f, 0.85f);
const Color kBarFill(0.25f, 0.85f, 0.3f, 1.0f);
const Color kBarText(1.0f, 1.0f, 1.0f, 1.0f);
const Color kScaffold(0.93f, 0.55f, 0.12f, 1.0f);
const Color kLevelUp(1.0f, 0.95f, 0.45f, 1.0f);
const Color kCraftTroops(0.2f, 0.45f, 0.95f, 1.0f);
const Color kCraftBarracks(0.85f, 0.2f, 0.85f, 1.0f);

// Above the buildings' looks.
constexpr int kOrderEffects = 12;
// How long a level-up column stands.
constexpr float kLevelUpSeconds = 2.0f;

// The bar over a changing building: a dark frame, a green fill from the left, the time left above it.
void RegisterProgress() {
  platform::Template::Register("Progress", [] {
    platform::RectTransform* root = ui::CreateRect("Progress", nullptr, {96.0f, 14.0f});
    platform::Image* back = ui::CreateImage("Back", root, {96.0f, 14.0f}, kBarBack);
    back->raycastTarget = false;
    platform::RectTransform* frame = ui::CreateRect("Frame", root, {92.0f, 10.0f});
    platform::Image* fill = ui::CreateImage("Fill", frame, {92.0f, 10.0f}, kBarFill);
    fill->raycastTarget = false;
    platform::Text* label = ui::CreateLabel("Time", root, {120.0f, 20.0f}, "", 14);
    label->alignment = platform::TextAnchor::MiddleCenter;
    label->color = kBarText;
    label->raycastTarget = false;
    label->rectTransform()->SetAnchoredPosition({0.0f, 17.0f});

    GameObject* object = root->gameObject();
    auto* timer = object->AddComponent<UI_timer>();
    timer->_text = label;
    auto* progress = object->AddComponent<UI_Progress>();
    progress->_fillType = UI_Progress::FillType::Scale;
    progress->_fillFrame = frame;
    progress->_fillBar = fill->rectTransform();
    auto* bar = object->AddComponent<ProgressRenderer>();
    bar->_timer = timer;
    bar->_progress = progress;
    object->SetActive(false);
    return object;
  });
}

// A scaffold of a footprint of n x n cells, centred as the building's visuals are: a frame on the ground
// and a post at each corner.
void RegisterScaffold(int n) {
  const std::string name = "Construction" + std::to_string(n) + "x" + std::to_string(n);
  platform::Template::Register(name, [name, n] {
    GameObject* root = GameObject::Create(name);
    const float side = static_cast<float>(n) - 0.1f;
    AddMesh(root->transform(), "Frame", content_meshes::Frame(side, side, 0.12f, 0.04f), kScaffold, kOrderEffects);
    for (int corner = 0; corner < 4; ++corner) {
      platform::MeshRenderer* post =
          AddMesh(root->transform(), "Post", content_meshes::Box(0.12f, 1.0f, 0.12f), kScaffold, kOrderEffects);
      post->transform()->SetLocalPosition(
          Vector3((corner % 2 == 0 ? -0.5f : 0.5f) * side, 0.0f, (corner < 2 ? -0.5f : 0.5f) * side));
    }
    return root;
  });
}

// A column of one unit of footprint that the level-up effect scales; it removes itself after two seconds.
void RegisterLevelUp() {
  platform::Template::Register("LevelUp", [] {
    GameObject* root = GameObject::Create("LevelUp");
    Transform* column = GameObject::Create("Column")->transform();
    column->SetParent(root->transform(), false);
    AddMesh(column, "Mesh", content_meshes::Box(0.9f, 1.0f, 0.9f), kLevelUp, kOrderEffects);
    auto* effect = root->AddComponent<LevelUpRenderer>();
    effect->_renderer = column;
    root->AddComponent<Engine::DestroyInTime>()->delay = kLevelUpSeconds;
    return root;
  });
}

// A small flag over a building with craft orders.
void RegisterCraftMarker(const std::string& name, Color color) {
  platform::Template::Register(name, [name, color] {
    GameObject* root = GameObject::Create(name);
    platform::MeshRenderer* flag =
        AddMesh(root->transform(), "Flag", content_meshes::Pyramid(0.35f, 0.5f, 0.35f), color, kOrderEffects);
    flag->transform()->SetLocalPosition(Vector3(0.0f, 1.3f, 0.0f));
    return root;
  });
}

}  // namespace

void RegisterBuildingVisualTemplates() {
  RegisterProgress();
  for (int n = 1; n <= 3; ++n) RegisterScaffold(n);
  RegisterLevelUp();
  RegisterCraftMarker("CraftOrderTroops", kCraftTroops);
  RegisterCraftMarker("CraftOrderBarracks", kCraftBarracks);
}
