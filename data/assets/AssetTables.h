#pragma once
// Loads the asset tables from their data documents (assets/<name>.json through platform::Resources) and
// keeps each loaded table for the process, so every reference to one name shares one table.
//
// The format (written down in assets/README.md): one JSON object per table, keyed by the table's field names
// without the leading underscore. References: another table by its document name ("Tables/Colors") or an
// inline object read as a table of its own; a sprite atlas by its document name; a sprite as
// {"atlas": <atlas name>, "sprite": <sprite name>}; a template by its registered name; a colour as
// [r, g, b, a]; a material as an object {"shader", "color", "mainTexture", "mainTextureOffset",
// "mainTextureScale"}. A value of the wrong kind, or a reference that does not resolve, logs an error naming
// the document and the key and leaves the field at its default.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/assets/SO_Base.h"
#include "foundation/json/JsonValue.h"
#include "platform/core/Template.h"
#include "platform/math/Color.h"

struct UnitTemplateInfo;

namespace platform {
class Gradient;
class Material;
class Sprite;
class SpriteAtlas;
}  // namespace platform

class AssetReader {
 public:
  AssetReader(std::string document, const Engine::JsonObject& json)
      : document_(std::move(document)), json_(json) {}

  const std::string& document() const { return document_; }
  const Engine::JsonObject& json() const { return json_; }
  bool Has(std::string_view key) const { return json_.ContainsKey(key); }

  // Each reader gives the stored value, or the fallback when the key is absent (silently) or holds the wrong
  // kind (logged).
  bool Bool(std::string_view key, bool fallback) const;
  float Float(std::string_view key, float fallback) const;
  int Int(std::string_view key, int fallback) const;
  std::optional<std::string> Text(std::string_view key) const;
  platform::Color Color(std::string_view key, platform::Color fallback) const;
  platform::Template Template(std::string_view key) const;
  std::shared_ptr<platform::Material> Material(std::string_view key) const;
  std::shared_ptr<platform::SpriteAtlas> Atlas(std::string_view key) const;
  std::shared_ptr<const platform::Sprite> Sprite(std::string_view key) const;
  void Gradient(std::string_view key, platform::Gradient& gradient) const;
  template <typename T>
  std::shared_ptr<T> Table(std::string_view key) const;

  // An array of template names (none when absent).
  std::vector<platform::Template> Templates(std::string_view key) const;
  // An array of {"armyIcon": key, "template": name} entries, in order.
  std::vector<UnitTemplateInfo> UnitTemplates(std::string_view key) const;
  // An array of sprites ({"atlas", "sprite"}), in order; an entry that does not resolve is logged and kept
  // as none.
  std::vector<std::shared_ptr<const platform::Sprite>> Sprites(std::string_view key) const;

  // The array under the key (none when absent; logged when it is no array).
  Engine::JsonArrayPtr Array(std::string_view key) const;
  // A reader over one element of an array that is an object; null (logged) otherwise.
  std::unique_ptr<AssetReader> Element(const Engine::JsonArray& array, int index, std::string_view key) const;
  // Sprites and tables given as array elements.
  std::shared_ptr<const platform::Sprite> SpriteValue(const Engine::JsonValue& value,
                                                      std::string_view where) const;
  template <typename T>
  std::shared_ptr<T> TableValue(const Engine::JsonValue& value, std::string_view where) const;

  // Logs "AssetTables: <document>: <where>: <problem>".
  void Fail(std::string_view where, std::string_view problem) const;

 private:
  std::shared_ptr<SO_Base> TableValueOf(const Engine::JsonValue& value, std::string_view where,
                                        const std::function<std::shared_ptr<SO_Base>()>& make,
                                        const std::function<bool(const SO_Base&)>& isType,
                                        std::string_view typeName) const;

  std::string document_;
  const Engine::JsonObject& json_;
};

class AssetTables {
 public:
  // The table stored in the document, loaded on first use and shared afterwards; null (logged) when the
  // document is missing, is not a JSON object, or was loaded as another table class.
  template <typename T>
  static std::shared_ptr<T> Load(std::string_view name) {
    auto table = LoadAs(
        name,
        [] { return std::static_pointer_cast<SO_Base>(platform::ScriptableObject::CreateInstance<T>()); },
        [](const SO_Base& t) { return dynamic_cast<const T*>(&t) != nullptr; }, T::kTypeName);
    return std::dynamic_pointer_cast<T>(table);
  }

  // A sprite atlas document: {"sprites": [{"name", "texture", "rect": [x, y, w, h], "pivot": [x, y],
  // "pixelsPerUnit"}, ...]}; a bare text element is a sprite of that name in the texture
  // "<atlas folder>/<name>.png". Loaded once and shared.
  static std::shared_ptr<platform::SpriteAtlas> LoadAtlas(std::string_view name);

  // Forgets every loaded table and atlas (tests; a later load reads the files again).
  static void Clear();

  // For AssetReader: a fresh table read from an inline object.
  static void Read(SO_Base& table, std::string document, const Engine::JsonObject& json);

 private:
  friend class AssetReader;
  static std::shared_ptr<SO_Base> LoadAs(std::string_view name,
                                         const std::function<std::shared_ptr<SO_Base>()>& make,
                                         const std::function<bool(const SO_Base&)>& isType,
                                         std::string_view typeName);
};

template <typename T>
std::shared_ptr<T> AssetReader::TableValue(const Engine::JsonValue& value, std::string_view where) const {
  auto table = TableValueOf(
      value, where,
      [] { return std::static_pointer_cast<SO_Base>(platform::ScriptableObject::CreateInstance<T>()); },
      [](const SO_Base& t) { return dynamic_cast<const T*>(&t) != nullptr; }, T::kTypeName);
  return std::dynamic_pointer_cast<T>(table);
}

template <typename T>
std::shared_ptr<T> AssetReader::Table(std::string_view key) const {
  const Engine::JsonValue* value = json_.FindValue(key);
  if (value == nullptr || value->Type() == Engine::JsonValueType::Null) return nullptr;
  return TableValue<T>(*value, key);
}
