#include "content/ArmyNameplates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "city/combat/ArmyComponents.h"
#include "platform/core/GameObject.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"

namespace {

// The plate's parts, in its own units: the army icon, the name and, while it shows, the count banner, in one
// row with this padding; the order box stands on top of the plate.
constexpr float kPad = 4.0f;
constexpr float kIcon = 28.0f;
constexpr float kBanner = 30.0f;
constexpr float kMinName = 24.0f;
constexpr float kHalfHeight = 17.0f;
constexpr float kOrderTop = 49.0f;

bool Active(const platform::GameObject* object) { return object != nullptr && object->activeSelf(); }

void SetSize(platform::RectTransform* rect, platform::Vector2 size) {
  if (rect != nullptr && (rect->sizeDelta().x != size.x || rect->sizeDelta().y != size.y)) rect->SetSizeDelta(size);
}

void SetPosition(platform::RectTransform* rect, platform::Vector2 position) {
  if (rect == nullptr) return;
  const platform::Vector2 now = rect->anchoredPosition();
  if (now.x != position.x || now.y != position.y) rect->SetAnchoredPosition(position);
}

platform::RectTransform* RectOf(platform::Component* component) {
  return component != nullptr ? dynamic_cast<platform::RectTransform*>(component->transform()) : nullptr;
}

// Lays the plate's row out around its name; returns the plate's width.
float Fit(ArmyEmblem& emblem, platform::RectTransform& plate) {
  platform::Text* name = emblem._textArmyName.get();
  const float nameWidth = name != nullptr ? std::max(kMinName, std::ceil(name->preferredWidth()) + 2.0f) : kMinName;
  BannerArmyCount* banner = emblem._banner.get();
  const bool bannerShown = banner != nullptr && Active(banner->gameObject());
  const float width = kPad + kIcon + kPad + nameWidth + (bannerShown ? kPad + kBanner : 0.0f) + kPad;
  float x = -width / 2.0f + kPad;
  SetPosition(RectOf(emblem._armyIcon.get()), {x + kIcon / 2.0f, 0.0f});
  x += kIcon + kPad;
  if (name != nullptr) {
    SetSize(name->rectTransform(), {nameWidth, 30.0f});
    SetPosition(name->rectTransform(), {x + nameWidth / 2.0f, 0.0f});
  }
  x += nameWidth + kPad;
  if (bannerShown) SetPosition(RectOf(banner), {x + kBanner / 2.0f, 0.0f});
  SetSize(&plate, {width, 2.0f * kHalfHeight});
  return width;
}

// Edges closer than this count as touching: a plate lifted onto another's top edge must not be found to cover
// it again for a rounding error of the lift, or it would never come to rest.
constexpr float kTouch = 0.01f;

bool Covers(float aLeft, float aRight, float aBelow, float aAbove, float bLeft, float bRight, float bBelow,
            float bAbove) {
  return aLeft < bRight - kTouch && bLeft < aRight - kTouch && aBelow < bAbove - kTouch && bBelow < aAbove - kTouch;
}

}  // namespace

void ArmyNameplates::LateUpdate() { Arrange(); }

void ArmyNameplates::Arrange() {
  platform::GameObject* layer = gameObject();
  if (layer == nullptr) return;
  const auto& children = layer->childObjects();
  std::vector<Plate> plates;
  plates.reserve(children.size());
  std::vector<platform::RectTransform*> rects;
  rects.reserve(children.size());
  bool changed = false;
  for (const auto& child : children) {
    if (!child->activeSelf()) continue;
    auto* emblem = child->GetComponent<ArmyEmblem>();
    auto* rect = dynamic_cast<platform::RectTransform*>(child->transform());
    if (emblem == nullptr || rect == nullptr) continue;
    const float width = Fit(*emblem, *rect);
    const float scale = rect->localScale().x;
    Plate plate;
    plate.object = child.get();
    plate.wanted = rect->anchoredPosition();
    plate.left = plate.right = width / 2.0f * scale;
    plate.below = kHalfHeight * scale;
    plate.above = (Active(emblem->_actionContainer.get()) ? kOrderTop : kHalfHeight) * scale;
    const std::size_t index = plates.size();
    if (index < plates_.size() && plates_[index].object == plate.object) {
      const Plate& last = plates_[index];
      // A plate its army has not placed again this frame still stands where it was lifted to.
      if (plate.wanted.x == last.placed.x && plate.wanted.y == last.placed.y) plate.wanted = last.wanted;
      changed = changed || plate.wanted.x != last.wanted.x || plate.wanted.y != last.wanted.y ||
                plate.left != last.left || plate.below != last.below || plate.above != last.above;
      plate.placed = last.placed;
    } else {
      changed = true;
    }
    plates.push_back(plate);
    rects.push_back(rect);
  }
  changed = changed || plates.size() != plates_.size();

  if (changed) {
    // The nearer armies (lower on the screen) first; each later plate rises above any placed one it would
    // cover. Placed plates are kept in columns of the widest plate's width, so a plate is tested only against
    // the plates of the columns it spans.
    std::vector<std::size_t> order(plates.size());
    float widest = 1.0f;
    for (std::size_t i = 0; i < plates.size(); ++i) {
      order[i] = i;
      widest = std::max(widest, plates[i].left + plates[i].right);
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (plates[a].wanted.y != plates[b].wanted.y) return plates[a].wanted.y < plates[b].wanted.y;
      return plates[a].wanted.x < plates[b].wanted.x;
    });
    const auto* layerRect = dynamic_cast<const platform::RectTransform*>(layer->transform());
    const float halfWidth =
        layerRect != nullptr ? layerRect->rect().width / 2.0f : std::numeric_limits<float>::infinity();
    std::unordered_map<long, std::vector<std::size_t>> columns;
    auto column = [&](float x) { return static_cast<long>(std::floor(x / widest)); };
    for (std::size_t i : order) {
      Plate& plate = plates[i];
      // An army at the screen's side edge keeps its whole name in sight.
      const float x = std::clamp(plate.wanted.x, std::min(halfWidth, -halfWidth + plate.left),
                                 std::max(-halfWidth, halfWidth - plate.right));
      const float left = x - plate.left;
      const float right = x + plate.right;
      float y = plate.wanted.y;
      for (bool moved = true; moved;) {
        moved = false;
        for (long c = column(left); c <= column(right) && !moved; ++c) {
          auto found = columns.find(c);
          if (found == columns.end()) continue;
          for (std::size_t j : found->second) {
            const Plate& other = plates[j];
            if (!Covers(left, right, y - plate.below, y + plate.above, other.placed.x - other.left - gap,
                        other.placed.x + other.right + gap, other.placed.y - other.below - gap,
                        other.placed.y + other.above + gap))
              continue;
            y = other.placed.y + other.above + gap + plate.below;
            moved = true;
            break;
          }
        }
      }
      plate.placed = {x, y};
      for (long c = column(left); c <= column(right); ++c) columns[c].push_back(i);
    }
  }
  for (std::size_t i = 0; i < plates.size(); ++i) SetPosition(rects[i], plates[i].placed);
  plates_ = std::move(plates);
}
