#pragma once
// The application hub: the one application-wide scene component. Once created it survives every scene load,
// hands every subsystem the three assets set on it (the asset database, the developer switches and the
// popup manager), counts the holders that lock key input, tells whether the application is quitting and
// closes the web socket on quit. It also hosts routines for code without a component of its own, and carries
// the formatting, screen and grid helpers (static, stateless).
//
// The fields are set by the scene that holds the hub before its creation hook runs (scenes and templates
// build their objects dormant). A second hub destroys its own object on creation; the first stays.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Primitives.h"

namespace platform {
class Camera;
class Material;
class RectTransform;
}  // namespace platform

class MapPosition;
class PopupManager;
class SO_Database;
class SO_Debug;

class AppService : public platform::Component {
 public:
  bool _runInBackground = true;
  std::shared_ptr<SO_Database> _database;
  std::shared_ptr<::PopupManager> _popupManager;
  std::shared_ptr<SO_Debug> _debug;
  int32_t keyInputLock = 0;
  static constexpr std::string_view FORMAT_CURRENCY = "{0:#,###0.#}";
  // The opacities of the city cell materials, faded each frame toward the city grid's display mode.
  float hexMainAlpha = 0.0f;
  float hexFogAlpha = 0.0f;
  float matAlphaCellTerraform = 0.0f;

  // The registered hub; when none is registered or it is gone, the loaded scenes are searched and what is
  // found (possibly none) is registered.
  static AppService* Singleton();
  static bool isInitialized() { return Singleton() != nullptr; }

  // The hub's assets. Without a hub: null, and an error naming the accessor.
  static SO_Database* Database();
  static SO_Debug* Debug();
  static ::PopupManager* PopupManager();

  // Key input is allowed while no holder locks it. LockInput needs a hub (an error without one); UnlockInput
  // without a hub does nothing. The count has no lower bound: an unmatched unlock keeps input locked until
  // a lock brings it back to 0.
  static void LockInput();
  static void UnlockInput();
  static bool AllowKeyInput();

  // Set once the application starts quitting; never cleared.
  static bool IsQuitting();

  // The hub's frame: runs the frame part the city sets (the looks of its cells, see city/CityCellLooks.h);
  // nothing without one.
  void Update_CurrentCityCellMaterialChanges();

  // What the layers above set at start-up. The frame part runs in the hub's Update; the quit part when the
  // application quits (the server link closes the web socket); the focus check says whether a single UI hit
  // on that object lets a ray through (the tutorial's focus fade while a target is shown).
  using FramePart = void (*)(AppService& hub);
  using QuitPart = void (*)();
  using RaycastThrough = bool (*)(const platform::GameObject* hit);
  static void SetFramePart(FramePart part);
  static void SetQuitPart(QuitPart part);
  static void SetRaycastThrough(RaycastThrough check);

  // --- Texts ---

  // "<color=#RRGGBBAA>text</color>"; a missing text prints as NULL; a text of 16000 characters or more is
  // cut to its first 16000 followed by " *** MESSAGE TRUNCATED ***".
  static std::string ColorString(std::optional<std::string_view> text, const platform::Color& color);
  // Eight upper-case hexadecimal digits RRGGBBAA.
  static std::string ColorToHex(const platform::Color& color);
  static platform::Color Color(const platform::Color& color, float alpha);
  // FORMAT_CURRENCY: "1,000", "12.3", "0".
  static std::string GetCurrencyString(int32_t value);
  static std::string GetCurrencyString(int64_t value);
  static std::string GetCurrencyString(uint64_t value);
  static std::string GetCurrencyString(double value);
  // "None" for 0, else the currency text.
  static std::string GetReadableNumber(int32_t value);
  static std::string GetReadableNumber(int64_t value);
  static std::string GetReadableNumber(uint64_t value);
  static std::string GetReadableNumber(double value);
  static std::string GetShortNumber(int64_t value);
  // The less short name of an army or entity: a name under 6 characters unchanged; one word its first 5
  // characters; two words 3 + 2 characters; three or more the first five words joined.
  static std::string GetShortEntityName(std::string_view name);
  // "1d 1h", "1h 1m 1s", "59s"; the empty text for 0 or fewer seconds.
  static std::string GetReadableTime(int64_t seconds);
  // The translation of "action." + command; none for a missing command.
  static std::optional<std::string> GetSelectionButtonTitle(const std::optional<std::string>& command);

  // --- Screen and canvas ---

  // The position inside the canvas rectangle that lies over a world point seen by the camera.
  static platform::Vector2 WorldToCanvasPosition(const platform::RectTransform& canvas,
                                                 const platform::Camera& camera,
                                                 const platform::Vector3& position);
  // Where the main camera's ray through the screen position (by default the screen centre) meets the ground
  // plane y = 0; the ray's origin for a ray parallel to it. Without a main camera: zero, and an error.
  static platform::Vector3 GetWorldPosition();
  static platform::Vector3 GetWorldPosition(const platform::Vector3& screenPosition);
  // Whether the UI has a raycast target under the screen position. A single hit on the tutorial focus fade
  // while a focus target is shown does not count.
  static bool IsOverUI(const platform::Vector2& screenPosition);
  // The screen rectangle of a UI rectangle, with a top-left origin.
  static platform::Rect RectTransformToScreenSpace(const platform::RectTransform& rect);

  // --- City grid ---

  // Steps between two cells: |dx| + |dy| when dx and dy have the same sign (-1, 0 or +1), else the larger.
  static int32_t GetTacticalDistance(int32_t x, int32_t y, int32_t x1, int32_t y1);
  static int32_t GetTacticalDistance(const MapPosition& a, const MapPosition& b);
  // Offset of a multi-cell object from its anchor cell, for a size in cells.
  static platform::Vector3 GetEnvironmentPlacementOffset(const MapPosition& size);
  static platform::Vector3 GetEnvironmentPlacementOffsetServerSide(const MapPosition& size, float y = 0.0f);

  // --- Objects ---

  // The first component of type T of the parent and of each descendant, depth first, an object before its
  // children. Without includeInactive an inactive object is skipped with everything below it.
  template <typename T>
  static std::vector<T*> GetComponentsRecursive(const platform::GameObject* parent, bool includeInactive) {
    std::vector<T*> out;
    CollectRecursive<T>(parent, includeInactive, out);
    return out;
  }
  // Gives the UI graphic of the target and of every descendant (text graphics excepted) the database's
  // grey-scale material, or back its default.
  static void SetUIGrayscale(const platform::GameObject* target, bool isGrayscale);
  static void SetObjectLayerRecursively(platform::GameObject* object, int layer);
  // A new material of the unlit single-colour shader.
  static std::shared_ptr<platform::Material> GetMaterial(const platform::Color& color);
  // A debugging marker: a built-in shape of the kind without its collider (so it never takes a pick), at the
  // position with the scale, drawn in the colour by a material of its own (GetMaterial); the last form also
  // names the object.
  static platform::GameObject* CreatePrimitive(platform::PrimitiveType kind, const platform::Vector3& position,
                                               float scale, const platform::Color& color);
  static platform::GameObject* CreatePrimitive(platform::PrimitiveType kind, const platform::Vector3& position,
                                               const platform::Vector3& scale, const platform::Color& color);
  static platform::GameObject* CreatePrimitive(platform::PrimitiveType kind, const platform::Vector3& position,
                                               float scale, const platform::Color& color, const std::string& name);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  template <typename T>
  static void CollectRecursive(const platform::GameObject* object, bool includeInactive,
                               std::vector<T*>& out) {
    if (object == nullptr || (!includeInactive && !object->activeSelf())) return;
    if (T* found = object->GetComponent<T>()) out.push_back(found);
    for (const auto& child : object->childObjects()) CollectRecursive<T>(child.get(), includeInactive, out);
  }
};
