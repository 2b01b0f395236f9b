#include "data/assets/AssetTables.h"

#include <cmath>
#include <map>
#include <set>

#include "data/models/JobButtonDetails.h"
#include "foundation/core/Logger.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"

using Engine::JsonArray;
using Engine::JsonObject;
using Engine::JsonValue;
using Engine::JsonValueType;

namespace {

struct Cache {
  std::map<std::string, std::shared_ptr<SO_Base>, std::less<>> tables;
  std::map<std::string, std::shared_ptr<platform::SpriteAtlas>, std::less<>> atlases;
  std::set<std::string, std::less<>>
      loading;  // documents being read, to refuse a table that refers to itself
};

Cache& C() {
  static Cache cache;
  return cache;
}

bool IsNumber(const JsonValue& v) {
  return v.Type() == JsonValueType::Number || v.Type() == JsonValueType::Long || v.Type() == JsonValueType::Ulong;
}

std::string Where(std::string_view key, int index) {
  return std::string(key) + "[" + std::to_string(index) + "]";
}

void LogLoadError(std::string_view document, std::string_view problem) {
  Engine::Logger::LogError("AssetTables: " + std::string(document) + ": " + std::string(problem));
}

// Reads [x, y] or [r, g, b(, a)] into floats; false when the value is not such an array.
bool Floats(const JsonValue& value, std::size_t minimum, std::size_t maximum, std::vector<float>& out) {
  if (value.Type() != JsonValueType::Array || value.ArrayPtr() == nullptr) return false;
  const JsonArray& array = *value.ArrayPtr();
  if (array.Length() < static_cast<int>(minimum) || array.Length() > static_cast<int>(maximum)) return false;
  out.clear();
  for (const auto& element : array) {
    if (!IsNumber(element)) return false;
    out.push_back(static_cast<float>(element.Number()));
  }
  return true;
}

}  // namespace

void AssetReader::Fail(std::string_view where, std::string_view problem) const {
  LogLoadError(document_, std::string(where) + ": " + std::string(problem));
}

bool AssetReader::Bool(std::string_view key, bool fallback) const {
  const JsonValue* v = json_.FindValue(key);
  if (v == nullptr) return fallback;
  if (v->Type() != JsonValueType::Boolean) {
    Fail(key, "expected true or false");
    return fallback;
  }
  return v->Boolean();
}

float AssetReader::Float(std::string_view key, float fallback) const {
  const JsonValue* v = json_.FindValue(key);
  if (v == nullptr) return fallback;
  if (!IsNumber(*v)) {
    Fail(key, "expected a number");
    return fallback;
  }
  return static_cast<float>(v->Number());
}

int AssetReader::Int(std::string_view key, int fallback) const {
  const JsonValue* v = json_.FindValue(key);
  if (v == nullptr) return fallback;
  // Every number kind carries its value as a double too, exact over the whole 32-bit range.
  if (!IsNumber(*v) || v->Number() != std::trunc(v->Number())) {
    Fail(key, "expected a whole number");
    return fallback;
  }
  if (v->Number() < INT32_MIN || v->Number() > INT32_MAX) {
    Fail(key, "number out of range");
    return fallback;
  }
  return static_cast<int>(v->Number());
}

std::optional<std::string> AssetReader::Text(std::string_view key) const {
  const JsonValue* v = json_.FindValue(key);
  if (v == nullptr || v->Type() == JsonValueType::Null) return std::nullopt;
  if (v->Type() != JsonValueType::String) {
    Fail(key, "expected a text");
    return std::nullopt;
  }
  return v->Str();
}

platform::Color AssetReader::Color(std::string_view key, platform::Color fallback) const {
  const JsonValue* v = json_.FindValue(key);
  if (v == nullptr) return fallback;
  std::vector<float> c;
  if (!Floats(*v, 3, 4, c)) {
    Fail(key, "expected a colour [r, g, b, a]");
    return fallback;
  }
  return {c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0f};
}

platform::Template AssetReader::Template(std::string_view key) const {
  auto name = Text(key);
  return name ? platform::Template(*name) : platform::Template();
}

std::shared_ptr<platform::Material> AssetReader::Material(std::string_view key) const {
  const JsonValue* v = json_.FindValue(key);
  if (v == nullptr || v->Type() == JsonValueType::Null) return nullptr;
  if (v->Type() != JsonValueType::Object || v->Obj() == nullptr) {
    Fail(key, "expected a material object");
    return nullptr;
  }
  AssetReader inner(document_ + ": " + std::string(key), *v->Obj());
  auto material = std::make_shared<platform::Material>(inner.Text("shader").value_or("Sprites/Default"));
  material->SetName(inner.Text("name").value_or(std::string(key)));
  material->SetColor(inner.Color("color", platform::Color::white));
  material->SetMainTexture(inner.Text("mainTexture").value_or(""));
  std::vector<float> xy;
  if (const JsonValue* o = v->Obj()->FindValue("mainTextureOffset")) {
    if (Floats(*o, 2, 2, xy))
      material->SetMainTextureOffset({xy[0], xy[1]});
    else
      inner.Fail("mainTextureOffset", "expected [x, y]");
  }
  if (const JsonValue* s = v->Obj()->FindValue("mainTextureScale")) {
    if (Floats(*s, 2, 2, xy))
      material->SetMainTextureScale({xy[0], xy[1]});
    else
      inner.Fail("mainTextureScale", "expected [x, y]");
  }
  return material;
}

std::shared_ptr<platform::SpriteAtlas> AssetReader::Atlas(std::string_view key) const {
  auto name = Text(key);
  if (!name) return nullptr;
  auto atlas = AssetTables::LoadAtlas(*name);
  if (atlas == nullptr) Fail(key, "no sprite atlas '" + *name + "'");
  return atlas;
}

std::shared_ptr<const platform::Sprite> AssetReader::SpriteValue(const JsonValue& value,
                                                                 std::string_view where) const {
  if (value.Type() == JsonValueType::Null) return nullptr;
  if (value.Type() != JsonValueType::Object || value.ObjectPtr() == nullptr) {
    Fail(where, "expected a sprite {\"atlas\": ..., \"sprite\": ...}");
    return nullptr;
  }
  AssetReader inner(document_, *value.ObjectPtr());
  auto atlasName = inner.Text("atlas");
  auto spriteName = inner.Text("sprite");
  if (!atlasName || !spriteName) {
    Fail(where, "a sprite needs \"atlas\" and \"sprite\"");
    return nullptr;
  }
  auto atlas = AssetTables::LoadAtlas(*atlasName);
  if (atlas == nullptr) {
    Fail(where, "no sprite atlas '" + *atlasName + "'");
    return nullptr;
  }
  auto sprite = atlas->GetSprite(*spriteName);
  if (sprite == nullptr) Fail(where, "no sprite '" + *spriteName + "' in atlas '" + *atlasName + "'");
  return sprite;
}

std::shared_ptr<const platform::Sprite> AssetReader::Sprite(std::string_view key) const {
  const JsonValue* v = json_.FindValue(key);
  return v == nullptr ? nullptr : SpriteValue(*v, key);
}

void AssetReader::Gradient(std::string_view key, platform::Gradient& gradient) const {
  const JsonValue* v = json_.FindValue(key);
  if (v == nullptr || v->Type() == JsonValueType::Null) return;
  if (v->Type() != JsonValueType::Object || v->Obj() == nullptr) {
    Fail(key, "expected a gradient object");
    return;
  }
  AssetReader inner(document_ + ": " + std::string(key), *v->Obj());
  std::vector<platform::GradientColorKey> colorKeys;
  std::vector<platform::GradientAlphaKey> alphaKeys;
  if (auto keys = inner.Array("colorKeys")) {
    for (int i = 0; i < keys->Length(); ++i)
      if (auto e = inner.Element(*keys, i, "colorKeys"))
        colorKeys.push_back({e->Color("color", platform::Color::white), e->Float("time", 0.0f)});
  }
  if (auto keys = inner.Array("alphaKeys")) {
    for (int i = 0; i < keys->Length(); ++i)
      if (auto e = inner.Element(*keys, i, "alphaKeys"))
        alphaKeys.push_back({e->Float("alpha", 1.0f), e->Float("time", 0.0f)});
  }
  gradient.SetKeys(std::move(colorKeys), std::move(alphaKeys));
  if (auto mode = inner.Text("mode")) {
    if (*mode == "Fixed")
      gradient.mode = platform::GradientMode::Fixed;
    else if (*mode == "Blend")
      gradient.mode = platform::GradientMode::Blend;
    else
      inner.Fail("mode", "expected \"Blend\" or \"Fixed\"");
  }
}

std::vector<platform::Template> AssetReader::Templates(std::string_view key) const {
  std::vector<platform::Template> out;
  auto array = Array(key);
  if (!array) return out;
  for (int i = 0; i < array->Length(); ++i) {
    const auto& v = (*array)[i];
    if (v.Type() != JsonValueType::String || !v.HasStr()) {
      Fail(Where(key, i), "expected a template name");
      continue;
    }
    out.emplace_back(std::string(v.StrView()));
  }
  return out;
}

std::vector<UnitTemplateInfo> AssetReader::UnitTemplates(std::string_view key) const {
  std::vector<UnitTemplateInfo> out;
  auto array = Array(key);
  if (!array) return out;
  for (int i = 0; i < array->Length(); ++i) {
    auto e = Element(*array, i, key);
    if (e == nullptr) continue;
    auto armyIcon = e->Text("armyIcon");
    if (!armyIcon) {
      e->Fail("armyIcon", "an entry needs a key");
      continue;
    }
    out.push_back({*armyIcon, e->Template("template")});
  }
  return out;
}

std::vector<std::shared_ptr<const platform::Sprite>> AssetReader::Sprites(std::string_view key) const {
  std::vector<std::shared_ptr<const platform::Sprite>> out;
  auto array = Array(key);
  if (!array) return out;
  for (int i = 0; i < array->Length(); ++i) {
    const auto& v = (*array)[i];
    out.push_back(!v.IsMissing() ? SpriteValue(v, Where(key, i)) : nullptr);
  }
  return out;
}

Engine::JsonArrayPtr AssetReader::Array(std::string_view key) const {
  const JsonValue* v = json_.FindValue(key);
  if (v == nullptr || v->Type() == JsonValueType::Null) return nullptr;
  if (v->Type() != JsonValueType::Array) {
    Fail(key, "expected an array");
    return nullptr;
  }
  return v->Array();
}

std::unique_ptr<AssetReader> AssetReader::Element(const JsonArray& array, int index,
                                                  std::string_view key) const {
  const auto& v = array[index];
  if (v.ObjectPtr() == nullptr) {
    Fail(Where(key, index), "expected an object");
    return nullptr;
  }
  return std::make_unique<AssetReader>(document_ + ": " + Where(key, index), *v.ObjectPtr());
}

std::shared_ptr<SO_Base> AssetReader::TableValueOf(const JsonValue& value, std::string_view where,
                                                   const std::function<std::shared_ptr<SO_Base>()>& make,
                                                   const std::function<bool(const SO_Base&)>& isType,
                                                   std::string_view typeName) const {
  if (value.Type() == JsonValueType::Null) return nullptr;
  if (value.Type() == JsonValueType::String && value.Str()) {
    auto table = AssetTables::LoadAs(*value.Str(), make, isType, typeName);
    if (table == nullptr) Fail(where, "cannot load the " + std::string(typeName) + " '" + *value.Str() + "'");
    return table;
  }
  if (value.Type() == JsonValueType::Object && value.ObjectPtr() != nullptr) {
    auto table = make();
    AssetTables::Read(*table, document_ + ": " + std::string(where), *value.ObjectPtr());
    return table;
  }
  Fail(where, "expected a table name or an inline table object");
  return nullptr;
}

void AssetTables::Read(SO_Base& table, std::string document, const JsonObject& json) {
  AssetReader reader(std::move(document), json);
  table.ReadFields(reader);
}

std::shared_ptr<SO_Base> AssetTables::LoadAs(std::string_view name,
                                             const std::function<std::shared_ptr<SO_Base>()>& make,
                                             const std::function<bool(const SO_Base&)>& isType,
                                             std::string_view typeName) {
  Cache& c = C();
  if (auto it = c.tables.find(name); it != c.tables.end()) {
    if (isType(*it->second)) return it->second;
    LogLoadError(name,
                 "loaded as a " + std::string(it->second->TypeName()) + ", not a " + std::string(typeName));
    return nullptr;
  }
  if (c.loading.contains(name)) {
    LogLoadError(name, "the table refers to itself");
    return nullptr;
  }
  auto asset = platform::Resources::Load(name);
  if (asset == nullptr) {
    LogLoadError(name, "no such document");
    return nullptr;
  }
  auto json = JsonObject::Parse(asset->text);
  if (json == nullptr) {
    LogLoadError(name, "not a JSON object");
    return nullptr;
  }
  std::string key(name);
  std::shared_ptr<SO_Base> table;
  table = make();
  table->SetName(key.substr(key.rfind('/') + 1));
  c.loading.insert(key);
  Read(*table, key, *json);
  c.loading.erase(key);
  c.tables.emplace(key, table);
  return table;
}

std::shared_ptr<platform::SpriteAtlas> AssetTables::LoadAtlas(std::string_view name) {
  Cache& c = C();
  if (auto it = c.atlases.find(name); it != c.atlases.end()) return it->second;
  auto asset = platform::Resources::Load(name);
  if (asset == nullptr) return nullptr;
  auto json = JsonObject::Parse(asset->text);
  if (json == nullptr) {
    LogLoadError(name, "not a JSON object");
    return nullptr;
  }
  std::string key(name);
  auto atlas = std::make_shared<platform::SpriteAtlas>(key.substr(key.rfind('/') + 1));
  AssetReader reader(key, *json);
  if (auto sprites = reader.Array("sprites")) {
    for (int i = 0; i < sprites->Length(); ++i) {
      const auto& v = (*sprites)[i];
      if (v.HasStr()) {
        const std::string name(v.StrView());
        atlas->Add(std::make_shared<platform::Sprite>(name, key + "/" + name + ".png", platform::Rect()));
        continue;
      }
      auto e = reader.Element(*sprites, i, "sprites");
      if (e == nullptr) continue;
      auto spriteName = e->Text("name");
      if (!spriteName) {
        e->Fail("name", "a sprite needs a name");
        continue;
      }
      std::vector<float> r;
      platform::Rect rect;
      if (const JsonValue* rv = e->json().FindValue("rect")) {
        if (Floats(*rv, 4, 4, r))
          rect = {r[0], r[1], r[2], r[3]};
        else
          e->Fail("rect", "expected [x, y, width, height]");
      }
      platform::Vector2 pivot{0.5f, 0.5f};
      if (const JsonValue* pv = e->json().FindValue("pivot")) {
        if (Floats(*pv, 2, 2, r))
          pivot = {r[0], r[1]};
        else
          e->Fail("pivot", "expected [x, y]");
      }
      atlas->Add(std::make_shared<platform::Sprite>(
          *spriteName, e->Text("texture").value_or(key + "/" + *spriteName + ".png"), rect, pivot,
          e->Float("pixelsPerUnit", 100.0f)));
    }
  }
  c.atlases.emplace(key, atlas);
  return atlas;
}

void AssetTables::Clear() {
  C().tables.clear();
  C().atlases.clear();
  C().loading.clear();
}
