/*
 * Shows an array as a row of child fields, one per element, and gathers their values back into an
 * array. A fill runs Init once, lets InitFields switch on or copy enough items, then hands each
 * element to its item; Validate prepares the items the same way but only counts problems. The
 * fields vector is the shared state: its order decides which item gets which element, and items no
 * longer needed are switched off and kept for later fills. The limited list cuts the array before
 * that step, and TransformValue turns an object into an array of pairs.
 */
#include "presentation/gui/GuiList.h"

#include "foundation/core/The.h"
#include "foundation/json/DataValue.h"
#include "foundation/json/FormValue.h"
#include "presentation/ui/UIUtils.h"

namespace {

// A value of the binary form as a JSON node, kind by kind.
Engine::JsonValuePtr JsonNodeOf(const Engine::ITovValuePtr& value) {
  using Engine::JsonValue;
  using Engine::TovValueType;
  // A missing value becomes a Null node, so the recursion below can add its result without
  // checking for a null pointer.
  if (!value) return std::make_shared<JsonValue>(Engine::JsonValueType::Null);
  switch (value->Type()) {
    case TovValueType::String:
      return std::make_shared<JsonValue>(value->Str());
    case TovValueType::Number:
      return std::make_shared<JsonValue>(value->Number());
    case TovValueType::Ulong:
      // The cast reads the same 64 bits as unsigned: a LongValue of -1 becomes
      // 18446744073709551615.
      return std::make_shared<JsonValue>(static_cast<std::uint64_t>(value->LongValue()));
    case TovValueType::Long:
      return std::make_shared<JsonValue>(value->LongValue());
    case TovValueType::Boolean:
      return std::make_shared<JsonValue>(value->Boolean());
    case TovValueType::Object: {
      auto obj = Engine::JsonObject::Make();
      // An object type without an object behind it gives an empty node; the array case does the
      // same.
      if (Engine::ITovObjectPtr source = value->Obj())
        for (const auto& [key, item] : *source) obj->Add(key, JsonNodeOf(item));
      return std::make_shared<JsonValue>(obj);
    }
    case TovValueType::Array: {
      auto array = Engine::JsonArray::Make();
      if (Engine::ITovArrayPtr source = value->Array())
        for (const Engine::ITovValuePtr& item : *source) array->Add(JsonNodeOf(item));
      return std::make_shared<JsonValue>(array);
    }
    case TovValueType::Null:
      break;
  }
  return std::make_shared<JsonValue>(Engine::JsonValueType::Null);
}

}  // namespace

// ---- GuiFieldIterable ----

Engine::ITovValuePtr GuiFieldIterable::TransformValue(const Engine::ITovValuePtr& value) {
  // An array passes through as the same pointer. An object {"a": 1, "b": 2} becomes [{"key": "a",
  // "value": 1}, {"key": "b", "value": 2}], in the order the object is walked. Anything else, a
  // null pointer included, gives an empty array and not null.
  if (value && value->Type() == Engine::TovValueType::Array) return value;
  // The factory is set by the first decoded answer; before that the JSON form serves, unstored.
  Engine::ITovFactoryPtr factory = The::tovFactory();
  if (!factory) factory = std::make_shared<Engine::JsonFormFactory>();
  Engine::ITovArrayPtr array = factory->CreateArray();
  Engine::ITovObjectPtr obj = value && value->Type() == Engine::TovValueType::Object ? value->Obj() : nullptr;
  if (!obj) return array->ToValue();
  // The pairs take the binary form, which holds values of either form, unless the array is of the JSON form,
  // which refuses items of the other: then the pairs are JSON too, and a binary value is converted.
  const bool jsonForm = dynamic_cast<Engine::FormArray*>(array.get()) != nullptr;
  for (const auto& [key, item] : *obj) {
    Engine::ITovObjectPtr pair;
    if (jsonForm) {
      pair = factory->CreateObject();
      pair->Add("key", factory->CreateValue(key));
      // Only an item of the other form is rebuilt; a JSON item goes into the pair as it is. A null
      // item leaves a pair with its key alone, in both branches.
      if (item && dynamic_cast<Engine::FormValue*>(item.get()) == nullptr) {
        pair->Add("value", std::make_shared<Engine::FormValue>(JsonNodeOf(item)));
      } else if (item) {
        pair->Add("value", item);
      }
    } else {
      pair = std::make_shared<Engine::DataObject>();
      pair->Add("key", Engine::TovDataFactory().CreateValue(key));
      if (item) pair->Add("value", item);
    }
    array->Add(pair->ToValue());
  }
  return array->ToValue();
}

// ---- GuiList ----

void GuiList::Init() {
  if (isInitialized) return;
  isInitialized = true;
  // A templateItem that is an ordinary object and not a template is switched off, and the early
  // return means the children are not taken over as fields.
  if (GuiField* item = templateItem.get();
      item != nullptr && !Engine::UIUtils::IsTemplate(item->gameObject())) {
    item->gameObject()->SetActive(false);
    return;
  }
  // Without such an item the existing children become the fields. The index counts all children,
  // also those without a field: under the id "slot", a plain child followed by two fields gives
  // "slot1" and "slot2".
  const auto& children = gameObject()->childObjects();
  for (std::size_t index = 0; index < children.size(); ++index) {
    GuiField* item = children[index]->GetComponent<GuiField>();
    if (item == nullptr) continue;
    fields.emplace_back(item);
    item->entityId = entityId + std::to_string(index);
    item->Init(this);
  }
}

platform::GameObject* GuiList::PlaceCopy(const platform::Template& source) {
  platform::GameObject* copy = platform::Object::Instantiate(source, transform());
  if (copy == nullptr) return nullptr;
  // The copy takes the list's layer and a neutral local transform, so nothing of the template's
  // own placement remains.
  copy->SetLayer(gameObject()->layer());
  platform::Transform* t = copy->transform();
  t->SetLocalPosition(platform::Vector3::zero);
  t->SetLocalRotation(platform::Quaternion::identity);
  t->SetLocalScale(platform::Vector3::one);
  return copy;
}

bool GuiList::MakeItem(int j, const std::string& prefix) {
  if (!templateItemSource.IsValid()) {
    Error("templateItem cannot be copied: it has no template", this, prefix);
    return false;
  }
  platform::GameObject* copy = PlaceCopy(templateItemSource);
  if (copy == nullptr) {
    Error("templateItem cannot be copied: no template " + templateItemSource.name(), this, prefix);
    return false;
  }
  const std::vector<GuiField*> found = copy->GetComponents<GuiField>();
  // Only the first field of a copy joins the list and receives elements. Further fields on the
  // same object still get the key and their Init below.
  if (!found.empty()) {
    GuiField* first = found.front();
    fields.emplace_back(first);
    copy->SetName(std::string(first->TypeName()) + std::to_string(j));
    copy->SetActive(true);
  }
  const std::string key = entityId + std::to_string(j);
  for (GuiField* field : found) {
    field->entityId = key;
    field->Init(this);
  }
  return true;
}

void GuiList::InitFields(const Engine::ITovArrayPtr& items, const std::string& prefix) {
  if (!HasTemplateItem()) {
    Error("templateItem is null", this, prefix);
    return;
  }
  // Everything is switched off first, and the loop below switches on what this array needs. A
  // shorter array thus hides the surplus items without destroying them.
  for (const platform::Ref<GuiField>& item : fields)
    if (GuiField* alive = item.get(); alive != nullptr && alive->gameObject()->activeSelf())
      alive->gameObject()->SetActive(false);
  if (!items) return;
  const int length = items->Length();
  std::size_t next = 0;
  // j advances only when an element is settled. With fields A, B and C, where B prevents reuse,
  // and four elements, A takes 0, B is passed over, C takes 1, and copies are made for 2 and 3.
  for (int j = 0; j < length;) {
    if (next < fields.size()) {
      GuiField* item = fields[next++].get();
      if (item != nullptr && item->PreventReuse()) continue;
      // A destroyed item keeps its element, which is then not shown.
      if (item != nullptr) item->gameObject()->SetActive(true);
      ++j;
      continue;
    }
    if (!MakeItem(j, prefix)) return;
    // Steps past the new copy, so that the next element gets a copy of its own instead of finding
    // this one.
    next = fields.size();
    ++j;
  }
}

void GuiList::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  GuiFillScope fill;
  Init();
  NewDataReceived();
  // Without an array the items are still prepared and AllElementsAdded is still called, so
  // subclasses see the end of each fill.
  const Engine::ITovArrayPtr array = value ? value->Array() : nullptr;
  InitFields(array, "");
  if (array) {
    const int length = array->Length();
    std::size_t next = 0;
    // This walk has to skip and consume items by the same rules as InitFields, or elements would
    // land in items that were not switched on for them.
    for (int j = 0; j < length; ++j) {
      while (next < fields.size() && fields[next] && fields[next]->PreventReuse()) ++next;
      if (next >= fields.size()) break;  // the remaining elements have no item
      GuiField* item = fields[next++].get();
      // The element of a destroyed item is used up with it, so later elements keep their places.
      if (item == nullptr) continue;
      const Engine::ITovValuePtr given = ChildTransform(value, array->Item(j));
      item->SetValueToField(given);
      ElementAdded(j, item, given);
    }
  }
  AllElementsAdded();
}

Engine::ITovValuePtr GuiList::GetValueFromField() {
  // The binary array is used because it holds values of either form, whatever the items give back.
  auto collected = std::make_shared<Engine::DataArray>();
  for (const platform::Ref<GuiField>& item : fields) {
    GuiField* alive = item.get();
    if (alive == nullptr || !alive->gameObject()->activeSelf() || alive->PreventReuse()) break;
    auto* editable = dynamic_cast<IGuiFieldEditable*>(alive);
    // Fields that are not editable or give nothing are left out without a gap: answers from items
    // 0 and 2 alone come back as two neighbouring elements.
    if (editable == nullptr) continue;
    if (Engine::ITovValuePtr given = editable->GetValueFromField()) collected->Add(given);
  }
  // No answer at all is reported as null, not as an empty array.
  if (collected->Length() == 0) return nullptr;
  return collected->ToValue();
}

int GuiList::Validate(const Engine::ITovValuePtr& target, const std::string& prefix) {
  const std::string inner = prefix + "    ";
  Info("validate begin -------------------", this, inner);
  const Engine::ITovArrayPtr array = target ? target->Array() : nullptr;
  if (!target || (target->Type() == Engine::TovValueType::Array && !array))
    return RejectValue("JSON targetValue is null", inner);
  if (target->Type() != Engine::TovValueType::Array)
    return RejectValue("JSON targetValue not an Array, but " + target->toJson(), inner, false);
  // The items must exist before they can be checked, so validating also makes copies and changes
  // which items are shown.
  InitFields(array, inner);
  if (fields.empty()) {
    Error("no fields", this);
    return 1;
  }
  // Problems add up over the elements: one element without an item and one whose item finds two
  // give 3.
  int count = 0;
  const int length = array->Length();
  for (int i = 0; i < length; ++i) {
    // Elements beyond the items (a list that copies nothing) have no item to check against.
    GuiField* item = static_cast<std::size_t>(i) < fields.size() ? fields[i].get() : nullptr;
    if (item == nullptr) {
      Error("no field " + std::to_string(i), this);
      ++count;
    } else if (item->entityId.empty()) {
      Error("no JSON key", item, inner);
      ++count;
    } else if (const int found = item->Validate(array->Item(i), inner); found > 0) {
      count += found;
    }
  }
  return CloseValidation(count, inner);
}

std::optional<std::vector<GuiField*>> GuiList::GetPopups(const std::string& popupType,
                                                         const std::string& popupId) {
  // No value means that no item answered; an item that answers with an empty vector still makes
  // the result a present, empty one.
  std::optional<std::vector<GuiField*>> found;
  for (const platform::Ref<GuiField>& item : fields) {
    auto* mimic = dynamic_cast<GuiPopupMimicable*>(item.get());
    if (mimic == nullptr) continue;
    if (auto inner = mimic->GetPopups(popupType, popupId)) {
      if (!found) found.emplace();
      found->insert(found->end(), inner->begin(), inner->end());
    }
  }
  return found;
}

void GuiList::SetServerId(const std::string&) {
  throw NotImplemented("GuiList.SetServerId: not implemented");
}

void GuiList::Clear() {
  // The refs go before the objects they point to. isInitialized stays set, so the next fill does
  // not take over children again.
  fields.clear();
  Engine::UIUtils::DestroyChildren(transform());
}

// ---- GuiListLimited ----

void GuiListLimited::InitFields(const Engine::ITovArrayPtr& items, const std::string& prefix) {
  // A null array leaves the items and the marker as they are.
  if (!items) return;
  if (_itemsLimit <= 0) {
    GuiList::InitFields(items, prefix);
    return;
  }
  // With a limit of 5, eight elements give five items and the marker, while exactly five give five
  // items and no marker.
  if (items->Length() > _itemsLimit) {
    std::vector<Engine::ITovValuePtr> shown;
    shown.reserve(static_cast<std::size_t>(_itemsLimit));
    for (int i = 0; i < _itemsLimit; ++i) shown.push_back(items->Item(i));
    // Only the item count is cut here. The fill still walks the full array and stops when the
    // fields run out.
    GuiList::InitFields(items->ConstructArray(shown), prefix);
    // The marker is copied once, on the first overflow, and afterwards only switched on and off.
    // It is not added to fields, so it receives no element.
    if (!_moreItemsTemplateInstance && _moreItemsTemplate.IsValid())
      _moreItemsTemplateInstance = PlaceCopy(_moreItemsTemplate);
    if (platform::GameObject* marker = _moreItemsTemplateInstance.get()) marker->SetActive(true);
    return;
  }
  if (platform::GameObject* marker = _moreItemsTemplateInstance.get()) marker->SetActive(false);
  GuiList::InitFields(items, prefix);
}

// ---- CloneGuiField ----

void CloneGuiField::CloneField() {
  platform::GameObject* copy = platform::Object::Instantiate(field, parent.get());
  if (copy == nullptr) return;
  GuiList* target = list.get();
  // Without a list the copy still stays under parent; it just belongs to no list.
  if (target == nullptr) return;
  if (GuiField* item = copy->GetComponent<GuiField>()) target->AddField(item);
}
