/*
 * Picks a template by a type key and keeps track of the one object made from it. GetInstance first
 * removes the previous object, then reads the type under the subclass's TypeKey and leaves the
 * lookup to InstantiateListed.
 */
#include "social/GuiFieldTemplateProviders.h"

#include <algorithm>

platform::GameObject* InstantiateListed(const std::vector<std::string>& keys,
                                        const std::vector<platform::Template>& values, const std::string& key,
                                        platform::Ref<platform::GameObject>& instance) {
  const auto found = std::find(keys.begin(), keys.end(), key);
  if (found == keys.end()) return nullptr;
  const auto index = static_cast<std::size_t>(found - keys.begin());
  // The lists are filled separately, so a key may have no template at its index.
  if (index >= values.size()) return nullptr;
  platform::GameObject* made = platform::Object::Instantiate(values[index], nullptr);
  instance = made;
  return made;
}

platform::GameObject* GuiFieldKeyedTemplateProvider::GetInstance(const Engine::ITovValuePtr& value) {
  if (platform::GameObject* previous = _instance.get()) {
    // Out of the field walk that follows at once, gone at the end of the frame.
    previous->SetActive(false);
    previous->transform()->SetParent(nullptr, false);
    platform::Object::Destroy(previous);
  }
  // Emptied here because InstantiateListed does not touch it when the type is unlisted.
  _instance = nullptr;
  const Engine::ITovObjectPtr obj = value ? value->Obj() : nullptr;
  if (!obj) return nullptr;
  const std::string type = obj->GetString(TypeKey());
  if (type.empty()) return nullptr;
  return InstantiateListed(_keys, _values, type, _instance);
}
