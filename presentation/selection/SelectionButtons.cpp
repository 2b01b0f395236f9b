/*
 * Runs the menu of selection buttons that opens around a point in the world. Open empties the
 * upper and lower packers, has them build buttons from the given records and stores the point,
 * which LateUpdate turns into a canvas position again each frame. Pack gives the buttons slots on
 * an arc and the packer's Update eases them there, so circulating only has to change slot numbers.
 * A button's own click and the auto-selector's timer both end in SelectionButtons::ClickButton,
 * which closes the menu if the record asks for it and calls its handlers.
 */
#include "presentation/selection/SelectionButtons.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "data/events/EventManager.h"
#include "data/models/CityBuildingModel.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/MathUtils.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "presentation/selection/SelectionMarker.h"
#include "presentation/ui/KeepOnScreen.h"
#include "presentation/views/View.h"
#include "presentation/views/ViewManager.h"

using platform::Vector2;
using platform::Vector3;

namespace {

// The anchored position of a UI rectangle with its depth, as one 3D value.
Vector3 AnchoredPosition3D(platform::RectTransform& rect) {
  Vector2 p = rect.anchoredPosition();
  return {p.x, p.y, rect.localPosition().z};
}

void SetAnchoredPosition3D(platform::RectTransform& rect, const Vector3& p) {
  rect.SetAnchoredPosition({p.x, p.y});
  // Read after the anchored position is written, so x and y are already the new ones and only the
  // depth is replaced.
  Vector3 local = rect.localPosition();
  if (local.z != p.z) rect.SetLocalPosition({local.x, local.y, p.z});
}

// Asks the tutorial's focus, when one is set.
bool CloseAllowed() { return !SelectionButtons::FocusAllowsClose || SelectionButtons::FocusAllowsClose(); }

}  // namespace

// These hooks are set from outside, and each is tested before it is called. While unset, closing
// counts as allowed, opening on a building does nothing, an unregistered building leaves the menu
// open and the camera is not moved.
std::function<bool()> SelectionButtons::FocusAllowsClose;
std::function<void(SelectionButtons& menu, CityObjectBuilding& building)> SelectionButtons::OpenOnBuilding;
std::function<bool(const SelectionButtons& menu, const std::shared_ptr<CityBuildingModel>& model)>
    SelectionButtons::ShowsBuildingModel;
std::function<void(const platform::Vector3& point, const platform::Vector3& screen)>
    SelectionButtons::MoveCameraToShow;

// ---- BaseSelectionButton ----

void BaseSelectionButton::SetButton(SelectionButtonDataPtr data) {
  _data = std::move(data);
  SetCommand(_data ? _data->jobId : std::nullopt);
}

void BaseSelectionButton::SetCommand(const std::optional<std::string>& command) {
  GuiReference* reference = GetComponent<GuiReference>();
  // The reference is added and initialised once, on first use. Later commands only change its key,
  // and having no command sets an empty key.
  if (reference == nullptr) {
    reference = gameObject()->AddComponent<GuiReference>();
    reference->Init(_button.get(), rectTransform());
  }
  reference->SetKey(command.value_or(""));
}

void BaseSelectionButton::ClickButton() {
  if (SelectionButtons* menu = SelectionButtons::Singleton()) menu->ClickButton(this);
}

std::string BaseSelectionButton::GetButtonId() { return _data ? _data->jobId.value_or("") : std::string(); }

// ---- SelectionButton ----

void SelectionButton::SetButton(SelectionButtonDataPtr data) {
  // The base goes first because SetTitle builds the object's name from _data. The argument is
  // moved from here, so the record is read back from _data below; a null record clears the title
  // and icon and gives the plain background.
  BaseSelectionButton::SetButton(std::move(data));
  const SelectionButtonData* d = _data.get();
  SetTitle(d != nullptr ? d->title : std::nullopt);
  SetIcon(d != nullptr ? d->icon : nullptr);
  if (platform::Image* background = _background.get()) {
    if (SO_Database* database = AppService::Database()) {
      background->sprite = database->GetSpriteCanvasSpace(
          d != nullptr && d->isActive ? "selection_button_background_selected" : "selection_button_background");
    }
  }
}

void SelectionButton::UpdateText() { SetTitle(_data ? _data->title : std::nullopt); }

void SelectionButton::SetTitle(const std::optional<std::string>& title) {
  std::string text = title.value_or("");
  if (platform::Text* label = _titleText.get()) label->text = text;
  if (platform::GameObject* holder = _titleParent.get()) holder->SetActive(!text.empty());
  // A button set up from a command alone has no record, so its brackets stay empty.
  gameObject()->SetName("SelectionButton[" + (_data ? _data->jobId.value_or("") : std::string()) + "]");
}

void SelectionButton::SetIcon(const SelectionButtonData::SpritePtr& icon) {
  if (platform::Image* image = _icon.get()) {
    image->sprite = icon;
    image->SetEnabled(icon != nullptr);
  }
}

void SelectionButton::PlaySelectionChanged() {
  // Only the inner visual shrinks. The button's own scale is driven by the packer's Update, which
  // would overwrite a change made there; SelectionButton::Update eases the visual back to full
  // size.
  if (platform::RectTransform* visual = _renderer.get()) visual->SetLocalScale(Vector3::one * 0.9f);
}

void SelectionButton::OnEnable() {
  BaseSelectionButton::OnEnable();
  // Clears a shrink that was cut short when the object was disabled, so the button does not
  // reappear small.
  if (platform::RectTransform* visual = _renderer.get()) visual->SetLocalScale(Vector3::one);
}

void SelectionButton::Update() {
  platform::RectTransform* visual = _renderer.get();
  if (visual == nullptr || visual->localScale() == Vector3::one) return;
  visual->SetLocalScale(
      Vector3::Lerp(visual->localScale(), Vector3::one, platform::Time::deltaTime() * SELECTION_EFFECT_SPEED));
}

// ---- SelectionButtonsPacker ----

void SelectionButtonsPacker::PackEvent::Circulate(int offset) {
  int count = static_cast<int>(anchorPositions.size());
  if (count == 0) return;
  for (auto& [rect, index] : entries) {
    // The remainder keeps the sign of the dividend: going back from slot 0 of 5 gives -1, and
    // adding 5 makes it slot 4.
    index = (index + offset) % count;
    if (index < 0) index += count;
  }
}

std::vector<SelectionButton*> SelectionButtonsPacker::Create(const std::vector<SelectionButtonDataPtr>* data) {
  std::vector<SelectionButton*> created;
  if (data != nullptr) {
    for (const SelectionButtonDataPtr& d : *data) created.push_back(Create(d));
  }
  // Runs even without data, so the layout of earlier buttons is replaced by one for the children
  // present now.
  Pack();
  return created;
}

SelectionButton* SelectionButtonsPacker::Create(SelectionButtonDataPtr data) {
  SelectionButton* button = Create();
  if (button != nullptr) button->SetButton(std::move(data));
  return button;
}

SelectionButton* SelectionButtonsPacker::Create() {
  SO_Database* database = AppService::Database();
  platform::GameObject* copy = database != nullptr ? database->GetSelectionButtonInstance() : nullptr;
  SelectionButton* button = copy != nullptr ? copy->GetComponent<SelectionButton>() : nullptr;
  if (button == nullptr) {
    Engine::Logger::LogError("SelectionButtonsPacker.Create: no selection button template");
    // A copy without the button component would stay behind as a stray object, so it is destroyed
    // before null is returned.
    if (copy != nullptr) platform::Object::DestroyImmediate(copy);
    return nullptr;
  }
  platform::Transform* t = copy->transform();
  t->SetParent(transform(), false);
  // Starts invisible at scale zero; the packer's Update grows it to the size of the moment.
  t->SetLocalScale(Vector3::zero);
  t->SetLocalRotation(platform::Quaternion::identity);
  buttons.emplace_back(button);
  // Pack counts active children only, so the copy has to be active before Pack runs.
  copy->SetActive(true);
  return button;
}

std::vector<SelectionButton*> SelectionButtonsPacker::Create(int count) {
  std::vector<SelectionButton*> created;
  // Failed creations stay in the list as null, and nothing is laid out until the caller runs Pack.
  for (int i = 0; i < count; ++i) created.push_back(Create());
  return created;
}

SelectionButton* SelectionButtonsPacker::Create(const std::string& command) {
  SO_Database* database = AppService::Database();
  return Create(command, AppService::GetSelectionButtonTitle(command),
                database != nullptr ? database->GetSpriteSelectionButton(command) : nullptr);
}

SelectionButton* SelectionButtonsPacker::Create(const std::string& command, const std::optional<std::string>& title,
                                                SelectionButtonData::SpritePtr icon) {
  SelectionButton* button = Create();
  if (button == nullptr) return nullptr;
  // Key, title and icon are set without a record, so a click on this button finds no handler and
  // simply closes the menu.
  button->SetCommand(command);
  button->SetTitle(title);
  button->SetIcon(icon);
  return button;
}

Vector3 SelectionButtonsPacker::AnchorFor(int index, int count) const {
  // This is half the arc, which centres the slots on its middle. With _angle 30 and three buttons
  // it is 30: Up gives -30, 0 and 30 degrees, while Down gives 210, 180 and 150, running the
  // opposite way round. A single button gets 0 or 180.
  float half = _angle * static_cast<float>(std::max(count - 1, 0)) * 0.5f;
  float angle = 0.0f;
  if (_style == RenderStyle::Up) {
    angle = -half + _angle * static_cast<float>(index);
  } else if (_style == RenderStyle::Down) {
    angle = (half + 180.0f) - _angle * static_cast<float>(index);
  }
  Vector2 p = Engine::MathUtils::GetPointOnCircleOutline(angle, _radius);
  return {p.x, p.y, 0.0f};
}

void SelectionButtonsPacker::Pack() {
  // Slots follow the order of the active children. The new layout replaces the old one whole, so
  // any earlier circulation is lost, and it has to be built again whenever buttons are added.
  std::vector<platform::RectTransform*> children = GetActiveChildren();
  int count = static_cast<int>(children.size());
  PackEvent layout;
  layout.anchorPositions.reserve(children.size());
  for (int i = 0; i < count; ++i) {
    platform::RectTransform* child = children[static_cast<std::size_t>(i)];
    Vector3 anchor = AnchorFor(i, count);
    layout.anchorPositions.push_back(anchor);
    child->SetLocalScale(Vector3::zero);
    layout.entries[child] = i;
    // Buttons start at the centre for Update to move them outwards; with a negative move speed
    // they are put on their anchors directly.
    SetAnchoredPosition3D(*child, _speedMove >= 0.0f ? Vector3::zero : anchor);
  }
  _packEvent = std::move(layout);
}

void SelectionButtonsPacker::DestroyButtons() {
  // Destruction is immediate because Open builds and packs new buttons in the same call, and Pack
  // would otherwise still count the old ones as active children.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    if (SelectionButton* button = it->get()) platform::Object::DestroyImmediate(button->gameObject());
  }
  buttons.clear();
}

std::vector<platform::RectTransform*> SelectionButtonsPacker::GetActiveChildren() {
  std::vector<platform::RectTransform*> children;
  platform::Transform* own = transform();
  for (int i = 0; i < own->childCount(); ++i) {
    platform::Transform* child = own->GetChild(i);
    if (!child->gameObject()->activeSelf()) continue;
    if (auto* rect = dynamic_cast<platform::RectTransform*>(child)) children.push_back(rect);
  }
  return children;
}

bool SelectionButtonsPacker::Circulate(int offset) {
  // False means that nothing has been packed yet. Only slot numbers change here; Update then moves
  // the buttons towards their new anchors.
  if (!_packEvent) return false;
  _packEvent->Circulate(offset);
  return true;
}

bool SelectionButtonsPacker::CirculateForward() { return Circulate(1); }
bool SelectionButtonsPacker::CirculateBackward() { return Circulate(-1); }

void SelectionButtonsPacker::Update() {
  auto* withCurve = dynamic_cast<IGuiLogicWithCurve*>(The::viewManager().GuiLogic<::GuiLogic>());
  if (withCurve == nullptr) {
    Engine::Logger::LogError("IGuiLogicWithCurve required");
    return;
  }
  const platform::AnimationCurve& curve = withCurve->GetIconsSize();
  if (curve.length() == 0) {
    Engine::Logger::LogError("no guiLogicWithCurve");
    return;
  }
  platform::Camera* camera = platform::Camera::main();
  // Button size follows the camera's field of view through the curve of the current view logic, so
  // zooming also rescales a menu that is already open. Without a main camera the curve is read at
  // 0.
  float s = curve.Evaluate(camera != nullptr ? camera->fieldOfView : 0.0f);
  Vector3 scale{s, s, s};
  float dt = platform::Time::deltaTime();
  for (const platform::Ref<SelectionButton>& ref : buttons) {
    SelectionButton* button = ref.get();
    if (button == nullptr || !button->gameObject()->activeSelf()) continue;
    auto* rect = button->rectTransform();
    if (rect == nullptr) continue;
    // A button without a slot, such as one created since the last Pack, heads for the centre.
    Vector3 target = Vector3::zero;
    if (_packEvent) {
      auto entry = _packEvent->entries.find(rect);
      if (entry != _packEvent->entries.end() &&
          entry->second < static_cast<int>(_packEvent->anchorPositions.size())) {
        target = _packEvent->anchorPositions[static_cast<std::size_t>(entry->second)];
      }
    }
    // Each frame covers a share of the distance left. With dt 0.02 and _speedMove 10 the share is
    // 0.2, so 100 units become 80, then 64, and the movement slows as it nears the anchor.
    SetAnchoredPosition3D(*rect, Vector3::Lerp(AnchoredPosition3D(*rect), target, dt * _speedMove));
    rect->SetLocalScale(Vector3::Lerp(rect->localScale(), scale, dt * _speedScale));
  }
}

// ---- SelectionButtonAutoSelector ----

bool SelectionButtonAutoSelector::isSelecting() const {
  return _target.get() != nullptr && gameObject()->activeSelf();
}

void SelectionButtonAutoSelector::Select(SelectionButton* target, bool resetTimer) {
  _target = target;
  // Without a reset the circle keeps its fill, so the countdown carries on for the new target
  // instead of starting over.
  if (resetTimer) {
    if (platform::Image* circle = _circle.get()) circle->SetFillAmount(0.0f);
    if (target != nullptr) target->PlaySelectionChanged();
  }
  // Activation comes before Step because Step may click or disable the object at once; in the
  // other order the selector would be left active after it had finished.
  gameObject()->SetActive(true);
  Step();
}

void SelectionButtonAutoSelector::AutoClick() {
  // The click is dropped while the focus forbids closing, since ClickButton may close the menu.
  // The selector is switched off in either case.
  if (SelectionButton* target = _target.get(); target != nullptr && CloseAllowed()) {
    if (SelectionButtons* menu = SelectionButtons::Singleton()) menu->ClickButton(target);
    _target = nullptr;
  }
  Disable();
}

void SelectionButtonAutoSelector::Disable() {
  gameObject()->SetActive(false);
  if (platform::Image* circle = _circle.get()) circle->SetFillAmount(0.0f);
}

void SelectionButtonAutoSelector::Step() {
  SelectionButton* target = _target.get();
  // The target can disappear when the menu is rebuilt or closed; the selector then switches itself
  // off.
  if (target == nullptr) {
    Disable();
    return;
  }
  platform::Transform* own = transform();
  platform::Transform* followed = target->transform();
  own->SetPosition(followed->position());
  own->SetRotation(followed->rotation());
  own->SetLocalScale(followed->localScale());
  platform::Image* circle = _circle.get();
  // With no circle to fill, the countdown counts as complete and the first step clicks. A fill
  // below 1 therefore implies that circle is set, which the write below relies on.
  float fill = circle != nullptr ? circle->fillAmount() : 1.0f;
  if (fill < 1.0f) {
    // With frames of 0.02 s and _selectionTime 2 each step adds 0.01, so the click comes after
    // about 100 frames. A time of zero or less fills the circle in one step.
    float step = _selectionTime > 0.0f ? platform::Time::deltaTime() / _selectionTime : 1.0f;
    fill = std::min(1.0f, fill + step);
    circle->SetFillAmount(fill);
  }
  if (fill >= 1.0f) AutoClick();
}

// ---- SelectionButtons ----

void SelectionButtons::Awake() {
  SingletonBehaviour::Awake();
  // The returned subscriptions are kept because OnDestroy needs them to unsubscribe; without that
  // the events could call a destroyed menu.
  languageSubscription_ =
      TextPack::OnLanguageChange().Subscribe(this, {this, &SelectionButtons::OnLanguageChange});
  unregisterSubscription_ = EventManager::ServerModelEvent<CityBuildingModel>::OnModelUnregistered().Subscribe(
      this, {this, &SelectionButtons::OnBuildingUnregistered});
  // Starts from the closed state, with no buttons, no title and no point to follow.
  Close();
}

void SelectionButtons::OnDestroy() {
  TextPack::OnLanguageChange().UnSubscribe(this, languageSubscription_);
  EventManager::ServerModelEvent<CityBuildingModel>::OnModelUnregistered().UnSubscribe(this,
                                                                                       unregisterSubscription_);
  SingletonBehaviour::OnDestroy();
}

std::vector<SelectionButton*> SelectionButtons::Open(const Vector3& point,
                                                     const std::vector<SelectionButtonDataPtr>* upper,
                                                     const std::vector<SelectionButtonDataPtr>* lower) {
  // The packers are emptied directly, not through Close, so replacing one menu with another
  // neither asks the focus nor closes the selection marker.
  if (auto* packer = _buttonsUpper.get()) packer->DestroyButtons();
  if (auto* packer = _buttonsLower.get()) packer->DestroyButtons();
  std::vector<SelectionButton*> created;
  if (auto* packer = _buttonsUpper.get()) created = packer->Create(upper);
  if (auto* packer = _buttonsLower.get()) {
    std::vector<SelectionButton*> lowerButtons = packer->Create(lower);
    created.insert(created.end(), lowerButtons.begin(), lowerButtons.end());
  }
  // Drops the buttons that could not be created, so the loop below and the caller get no null
  // entries.
  std::erase(created, nullptr);
  SetPosition(point);
  ToggleTitle(std::nullopt);
  SelectFirstUpper();
  // Tutorials wait for each button by its job id.
  for (SelectionButton* button : created) {
    if (button->data() && button->data()->jobId) EventManager::OnSignal().Trigger(*button->data()->jobId + ".job_button.show");
  }
  return created;
}

void SelectionButtons::Open(CityObjectBuilding* building) {
  if (building != nullptr && OpenOnBuilding) OpenOnBuilding(*this, *building);
}

void SelectionButtons::Close() {
  // The refusal is only logged and closing goes on, so a caller that must respect the focus has to
  // ask before it calls.
  if (!CloseAllowed()) {
    Engine::Logger::LogWarning(
        "SelectionButtons.Close: FocusManager denies closing buttons, since button is focused. Add validation "
        "(FocusManager.Singleton.AllowSelectionButtonsClose) in the call context.");
  }
  // Without a point LateUpdate returns early and stops moving the menu.
  _targetPosition.reset();
  if (auto* packer = _buttonsUpper.get()) packer->DestroyButtons();
  if (auto* packer = _buttonsLower.get()) packer->DestroyButtons();
  ToggleTitle(std::nullopt);
  iHasTitle.reset();
  if (SelectionMarker::Exists()) SelectionMarker::Singleton()->Close(false);
}

void SelectionButtons::ClickButton(BaseSelectionButton* button) {
  if (button == nullptr) return;
  // A handler may close the menu and so destroy the button: the object stays readable until the end of
  // the frame, and the data is held here.
  onBeforeClick.Invoke(button);
  if (SelectionButtonDataPtr data = button->data()) {
    // Closing comes before the handler so that a menu the handler opens stays open; closing
    // afterwards would destroy its new buttons.
    if (data->autoCloseOnClick) Close();
    if (data->hasClickHandler()) data->onClick.Invoke(button);
  } else {
    // A button without a record has nothing to run, so its click just closes the menu.
    Close();
  }
  onAfterClick.Invoke(button);
}

Vector2 SelectionButtons::ClampToAllowedArea(const Vector2& p, const Vector2& canvasSize) {
  // The margin is taken from the width for both axes. A canvas of 1200 by 900 gives an inset of
  // 200, so x may range over -500 to 500 and y over -350 to 350, measured from the centre. The
  // lower bound of 0 keeps the limits in order for std::clamp on a canvas much wider than it is
  // high.
  float inset = canvasSize.x / 6.0f;
  float halfWidth = std::max(0.0f, (canvasSize.x - inset) * 0.5f);
  float halfHeight = std::max(0.0f, (canvasSize.y - inset) * 0.5f);
  return {std::clamp(p.x, -halfWidth, halfWidth), std::clamp(p.y, -halfHeight, halfHeight)};
}

platform::RectTransform* SelectionButtons::Canvas() const {
  platform::RectTransform* target = _target.get();
  if (target == nullptr) return nullptr;
  platform::Canvas* canvas = target->gameObject()->GetComponentInParent<platform::Canvas>(true);
  if (canvas == nullptr) return nullptr;
  // The root canvas is used, not the nearest one, so positions are worked out against the whole
  // canvas even when the menu sits in a nested one.
  return dynamic_cast<platform::RectTransform*>(canvas->rootCanvas()->transform());
}

void SelectionButtons::SetPosition(const Vector3& point) {
  platform::RectTransform* canvas = Canvas();
  platform::Camera* camera = platform::Camera::main();
  if (canvas != nullptr && camera != nullptr && MoveCameraToShow) {
    Vector2 p = AppService::WorldToCanvasPosition(*canvas, *camera, point);
    platform::Rect rect = canvas->rect();
    Vector2 size{rect.width, rect.height};
    Vector2 allowed = ClampToAllowedArea(p, size);
    // The camera is left alone while the point already lies inside the allowed area.
    if (allowed.x != p.x || allowed.y != p.y) {
      // Back from the canvas to the screen: the inverse of the world-to-canvas mapping.
      Vector2 pivot = canvas->pivot();
      // Adding the pivot's share moves the origin to the canvas corner, and dividing by the size
      // gives a fraction. With width 1200, pivot 0.5 and x 500 this is 1100 / 1200, about 0.917,
      // or pixel 2200 of 2400. A canvas without size falls back to the middle.
      float vx = size.x > 0.0f ? (allowed.x + size.x * pivot.x) / size.x : 0.5f;
      float vy = size.y > 0.0f ? (allowed.y + size.y * pivot.y) / size.y : 0.5f;
      Vector3 screen{vx * static_cast<float>(camera->pixelWidth()), vy * static_cast<float>(camera->pixelHeight()),
                     0.0f};
      MoveCameraToShow(point, screen);
    }
  }
  // Stored even when there is no canvas or camera yet; LateUpdate places the menu once both exist.
  _targetPosition = point;
}

void SelectionButtons::LateUpdate() {
  if (!_targetPosition) return;
  platform::RectTransform* target = _target.get();
  platform::RectTransform* canvas = Canvas();
  platform::Camera* camera = platform::Camera::main();
  if (target == nullptr || canvas == nullptr || camera == nullptr) return;
  // Worked out again from the world point each frame, so the menu stays on its place in the world
  // while the camera moves or zooms.
  target->SetAnchoredPosition(AppService::WorldToCanvasPosition(*canvas, *camera, *_targetPosition));
  // Near the screen's edge the ring and its title slide in rather than being cut.
  KeepInsideCanvas(*canvas, *target);
}

bool SelectionButtons::SelectFirstUpper() {
  SelectionButtonsPacker* upper = _buttonsUpper.get();
  if (upper == nullptr) return false;
  for (const auto& ref : upper->buttons) {
    SelectionButton* button = ref.get();
    // Only buttons whose record allows auto-submit qualify, and the first one in creation order
    // wins. If there is none, the selector is left as it was.
    if (button == nullptr || !button->data() || !button->data()->autoSubmit) continue;
    if (debug()) Engine::Logger::Log(FormatLog("auto selected first button (" + button->gameObject()->name() + ")"));
    return Select(button, true);
  }
  return false;
}

bool SelectionButtons::Select(SelectionButton* button, bool resetTimer) {
  if (button == nullptr) return false;
  if (auto* selector = _autoSelector.get()) selector->Select(button, resetTimer);
  return true;
}

bool SelectionButtons::SelectNext() {
  SelectionButtonAutoSelector* selector = _autoSelector.get();
  if (selector == nullptr || !selector->isSelecting()) return false;
  // The sibling index is used as an index into the upper list, so the packer's children must be
  // its buttons, in the order of that list.
  return SelectUpperByIndex(selector->target()->transform()->GetSiblingIndex() + 1);
}

bool SelectionButtons::SelectUpperByIndex(int index) {
  SelectionButtonsPacker* upper = _buttonsUpper.get();
  if (upper == nullptr || upper->buttons.empty()) return false;
  int count = static_cast<int>(upper->buttons.size());
  // Wraps in both directions: with four buttons, index 4 becomes 0 and index -1 becomes 3.
  index %= count;
  if (index < 0) index += count;
  return Select(upper->buttons[static_cast<std::size_t>(index)].get(), true);
}

SelectionButton* SelectionButtons::Current() {
  SelectionButton* current = _current.get();
  // An inactive button no longer counts as current, and the reference is dropped so that it does
  // not come back if the button is activated again.
  if (current != nullptr && !current->gameObject()->activeSelf()) {
    _current = nullptr;
    return nullptr;
  }
  return current;
}

bool SelectionButtons::SelectUpperPrevious() {
  SelectionButton* current = Current();
  SelectionButtonsPacker* upper = _buttonsUpper.get();
  if (current == nullptr || upper == nullptr) return false;
  auto it = std::find_if(upper->buttons.begin(), upper->buttons.end(),
                         [current](const platform::Ref<SelectionButton>& b) { return b.get() == current; });
  if (it == upper->buttons.end()) return false;
  return SelectUpperByIndex(static_cast<int>(it - upper->buttons.begin()) - 1);
}

bool SelectionButtons::CirculateForward() {
  auto* upper = _buttonsUpper.get();
  return upper != nullptr && upper->CirculateForward();
}

bool SelectionButtons::CirculateBackward() {
  auto* upper = _buttonsUpper.get();
  return upper != nullptr && upper->CirculateBackward();
}

std::vector<SelectionButton*> SelectionButtons::CreateButtons(const Vector3& point, int count,
                                                              SelectionButtonsPacker* packer) {
  // Close comes first because it clears both the old buttons and the stored point, which
  // SetPosition then sets anew. Pack has to follow the creation, since making buttons by count
  // does not lay them out. The buttons carry no records yet; filling them is up to the caller.
  Close();
  if (packer == nullptr) return {};
  std::vector<SelectionButton*> created = packer->Create(count);
  std::erase(created, nullptr);
  SetPosition(point);
  packer->Pack();
  return created;
}

void SelectionButtons::ToggleTitle(const std::optional<std::string>& title) {
  std::string text = title.value_or("");
  if (platform::Text* label = _titleText.get()) label->text = text;
  if (platform::GameObject* holder = _titleParent.get()) holder->SetActive(!text.empty());
}

std::string SelectionButtons::FormatLog(const std::string& message) {
  return AppService::ColorString("(SELECTION - BUTTONS) " + message, platform::Color32(92, 12, 99, 255));
}

bool SelectionButtons::IsOpen() const {
  auto* upper = _buttonsUpper.get();
  auto* lower = _buttonsLower.get();
  return (upper != nullptr && upper->IsOpen()) || (lower != nullptr && lower->IsOpen());
}

bool SelectionButtons::debug() const {
  SO_Debug* switches = AppService::Debug();
  return switches != nullptr && switches->debugSelectionButtons();
}

void SelectionButtons::OnLanguageChange(const std::optional<std::string>&) {
  // The title is asked for again because the label holds only the finished text in the previous
  // language.
  if (iHasTitle) ToggleTitle(iHasTitle->selectionTitle());
  for (SelectionButtonsPacker* packer : {_buttonsUpper.get(), _buttonsLower.get()}) {
    if (packer == nullptr) continue;
    for (const auto& ref : packer->buttons) {
      SelectionButton* button = ref.get();
      // Titles without a key came ready-made and cannot be translated again, so they stay as they
      // are.
      if (button == nullptr || !button->data() || button->data()->titleKey.empty()) continue;
      // The record is shared, so the new title is also seen by whoever built it and still holds
      // it.
      button->data()->title = AppService::GetSelectionButtonTitle(button->data()->titleKey);
      button->UpdateText();
    }
  }
}

void SelectionButtons::OnBuildingUnregistered(const std::shared_ptr<CityBuildingModel>& model) {
  // The menu closes only when it shows this very building, so that no button is left acting on a
  // model that is gone; other buildings leave it open.
  if (model && ShowsBuildingModel && ShowsBuildingModel(*this, model)) Close();
}
