/*
 * Sets up what the city screen needs for placing buildings: the tile template, the placer object
 * with its collider and menu, a row of toggle buttons, and the city list. The placer stands in the
 * world outside the canvas, and the menu on the canvas reaches it through its target. The placer
 * names the tile template that RegisterPlacementTemplates registers, so the two names must stay
 * equal. BuildCity calls the scene part and afterwards moves the city list into the header.
 */
#include "content/CityPlacement.h"

#include <string>

#include "city/BuildingPlacer.h"
#include "worldmap/CityList.h"
#include "content/CityMeshes.h"
#include "content/Layout.h"
#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"

namespace {

namespace ui = platform::ui;
using content_layout::Place;
using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

const Color kTile(0.3f, 1.0f, 0.3f, 0.6f);
const Color kToolbar(0.22f, 0.3f, 0.42f, 1.0f);
const Color kList(0.16f, 0.18f, 0.24f, 1.0f);
const Color kListText(1.0f, 1.0f, 1.0f, 1.0f);
// Over the cells' ground and frames, under the buildings' looks.
constexpr int kOrderTiles = 4;

// T is the component that gives the button its behaviour; the toolbar's buttons otherwise differ
// only in name, label and position.
template <class T>
void ToolbarButton(platform::Transform* parent, const std::string& name, const std::string& label, Vector2 at) {
  content_layout::Button(name, parent, {130.0f, 48.0f}, label, kToolbar, at)->gameObject()->AddComponent<T>();
}

}  // namespace

void RegisterPlacementTemplates() {
  platform::Template::Register("BuildingPlacerTile", [] {
    GameObject* tile = GameObject::Create("BuildingPlacerTile");
    auto* renderer = tile->AddComponent<platform::MeshRenderer>();
    // On cells one unit wide, 0.92 leaves a gap of 0.08 between neighbouring tiles. Height 0.04
    // lifts them just over the fog, which lies at 0.03.
    renderer->mesh = content_meshes::Quad(0.92f, 0.92f, 0.04f);
    renderer->material = AppService::GetMaterial(kTile);
    // Order 4 falls between the fog's 3 and the objects' 10 in City.cpp.
    renderer->sortingOrder = kOrderTiles;
    return tile;
  });
}

void AddPlacementSceneParts(platform::Transform* canvas) {
  // The placer's box stands one unit tall over its footprint; the placer sizes it per building.
  GameObject* placerObject = GameObject::Create("BuildingPlacer");
  auto* box = placerObject->AddComponent<platform::BoxCollider>();
  // Half the height, so the base of the box lies at the placer's own origin.
  box->center = Vector3(0.0f, 0.5f, 0.0f);
  box->size = Vector3(1.0f, 1.0f, 1.0f);
  GameObject* content = GameObject::Create("Content");
  content->transform()->SetParent(placerObject->transform(), false);
  GameObject* grid = GameObject::Create("Grid");
  grid->transform()->SetParent(placerObject->transform(), false);
  // Far below the city until a placement starts.
  placerObject->transform()->SetPosition(Vector3(0.0f, -100.0f, 0.0f));
  // The fields below are filled after AddComponent returns, so nothing that runs while the
  // component is being added can rely on them.
  auto* placer = placerObject->AddComponent<BuildingPlacer>();
  placer->_collider = box;
  placer->_renderContent = content->transform();
  placer->_renderGrid = grid->transform();
  placer->_templateGrid = platform::Template("BuildingPlacerTile");
  placer->gridColoring = GridColoringType::SameColor;

  // The widget over the placer, on the interface plane.
  platform::RectTransform* menuRect = ui::CreateRect("BuildingPlacementMenu", canvas, {10.0f, 10.0f});
  auto* menu = menuRect->gameObject()->AddComponent<BuildingPlacementMenu>();
  menu->target = placerObject->transform();

  // The toolbar, in the bottom row between the build button and the settings, right of the formation button.
  platform::RectTransform* toolbar = ui::CreateRect("CityToolbar", canvas, {410.0f, 48.0f});
  content_layout::Anchor(toolbar, {0.5f, 0.0f}, {185.0f, 18.0f});
  // Three buttons of 130 with gaps of 10 fill the width of 410 exactly: centres at -140, 0 and 140
  // reach from -205 to 205. A fourth button needs a wider toolbar and new centres.
  ToolbarButton<ButtonToggleFogOfWar>(toolbar, "ToggleFogOfWar", "Fog", {-140.0f, 0.0f});
  ToolbarButton<ButtonToggleGrid>(toolbar, "ToggleGrid", "Grid", {0.0f, 0.0f});
  ToolbarButton<ButtonToggleTerraformMode>(toolbar, "ToggleTerraformMode", "Terraform", {140.0f, 0.0f});

  // The player's cities; choosing one opens it.
  platform::Image* listImage = ui::CreateImage("CityList", canvas, {260.0f, 44.0f}, kList);
  // BuildCity finds this object by the name "CityList" among the canvas's direct children, then
  // anchors it in the header with the same corner and offset. A new name or position has to be
  // changed there too.
  content_layout::Anchor(listImage, {1.0f, 1.0f}, {-10.0f, -10.0f});
  auto* dropdown = listImage->gameObject()->AddComponent<platform::Dropdown>();
  // The caption starts empty and leaves a margin of 10 at the sides and 2 above and below.
  dropdown->captionText = content_layout::Label("CityListCaption", listImage->transform(), {240.0f, 40.0f},
                                                "", 22, kListText, {0.0f, 0.0f});
  listImage->gameObject()->AddComponent<CityList>()->_dropdown = dropdown;
}
