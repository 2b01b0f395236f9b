/*
 * Builds the two rows of the construction popup and ties each one to an entry component that holds
 * the row's key and its widgets. A click runs the other way: the button climbs to its row's
 * component, reads the kind there and passes it to the server manager as the id of the popup
 * click.
 */
#include "content/ConstructionEntries.h"

#include <string>

#include "city/BuildingPopups.h"
#include "content/Layout.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "presentation/buttons/ButtonListener.h"
#include "server/ServerManager.h"

namespace {

namespace ui = platform::ui;
using platform::Color;

const Color kRow(0.28f, 0.23f, 0.17f, 1.0f);
const Color kBuild(0.3f, 0.56f, 0.34f, 1.0f);
const Color kText(0.95f, 0.94f, 0.9f, 1.0f);

// An entry's build button: named by the entry's kind, so the tutorials find it by the kind, and reported
// to the server as a click on that kind.
class ButtonBuildKind : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(ButtonBuildKind)

  std::string GetButtonId() override {
    // Looked up on each call, so the id follows the entry's current kind. The button must stay
    // under the row that carries the component; elsewhere the id is empty.
    auto* entry = GetComponentInParent<UI_Template_BuildingConstruction>(true);
    return entry != nullptr ? entry->type() : std::string();
  }
  void OnButtonClick() override {
    const std::string kind = GetButtonId();
    // An empty id sends nothing.
    if (!kind.empty()) The::serverManager().ClickPopupButton(std::nullopt, kind);
  }
};

void Entry(platform::Transform* panel, const std::string& key, float y) {
  platform::Image* row = ui::CreateImage("Entry_" + key, panel, {460.0f, 56.0f}, kRow);
  content_layout::Place(row, {0.0f, y});
  row->raycastTarget = false;
  auto* entry = row->gameObject()->AddComponent<UI_Template_BuildingConstruction>();
  entry->entityId = key;
  platform::Text* name =
      content_layout::Label("Name", row->transform(), {280.0f, 50.0f}, "", 24, kText, {-80.0f, 0.0f});
  name->raycastTarget = false;
  entry->_textBuildingName = name;
  platform::RectTransform* requirements = ui::CreateRect("Requirements", row->transform(), {60.0f, 50.0f});
  content_layout::Place(requirements, {110.0f, 0.0f});
  entry->_uiRequirementsContainer = requirements;
  platform::Button* build = ui::CreateButton("Build", row->transform(), {100.0f, 46.0f}, "Build", kBuild);
  content_layout::Place(build, {175.0f, 0.0f});
  build->gameObject()->AddComponent<ButtonBuildKind>();
  entry->_uiButtonBuild = build;
}

}  // namespace

void AddConstructionEntries(platform::Transform* panel) {
  // Centres 60 units apart leave 4 units between rows 56 high.
  Entry(panel, "entry1", -20.0f);
  Entry(panel, "entry2", -80.0f);
}
