/*
 * Finds a button's sprite in three steps, style to stylesheet, type to state list, state to
 * sprite, each using At() on a pair of parallel lists; a miss at any step gives a null sprite. The
 * ReadFields methods build those lists and keep key i beside value i by giving a missing or
 * unreadable element a placeholder instead of dropping it.
 */
#include "data/assets/SO_UI_Stylesheets.h"

#include <algorithm>

#include "data/assets/AssetTables.h"

namespace {

// The value at the first position of the key; none when the key is absent or its value is missing.
template <typename K, typename V>
const V* At(const std::vector<K>& keys, const std::vector<V>& values, K key) {
  auto it = std::find(keys.begin(), keys.end(), key);
  if (it == keys.end()) return nullptr;
  auto index = static_cast<std::size_t>(it - keys.begin());
  // The two lists are read separately and may differ in length: with three keys and two values,
  // the third key is found at index 2, 2 < 2 fails and the result is null. The pointer returned
  // leads into the vector, so it must not outlive a change to it.
  return index < values.size() ? &values[index] : nullptr;
}

// Reads a list of enumeration names under the key.
template <typename E>
std::vector<E> Names(const AssetReader& reader, std::string_view key) {
  std::vector<E> out;
  auto array = reader.Array(key);
  if (array == nullptr) return out;
  for (int i = 0; i < array->Length(); ++i) {
    const auto& v = (*array)[i];
    std::optional<E> value;
    if (v.HasStr()) value = Engine::EnumFromName<E>(std::string(v.StrView()));
    // An entry that is no string or no known name is reported, and E{} then takes its place;
    // skipping it would pair every later key with the wrong value.
    if (!value) {
      reader.Fail(std::string(key) + "[" + std::to_string(i) + "]", "not a known name");
      value = E{};
    }
    out.push_back(*value);
  }
  return out;
}

}  // namespace

SO_UI_Stylesheet::SpritePtr SO_UI_Stylesheet::StateSprites::GetSprite(GuiButtonState state) const {
  const SpritePtr* sprite = At(_states, _values, state);
  return sprite != nullptr ? *sprite : nullptr;
}

SO_UI_Stylesheet::SpritePtr SO_UI_Stylesheet::GetSprite(GuiButtonType type, GuiButtonState state) const {
  const StateSprites* sprites = At(_types, _values, type);
  return sprites != nullptr ? sprites->GetSprite(state) : nullptr;
}

void SO_UI_Stylesheet::ReadFields(AssetReader& reader) {
  _types = Names<GuiButtonType>(reader, "types");
  // Cleared before the array is checked, so a repeated read without "values" leaves no old entries
  // behind.
  _values.clear();
  auto values = reader.Array("values");
  if (values == nullptr) return;
  for (int i = 0; i < values->Length(); ++i) {
    StateSprites sprites;
    if (auto e = reader.Element(*values, i, "values")) {
      sprites._states = Names<GuiButtonState>(*e, "states");
      if (auto list = e->Array("values")) {
        for (int j = 0; j < list->Length(); ++j) {
          const auto& v = (*list)[j];
          sprites._values.push_back(!v.IsMissing() ? e->SpriteValue(v, "values[" + std::to_string(j) + "]") : nullptr);
        }
      }
    }
    // Runs even when the element could not be read: the empty StateSprites holds the position, and
    // lookups in it give null.
    _values.push_back(std::move(sprites));
  }
}

SO_UI_Stylesheet::SpritePtr SO_UI_Stylesheets::GetSprite(GuiButtonStyle style, GuiButtonType type,
                                                         GuiButtonState state) const {
  const std::shared_ptr<SO_UI_Stylesheet>* sheet = At(_styles, _values, style);
  // Both tests are needed: the style may be unlisted, or listed with the null sheet that
  // ReadFields stores for a missing entry.
  return sheet != nullptr && *sheet != nullptr ? (*sheet)->GetSprite(type, state) : nullptr;
}

void SO_UI_Stylesheets::ReadFields(AssetReader& reader) {
  _styles = Names<GuiButtonStyle>(reader, "styles");
  _values.clear();
  auto values = reader.Array("values");
  if (values == nullptr) return;
  for (int i = 0; i < values->Length(); ++i) {
    const auto& v = (*values)[i];
    _values.push_back(!v.IsMissing() ? reader.TableValue<SO_UI_Stylesheet>(v, "values[" + std::to_string(i) + "]")
                        : nullptr);
  }
}
