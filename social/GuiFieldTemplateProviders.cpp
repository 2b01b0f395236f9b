#include "social/GuiFieldTemplateProviders.h"

#include <algorithm>

platform::GameObject* GuiFieldKeyedTemplateProvider::GetInstance(const Engine::ITovValuePtr& value) {
  if (platform::GameObject* previous = _instance.get()) {
    // Out of the field walk that follows at once, gone at the end of the frame.
    previous->SetActive(false);
    previous->transform()->SetParent(nullptr, false);
    platform::Object::Destroy(previous);
  }
  _instance = nullptr;
  const Engine::ITovObjectPtr obj = value ? value->Obj() : nullptr;
  if (!obj) return nullptr;
  const std::string type = obj->GetString(TypeKey());
  if (type.empty()) return nullptr;
  const auto found = std::find(_keys.begin(), _keys.end(), type);
  if (found == _keys.end()) return nullptr;
  const auto index = static_cast<std::size_t>(found - _keys.begin());
  if (index >= _values.size()) return nullptr;
  platform::GameObject* made = platform::Object::Instantiate(_values[index], nullptr);
  _instance = made;
  return made;
}
