#include "content/ArmyNameplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "city/combat/ArmyComponents.h"
#include "platform/core/GameObject.h"
#include "platform/math/SameBits.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "presentation/ui/KeepOnScreen.h"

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

// The width the name takes on the plate.
float NameWidth(const platform::Text* name) {
  return name != nullptr ? std::max(kMinName, std::ceil(name->preferredWidth()) + 2.0f) : kMinName;
}

// Lays the plate's row out around its name; returns the plate's width and the name's.
float Fit(ArmyEmblem& emblem, platform::RectTransform& plate, float& nameWidthOut) {
  platform::Text* name = emblem._textArmyName.get();
  const float nameWidth = NameWidth(name);
  nameWidthOut = nameWidth;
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

bool ArmyNameplates::FitKey::SameLook(const FitKey& o) const {
  return name == o.name && banner == o.banner && icon == o.icon && fontSize == o.fontSize &&
         fontStyle == o.fontStyle && alignment == o.alignment && richText == o.richText &&
         horizontalOverflow == o.horizontalOverflow && verticalOverflow == o.verticalOverflow &&
         platform::SameBits(lineSpacing, o.lineSpacing) && platform::SameBits(nameRect, o.nameRect) &&
         bannerShown == o.bannerShown;
}

float ArmyNameplates::FitPlate(Plate& plate, ArmyEmblem& emblem) {
  // What the fit reads: the name's layout (its text, its look and its rectangle), whether the banner shows,
  // and which parts the plate has.
  // The text is copied only into the key a fit leaves; a check reads it where it is.
  auto keyNow = [&emblem](FitKey& key, bool withText) {
    platform::Text* name = emblem._textArmyName.get();
    key.name = name;
    key.banner = emblem._banner.get();
    key.icon = emblem._armyIcon.get();
    key.bannerShown = key.banner != nullptr && Active(key.banner->gameObject());
    if (name == nullptr) return;
    if (withText && key.text != name->text) key.text = name->text;
    key.fontSize = name->fontSize;
    key.fontStyle = static_cast<int>(name->fontStyle);
    key.alignment = static_cast<int>(name->alignment);
    key.richText = name->supportRichText;
    key.horizontalOverflow = static_cast<int>(name->horizontalOverflow);
    key.verticalOverflow = static_cast<int>(name->verticalOverflow);
    key.lineSpacing = name->lineSpacing;
    const platform::RectTransform* rect = name->rectTransform();
    key.nameRect = rect != nullptr ? rect->rect() : platform::Rect();
  };
  const platform::Vector2 size = plate.rect->sizeDelta();
  if (plate.fitted && size.x == plate.width && size.y == 2.0f * kHalfHeight) {
    FitKey now;
    keyNow(now, false);
    if (now.SameLook(plate.fit) && (now.name == nullptr || now.name->text == plate.fit.text)) return plate.width;
  }
  float nameWidth = 0.0f;
  plate.width = Fit(emblem, *plate.rect, nameWidth);
  keyNow(plate.fit, true);
  // The name's rectangle the fit just sized is part of its layout: only a fit that the new rectangle gives
  // again holds for the frames to come.
  plate.fitted = NameWidth(emblem._textArmyName.get()) == nameWidth;
  return plate.width;
}

void ArmyNameplates::LetGo(std::vector<Plate>& plates) {
  for (Plate& plate : plates)
    if (plate.object != nullptr)
      if (ArmyEmblem* emblem = plate.emblem.get()) emblem->stacked = false;
}

void ArmyNameplates::LateUpdate() { Arrange(); }

void ArmyNameplates::OnDisable() {
  LetGo(plates_);
  BaseBehaviour::OnDisable();
}

void ArmyNameplates::Arrange() {
  platform::GameObject* layer = gameObject();
  if (layer == nullptr) return;
  const auto& children = layer->childObjects();
  std::vector<Plate>& plates = next_;
  plates.clear();
  plates.reserve(children.size());
  bool changed = false;
  // A large city's plates and their parts lie apart: the plate a few places on (as it was last stacked) is
  // asked for while this one is read, so their waits overlap.
  constexpr std::size_t kAhead = 4;
  for (std::size_t k = 0; k < children.size(); ++k) {
    const auto& child = children[k];
    if (k + kAhead < children.size()) __builtin_prefetch(reinterpret_cast<const char*>(children[k + kAhead].get()) + 64);
    if (const std::size_t next = plates.size() + kAhead; next < plates_.size() && plates_[next].object != nullptr)
      for (const char* part : plates_[next].ahead)
        if (part != nullptr) __builtin_prefetch(part);
    if (!child->activeSelf()) continue;
    // The plate in this place last frame, when it is this object: its emblem, while alive, is still the
    // object's first (components only join at the end), and an object keeps its transform. It is taken over
    // whole, with its fit; its entry in the last list is left without an object.
    const std::size_t at = plates.size();
    Plate* seen = at < plates_.size() && plates_[at].object == child.get() ? &plates_[at] : nullptr;
    Plate plate;
    if (seen != nullptr) {
      plate = std::move(*seen);
      seen->object = nullptr;
    }
    const platform::Vector2 lastWanted = plate.wanted, lastPlaced = plate.placed;
    const float lastLeft = plate.left, lastBelow = plate.below, lastAbove = plate.above;
    ArmyEmblem* emblem = plate.emblem.get();
    platform::RectTransform* rect = emblem != nullptr ? plate.rect : nullptr;
    if (emblem == nullptr) {
      emblem = child->GetComponent<ArmyEmblem>();
      rect = dynamic_cast<platform::RectTransform*>(child->transform());
      plate.fitted = false;
    }
    if (emblem == nullptr || rect == nullptr) continue;
    plate.object = child.get();
    plate.emblem = emblem;
    plate.emblemNow = emblem;
    plate.rect = rect;
    const float width = FitPlate(plate, *emblem);
    const float scale = rect->localScale().x;
    plate.wanted = rect->anchoredPosition();
    // A plate its army has not placed again since it was stacked still stands where it was lifted to, and
    // wants the point it was lifted from.
    if (emblem->stacked && plate.wanted.x == emblem->stackedTo.x && plate.wanted.y == emblem->stackedTo.y)
      plate.wanted = emblem->stackedFrom;
    plate.left = plate.right = width / 2.0f * scale;
    plate.below = kHalfHeight * scale;
    plate.above = (Active(emblem->_actionContainer.get()) ? kOrderTop : kHalfHeight) * scale;
    {
      const platform::GameObject* box = emblem->_actionContainer.get();
      const platform::Text* name = emblem->_textArmyName.get();
      plate.ahead = {platform::detail::SharedCountOf(emblem),
                     reinterpret_cast<const char*>(&emblem->_actionContainer),
                     box != nullptr ? reinterpret_cast<const char*>(box) + 64 : nullptr,
                     name != nullptr ? platform::detail::SharedCountOf(name) : nullptr};
    }
    if (seen != nullptr) {
      changed = changed || plate.wanted.x != lastWanted.x || plate.wanted.y != lastWanted.y ||
                plate.left != lastLeft || plate.below != lastBelow || plate.above != lastAbove;
      plate.placed = lastPlaced;
    } else {
      changed = true;
    }
    plates.push_back(std::move(plate));
  }
  changed = changed || plates.size() != plates_.size();
  // The plates that left the layer's list are their armies' again.
  LetGo(plates_);

  // The buttons the plates keep clear of, as plates that never move, in the layer's space.
  std::vector<Plate>& obstacles = nextObstacles_;
  obstacles.clear();
  if (platform::GameObject* buttons = avoid.get() ? avoid->gameObject() : nullptr) {
    std::array<platform::Vector3, 4> corners;
    for (const auto& child : buttons->childObjects()) {
      auto* rect = dynamic_cast<platform::RectTransform*>(child->transform());
      if (rect == nullptr || !child->activeInHierarchy()) continue;
      rect->GetWorldCorners(corners);
      const platform::Vector3 a = layer->transform()->InverseTransformPoint(corners[0]);
      const platform::Vector3 b = layer->transform()->InverseTransformPoint(corners[2]);
      Plate obstacle;
      obstacle.object = child.get();
      obstacle.placed = {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
      obstacle.left = obstacle.right = std::abs(b.x - a.x) / 2.0f;
      obstacle.below = obstacle.above = std::abs(b.y - a.y) / 2.0f;
      obstacles.push_back(obstacle);
    }
  }
  auto same = [](const Plate& a, const Plate& b) {
    return a.object == b.object && a.placed.x == b.placed.x && a.placed.y == b.placed.y && a.left == b.left &&
           a.below == b.below;
  };
  changed = changed || obstacles.size() != obstacles_.size() ||
            !std::equal(obstacles.begin(), obstacles.end(), obstacles_.begin(), same);

  if (changed) {
    // The nearer armies (lower on the screen) first; each later plate rises above any placed one it would
    // cover. Placed plates are kept in columns of the widest plate's width, so a plate is tested only against
    // the plates of the columns it spans.
    std::vector<std::size_t>& order = order_;
    order.resize(plates.size());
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
    constexpr float kFar = std::numeric_limits<float>::infinity();
    // Between the screen's bars (its header, its row of buttons, the handles at its sides): the part of the
    // layer markers keep to.
    float ceiling = kFar, floor = -kFar, leftEdge = -kFar, rightEdge = kFar, screenTop = kFar;
    if (layerRect != nullptr) {
      MarkerArea::Insets insets;
      if (const auto* canvasRect = dynamic_cast<const platform::RectTransform*>(layer->transform()->parent()))
        insets = MarkerArea::InsetsFor(*canvasRect);
      const platform::Rect size = layerRect->rect();
      screenTop = size.height / 2.0f;
      ceiling = size.height / 2.0f - insets.top;
      floor = -size.height / 2.0f + insets.bottom;
      leftEdge = -size.width / 2.0f + insets.left;
      rightEdge = size.width / 2.0f - insets.right;
    }
    // Placed plates (and the obstacles) are kept in columns of the widest plate's width, so a plate is tested
    // only against the boxes of the columns it spans: their boxes grown by the gap, sorted by bottom edge.
    // The columns are kept from one stacking to the next, emptied, so their lists are not made anew; an
    // emptied column holds no box, as one never made. Columns left from far wider or narrower plates are
    // dropped once they outnumber the boxes.
    std::unordered_map<long, Column>& columns = columns_;
    if (columns.size() > 2 * (plates.size() + obstacles.size()) + 64) columns.clear();
    for (auto& [key, col] : columns) {
      col.byBottom.clear();
      col.tallest = 0.0f;
    }
    auto column = [&](float x) { return static_cast<long>(std::floor(x / widest)); };
    std::size_t placedSoFar = 0;
    auto place = [&](const Plate& p) {
      const Placed box{p.placed.y - p.below - gap, p.placed.y + p.above + gap, p.placed.x - p.left - gap,
                       p.placed.x + p.right + gap, placedSoFar++};
      for (long c = column(p.placed.x - p.left); c <= column(p.placed.x + p.right); ++c) {
        Column& col = columns[c];
        col.byBottom.insert(std::upper_bound(col.byBottom.begin(), col.byBottom.end(), box.below,
                                             [](float y, const Placed& b) { return y < b.below; }),
                            box);
        col.tallest = std::max(col.tallest, box.above - box.below);
      }
    };
    // The first box of a column whose bottom is at or above y.
    auto from = [](const Column& col, float y) {
      return static_cast<std::size_t>(
          std::lower_bound(col.byBottom.begin(), col.byBottom.end(), y,
                           [](const Placed& b, float v) { return b.below < v; }) -
          col.byBottom.begin());
    };
    struct Window {
      const Column* column;
      std::size_t from, to;  // the boxes [from, to) of the column may reach the rising plate
    };
    std::vector<Window> windows;
    for (const Plate& obstacle : obstacles) place(obstacle);
    for (std::size_t i : order) {
      Plate& plate = plates[i];
      // An army at the screen's side edge keeps its whole name in sight.
      const float x = std::clamp(plate.wanted.x, std::min(rightEdge, leftEdge + plate.left),
                                 std::max(leftEdge, rightEdge - plate.right));
      // An army on the screen but under a bar keeps its whole plate between the bars; one beyond the screen's
      // top or bottom edge keeps its plate out of sight with it.
      const bool onScreen = plate.wanted.y - plate.below < screenTop && plate.wanted.y + plate.above > -screenTop;
      const float y0 = onScreen ? std::clamp(plate.wanted.y, std::min(ceiling, floor + plate.below),
                                             std::max(floor, ceiling - plate.above))
                                : plate.wanted.y;
      // From (px, py), lifts the plate just past the first placed box it covers (in the leftmost column, the
      // one placed first), as long as any is left. Its columns stay, and the boxes that can reach it (those
      // whose bottom lies less than their column's tallest box below it and not above it) only climb with it:
      // each column's window of them moves on from where it was, so rising through a pile reads each box of
      // it a few times, never from the pile's foot again.
      auto rise = [&](float px, float py) {
        const float left = px - plate.left, right = px + plate.right;
        windows.clear();
        for (long c = column(left); c <= column(right); ++c)
          if (auto found = columns.find(c); found != columns.end()) {
            const std::size_t k = from(found->second, py - plate.below - found->second.tallest - 1.0f);
            windows.push_back({&found->second, k, k});
          }
        for (;;) {
          const float bottom = py - plate.below, top = py + plate.above;
          const Placed* first = nullptr;
          for (Window& window : windows) {
            const auto& boxes = window.column->byBottom;
            while (window.from < boxes.size() && boxes[window.from].below < bottom - window.column->tallest - 1.0f)
              ++window.from;
            window.to = std::max(window.to, window.from);
            while (window.to < boxes.size() && boxes[window.to].below < top - kTouch) ++window.to;
            for (std::size_t k = window.from; k < window.to; ++k) {
              const Placed& box = boxes[k];
              if ((first == nullptr || box.order < first->order) &&
                  Covers(left, right, bottom, top, box.left, box.right, box.below, box.above))
                first = &box;
            }
            if (first != nullptr) break;
          }
          if (first == nullptr) return platform::Vector2{px, py};
          py = first->above + plate.below;
        }
      };
      // From (px, py), moves the plate along one direction off every placed box it would cover, each time
      // just past the first one met (in the leftmost column, the one placed first), as long as any is left.
      // Only the boxes whose bottom lies less than its column's tallest box below the plate can reach it:
      // a binary search finds those few, so a step never reads the rest of a pile.
      enum class Way { Up, Down, Right, Left };
      auto settle = [&](float px, float py, Way way) {
        if (way == Way::Up) return rise(px, py);
        for (;;) {
          const float left = px - plate.left, right = px + plate.right;
          const float bottom = py - plate.below, top = py + plate.above;
          const Placed* first = nullptr;
          for (long c = column(left); c <= column(right) && first == nullptr; ++c) {
            auto found = columns.find(c);
            if (found == columns.end()) continue;
            const auto& boxes = found->second.byBottom;
            for (std::size_t k = from(found->second, bottom - found->second.tallest - 1.0f);
                 k < boxes.size() && boxes[k].below < top - kTouch; ++k) {
              const Placed& box = boxes[k];
              if ((first == nullptr || box.order < first->order) &&
                  Covers(left, right, bottom, top, box.left, box.right, box.below, box.above))
                first = &box;
            }
          }
          if (first == nullptr) return platform::Vector2{px, py};
          switch (way) {
            case Way::Up: py = first->above + plate.below; break;
            case Way::Down: py = first->below - plate.above; break;
            case Way::Right: px = first->right + plate.left; break;
            case Way::Left: px = first->left - plate.right; break;
          }
        }
      };
      // Lifted above the plates it meets, unless that takes it into the top bar: then the nearest of a step
      // aside or below them, whichever keeps it whole between the bars and the screen's sides.
      platform::Vector2 at = settle(x, y0, Way::Up);
      if (at.y + plate.above > ceiling + kTouch) {
        auto fits = [&](platform::Vector2 p) {
          return p.y + plate.above <= ceiling + kTouch && p.y - plate.below >= floor - kTouch &&
                 p.x - plate.left >= leftEdge - kTouch && p.x + plate.right <= rightEdge + kTouch;
        };
        float best = std::numeric_limits<float>::infinity();
        for (Way way : {Way::Right, Way::Left, Way::Down}) {
          const platform::Vector2 p = settle(x, y0, way);
          const float distance = std::abs(p.x - x) + std::abs(p.y - y0);
          if (fits(p) && distance < best) best = distance, at = p;
        }
      }
      plate.placed = at;
      place(plate);
    }
  }
  for (Plate& plate : plates) {
    SetPosition(plate.rect, plate.placed);
    // Nothing since the plate was gathered ran code that could end its emblem.
    if (ArmyEmblem* emblem = plate.emblemNow) {
      emblem->stacked = true;
      emblem->stackedFrom = plate.wanted;
      emblem->stackedTo = plate.placed;
    }
  }
  std::swap(plates_, next_);
  std::swap(obstacles_, nextObstacles_);
}
