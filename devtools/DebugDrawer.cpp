/*
 * Turns a pointer position into a list of panels and paints them through the immediate-mode GUI.
 * The drawer registered in OnEnable calls DrawGUI, which passes the mouse position to Describe;
 * that checks the switches, picks what the ray hits and hands it to the row builders. The builders
 * only read models and return text, so the content of a frame can be examined without drawing it.
 * DrawContents then paints the rows, borrowing the debug table's shared text style for the
 * duration of the call. Describe's block order is the drawing order, so a later panel lands on top
 * of an earlier one.
 */
#include "devtools/DebugDrawer.h"

#include <algorithm>
#include <limits>

#include "city/combat/AbstractCombatEntity.h"
#include "data/models/ArmyOrderModel.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "data/models/WarTargetModel.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityView.h"
#include "data/assets/SO_Debug.h"
#include "data/config/BuildingConfig.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/MapPosition.h"
#include "data/models/WorldMapModel.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/utils/EnumNames.h"
#include "foundation/utils/Format.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Physics.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUI.h"
#include "presentation/camera/PlayerCamera.h"
#include "presentation/layers/LayerManager.h"
#include "worldmap/WorldMapCity.h"
#include "worldmap/WorldMapSegment.h"
#include "worldmap/WorldMapView.h"

using platform::Rect;
using platform::Vector2;

namespace {

constexpr const char* kNull = "NULL";

std::string Text(const std::shared_ptr<MapPosition>& position) {
  return position != nullptr ? position->ToString() : std::string(kNull);
}
std::string Text(const std::optional<std::string>& text) { return text ? *text : std::string(kNull); }
// Enums with registered names print as their name and other values go through the formatter. A
// plain std::string also lands here, because an exact match beats the conversion to std::optional
// in the overload above.
template <class T>
std::string Text(const T& value) {
  if constexpr (Engine::NamedEnum<T>)
    return Engine::EnumToString(value);
  else
    return Engine::Format("{0}", value);
}

DrawContent Title(const char* text) { return DrawContent::Center(std::string(text)); }
DrawContent Row(const char* label, const std::optional<std::string>& value) {
  return DrawContent::Row(std::string(label), value);
}
// The value is an empty string rather than an absent one, because an absent value would print
// "NULL" beside the heading.
DrawContent Heading(const char* label) { return DrawContent::Row(std::string(label), std::string()); }

// The initialization test comes first so that the table is not asked for before the services are
// up. Callers must handle the null this gives.
SO_Debug* Switches() { return AppService::isInitialized() ? AppService::Debug() : nullptr; }

// The hits of a ray from the pointer through the main camera, nearest first.
std::vector<platform::RaycastHit> HitsUnder(const Vector2& pointer) {
  // The player camera is preferred and the platform's main camera is the fallback; with neither
  // there is no ray and so no hits.
  platform::Camera* camera = PlayerCamera::cam();
  if (camera == nullptr) camera = platform::Camera::main();
  if (camera == nullptr) return {};
  auto hits = The::layerManager().RaycastAll(camera->ScreenPointToRay(pointer),
                                             std::numeric_limits<float>::infinity());
  // Callers take the first match as the nearest, so the order is established here instead of being
  // assumed of the ray cast. The stable sort keeps hits at equal distance in the order they were
  // returned.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const platform::RaycastHit& a, const platform::RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

// The hit cells, nearest first (a cell's colliders sit on children of its object).
std::vector<CityCell*> CellsUnder(const std::vector<platform::RaycastHit>& hits) {
  std::vector<CityCell*> cells;
  for (const auto& hit : hits) {
    platform::Collider* collider = hit.collider.get();
    if (collider == nullptr) continue;
    platform::GameObject* parent = collider->gameObject()->parentObject();
    CityCell* cell = parent != nullptr ? parent->GetComponent<CityCell>() : nullptr;
    // A cell hit through several colliders is kept once, at its nearest hit: hits on A, A, B give
    // A, B.
    if (cell != nullptr && std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
  }
  return cells;
}

// Finds the nearest T, provided the hits are already sorted. It looks at the collider's own
// object, unlike CellsUnder, which looks at the parent.
template <class T>
T* FirstHit(const std::vector<platform::RaycastHit>& hits) {
  for (const auto& hit : hits)
    if (platform::Collider* collider = hit.collider.get())
      if (T* found = collider->gameObject()->GetComponent<T>()) return found;
  return nullptr;
}

// Accepts a null cell so that a caller can pass on "nothing hit" without a test of its own.
CityObjectBuilding* BuildingOn(CityCell* cell) {
  if (cell == nullptr) return nullptr;
  CityObject* environment = cell->Environment();
  return environment != nullptr ? environment->GetBuilding() : nullptr;
}

// The order must not be null, because the war section reads it even when the army stands still;
// CombatEntityRows tests it before calling.
void AddPathRows(std::vector<DrawContent>& rows, const CombatEntityArmy& model,
                 const std::shared_ptr<ArmyOrderModel>& order) {
  rows.push_back(Heading("   \u25BCPath"));
  if (model.IsMoving()) {
    // Either step may be null. The rows below test each one, so a missing target reads, for
    // instance, "<position>->NULL" for the movement and "NULL" for the factor.
    auto current = order->CurrentStep();
    auto target = order->TargetStep();
    rows.push_back(Row("       stepTimeLeft:", Text(model.StepTimeLeftSeconds())));
    rows.push_back(Row("       totalTimeLeft:", Text(model.OrderTotalTimeLeftSeconds())));
    rows.push_back(Row("       progress:", Engine::Format("{0:0.00}", model.MovementProgress())));
    rows.push_back(Row("       currentTime:", Engine::Format("{0:0.0}", order->Left())));
    rows.push_back(Row("       currentStep:", Text(order->currentStep)));
    rows.push_back(Row("       length:", Text(order->path != nullptr ? order->path->Length() : 0)));
    rows.push_back(Row("       movement :", Engine::Format("{0}->{1}", Text(current ? current->position : nullptr),
                                                          Text(target ? target->position : nullptr))));
    rows.push_back(Row("       moveSpeed:", Text(order->movementSpeed)));
    rows.push_back(Row("       moveFactor:", target != nullptr ? Text(target->moveFactor) : std::string(kNull)));
  } else {
    rows.push_back(Heading("       NULL"));
  }
  rows.push_back(Heading("   \u25BCWar"));
  if (const auto& war = order->warTarget) {
    rows.push_back(Row("       warTarget:", Engine::Format("{0} {1}", Text(war->name), Text(war->position))));
    rows.push_back(Row("       warDistance:", Text(model.WarDistance())));
  } else {
    rows.push_back(Heading("       NULL"));
  }
}

}  // namespace

// Fills the centre only. DrawContents draws all three texts of every row, so the two unused ones
// have to stay empty.
DrawContent DrawContent::Center(const std::optional<std::string>& center) {
  return DrawContent{{}, {}, center ? *center : std::string(kNull)};
}

DrawContent DrawContent::Row(const std::optional<std::string>& left, const std::optional<std::string>& right) {
  return DrawContent{left ? *left : std::string(kNull), right ? *right : std::string(kNull), {}};
}

bool DebugDrawer::IsCityView() { return CityView::IsCurrent(); }
bool DebugDrawer::IsValleyView() { return WorldMapView::IsCurrent(); }

// Flips the pointer's y from bottom-left to top-left origin, then places the panel's centre half a
// height plus the offset below it. With a screen 1080 high, a pointer at y 700 and a height of
// 250, centerY is 380 + 125 + 40 = 545 and the top edge 420, which is 40 below the pointer. The
// height therefore cancels out of the top edge.
Rect DebugDrawer::GetRectFromHeight(const Vector2& pointer, float height) {
  float centerX = pointer.x;
  float centerY = static_cast<float>(platform::Screen::height()) - pointer.y + height * 0.5f + kPanelOffset;
  return Rect(centerX - kPanelWidth * 0.5f, centerY - height * 0.5f, kPanelWidth, height);
}

// Insets all four sides: the origin moves by the offset and each dimension loses it twice, so a
// 310 x 250 panel with offset 5 leaves 300 x 240.
Rect DebugDrawer::GetRectFromOffset(const Rect& rect, float offset) {
  return Rect(rect.x + offset, rect.y + offset, rect.width - offset * 2.0f, rect.height - offset * 2.0f);
}

std::vector<DrawContent> DebugDrawer::CityCellRows(CityCell& cell) {
  CityObject* environment = cell.Environment();
  // Master is tested before slave, so it wins if a cell reports both; a cell that is neither reads
  // "None".
  std::string masterSlave = cell.IsBuildingMaster() ? "isMaster" : cell.IsBuildingSlave() ? "isSlave" : "None";
  return {
      Title("---- City Cell ----"),
      Row("position:", Text(cell.position())),
      Row("obj contains:", Text(cell.ContainsEnvironment())),
      Row("obj type:", environment != nullptr ? Text(environment->environmentType()) : std::string("None")),
      Row("obj name:", environment != nullptr ? environment->type() : std::string("None")),
      Row("obj master/slave:", masterSlave),
      Row("combatants:", Text(cell.CountCombatEntities())),
      Row("fogState:", Text(cell.fogState())),
  };
}

std::vector<DrawContent> DebugDrawer::BuildingRows(const CityObjectBuilding& building) {
  const auto& model = building.model();
  // Everything after this line dereferences the model, so a building without one gets a two-row
  // panel whose type reads "NULL".
  if (model == nullptr) return {Title("---- Building ----"), Row("type:", std::nullopt)};
  auto config = model->config();
  // Keeps a missing list apart from an empty one: the first reads "NONE", the second "0".
  std::optional<std::string> craftOrders;
  if (model->craftOrders != nullptr) craftOrders = Text(static_cast<std::int32_t>(model->craftOrders->size()));
  return {
      Title("---- Building ----"),
      Row("type:", Text(model->type)),
      Row("level:", Text(model->level)),
      Row("size:", Text(building.size())),
      Row("position:", Text(model->position)),
      Row("maxLevel:", config != nullptr ? Text(config->MaxLevel()) : std::string(kNull)),
      Row("health:", Text(model->health)),
      Row("state:", Text(model->state)),
      Row("seconds:", Text(model->seconds)),
      Row("secondsMax:", Text(model->secondsMax)),
      Row("craftOrders:", craftOrders ? *craftOrders : std::string("NONE")),
  };
}

std::vector<DrawContent> DebugDrawer::CombatEntityRows(AbstractCombatEntity& entity) {
  const auto& model = entity.model();
  std::vector<DrawContent> rows{
      Title("________ Combat Entity ________"),
      Row("name:", entity.PresentationName()),
      Row("att:", Text(entity.Attitude())),
      Row("pos:", Text(model != nullptr ? model->position : nullptr)),
      Row("isMoving:", Text(entity.IsMoving())),
      Row("isRendererMoving:", Text(entity.IsRendererMoving())),
      Heading("\u25BCOrder"),
  };
  // The order section depends on the army object alone. Without one it reads "NULL"; with one that
  // has no model or no order, nothing follows the heading.
  CityCombatEntityArmy* army = entity.GetEntityObject();
  if (army != nullptr) {
    if (const auto& armyModel = army->armyModel())
      if (auto order = armyModel->GetOrder()) AddPathRows(rows, *armyModel, order);
  } else {
    rows.push_back(Heading("     NULL"));
  }
  // A group takes precedence: when the entity has one, the single-army section below is left out,
  // even if there is also an army object.
  if (CityCombatEntityGroup* group = entity.GetEntityGroup()) {
    const auto& groupModel = group->groupModel();
    rows.push_back(Title("_________ Army Group _________"));
    rows.push_back(Row("armies:", groupModel ? Text(groupModel->armyCount) : std::string(kNull)));
    rows.push_back(Row("players:", groupModel ? Text(groupModel->playerCount) : std::string(kNull)));
    // A borrowed pointer into the group model, used only within this block. Null means no list and
    // gives a "NULL" line, while an empty list shows "(0)" with no names under it.
    const auto* owners = groupModel != nullptr ? groupModel->ownerNames.get() : nullptr;
    rows.push_back(Row("\u25BCOwners", owners != nullptr ? Engine::Format("({0})", static_cast<std::int32_t>(owners->size()))
                                                         : std::string()));
    if (owners != nullptr) {
      for (const auto& name : *owners) rows.push_back(DrawContent::Row("     " + Text(name), std::string()));
    } else {
      rows.push_back(Heading("     NULL"));
    }
  } else if (army != nullptr) {
    const auto& armyModel = army->armyModel();
    auto id = army->armyId();
    rows.push_back(Title("____________ Army ____________"));
    rows.push_back(Row("modelId:", id != nullptr ? id->ToString() : std::string(kNull)));
    rows.push_back(Row("aggression:", armyModel ? Text(armyModel->aggression) : std::string(kNull)));
    rows.push_back(Row("formationId:", armyModel ? Text(armyModel->formationId()) : std::string(kNull)));
    rows.push_back(Row("troops:", Text(army->CountTroops())));
  }
  return rows;
}

std::vector<DrawContent> DebugDrawer::CombatEntitiesRows(CityCell& cell) {
  // Counts one attitude by fetching its entities and taking the size. The total row comes from the
  // cell's own count and is not the sum of these three.
  auto count = [&cell](AttitudeKind attitude) {
    return Text(static_cast<std::int32_t>(cell.GetCombatEntities(attitude).size()));
  };
  return {
      Row("Combat entities:", Text(cell.CountCombatEntities())),
      Row("    - owned:", count(AttitudeKind::Owner)),
      Row("    - enemy:", count(AttitudeKind::Enemy)),
      Row("    - allied:", count(AttitudeKind::Ally)),
  };
}

std::vector<DrawContent> DebugDrawer::ValleyCellRows() { return {Title("---- Durira Cell ----")}; }

std::vector<DrawContent> DebugDrawer::ValleyCityRows(const WorldMapCity& city) {
  const auto& model = city.model();
  // Stays absent without a model or an owner, which Row turns into "NULL". The position row needs
  // no such care, since it is read from the marker and not from the model.
  std::optional<std::string> ownerId;
  if (model != nullptr && model->owner != nullptr) ownerId = model->owner->ToString();
  return {
      Title("---- Durira City ----"),
      Row("cityId:", model ? Text(model->cityId) : std::string(kNull)),
      Row("ownerId:", ownerId),
      Row("ownerName:", model ? model->ownerName : std::nullopt),
      Row("image:", model ? model->image : std::nullopt),
      Row("position:", Engine::Format("{0}, {1}", city.position().x, city.position().y)),
  };
}

// Leaves early without the debug table, with all switches off or over UI, then lets each enabled
// overlay append its panels. A new overlay switch must also join the early test below, or its
// block is not reached when it is the only one on.
std::vector<DebugDrawer::Panel> DebugDrawer::Describe(const Vector2& pointer) {
  std::vector<Panel> panels;
  SO_Debug* debug = Switches();
  if (debug == nullptr) return panels;
  // With every overlay off (the shipped table) a frame asks nothing, not even the UI ray cast.
  if (!debug->overlayCityCell() && !debug->overlayCombatEntities() && !debug->overlayCombatEntity() &&
      !debug->overlayEnvironment() && !debug->overlayValleyCities())
    return panels;
  if (AppService::IsOverUI(pointer)) return panels;
  // Adds a row panel at the pointer. Heights are fixed by the caller and not derived from the
  // rows: 250 leaves 240 inside, room for 12 rows of 20, of which CityCellRows uses 8. Check the
  // height when adding rows to a builder.
  auto panel = [&](float height, std::vector<DrawContent> rows) {
    panels.push_back({GetRectFromHeight(pointer, height), std::move(rows), std::nullopt});
  };
  bool city = IsCityView();
  bool valley = IsValleyView();
  // Filled on first use and then reused, so one call casts at most one ray however many overlays
  // are on, and none when only the entity list is.
  std::optional<std::vector<platform::RaycastHit>> hits;
  auto hitsUnder = [&]() -> const std::vector<platform::RaycastHit>& {
    if (!hits) hits = HitsUnder(pointer);
    return *hits;
  };

  if (city && debug->overlayCityCell()) {
    auto cells = CellsUnder(hitsUnder());
    if (!cells.empty()) panel(250.0f, CityCellRows(*cells.front()));
  }
  // This list is independent of what lies under the pointer, so it uses no hits and is placed
  // relative to the screen's centre.
  if (city && debug->overlayCombatEntities()) {
    CityView* view = CityView::View();
    CityCombat* combat = view != nullptr ? view->uiCombat.get() : nullptr;
    if (combat != nullptr) {
      auto models = combat->GetCombatEntityModels();
      float width = static_cast<float>(platform::Screen::width());
      float height = static_cast<float>(platform::Screen::height());
      // A null model still takes its slot and prints, say, "2. NULL", so the printed numbers match
      // positions in the combat's list.
      for (std::size_t i = 0; i < models.size(); ++i) {
        const auto& model = models[i];
        int index = static_cast<int>(i);
        std::string text =
            model != nullptr
                ? Engine::Format("{0}. {1}   {2}", index,
                                 Text(model->presentation ? model->presentation->name : std::nullopt),
                                 Text(model->position))
                : Engine::Format("{0}. NULL", index);
        // Entries are 32 high at a step of 37, which leaves gaps of 5. On a 1920 x 1080 screen
        // entry 0 sits at x 460, y 540 and entry 2 at y 614. The rows stay empty because a set
        // label makes DrawGUI ignore them.
        panels.push_back({Rect(width * 0.5f - 500.0f, height * 0.5f + 37.0f * static_cast<float>(i), 200.0f, 32.0f),
                          {}, std::move(text)});
      }
    }
  }
  if (city && debug->overlayCombatEntity()) {
    // Searches past empty cells to the nearest one holding combatants, whereas the cell and
    // building overlays look at the front cell only. The break keeps this to one panel: full
    // detail for a single entity, counts by attitude otherwise.
    for (CityCell* cell : CellsUnder(hitsUnder())) {
      if (!cell->ContainsCombatEntities()) continue;
      auto entities = cell->GetCombatEntities();
      if (entities.size() == 1)
        panel(570.0f, CombatEntityRows(*entities.front()));
      else
        panel(160.0f, CombatEntitiesRows(*cell));
      break;
    }
  }
  if (city && debug->overlayEnvironment()) {
    auto cells = CellsUnder(hitsUnder());
    if (CityObjectBuilding* building = BuildingOn(cells.empty() ? nullptr : cells.front()))
      panel(300.0f, BuildingRows(*building));
  }
  // The two lookups are independent, so a pointer over both a segment and a marker gives two
  // panels, the city's drawn second.
  if (valley && debug->overlayValleyCities()) {
    if (FirstHit<WorldMapSegment>(hitsUnder()) != nullptr) panel(150.0f, ValleyCellRows());
    if (WorldMapCity* marker = FirstHit<WorldMapCity>(hitsUnder())) panel(150.0f, ValleyCityRows(*marker));
  }
  return panels;
}

void DebugDrawer::DrawContents(const std::vector<DrawContent>& rows, const Rect& rect) {
  SO_Debug* debug = Switches();
  // Holding the shared pointer keeps the style alive while it is used by reference. The fallback
  // is a local copy, so changes to it do not reach the GUI's default style.
  std::shared_ptr<platform::GUIStyle> shared = debug != nullptr ? debug->guiStyle() : nullptr;
  platform::GUIStyle fallback = platform::GUI::defaultStyle();
  platform::GUIStyle& style = shared != nullptr ? *shared : fallback;
  Rect group = GetRectFromOffset(rect, 5.0f);
  platform::GUI::BeginGroup(group);
  // The alignment is changed in place on what may be the debug table's own style, so it must be
  // restored on every way out; an early return added to the loop's path would leak the last
  // alignment to other users.
  const platform::TextAnchor saved = style.alignment;
  // Coordinates inside the group start at its own corner, hence the zero origin; the third row
  // begins at y 40.
  Rect row(0.0f, 0.0f, group.width, kRowHeight);
  constexpr float kSpacing = 0.0f;
  // Each row draws left, right and centre over the same rectangle. Since titles fill only the
  // centre and other rows only the sides, the texts do not collide.
  for (const DrawContent& content : rows) {
    style.alignment = platform::TextAnchor::MiddleLeft;
    platform::GUI::Label(row, content.left, style);
    style.alignment = platform::TextAnchor::MiddleRight;
    platform::GUI::Label(row, content.right, style);
    style.alignment = platform::TextAnchor::MiddleCenter;
    platform::GUI::Label(row, content.center, style);
    row.y += row.height + kSpacing;
  }
  style.alignment = saved;
  platform::GUI::EndGroup();
}

const std::shared_ptr<platform::Texture2D>& DebugDrawer::backgroundTexture() {
  // The texture is created once, but its pixel is repainted on each call, so a colour changed in
  // the debug table shows at the next draw. Without the table it is black at 0.6 alpha.
  if (_backgroundTexture == nullptr) _backgroundTexture = platform::Texture2D::Create(1, 1);
  SO_Debug* debug = Switches();
  _backgroundTexture->SetPixel(0, 0, debug != nullptr ? debug->backgroundColor() : platform::Color(0.0f, 0.0f, 0.0f, 0.6f));
  // SetPixel alone does not reach the texture that is drawn; Apply uploads the change.
  _backgroundTexture->Apply();
  return _backgroundTexture;
}

void DebugDrawer::DrawGUI() {
  platform::Vector3 mouse = platform::Input::mousePosition();
  for (const Panel& panel : Describe(Vector2(mouse.x, mouse.y))) {
    platform::GUI::DrawTexture(panel.rect, backgroundTexture());
    if (panel.label)
      platform::GUI::Label(panel.rect, *panel.label);
    else
      DrawContents(panel.rows, panel.rect);
  }
}

void DebugDrawer::OnEnable() {
  BaseBehaviour::OnEnable();
  // Zero means not registered, so a repeated enable does not add a second drawer. The callback
  // holds a Ref and tests it before use instead of relying on a raw this.
  if (drawerId_ == 0)
    drawerId_ = platform::GUI::AddDrawer([self = platform::Ref<DebugDrawer>(this)] {
      if (self) self->DrawGUI();
    });
}

void DebugDrawer::OnDisable() {
  if (drawerId_ != 0) platform::GUI::RemoveDrawer(drawerId_);
  // Clearing the id lets the next OnEnable register again.
  drawerId_ = 0;
  BaseBehaviour::OnDisable();
}
