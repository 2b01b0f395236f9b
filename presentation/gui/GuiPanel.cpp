/*
 * Spreads an object value over the fields found below a panel and gathers their values back into
 * one object. The field map is built on first need and shared by filling, collecting, validating
 * and popup search, while Init hands the panel to each field as its container. Submits climb from
 * a panel without a server id to its parent container until one can send, and they are dropped
 * while an answer is awaited or a fill is running. Walks that run field code able to rebuild the
 * map hold their own shared pointer to it.
 */
#include "presentation/gui/GuiPanel.h"

#include "foundation/core/The.h"
#include "foundation/json/DataValue.h"
#include "presentation/gui/GuiFieldValues.h"
#include "server/ServerManager.h"
#include "server/requests/Anticipant.h"
#include "server/requests/PanelRequests.h"

namespace {

std::shared_ptr<IAnticipant> sharedAnticipant;  // main thread

std::string ValueText(const Engine::ITovValuePtr& value) {
  return value ? value->toJson() : "null";
}

}  // namespace

// Empty until the first SubmitToServer, unless a caller assigns one through the returned
// reference.
std::shared_ptr<IAnticipant>& GuiPanel::anticipant() {
  return sharedAnticipant;
}
void GuiPanel::ResetAnticipantForTesting() {
  sharedAnticipant.reset();
}

GuiPanel::FieldMap* GuiPanel::GetFields() {
  if (destroyed() || gameObject() == nullptr || gameObject()->destroyed() || transform() == nullptr)
    return nullptr;
  // The map is stored before the walk because Record writes into it through fields_.
  if (!fields_) {
    fields_ = std::make_shared<FieldMap>();
    VisitChildren(gameObject());
    // A map rebuilt after Init (content made at run time: an optional panel's copy, a template's instance)
    // holds fields that were never given their container; give it to them now.
    if (initialized_) InitFields(fields_);
  }
  return fields_.get();
}

void GuiPanel::InitFields(std::shared_ptr<FieldMap> map) {  // held: an Init may clear the map
  for (const auto& [key, list] : *map)
    for (const platform::Ref<GuiField>& field : list)
      if (GuiField* alive = field.get()) alive->Init(this);
}

// Looks at the children's components, not at those of the object passed in, so a panel does not
// record itself. A child without fields is only passed through.
void GuiPanel::VisitChildren(platform::GameObject* object) {
  for (const auto& child : object->childObjects()) {
    const std::vector<GuiField*> found = child->GetComponents<GuiField>();
    if (found.empty()) {
      VisitChildren(child.get());
      continue;
    }
    for (GuiField* field : found) {
      // The subtree is walked before the field itself is recorded, so under a shared key the
      // deeper fields come first.
      if (dynamic_cast<GuiContainer*>(field) == nullptr) VisitChildren(child.get());
      Record(field);
    }
  }
}

// Appends the field under its key even when it conflicts. Several display fields may share a key,
// but two editable ones are reported, since both would supply a value for the same key when the
// panel is collected.
void GuiPanel::Record(GuiField* field) {
  std::vector<platform::Ref<GuiField>>* entry = fields_->Find(field->entityId);
  if (entry == nullptr) {
    fields_->Set(field->entityId, {});
    entry = fields_->Find(field->entityId);
  } else if (dynamic_cast<IGuiFieldEditable*>(field) != nullptr) {
    for (const platform::Ref<GuiField>& other : *entry) {
      GuiField* earlier = other.get();
      // A subtree walked twice records the same field twice, and comparing with the field itself
      // keeps that from being reported as a conflict.
      if (earlier == nullptr || earlier == field || dynamic_cast<IGuiFieldEditable*>(earlier) == nullptr)
        continue;
      Error("duplicated editable field: " + field->ToString(), field);
      Error("conflict with " + earlier->ToString(), earlier);
      break;
    }
  }
  entry->emplace_back(field);
}

void GuiPanel::Init(GuiContainer* parent) {
  GuiContainer::Init(parent);
  // Set before GetFields, so that a map built by that call initialises its fields there. The flag
  // taken next tells whether the map is older and still needs it here.
  initialized_ = true;
  const bool built = fields_ != nullptr;
  if (GetFields() == nullptr) return;
  // A map built just now has given its fields their container already.
  if (built) InitFields(fields_);
}

// A missing value ends the fill after the visibility step, so the fields keep what they show. A
// value of type Null is not an object and goes on to the fields without a key, as a number or an
// array would.
void GuiPanel::SetValueToFieldImpl(const Engine::ITovValuePtr& newValue) {
  GuiFillScope fill;
  value = newValue;
  if (disableOnNull) gameObject()->SetActive(newValue && newValue->Type() != Engine::TovValueType::Null);
  if (!newValue) return;
  if (newValue->Type() != Engine::TovValueType::Object) {
    PropagateData(newValue);
    return;
  }
  if (Engine::ITovObjectPtr obj = newValue->Obj()) SetValueToField(obj);
}

void GuiPanel::SetValueToField(const Engine::ITovObjectPtr& obj) {
  if (!obj) return;
  GuiFillScope fill;
  // Taken before the fields are filled. An object without this key leaves the earlier server id in
  // place.
  if (obj->ContainsKey("popupId")) serverId = GuiValues::TextAt(obj, "popupId");
  if (GetFields() == nullptr) return;
  // A field's fill may clear the map (a panel that builds objects); the walk keeps the map it began with.
  const std::shared_ptr<FieldMap> walk = fields_;
  for (const auto& [key, list] : *walk) {
    // Fields without a key are looked up under the empty string here; they do not receive the
    // whole object as they do in PropagateData.
    const Engine::ITovValuePtr part = obj->Get(key);
    for (const platform::Ref<GuiField>& field : list)
      if (GuiField* alive = field.get()) alive->SetValueToField(part);
  }
}

void GuiPanel::PropagateData(const Engine::ITovValuePtr& data) {
  if (!data) return;
  if (GetFields() == nullptr) return;
  const std::shared_ptr<FieldMap> walk = fields_;
  const std::vector<platform::Ref<GuiField>>* keyless = walk->Find("");
  if (keyless == nullptr) return;
  for (const platform::Ref<GuiField>& field : *keyless)
    if (GuiField* alive = field.get()) alive->SetValueToField(data);
}

Engine::ITovObjectPtr GuiPanel::GetObjectFromField() {
  FieldMap* map = GetFields();
  if (map == nullptr) return nullptr;
  auto collected = std::make_shared<Engine::DataObject>();
  for (const auto& [key, list] : *map) {
    for (const platform::Ref<GuiField>& field : list) {
      auto* editable = dynamic_cast<IGuiFieldEditable*>(field.get());
      if (editable == nullptr) continue;
      // A field that gives no value leaves its key out of the object instead of sending a null.
      if (Engine::ITovValuePtr given = editable->GetValueFromField())
        collected->SetItem(field->GetEntityId(), given);
    }
  }
  // Null rather than an empty object, so a nested panel with nothing to give adds no key to its
  // parent's object.
  if (collected->GetMap()->empty()) return nullptr;
  return collected;
}

Engine::ITovValuePtr GuiPanel::GetValueFromField() {
  Engine::ITovObjectPtr collected = GetObjectFromField();
  return collected ? collected->ToValue() : nullptr;
}

// Counts mismatches in both directions: fields are checked against the object, then the object's
// keys against the map. With no fields and an object of two keys the count is 1 + 2 = 3.
int GuiPanel::Validate(const Engine::ITovValuePtr& target, const std::string& prefix) {
  const std::string inner = prefix + "    ";
  Info("validate begin -------------------", this, inner);
  if (!target) return RejectValue("JSON targetValue is null", inner);
  if (target->Type() != Engine::TovValueType::Object)
    return RejectValue("JSON targetValue not an Object, but " + target->toJson(), inner, false);
  Engine::ITovObjectPtr obj = target->Obj();
  if (!obj) return RejectValue("JSON TargetValue is null", inner);
  int count = 0;
  FieldMap* map = GetFields();
  if (map == nullptr || map->empty()) {
    Warning("no fields in panel " + name(), this, inner);
    count = 1;
  }
  if (map != nullptr) {
    for (const auto& [key, list] : *map) {
      for (const platform::Ref<GuiField>& field : list) {
        GuiField* alive = field.get();
        if (alive == nullptr) continue;
        if (key.empty()) {
          Error("no JSON key", alive, inner);
          ++count;
          continue;
        }
        // A field whose key the object lacks is still asked, with no value, and decides itself
        // whether that is an error. Results of zero or below do not lower the count.
        const int found = alive->Validate(obj->Get(key), inner);
        if (found > 0) count += found;
      }
    }
  }
  for (const auto& [key, given] : *obj) {
    if (map != nullptr && map->Contains(key)) continue;
    Error("no UI field for JSON key \"" + key + "\" = " + ValueText(given), this, inner);
    ++count;
  }
  return CloseValidation(count, inner);
}

bool GuiPanel::IsPopup(const std::string& popupType, const std::string& popupId) {
  // A server id, once set, outranks the type. A panel with entityId "shop" and server id "p7"
  // matches popup id "p7" but not type "shop" with id "p9"; without a server id it matches any
  // "shop".
  return (!serverId.empty() && serverId == popupId) || (entityId == popupType && serverId.empty());
}

std::optional<std::vector<GuiField*>> GuiPanel::GetPopups(const std::string& popupType,
                                                          const std::string& popupId) {
  std::vector<GuiField*> found;
  // A match ends the search, so popups nested inside a matching panel are not listed.
  if (IsPopup(popupType, popupId)) {
    found.push_back(this);
    return found;
  }
  FieldMap* map = GetFields();
  // No result means the panel has no field map; an empty list means that the search ran and found
  // nothing.
  if (map == nullptr) return std::nullopt;
  for (const auto& [key, list] : *map) {
    for (const platform::Ref<GuiField>& field : list) {
      auto* mimic = dynamic_cast<GuiPopupMimicable*>(field.get());
      if (mimic == nullptr) continue;
      if (auto inner = mimic->GetPopups(popupType, popupId))
        found.insert(found.end(), inner->begin(), inner->end());
    }
  }
  return found;
}

// The waiting check comes first, so a submit during a pending answer is dropped silently, while
// one raised by a fill is logged.
void GuiPanel::OnSubmit(const std::string& buttonId, bool submitData) {
  if (AnticipantSimple::IsAnticipating(this, sharedAnticipant)) return;
  if (GuiFillScope::IsFilling()) {
    Warning("submit of " + buttonId + " dropped: the panel is being filled");
    return;
  }
  // The parent repeats these checks and collects its own fields, so the data sent covers the panel
  // that sends, not just the one where the button was pressed. With no parent left, the submit
  // goes out with an empty id.
  if (serverId.empty() && parentContainer) {
    parentContainer->OnSubmit(buttonId, submitData);
    return;
  }
  SubmitToServer(serverId, buttonId, submitData ? GetObjectFromField() : nullptr, submitData);
}

void GuiPanel::SubmitToServer(const std::optional<std::string>& popupId, const std::string& buttonId,
                              const Engine::ITovObjectPtr& data, bool submitData) {
  std::shared_ptr<ResponsiveRequest> request;
  if (submitData) {
    request = The::serverManager().SubmitPanel(popupId, buttonId, data);
  } else {
    request = The::serverManager().ClickPopupButton(popupId, buttonId);
  }
  if (!sharedAnticipant) sharedAnticipant = std::make_shared<AnticipantSimple>();
  // Without a request the anticipant is not set waiting, so this call does not block later
  // submits.
  if (request) request->AnticipateResponse(sharedAnticipant);
}
