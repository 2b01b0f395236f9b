/*
 * Keeps a clamped option index in step with a caption and builds a temporary list of buttons for
 * choosing another. Value changes funnel through Set, which clamps, stores, refreshes the caption
 * and only then notifies. A click toggles the list; a row's button calls Choose and then Hide, and
 * list_ alone records whether the list is open.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace platform {

int Dropdown::Clamped(int value) const {
  // kNothing survives only while there are options; an empty list gives 0. With three options, 7
  // becomes 2 and -5 becomes 0.
  if (value == kNothing && !options_.empty()) return kNothing;
  if (options_.empty()) return 0;
  return std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int value, bool notify) {
  int v = Clamped(value);
  // The comparison uses the clamped value, so asking for 9 when the last option, 2, is already
  // chosen raises nothing.
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  value_ = Clamped(value_);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  // Appending cannot push the index out of range, so no clamping is needed. On an empty dropdown,
  // value 0 now names the first added text.
  for (const auto& text : texts) options_.push_back({text, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.get();
  if (caption == nullptr) return;
  caption->text = options_.empty() || value_ < 0 ? std::string() : options_[static_cast<std::size_t>(value_)].text;
}

void Dropdown::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(options_.size())) return;
  // Listeners run before the value is set, so value() still gives the previous choice here.
  onItemChosen.Invoke(index);
  SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  if (IsExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Show() {
  if (IsExpanded() || options_.empty()) return;
  auto* self = dynamic_cast<RectTransform*>(transform());
  Canvas* canvas = GetComponentInParent<Canvas>(true);
  if (self == nullptr || canvas == nullptr) return;
  Rect own = self->rect();
  // A dropdown without height still gets usable rows, 30 units high.
  float rowHeight = own.height > 0.0f ? own.height : 30.0f;

  // The list hangs below the dropdown, drawn over everything of its canvas.
  GameObject* list = GameObject::Create<RectTransform>("Dropdown List");
  auto* listRect = dynamic_cast<RectTransform*>(list->transform());
  listRect->SetParent(self, false);
  // Both anchors lie on the dropdown's bottom edge and the pivot on the list's top edge, so the
  // list hangs down at the dropdown's width. Four rows of 30 make it 120 high.
  listRect->SetAnchorMin({0.0f, 0.0f});
  listRect->SetAnchorMax({1.0f, 0.0f});
  listRect->SetPivot({0.5f, 1.0f});
  listRect->SetSizeDelta({0.0f, rowHeight * static_cast<float>(options_.size())});
  listRect->SetAnchoredPosition({0.0f, 0.0f});
  auto* listCanvas = list->AddComponent<Canvas>();
  listCanvas->overrideSorting = true;
  listCanvas->SetSortingLayerID(canvas->sortingCanvas()->sortingLayerID());
  listCanvas->sortingOrder = canvas->sortingCanvas()->sortingOrder + 1;
  // AnsweringCanvas ranks a nested canvas by its own order only when it overrides sorting and has
  // an enabled raycaster, so clicks need this to match the drawing order.
  list->AddComponent<GraphicRaycaster>();
  list->AddComponent<Image>()->color = Color(0.12f, 0.13f, 0.16f, 1.0f);

  for (std::size_t i = 0; i < options_.size(); ++i) {
    GameObject* item = GameObject::Create<RectTransform>("Item " + std::to_string(i) + ": " + options_[i].text);
    auto* itemRect = dynamic_cast<RectTransform*>(item->transform());
    itemRect->SetParent(listRect, false);
    itemRect->SetAnchorMin({0.0f, 1.0f});
    itemRect->SetAnchorMax({1.0f, 1.0f});
    itemRect->SetPivot({0.5f, 1.0f});
    itemRect->SetSizeDelta({0.0f, rowHeight});
    // Rows stack down from the list's top: with a height of 30, row 2 sits at -60.
    itemRect->SetAnchoredPosition({0.0f, -rowHeight * static_cast<float>(i)});
    auto* background = item->AddComponent<Image>();
    background->color = static_cast<int>(i) == value_ ? Color(0.30f, 0.36f, 0.48f, 1.0f) : Color(0.18f, 0.2f, 0.25f, 1.0f);
    auto* button = item->AddComponent<Button>();
    int index = static_cast<int>(i);
    // The listener holds a Ref and looks the dropdown up again at click time instead of keeping a
    // raw pointer.
    Ref<Dropdown> owner(this);
    button->onClick.AddListener([owner, index] {
      if (Dropdown* d = owner.get()) {
        d->Choose(index);
        d->Hide();
      }
    });
    GameObject* label = GameObject::Create<RectTransform>("Item Label");
    auto* labelRect = dynamic_cast<RectTransform*>(label->transform());
    labelRect->SetParent(itemRect, false);
    labelRect->SetAnchorMin({0.0f, 0.0f});
    labelRect->SetAnchorMax({1.0f, 1.0f});
    labelRect->SetSizeDelta({-20.0f, 0.0f});
    labelRect->SetAnchoredPosition({0.0f, 0.0f});
    auto* text = label->AddComponent<Text>();
    text->text = options_[i].text;
    text->alignment = TextAnchor::MiddleLeft;
    text->fontSize = std::max(10, static_cast<int>(rowHeight * 0.5f));
    text->raycastTarget = false;
  }
  list_ = list;
}

void Dropdown::Hide() {
  if (GameObject* list = list_.get()) Object::Destroy(list);
  // Clearing the reference makes IsExpanded false at once, whenever the destruction itself takes
  // effect.
  list_ = nullptr;
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

}  // namespace platform
