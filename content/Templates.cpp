#include "content/Templates.h"

#include <string>

#include "city/combat/ArmyComponents.h"
#include "city/CityComponents.h"
#include "content/Armies.h"
#include "content/BuildingVisuals.h"
#include "content/City.h"
#include "content/DeveloperTools.h"
#include "content/CityScreen.h"
#include "content/WorldMapInterface.h"
#include "data/assets/ValleyComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/SpriteRenderer.h"

namespace {

// A template whose root carries the component T.
template <class T>
void Root(const std::string& name) {
  platform::Template::Register(name, [name] {
    platform::GameObject* root = platform::GameObject::Create(name);
    root->AddComponent<T>();
    return root;
  });
}

// A template of a plain object: looks, effects and displays whose behaviour comes with their subsystem.
void Plain(const std::string& name) {
  platform::Template::Register(name, [name] { return platform::GameObject::Create(name); });
}

// The generic building and obstacle objects hang their visuals under a child of their own: the ones that stay
// under its "Static" child, the level model under its "Dynamic" child.
template <class T>
void CityObjectRoot(const std::string& name, void (*decorate)(platform::GameObject*) = nullptr) {
  platform::Template::Register(name, [name, decorate] {
    platform::GameObject* root = platform::GameObject::Create(name);
    platform::GameObject* renderers = platform::GameObject::Create("Renderers");
    renderers->transform()->SetParent(root->transform(), false);
    platform::GameObject* still = platform::GameObject::Create("Static");
    still->transform()->SetParent(renderers->transform(), false);
    platform::GameObject* dynamic = platform::GameObject::Create("Dynamic");
    dynamic->transform()->SetParent(renderers->transform(), false);
    T* object = root->AddComponent<T>();
    object->_renderers = renderers->transform();
    object->_renderersStatic = still->transform();
    object->_renderersDynamic = dynamic->transform();
    if (decorate != nullptr) decorate(root);
    return root;
  });
}

}  // namespace

void RegisterContentTemplates() {
  // The asset database's shared objects.
  Plain("Progress");
  Root<LevelUpRenderer>("LevelUp");
  Plain("BuildingConstructionHammer");
  Plain("CollectResources");
  // The armies' figures, views, emblem and kill-feed popup.
  RegisterArmyTemplates();
  RegisterCollectResourceTemplate();

  // Buildings: the generic object, the scaffolds, the craft-order displays and the looks.
  CityObjectRoot<CityObjectBuilding>("Building", AddBuildingDebugLabel);
  Plain("Construction1x1");
  Plain("Construction2x2");
  Plain("Construction3x3");
  Plain("CraftOrderTroops");
  Plain("CraftOrderBarracks");

  // Obstacles: the generic object, their looks and the pieces between neighbouring rocks and trees.
  CityObjectRoot<CityObjectObstacle>("Obstacle");

  // The city cell, and the looks of buildings, obstacles and the pieces between obstacles.
  RegisterCityTemplates();
  RegisterBuildingVisualTemplates();

  // The world map's cell, city markers and city label.
  // A single world-map cell: its tile sprite on a child the cell shows or hides.
  platform::Template::Register("WorldMapCell", [] {
    platform::GameObject* root = platform::GameObject::Create("WorldMapCell");
    platform::GameObject* top = platform::GameObject::Create("TerrainTop");
    top->transform()->SetParent(root->transform(), false);
    root->AddComponent<WorldMapCell>()->_terrainTop = top->AddComponent<platform::SpriteRenderer>();
    return root;
  });
  RegisterWorldMapCityTemplates();
}
