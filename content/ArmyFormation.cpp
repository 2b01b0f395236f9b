/*
 * Builds the formation panel, its opening button and the row element that the panel and the unit
 * choice popup both use. FormationUnit makes that element: the panel calls it directly for its
 * three rows, while the popup gets it through the registered template. The functions create nodes,
 * then hand pointers to them to the components that run the panel, the popup and the sliding.
 * RegisterArmyFormationTemplates has to run before the popup makes elements from the template.
 */
#include "content/ArmyFormation.h"

#include <string>

#include "city/combat/ArmyStanceButtons.h"
#include "city/combat/UIArmyFormation.h"
#include "content/Layout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ui/UIRepositioner.h"

namespace {

namespace ui = platform::ui;
using content_layout::Button;
using content_layout::kUiLayer;
using content_layout::Label;
using content_layout::Place;
using platform::Color;
using platform::Transform;
using platform::Vector2;

const Color kPanel(0.2f, 0.17f, 0.13f, 0.95f);
const Color kRow(0.32f, 0.26f, 0.19f, 1.0f);
const Color kTitle(0.93f, 0.86f, 0.66f, 1.0f);
const Color kBody(0.95f, 0.94f, 0.9f, 1.0f);
const Color kButton(0.3f, 0.45f, 0.56f, 1.0f);

// One row element: a background that takes the click, the unit icon, the amount under it and, with a slot,
// the row's numeral on the left.
UIFormationUnit* FormationUnit(const std::string& name, Transform* parent, Vector2 size, bool withSlot) {
  platform::Image* back = ui::CreateImage(name, parent, size, kRow);
  back->gameObject()->SetLayer(kUiLayer);
  auto* unit = back->gameObject()->AddComponent<UIFormationUnit>();
  platform::Image* icon = ui::CreateImage("Icon", back->transform(), {size.y - 12.0f, size.y - 12.0f});
  // With the icon out of the way of raycasts, a tap on it reaches the background, which carries
  // the unit component.
  icon->raycastTarget = false;
  Place(icon, {0.0f, 0.0f});
  unit->_iconUnit = icon;
  platform::RectTransform* amount = ui::CreateRect("Amount", back->transform(), {90.0f, 30.0f});
  // The offset is measured from the right edge: a 420 wide element puts the amount at 160,
  // spanning 115 to 205, 5 units short of its edge at 210.
  amount->SetAnchoredPosition({size.x / 2 - 50.0f, 0.0f});
  unit->_textContainer = amount;
  unit->_textAmount = Label("AmountText", amount, {90.0f, 30.0f}, "", 24, kBody, {0.0f, 0.0f});
  // Without a slot, _slotContainer and _textSlot are left as the component made them.
  if (withSlot) {
    platform::RectTransform* slot = ui::CreateRect("Slot", back->transform(), {60.0f, 30.0f});
    slot->SetAnchoredPosition({-size.x / 2 + 36.0f, 0.0f});
    unit->_slotContainer = slot->gameObject();
    unit->_textSlot = Label("SlotText", slot, {60.0f, 30.0f}, "", 24, kTitle, {0.0f, 0.0f});
  }
  return unit;
}

platform::GameObject* BuildFormationUnitElement() {
  return FormationUnit("FormationUnitElement", nullptr, {420.0f, 64.0f}, true)->gameObject();
}

template <class Listener>
Listener* IconButton(Transform* parent, const std::string& name, Vector2 at) {
  // The listener goes on the button's own object and is returned, so the caller can wire its icon.
  return Button(name, parent, {110.0f, 64.0f}, "", kButton, at)->gameObject()->AddComponent<Listener>();
}

}  // namespace

void RegisterArmyFormationTemplates() {
  platform::Template::Register("FormationUnitElement", BuildFormationUnitElement);
}

void FillSelectUnitForSlotPopup(PopupSelectUnitForSlot* popup) {
  // Elements are 64 high with 6 between them, so three take 3 * 64 + 2 * 6 = 204 of the 220 units
  // here.
  platform::RectTransform* list = ui::CreateRect("Units", popup->transform(), {440.0f, 220.0f});
  list->SetAnchoredPosition({0.0f, 20.0f});
  auto* layout = list->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 6.0f;
  popup->_selectionContent = list;
  // The name has to match the one given to Register above.
  popup->_elementTemplate = platform::Template("FormationUnitElement");
}

void AddArmyFormationPanel(Transform* canvas) {
  constexpr float kWidth = 300.0f;
  constexpr float kHeight = 360.0f;
  // Opened, the panel stands below the header and the player's widgets, above the bottom row of buttons.
  const Vector2 at{200.0f, -85.0f};
  // The parts are wired before any of them wakes.
  platform::detail::BuildScope build;

  // The mover lives on its own object beside the panel. Put on the panel, it would be switched off
  // along with it on closing and could not run to open it again.
  auto* mover = platform::GameObject::Create("ArmyFormationRepositioner")->AddComponent<UIRepositioner>();
  mover->transform()->SetParent(canvas, false);

  platform::Image* group = ui::CreateImage("ArmyFormationPanel", canvas, {kWidth, kHeight}, kPanel);
  group->gameObject()->SetLayer(kUiLayer);
  Place(group, at);
  Transform* panel = group->transform();
  auto* formation = group->gameObject()->AddComponent<UIArmyFormation>();

  Label("Title", panel, {kWidth, 36.0f}, "Formation", 28, kTitle, {-30.0f, kHeight / 2 - 26.0f});
  formation->_amountText = Label("ArmyCount", panel, {60.0f, 36.0f}, "0", 28, kBody, {kWidth / 2 - 40.0f, kHeight / 2 - 26.0f});

  platform::RectTransform* rows = ui::CreateRect("Rows", panel, {kWidth - 20.0f, 210.0f});
  rows->SetAnchoredPosition({0.0f, 20.0f});
  // The rows stand at 70, 0 and -70. Each is 64 high, which leaves gaps of 6 and keeps the outer
  // edges at 102, inside the container's 105.
  for (int i = 0; i < 3; ++i) {
    UIFormationUnit* row = FormationUnit("Row" + std::to_string(i), rows, {kWidth - 20.0f, 64.0f}, true);
    Place(row, {0.0f, 70.0f - 70.0f * static_cast<float>(i)});
  }
  formation->_infoContent = rows;

  auto* aggression = IconButton<ButtonChangeArmyAggression>(panel, "ChangeArmyAggression", {-75.0f, -120.0f});
  platform::Image* aggressionIcon = ui::CreateImage("Icon", aggression->transform(), {48.0f, 48.0f});
  // The icon covers part of the button, so it must not catch the taps meant for it.
  aggressionIcon->raycastTarget = false;
  aggression->_icon = aggressionIcon;
  auto* range = IconButton<ButtonChangeArmyRange>(panel, "ChangeArmyRange", {45.0f, -120.0f});
  platform::Image* rangeIcon = ui::CreateImage("Icon", range->transform(), {48.0f, 48.0f});
  rangeIcon->raycastTarget = false;
  range->_icon = rangeIcon;
  formation->changeAggressionButton = aggression;
  formation->changeRangeButton = range;

  Button("DeselectAllArmies", panel, {40.0f, 40.0f}, "X", Color(0.45f, 0.3f, 0.26f, 1.0f),
         {kWidth / 2 - 28.0f, -120.0f})
      ->gameObject()
      ->AddComponent<ButtonDeselectAllArmies>();
  Button("ArmyOptions", panel, {40.0f, 40.0f}, "?", kButton, {-kWidth / 2 + 28.0f, -120.0f})
      ->gameObject()
      ->AddComponent<ButtonArmyOptions>();

  // The button is a child of the canvas, not of the panel, so it stays on screen while the panel
  // is off.
  platform::Button* open =
      Button("ArmyFormationButton", canvas, {130.0f, 48.0f}, "Formation", kButton, {0.0f, 0.0f});
  content_layout::Anchor(open, {0.5f, 0.0f}, {-95.0f, 18.0f});

  mover->repositionerId = "ArmyFormation";
  // The cast relies on the panel being an image's node, whose transform is a RectTransform.
  mover->_group = static_cast<platform::RectTransform*>(panel);
  mover->_direction = UIRepositioner::Direction::Right;
  mover->_isOpen = false;
  // Closed, the panel is off: it takes no taps meant for the city beside the screen's edge.
  mover->hideWhenClosed = true;
  // This is the same point the panel was placed at above; both read it from one constant, so they
  // cannot drift apart.
  mover->_openedPosition = platform::Vector3(at.x, at.y, 0.0f);
  mover->_moveSpeed = 400.0f;
  mover->_buttonResize = open;
}
