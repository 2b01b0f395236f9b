#pragma once
// Lists: containers of array values. A list shows one item per element, reusing the items it has and
// copying new ones from its template item, and gives each item its element. Items persist between fills
// and are only hidden when unused; a copied item keeps its key (list key + element index) and its object
// name (item class + element index) for its whole life.
//
// The template item is either an item that lies in the scene (a child of the list, hidden at the start) or
// a template. Copies are built by the template (templateItemSource), which also built the scene's item:
// the platform copies objects only through their templates.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/events/EventListener.h"
#include "platform/core/Template.h"
#include "presentation/gui/GuiContainer.h"

// A container whose value is an array: an object becomes an array of {"key", "value"} pairs in key order,
// an array stays, anything else becomes an empty array.
class GuiFieldIterable : public GuiContainer {
 public:
  Engine::ITovValuePtr TransformValue(const Engine::ITovValuePtr& value) override;
};

class GuiList : public GuiFieldIterable, public GuiPopupMimicable {
 public:
  ENGINE_TYPE_NAME(GuiList)

  class NotImplemented : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The item new items are copied from, when it lies in the scene or is a template's object.
  platform::Ref<GuiField> templateItem;
  // The template that builds a copy of the item.
  platform::Template templateItemSource;
  // The items, in order.
  std::vector<platform::Ref<GuiField>> fields;
  bool isInitialized = false;

  EventListener<> OnNewDataReceived{"GuiList.OnNewDataReceived", nullptr};
  // The element index, the item and the value it was given.
  EventListener<int, GuiField*, Engine::ITovValuePtr> OnElementAdded{"GuiList.OnElementAdded", nullptr};
  EventListener<> OnAllElementsAdded{"GuiList.OnAllElementsAdded", nullptr};

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  Engine::ITovValuePtr GetValueFromField() override;

  bool IsPopup(const std::string& popupType, const std::string& popupId) override { return false; }
  std::optional<std::vector<GuiField*>> GetPopups(const std::string& popupType,
                                                  const std::string& popupId) override;
  // A list never stands for a popup itself: throws NotImplemented.
  void SetServerId(const std::string& serverId) override;

  using GuiContainer::Init;
  // Once: hides a scene template item, or else takes the items found among the children.
  void Init();
  // Shows the first items not marked PreventReuse, one per element (copying new ones), and hides the rest.
  virtual void InitFields(const Engine::ITovArrayPtr& items, const std::string& prefix);
  // The value an item receives for an element; the base gives the element itself.
  virtual Engine::ITovValuePtr ChildTransform(const Engine::ITovValuePtr& root,
                                              const Engine::ITovValuePtr& item) {
    return item;
  }
  void AddField(GuiField* field) { fields.emplace_back(field); }
  // Drops the items and destroys every child object (a template item among them included).
  void Clear();

  void NewDataReceived() { OnNewDataReceived.Trigger(); }
  void ElementAdded(int index, GuiField* item, const Engine::ITovValuePtr& value) {
    OnElementAdded.Trigger(index, item, value);
  }
  void AllElementsAdded() { OnAllElementsAdded.Trigger(); }

 protected:
  void Awake() override { Init(); }

  bool HasTemplateItem() const { return templateItem || templateItemSource.IsValid(); }
  // Places a copy of the template as a child, as items are placed; null when it cannot be built.
  platform::GameObject* PlaceCopy(const platform::Template& source);

 private:
  // Copies the template item for element j; false when no copy can be made.
  bool MakeItem(int j, const std::string& prefix);
};

// A list that shows at most _itemsLimit items and a marker for the elements it leaves out.
class GuiListLimited : public GuiList {
 public:
  ENGINE_TYPE_NAME(GuiListLimited)

  // No limit when 0 or less.
  int _itemsLimit = 0;
  platform::Template _moreItemsTemplate;
  platform::Ref<platform::GameObject> _moreItemsTemplateInstance;

  void InitFields(const Engine::ITovArrayPtr& items, const std::string& prefix) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override { return 0; }
};

// Copies an object under a parent and, with a list, adds the copy's field to the list's items. Bound to a
// control's event in the scene data.
class CloneGuiField : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(CloneGuiField)

  platform::Template field;
  platform::Ref<platform::Transform> parent;
  platform::Ref<GuiList> list;

  void CloneField();
};
