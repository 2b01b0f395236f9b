/*
 * Drives the admin panel and its forms. The panel holds an input lock while it is enabled. Form
 * elements hook up their buttons in Awake, several of them prefill fields from the current player
 * and the city on screen, and a click turns the field texts into a request for AdminTools::Send.
 * The base element owns the shared parsing and the listener list, so a subclass has to run the
 * base Awake and OnDestroy. Amounts, ids and coordinate pairs go through a strict parser, while
 * the army's position fields use a lenient one. The entity dump is the one request here whose
 * answer is read.
 */
#include "devtools/AdminPanel.h"

#include <cctype>
#include <charconv>

#include "city/CityView.h"
#include "data/config/TroopConfig.h"
#include "data/config/TroopsSetup.h"
#include "data/models/CityModel.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "devtools/AdminRequests.h"
#include "devtools/AdminTools.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/utils/Utils.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "server/net/WWWRequest.h"

// ---- UI_Panel_Admin ----------------------------------------------------------------------------------------

void UI_Panel_Admin::OnEnable() {
  UI_Panel::OnEnable();
  AppService::LockInput();
  // Records that the lock is this panel's own, so that OnDisable gives back exactly the one taken
  // here.
  locked_ = true;
}

void UI_Panel_Admin::OnDisable() {
  UI_Panel::OnDisable();
  // Only a lock this panel took is given back: a panel disabled before it was ever enabled holds none.
  if (!locked_) return;
  // Cleared before the unlock, so a second disable without an enable in between returns early and
  // releases nothing twice.
  locked_ = false;
  AppService::UnlockInput();
}

// ---- UI_Panel_Admin_Element --------------------------------------------------------------------------------

std::string UI_Panel_Admin_Element::getCurrentCommander() {
  const auto& player = The::modelManager().currentPlayer();
  // Both a missing player and a player without a name give the empty text, which leaves a
  // prefilled field blank.
  return player ? player->name.value_or(std::string()) : std::string();
}

std::shared_ptr<MapPosition> UI_Panel_Admin_Element::getCurrentCity() {
  if (!CityView::IsCurrent()) return nullptr;
  CityView* view = CityView::View();
  if (view == nullptr || !view->model() || !view->model()->position) return nullptr;
  // Hands out a copy, so a caller that changes the position does not move the city in the model.
  return std::make_shared<MapPosition>(*view->model()->position);
}

// Accepts a text only if all of it is one integer that fits T. " +42 " gives 42 and "-3" gives -3,
// while "", "4 2" and "12a" are logged and give nothing. "3000000000" fails for 32 bits but passes
// for 64.
template <class T>
std::optional<T> UI_Panel_Admin_Element::Integer(std::string_view text) const {
  std::string_view trimmed = text;
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) trimmed.remove_prefix(1);
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.remove_suffix(1);
  std::string_view digits = trimmed;
  // std::from_chars takes a leading minus but no plus, so the plus is removed by hand.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  T value{};
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops without an error at the first character it cannot use: for "12a" it reads 12,
  // and only the comparison of end with the text's end rejects the rest.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    // Logs the text as typed, before trimming, under the runtime class name, so the message tells
    // which form rejected it.
    platform::Log::Error(std::string(TypeName()) + ": '" + std::string(text) + "' is not an integer");
    return std::nullopt;
  }
  return value;
}

// The template's body lives in this file, so other files can link only against the types
// instantiated here; a further integer type needs its own line.
template std::optional<std::int32_t> UI_Panel_Admin_Element::Integer<std::int32_t>(std::string_view) const;
template std::optional<std::int64_t> UI_Panel_Admin_Element::Integer<std::int64_t>(std::string_view) const;

// Reads "x:y": "12:-3" gives x 12 and y -3, and spaces round either number are allowed. Text
// without exactly one colon gives a default-built result and no log line; a half that is no
// integer is logged by Integer and gives ok false.
UI_Panel_Admin_Element::Coordinates UI_Panel_Admin_Element::Parse(std::string_view text) const {
  auto colon = text.find(':');
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) return {};
  auto x = Integer<std::int32_t>(text.substr(0, colon));
  auto y = Integer<std::int32_t>(text.substr(colon + 1));
  // Tested only after both halves were parsed, so a text with two bad numbers logs both.
  if (!x || !y) return {false, nullptr};
  return {true, MapPosition::Create(*x, *y)};
}

void UI_Panel_Admin_Element::Awake() {
  BaseBehaviour::Awake();
  Listen(_buttonSubmit, [this] { Submit(); });
}

void UI_Panel_Admin_Element::OnDestroy() {
  // The callbacks hold a bare pointer to this element, and a button may outlive it, so each
  // listener has to be removed here. A button that is already gone yields null and is skipped.
  for (auto& [button, id] : listeners_)
    if (platform::Button* b = button.get()) b->onClick.RemoveListener(id);
  listeners_.clear();
  BaseBehaviour::OnDestroy();
}

// Every click handler should be added through here, because only the recorded ids are removed in
// OnDestroy. A button that is not assigned is passed over, so a form may lack some of its buttons.
void UI_Panel_Admin_Element::Listen(const platform::Ref<platform::Button>& button, std::function<void()> action) {
  platform::Button* b = button.get();
  if (b == nullptr) return;
  listeners_.emplace_back(button, b->onClick.AddListener(std::move(action)));
}

std::string UI_Panel_Admin_Element::TextOf(const platform::Ref<platform::InputField>& field) {
  // A missing field reads as empty text: Integer rejects that, but a login is sent on empty.
  return field ? field->text() : std::string();
}

void UI_Panel_Admin_Element::SetText(const platform::Ref<platform::InputField>& field, const std::string& text) {
  if (field) field->SetText(text);
}

namespace {

// Writes the form that Parse reads back, so a prefilled field can be submitted untouched: x 12 and
// y -3 give "12:-3".
std::string CoordinatesText(const std::shared_ptr<MapPosition>& position) {
  if (!position) return std::string();
  return std::to_string(position->x) + ":" + std::to_string(position->y);
}

}  // namespace

// ---- City actions ------------------------------------------------------------------------------------------

void UI_Panel_Admin_Element_City_Actions::Awake() {
  UI_Panel_Admin_Element::Awake();
  SetText(_inputCommanderLogin, getCurrentCommander());
  // Worked out once, when the element awakes; the three fields do not follow a later change of
  // city.
  std::string city = CoordinatesText(getCurrentCity());
  SetText(_coords, city);
  SetText(_source, city);
  SetText(_destination, city);
  Listen(_takeover, [this] { Takeover(); });
  Listen(_maximize, [this] { Maximize(); });
}

void UI_Panel_Admin_Element_City_Actions::Submit() {
  // Both fields are parsed before either result is tested, so one click reports the errors of
  // both.
  auto source = Parse(TextOf(_source));
  auto destination = Parse(TextOf(_destination));
  if (!source.ok || !destination.ok) return;
  AdminTools::Send(std::make_shared<RequestTeleportCity>(source.position, destination.position));
}

void UI_Panel_Admin_Element_City_Actions::Takeover() {
  auto coords = Parse(TextOf(_coords));
  if (!coords.ok) return;
  AdminTools::Send(std::make_shared<RequestTakeoverCity>(TextOf(_inputCommanderLogin), coords.position));
}

void UI_Panel_Admin_Element_City_Actions::Maximize() { AdminTools::Send(std::make_shared<RequestMaxBuildings>()); }

// ---- Commander actions -------------------------------------------------------------------------------------

void UI_Panel_Admin_Element_Commander_Actions::Awake() {
  UI_Panel_Admin_Element::Awake();
  SetText(_login, getCurrentCommander());
  // Diamonds use the same amount and login fields as the gold that Submit grants; only the kind
  // differs.
  Listen(_addDiamonds, [this] { GrantWealth(ResourceKind::DIAMONDS); });
  Listen(_addLevelBuildings, [] { AdminTools::Send(std::make_shared<RequestAddLevel>()); });
  Listen(_sudo, [this] { AdminTools::Send(std::make_shared<RequestSudo>(TextOf(_sudoLogin))); });
}

void UI_Panel_Admin_Element_Commander_Actions::Submit() { GrantWealth(ResourceKind::GOLD); }

void UI_Panel_Admin_Element_Commander_Actions::GrantWealth(ResourceKind kind) {
  auto amount = Integer<std::int32_t>(TextOf(_amount));
  // An unreadable amount sends nothing, and Integer has already logged it. The sign is not
  // checked: "-50" goes out as -50.
  if (!amount) return;
  AdminTools::Send(std::make_shared<RequestGrantWealth>(kind, TextOf(_login), *amount));
}

// ---- Resources ---------------------------------------------------------------------------------------------

void UI_Panel_Admin_Element_Resources::Awake() {
  UI_Panel_Admin_Element::Awake();
  if (platform::Dropdown* dropdown = _dropdownResourceKind.get()) {
    dropdown->SetOptions(GetDropdownFromEnum<ResourceKind>());
    dropdown->SetValueWithoutNotify(0);
    // The value was set without a notification, so the caption is refreshed explicitly;
    // SelectedKind reads that caption.
    dropdown->RefreshShownValue();
  }
  Listen(_add10Button, [this] { Grant(10); });
  Listen(_add100Button, [this] { Grant(100); });
  Listen(_add1000Button, [this] { Grant(1000); });
  // The fourth button grants a hundred thousand, whatever its name says.
  Listen(_add10000Button, [this] { Grant(100000); });
  Listen(_clearButton, [] { AdminTools::Send(std::make_shared<RequestCleanResources>()); });
}

void UI_Panel_Admin_Element_Resources::Submit() { AdminTools::Send(std::make_shared<RequestGrantMaxResources>()); }

// Goes by the caption's text rather than the option's index, so the list's order need not match
// the enum's numbers. With no dropdown or caption the text is empty, and GOLD is the fallback
// handed to ToEnum.
ResourceKind UI_Panel_Admin_Element_Resources::SelectedKind() const {
  platform::Dropdown* dropdown = _dropdownResourceKind.get();
  std::string caption = dropdown != nullptr && dropdown->captionText ? dropdown->captionText->text : std::string();
  return Engine::Utils::ToEnum<ResourceKind>(caption, ResourceKind::GOLD);
}

void UI_Panel_Admin_Element_Resources::Grant(std::int32_t amount) {
  AdminTools::Send(std::make_shared<RequestGrantResource>(SelectedKind(), amount));
}

// ---- Spawn army --------------------------------------------------------------------------------------------

void UI_Panel_Admin_Element_SpawnArmy::Awake() {
  UI_Panel_Admin_Element::Awake();
  if (platform::Dropdown* dropdown = _troopsType.get()) GenerateTroopTypesDropdown(*dropdown);
}

// Runs at each enable, so the login, the city id and the position are filled afresh and typed
// values are replaced; the troop list is built only once, in Awake.
void UI_Panel_Admin_Element_SpawnArmy::OnEnable() {
  UI_Panel_Admin_Element::OnEnable();
  SetText(_inputCommanderLogin, getCurrentCommander());
  // Without a city on screen there is no city id to offer: the field stays as it is.
  if (CityView::IsCurrent())
    if (CityView* view = CityView::View()) SetText(_inputCityId, std::to_string(view->GetCityId()));
  GenerateRandomPosition();
}

// Also used by GuiTroopsType, so it works on the dropdown it is given and touches no element
// state. Null troops are skipped, but a troop without a type still adds an empty entry.
void UI_Panel_Admin_Element_SpawnArmy::GenerateTroopTypesDropdown(platform::Dropdown& dropdown) {
  std::vector<std::string> types;
  for (const auto& troop : The::troopsSetup().GetTroops())
    if (troop) types.push_back(troop->type.value_or(std::string()));
  // Troop types are identifiers: ignoring case letter by letter is the invariant order for them.
  std::stable_sort(types.begin(), types.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte
      // can be. Types that differ only in case compare equal, and the stable sort keeps them in
      // setup order.
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  });
  std::vector<platform::Dropdown::OptionData> options;
  // Moves each string out, so the types list must not be read after this loop.
  for (auto& type : types) options.push_back({std::move(type), nullptr});
  dropdown.SetOptions(std::move(options));
  dropdown.SetValueWithoutNotify(0);
  dropdown.RefreshShownValue();
}

void UI_Panel_Admin_Element_SpawnArmy::GenerateRandomPosition() {
  if (!CityView::IsCurrent()) return;
  CityView* view = CityView::View();
  if (view == nullptr || view->cityGrid() == nullptr) return;
  const std::int32_t w = view->cityGrid()->Width();
  const std::int32_t h = view->cityGrid()->Height();
  // Picks a cell near the middle of the grid: a width of 20 passes the bounds 7 and 13, and so
  // does 21, because the halving drops the remainder.
  SetText(_inputPositionX, std::to_string(platform::Random::Range(w / 2 - 3, w / 2 + 3)));
  SetText(_inputPositionY, std::to_string(platform::Random::Range(h / 2 - 3, h / 2 + 3)));
}

namespace {

std::string SelectedOption(const platform::Ref<platform::Dropdown>& dropdown) {
  platform::Dropdown* d = dropdown.get();
  // An empty list has no valid index, so it is caught before the value is used as one.
  if (d == nullptr || d->options().empty()) return std::string();
  return d->options()[static_cast<std::size_t>(d->value())].text;
}

}  // namespace

void UI_Panel_Admin_Element_SpawnArmy::Submit() {
  auto count = Integer<std::int32_t>(TextOf(_troopCount));
  // Stops at the first bad field: with an unreadable count the city id is not even looked at, so
  // one click logs only the count.
  if (!count) return;
  auto cityId = Integer<std::int64_t>(TextOf(_inputCityId));
  if (!cityId) return;
  // Empty position fields are 0; text that does not convert is 0 with Utils' log line.
  const std::int32_t x = Engine::Utils::ToInt32(Engine::Variant(TextOf(_inputPositionX)));
  const std::int32_t y = Engine::Utils::ToInt32(Engine::Variant(TextOf(_inputPositionY)));
  // One cell is passed for both position arguments, and the selected options go out as their
  // texts, not as indexes.
  AdminTools::Send(std::make_shared<RequestArmySpawn>(SelectedOption(_troopsType), *count, SelectedOption(_agression),
                                                      MapPosition::Create(x, y), MapPosition::Create(x, y), *cityId,
                                                      TextOf(_inputCommanderLogin)));
  // Draws a new cell for the next army, replacing typed coordinates too; without a city on screen
  // they stay.
  GenerateRandomPosition();
}

// ---- Spawn test armies -------------------------------------------------------------------------------------

void UI_Panel_Admin_Element_SpawnTestArmies::Awake() {
  UI_Panel_Admin_Element::Awake();
  SetText(_commanders, getCurrentCommander());
  Listen(_buttonSpawnBuildings, [] { AdminTools::Send(std::make_shared<RequestSpawnAllBuildings>()); });
  Listen(_buttonAddCity, [] { AdminTools::Send(std::make_shared<RequestAddCity>()); });
}

void UI_Panel_Admin_Element_SpawnTestArmies::Submit() {
  // The field's text is sent whole; nothing here splits or checks a list of names.
  AdminTools::Send(std::make_shared<RequestTestArmiesSpawn>(TextOf(_commanders)));
}

// ---- System actions ----------------------------------------------------------------------------------------

void UI_Panel_Admin_Element_System_Actions::Awake() {
  UI_Panel_Admin_Element::Awake();
  Listen(_disableSnapshots, [] { AdminTools::Send(std::make_shared<RequestSetSnapshotSave>(false)); });
  Listen(_enableSnapshots, [] { AdminTools::Send(std::make_shared<RequestSetSnapshotSave>(true)); });
  Listen(_makeAlly, [this] {
    auto ally = std::make_shared<RequestMakeAlly>();
    // Takes the field's text as it is, whereas DumpEntity reads the same field as a 64-bit number.
    ally->commander = TextOf(_entityRef);
    AdminTools::Send(std::move(ally));
  });
  Listen(_combatTest, [] { AdminTools::Send(AdminTools::CombatTest()); });
}

void UI_Panel_Admin_Element_System_Actions::Submit() { AdminTools::Send(std::make_shared<RequestSaveSnapshot>()); }

void UI_Panel_Admin_Element_System_Actions::DumpEntity() {
  auto ref = Integer<std::int64_t>(TextOf(_entityRef));
  if (!ref) return;
  auto request = AdminTools::Send(std::make_shared<RequestDumpEntity>(*ref));
  // Without a request object there is nothing to attach the answer handler to.
  if (!request) return;
  // The element may be gone when the answer arrives.
  platform::Ref<UI_Panel_Admin_Element_System_Actions> self(this);
  request->OnResponse([self](ResponsiveRequest& sent, const WWWRequest& exchange) {
    if (auto* element = self.get()) element->ShowEntityDump(sent, exchange);
  });
}

void UI_Panel_Admin_Element_System_Actions::ShowEntityDump(ResponsiveRequest&, const WWWRequest& exchange) {
  // The holder is opened first, so it shows even when there is no content area to fill.
  if (UI_Panel* holder = _dumpHolder.get()) holder->ToggleGroup(true);
  platform::RectTransform* content = _content.get();
  if (content == nullptr) return;
  // Goes from the last child to the first: detaching child 4 leaves 0 to 3 at their indexes, while
  // a forward loop would skip every second one.
  for (int i = content->childCount() - 1; i >= 0; --i) {
    platform::Transform* child = content->GetChild(i);
    // Destroyed at the end of the frame: leave the parent now, so the new lines are the only children.
    child->SetParent(nullptr, false);
    platform::Object::Destroy(child->gameObject());
  }
  const std::string text = exchange.ResponseText();
  std::size_t start = 0;
  // Makes one label per line and leaves after the piece with no newline behind it: "a\nb" gives
  // two labels, "a\n" gives "a" and an empty one, and an empty answer gives a single empty label.
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    platform::Text* label = platform::ui::CreateLabel("Line", content, {content->rect().width, 20.0f}, line, 14);
    // Server text, shown as it is.
    label->supportRichText = false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// ---- GuiTroopsType -----------------------------------------------------------------------------------------

void GuiTroopsType::Awake() {
  dropdown = platform::Ref<platform::Dropdown>(gameObject()->GetComponent<platform::Dropdown>());
  // The list is filled once, at Awake, and is not rebuilt if the troop setup changes later.
  if (platform::Dropdown* d = dropdown.get()) UI_Panel_Admin_Element_SpawnArmy::GenerateTroopTypesDropdown(*d);
}
