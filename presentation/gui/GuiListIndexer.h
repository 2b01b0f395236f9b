#pragma once
// Indexers: a map from a key of each element of a list's current fill to the item that shows it, so other
// code can reach the item of one element. The map is rebuilt for every fill.

#include <map>
#include <string>

#include "foundation/core/BaseBehaviour.h"
#include "platform/Log.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/GuiPanel.h"

template <class TKey, class TField>
class GuiListIndexerAbstract : public BaseBehaviour {
 public:
  // The creation step on demand, for code that needs the map before the object's creation has run.
  void ManualInit() { Setup(); }
  // The item stored under the key, or null.
  TField* GetElement(const TKey& key) const {
    auto found = _fields.find(key);
    return found != _fields.end() ? found->second.get() : nullptr;
  }

  platform::Ref<GuiList> _guiList;
  std::map<TKey, platform::Ref<TField>> _fields;

 protected:
  virtual TKey GetKey(int index, const Engine::ITovValuePtr& value) = 0;

  void Awake() override { Setup(); }
  void OnDestroy() override {
    if (GuiList* list = _guiList.get()) {
      list->OnElementAdded.UnSubscribe(this, {this, &GuiListIndexerAbstract::OnElementAdded});
      list->OnNewDataReceived.UnSubscribe(this, {this, &GuiListIndexerAbstract::OnNewDataReceived});
    }
  }

 private:
  void Setup() {
    if (_guiList) return;
    GuiList* list = GetComponent<GuiList>();
    if (list == nullptr) {
      platform::Log::Error("GuiList not found for GuiListIndexer!");
      return;
    }
    _guiList = list;
    list->OnElementAdded.Subscribe(this, {this, &GuiListIndexerAbstract::OnElementAdded});
    list->OnNewDataReceived.Subscribe(this, {this, &GuiListIndexerAbstract::OnNewDataReceived});
    _fields.clear();
  }

  void OnNewDataReceived() { _fields.clear(); }

  void OnElementAdded(const int& index, GuiField* const& item, const Engine::ITovValuePtr& value) {
    const TKey key = GetKey(index, value);
    auto* typed = dynamic_cast<TField*>(item);
    if (typed == nullptr) {
      platform::Log::Error(std::string(TypeName()) + ": the item " +
                           (item != nullptr ? std::string(item->TypeName()) : std::string("null")) +
                           " is not a " + std::string(TField::kTypeName));
      return;
    }
    if (_fields.contains(key))
      platform::Log::Warning("Duplicate key [" + KeyText(key) + "] found. Overwriting!");
    _fields[key] = typed;
  }

  static std::string KeyText(const TKey& key) {
    if constexpr (std::is_arithmetic_v<TKey>) {
      return std::to_string(key);
    } else {
      return std::string(key);
    }
  }
};

class GuiListIndexerPanelByIndex : public GuiListIndexerAbstract<int, GuiPanel> {
 public:
  ENGINE_TYPE_NAME(GuiListIndexerPanelByIndex)

 protected:
  int GetKey(int index, const Engine::ITovValuePtr&) override { return index; }
};
