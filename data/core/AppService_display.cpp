// The formatting, screen and grid helpers of the application hub. They keep no state.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/assets/SO_Database.h"
#include "data/models/MapPosition.h"
#include "data/core/AppService.h"
#include "foundation/core/CurrencyText.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/Utf16.h"
#include "foundation/utils/Utils.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

using platform::Vector2;
using platform::Vector3;

namespace {

// While this is null, each UI hit counts in IsOverUI.
AppService::RaycastThrough g_raycastThrough = nullptr;

constexpr std::size_t kColorStringLimit = 16000;  // UTF-16 units
constexpr std::string_view kTruncated = " *** MESSAGE TRUNCATED ***";

// The first `units` UTF-16 units of the text (a pair is not split).
std::string_view FirstUnits(std::string_view text, std::size_t units) {
  // The view is indexed in bytes, so the unit count is turned into a byte offset first.
  return text.substr(0, Utf16::ByteOffsetOfUnit(text, units));
}

int Sign(int64_t v) {
  return (v > 0) - (v < 0);
}

// Distance from the anchor cell's centre to the centre of n cells in a row: 1 gives 0, 2 gives
// 0.5, 3 gives 1. Sizes below 2, also 0 and negative ones, give 0.
float PlacementOffset(int32_t n) {
  return n >= 2 ? static_cast<float>(n - 1) * 0.5f : 0.0f;
}

}  // namespace

// ---- Texts
// -------------------------------------------------------------------------------------------------

std::string AppService::ColorString(std::optional<std::string_view> text, const platform::Color& color) {
  std::string_view body = text ? *text : std::string_view("NULL");
  // A UTF-8 text never has more UTF-16 units than bytes, so the cheap byte count rules out short
  // texts before the units are counted.
  bool truncate = body.size() >= kColorStringLimit && Utf16::Length(body) >= kColorStringLimit;
  if (truncate) body = FirstUnits(body, kColorStringLimit);
  std::string out;
  // The tags and the colour digits take 25 characters, so a text that is not cut fits without
  // growing the buffer.
  out.reserve(body.size() + 40);
  out += "<color=#";
  out += ColorToHex(color);
  out += '>';
  out += body;
  if (truncate) out += kTruncated;
  out += "</color>";
  return out;
}

std::string AppService::ColorToHex(const platform::Color& color) {
  // Turns the float channels into whole bytes, which the two-digit hexadecimal format needs.
  platform::Color32 c(color);
  // Eight digits and the terminating zero.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return hex;
}

platform::Color AppService::Color(const platform::Color& color, float alpha) {
  return {color.r, color.g, color.b, alpha};
}

std::string AppService::GetCurrencyString(int32_t value) {
  return Engine::GetCurrencyString(value);
}
std::string AppService::GetCurrencyString(int64_t value) {
  return Engine::GetCurrencyString(value);
}
std::string AppService::GetCurrencyString(uint64_t value) {
  return Engine::GetCurrencyString(value);
}
std::string AppService::GetCurrencyString(double value) {
  return Engine::GetCurrencyString(value);
}

std::string AppService::GetReadableNumber(int32_t value) {
  return value == 0 ? "None" : GetCurrencyString(value);
}
std::string AppService::GetReadableNumber(int64_t value) {
  return value == 0 ? "None" : GetCurrencyString(value);
}
std::string AppService::GetReadableNumber(uint64_t value) {
  return value == 0 ? "None" : GetCurrencyString(value);
}
std::string AppService::GetReadableNumber(double value) {
  return value == 0.0 ? "None" : GetCurrencyString(value);
}

std::string AppService::GetShortNumber(int64_t value) {
  return Engine::Utils::ShortenNumber(value);
}

std::string AppService::GetShortEntityName(std::string_view name) {
  // Length is counted in UTF-16 units, not bytes, so a short name in a non-Latin script is also
  // returned whole.
  if (Utf16::Length(name) < 6) return std::string(name);
  std::vector<std::string_view> words;
  // Splits at each single space. Two spaces in a row give an empty word between them, which counts
  // when the number of words picks the form below.
  for (std::size_t start = 0;;) {
    std::size_t space = name.find(' ', start);
    words.push_back(
        name.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  if (words.size() == 1) return std::string(FirstUnits(words[0], 5));
  // "Royal Guard" becomes "RoyGu". A word shorter than its share is taken whole.
  if (words.size() == 2) return std::string(FirstUnits(words[0], 3)) + std::string(FirstUnits(words[1], 2));
  std::string out;
  for (std::size_t i = 0; i < words.size() && i < 5; ++i) out += words[i];
  return out;
}

std::string AppService::GetReadableTime(int64_t seconds) {
  if (seconds <= 0) return {};
  // Each part is the remainder left by the next larger unit; days have no upper limit. 90061
  // seconds give 1, 1, 1 and 1, printed as "1d 1h 1m 1s".
  const int64_t parts[] = {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
  const char units[] = {'d', 'h', 'm', 's'};
  std::string out;
  for (int i = 0; i < 4; ++i) {
    // Parts of zero are left out in the middle too: 86460 seconds print as "1d 1m".
    if (parts[i] == 0) continue;
    if (!out.empty()) out += ' ';
    out += std::to_string(parts[i]);
    out += units[i];
  }
  return out;
}

std::optional<std::string> AppService::GetSelectionButtonTitle(const std::optional<std::string>& command) {
  if (!command) return std::nullopt;
  return The::localization().Get("action." + *command);
}

// ---- Screen and canvas
// -------------------------------------------------------------------------------------

Vector2 AppService::WorldToCanvasPosition(const platform::RectTransform& canvas,
                                          const platform::Camera& camera, const Vector3& position) {
  Vector3 viewport = camera.WorldToViewportPoint(position);
  platform::Rect rect = canvas.rect();
  Vector2 pivot = canvas.pivot();
  // The viewport runs from 0 to 1 across the view, and subtracting the pivot's share makes the
  // result relative to the pivot. At viewport x 0.75, width 800 and pivot 0.5, x is 600 - 400 =
  // 200.
  return {viewport.x * rect.width - rect.width * pivot.x, viewport.y * rect.height - rect.height * pivot.y};
}

Vector3 AppService::GetWorldPosition() {
  return GetWorldPosition(Vector3(static_cast<float>(platform::Screen::width()) * 0.5f,
                                  static_cast<float>(platform::Screen::height()) * 0.5f, 0.0f));
}

Vector3 AppService::GetWorldPosition(const Vector3& screenPosition) {
  platform::Camera* camera = platform::Camera::main();
  if (camera == nullptr) {
    Engine::Logger::LogError("AppService.GetWorldPosition: no main camera");
    return Vector3::zero;
  }
  platform::Ray ray = camera->ScreenPointToRay(screenPosition);
  // The ground plane through the origin, normal up: the line's point where y = 0.
  if (ray.direction.y == 0.0f) return ray.origin;
  // Solves origin.y + distance * direction.y = 0; the parallel case has returned above, so there
  // is no division by zero. From height 10 with direction y -0.5 the distance is 20. It is
  // negative when the plane lies behind the ray's origin, and the point is then behind it too.
  float distance = -ray.origin.y / ray.direction.y;
  return ray.GetPoint(distance);
}

void AppService::SetRaycastThrough(RaycastThrough check) {
  g_raycastThrough = check;
}

bool AppService::IsOverUI(const Vector2& screenPosition) {
  platform::EventSystem* events = platform::EventSystem::current();
  // Without an event system nothing can be hit, so the position counts as free of UI.
  if (events == nullptr) return false;
  std::vector<platform::RaycastResult> hits = events->RaycastAll(screenPosition);
  // The size test comes first, so front() is never called on an empty list. With two or more hits
  // the check is not asked, and the UI blocks even if one of them is the fade.
  if (hits.size() == 1 && g_raycastThrough != nullptr && g_raycastThrough(hits.front().gameObject)) return false;
  return !hits.empty();
}

platform::Rect AppService::RectTransformToScreenSpace(const platform::RectTransform& rect) {
  Vector3 scale = rect.lossyScale();
  // The rectangle's own size is unscaled; the accumulated scale of its parents brings it to its
  // size on screen.
  Vector2 size = Vector2::Scale(rect.rect().size(), {scale.x, scale.y});
  Vector3 position = rect.position();
  Vector2 pivot = rect.pivot();
  // Positions grow upward while the result counts from the top, hence the flipped y and the
  // pivot's complement. With screen height 1080, position y 1000, height 100 and pivot 0.5, the
  // top is 80 - 50 = 30.
  return {position.x - size.x * pivot.x,
          (static_cast<float>(platform::Screen::height()) - position.y) - size.y * (1.0f - pivot.y), size.x,
          size.y};
}

// ---- City grid
// ---------------------------------------------------------------------------------------------

int32_t AppService::GetTacticalDistance(int32_t x, int32_t y, int32_t x1, int32_t y1) {
  // 64-bit, so that cells at the far ends of the coordinate range cannot overflow the differences.
  int64_t dx = static_cast<int64_t>(x1) - x;
  int64_t dy = static_cast<int64_t>(y1) - y;
  // A step may change both coordinates only when they move in opposite directions. Offsets (2, 3)
  // take 5 steps, (2, -3) take 3. With one offset at 0 the signs differ, and the larger value is
  // the whole distance.
  int64_t distance =
      Sign(dx) == Sign(dy) ? std::llabs(dx) + std::llabs(dy) : std::max(std::llabs(dx), std::llabs(dy));
  // The sum can exceed 32 bits for far cells, so it is capped before the narrowing cast.
  return static_cast<int32_t>(std::min<int64_t>(distance, INT32_MAX));
}

int32_t AppService::GetTacticalDistance(const MapPosition& a, const MapPosition& b) {
  return GetTacticalDistance(a.x, a.y, b.x, b.y);
}

Vector3 AppService::GetEnvironmentPlacementOffset(const MapPosition& size) {
  return {PlacementOffset(size.x), 0.0f, PlacementOffset(size.y)};
}

Vector3 AppService::GetEnvironmentPlacementOffsetServerSide(const MapPosition& size, float y) {
  // The same half extents as PlacementOffset with the sign reversed: a size of 3 gives -1 here and
  // 1 there. Keep the two formulas in step.
  auto g = [](int32_t n) { return n >= 2 ? (1.0f - static_cast<float>(n)) * 0.5f : 0.0f; };
  // The grid's y runs along the world's z axis; the world's y is the height passed in.
  return {g(size.x), y, g(size.y)};
}

// ---- Objects
// -----------------------------------------------------------------------------------------------

void AppService::SetUIGrayscale(const platform::GameObject* target, bool isGrayscale) {
  if (target == nullptr) return;
  // Stays null when greying is off, and also when the database or its materials are not there; the
  // graphics then go back to their default material.
  std::shared_ptr<platform::Material> grayscale;
  if (isGrayscale) {
    SO_Database* database = Database();
    if (database != nullptr && database->Materials() != nullptr)
      grayscale = database->Materials()->spritesGrayscale();
  }
  // Inactive objects are included, so that parts hidden now have the right look when they are
  // shown later.
  for (platform::Graphic* graphic : GetComponentsRecursive<platform::Graphic>(target, true)) {
    if (graphic->isTextGraphic()) continue;
    graphic->material = grayscale;
  }
}

void AppService::SetObjectLayerRecursively(platform::GameObject* object, int layer) {
  if (object == nullptr) return;
  object->SetLayer(layer);
  // Goes through inactive children as well, since no active state is tested.
  for (const auto& child : object->childObjects()) SetObjectLayerRecursively(child.get(), layer);
}

std::shared_ptr<platform::Material> AppService::GetMaterial(const platform::Color& color) {
  auto material = std::make_shared<platform::Material>("Unlit/Color");
  material->SetColor(color);
  return material;
}

platform::GameObject* AppService::CreatePrimitive(platform::PrimitiveType kind, const platform::Vector3& position,
                                                  const platform::Vector3& scale, const platform::Color& color) {
  platform::GameObject* object = platform::CreatePrimitive(kind);
  // Removed at once and not at the end of the frame, so that no pick can meet the collider in
  // between.
  if (auto* collider = object->GetComponent<platform::Collider>()) platform::Object::DestroyImmediate(collider);
  object->transform()->SetPosition(position);
  object->transform()->SetLocalScale(scale);
  // Each marker gets a newly made material, so recolouring one leaves the others unchanged.
  object->GetComponent<platform::MeshRenderer>()->material = GetMaterial(color);
  return object;
}

platform::GameObject* AppService::CreatePrimitive(platform::PrimitiveType kind, const platform::Vector3& position,
                                                  float scale, const platform::Color& color) {
  // Spreads the single scale over all three axes and leaves the building to the vector form.
  return CreatePrimitive(kind, position, platform::Vector3(scale, scale, scale), color);
}

platform::GameObject* AppService::CreatePrimitive(platform::PrimitiveType kind, const platform::Vector3& position,
                                                  float scale, const platform::Color& color, const std::string& name) {
  platform::GameObject* object = CreatePrimitive(kind, position, scale, color);
  object->SetName(name);
  return object;
}
