/*
 * Builds a lookup from popup type names and aliases to templates, then finds, creates, refills and
 * closes popups through it. ManualInit has to run before a popup can be created, since
 * CreatePopupInstance takes the template and the popup parent from that mapping. A request
 * resolves its name, looks for a registered popup, makes a copy if there is none, activates it and
 * tells the GUI state. The shared state is the list of popups: copies enter it through
 * RegisterPopup and leave it through UnregisterPopup, and entries whose object is gone are pruned
 * or skipped.
 */
#include "presentation/popups/PopupManager.h"

#include <algorithm>

#include "data/assets/AssetTables.h"
#include "data/assets/SO_Debug.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/render/RectTransform.h"
#include "presentation/popups/GenericGuiPopup.h"
#include "presentation/states/GuiState.h"
#include "presentation/views/ViewManager.h"

PopupManager* HubPopupManager() { return AppService::PopupManager(); }

void PopupManager::ReadFields(AssetReader& reader) { _templates = reader.Templates("templates"); }

// Without a debug asset the switch counts as off.
bool PopupManager::debug() const {
  const SO_Debug* switches = AppService::Debug();
  return switches != nullptr && switches->debugPopupManager();
}

std::string PopupManager::FormatLog(const std::string& message) {
  // Colour channels are fractions 0..1, so the byte values are divided by 255: 84, 119 and 49
  // become about 0.33, 0.47 and 0.19, a muted green.
  return AppService::ColorString(message, platform::Color(84.0f / 255.0f, 119.0f / 255.0f, 49.0f / 255.0f, 1.0f));
}

// Starts from nothing on each run: both maps are cleared and the old holder is destroyed with its
// prototypes. A second run therefore does not report its own earlier names as duplicates or leave
// a second holder behind. With no templates the maps stay empty and no holder is made.
void PopupManager::WritePopupTemplatesToDictionary() {
  templatesMapped.clear();
  supportedMap.clear();
  if (platform::GameObject* old = prototypes_.get()) platform::Object::DestroyImmediate(old);
  prototypes_ = nullptr;
  if (_templates.empty()) return;

  // Built under an inactive holder, the prototypes never wake: no popup registers or starts.
  platform::GameObject* holder = platform::GameObject::Create("PopupTemplates");
  // This has to come before the loop: a build placed under a holder that is still active would
  // wake.
  holder->SetActive(false);
  platform::Object::DontDestroyOnLoad(holder);
  prototypes_ = holder;

  int mapped = 0;
  for (const platform::Template& source : _templates) {
    if (source.name().empty()) continue;
    platform::GameObject* built = platform::Object::Instantiate(source, holder->transform());
    if (built == nullptr) continue;
    auto* prototype = built->GetComponent<CustomPopup>();
    // activeSelf reads the object's own flag, which the inactive holder does not change. A
    // template built inactive is left out, while the others pass although they are not active in
    // the scene.
    if (prototype == nullptr || !built->activeSelf()) continue;
    const std::string type = prototype->subTypeName;
    // The first template of a type name wins, so the order of _templates decides. The build of a
    // skipped one stays under the holder until that is destroyed.
    if (auto found = templatesMapped.find(type); found != templatesMapped.end()) {
      Engine::Logger::LogError("PopupManager: the popup type name " + type + " is mapped to the template " +
                               found->second.source.name() + " already; the template " + source.name() +
                               " is skipped");
      continue;
    }
    templatesMapped.emplace(type, Mapped{source, prototype});
    // The type is entered as its own alias, so one lookup in supportedMap serves both kinds of
    // name.
    supportedMap.emplace(type, type);
    for (const std::string& alias : prototype->supportedPopups) {
      // emplace leaves an existing entry alone: if template A lists the alias X first and B lists
      // it too, X goes on meaning A.
      if (!supportedMap.emplace(alias, type).second)
        Engine::Logger::LogError("PopupManager: the popup alias " + alias + " of " + type + " is mapped already");
    }
    // Counts templates, not aliases: of five templates with one duplicate type and one built
    // inactive, the log reports 3 of 5.
    ++mapped;
  }
  if (debug())
    Engine::Logger::Log(FormatLog(Engine::Format("Mapped {0} popup templates of {1}", mapped,
                                                 static_cast<int>(_templates.size()))));
}

// An unknown name comes back unchanged and without an error; the lookup that follows with it is
// where the request fails.
std::string PopupManager::GetPopupTypeNameFromSupportedOrType(const std::string& alias) const {
  auto found = supportedMap.find(alias);
  return found != supportedMap.end() ? found->second : alias;
}

bool PopupManager::ContainsPopupTemplate(const std::string& type) const {
  return templatesMapped.contains(GetPopupTypeNameFromSupportedOrType(type));
}

bool PopupManager::ContainsPopupInstance(const std::string& type) const {
  return GetExistingPopup(type) != nullptr;
}

bool PopupManager::ContainsPopupInstance(const GenericGuiPopup* popup) const {
  return popup != nullptr && ContainsPopup(popup);
}

bool PopupManager::ContainsPopup(const IngamePopupGeneral* popup) const {
  if (popup == nullptr) return false;
  return std::any_of(popups.begin(), popups.end(),
                     [popup](const platform::Ref<IngamePopupGeneral>& entry) { return entry.get() == popup; });
}

// A Ref answers null once its object is gone, and such entries are dropped here. The const queries
// call this, which is why the list is mutable. It changes the list, so it must not run inside a
// loop over popups itself; loop over Alive() or a copy instead.
void PopupManager::Prune() const {
  std::erase_if(popups, [](const platform::Ref<IngamePopupGeneral>& entry) { return entry.get() == nullptr; });
}

// Pruning first keeps null out of the result, so callers use the entries unchecked. The pointers
// are raw and suit loops that destroy nothing; ForEachInstance serves callbacks that may close
// popups.
std::vector<IngamePopupGeneral*> PopupManager::Alive() const {
  Prune();
  std::vector<IngamePopupGeneral*> out;
  out.reserve(popups.size());
  for (const auto& entry : popups) out.push_back(entry.get());
  return out;
}

int PopupManager::GetPopupInstanceCount() const {
  Prune();
  return static_cast<int>(popups.size());
}

IngamePopupGeneral* PopupManager::GetExistingPopup(const std::string& type) const {
  // Resolving comes before comparing: with X mapped as an alias of A, a request for X finds the
  // open popup whose sub type is A.
  const std::string name = GetPopupTypeNameFromSupportedOrType(type);
  for (IngamePopupGeneral* popup : Alive())
    if (popup->GetSubType() == name) return popup;
  return nullptr;
}

GenericGuiPopup* PopupManager::GetExistingPopup(const std::string& /*type*/, const Wire::Text& id) const {
  for (IngamePopupGeneral* popup : Alive()) {
    auto* server = dynamic_cast<GenericGuiPopup*>(popup);
    if (server != nullptr && server->popupId == id) return server;
  }
  return nullptr;
}

bool PopupManager::CreatePopupInstance(const std::string& type, IngamePopupGeneral*& popup) {
  popup = nullptr;
  const std::string name = GetPopupTypeNameFromSupportedOrType(type);
  auto found = templatesMapped.find(name);
  // The prototype is held by a Ref, so one destroyed since the mapping reads as null and is
  // handled like a missing template.
  CustomPopup* prototype = found != templatesMapped.end() ? found->second.prototype.get() : nullptr;
  if (prototype == nullptr) {
    Engine::Logger::LogError("PopupManager: no popup template exists for the type name " + name +
                             "; add it to the popup manager's template list");
    return false;
  }
  // The copy registers itself on creation.
  platform::GameObject* copy = platform::Object::Instantiate(found->second.source);
  popup = copy != nullptr ? copy->GetComponent<IngamePopupGeneral>() : nullptr;
  if (popup == nullptr) return false;
  // A new fullscreen popup hides registered fullscreen popups and leaves the others as they are.
  // UnregisterPopup is the counterpart: when a fullscreen popup goes, it reactivates the top one
  // that remains.
  if (popup->isFullscreenPopup) {
    for (IngamePopupGeneral* open : Alive())
      if (open->isFullscreenPopup) open->Show(false);
  }
  // The prototype answers for the parent, not the copy. By now popup is set, and the local
  // GetOrCreatePopup relies on that to go on with the copy even though the result is false.
  platform::RectTransform* parent = prototype->GetPopupParent();
  if (parent == nullptr) {
    Engine::Logger::LogError("PopupManager: No UIRoot parent found for popup: " + prototype->name());
    return false;
  }
  copy->transform()->SetParent(parent, false);
  return true;
}

void PopupManager::ShowPopup(const std::string& type) {
  IngamePopupGeneral* popup = nullptr;
  if (!GetOrCreatePopup(type, popup))
    Engine::Logger::LogError(Engine::Format("Popup with type <{0}> does not exist!", type));
}

void PopupManager::TellGuiStateOpened(const std::string& type) const {
  // The login view has no state, and during a scene switch there is no view.
  View* view = The::viewManager().currentView();
  if (view == nullptr) return;
  if (std::shared_ptr<GuiState> state = view->guiState()) state->OnPopup(type);
}

bool PopupManager::GetOrCreatePopup(const std::string& type, IngamePopupGeneral*& popup) {
  popup = GetExistingPopup(type);
  if (popup != nullptr) {
    if (debug()) Engine::Logger::Log(FormatLog(Engine::Format("Returning already existing popup type<{0}>", type)));
  } else if (CreatePopupInstance(type, popup)) {
    if (debug()) Engine::Logger::Log(FormatLog(Engine::Format("Returning new popup instance of type<{0}>", type)));
  }
  // A copy left without a parent is still a popup: it goes on.
  if (popup == nullptr) return false;
  // Found and new popups meet here, so an existing one that was inactive is activated too. The
  // state gets the name as the caller gave it, which may be an alias; the server road passes the
  // resolved name.
  popup->gameObject()->SetActive(true);
  TellGuiStateOpened(type);
  return true;
}

bool PopupManager::GetOrCreatePopup(const std::string& type, GenericGuiPopup*& popup, const Wire::Text& popupId,
                                    const Engine::ITovObjectPtr& formData) {
  popup = nullptr;
  const std::string name = GetPopupTypeNameFromSupportedOrType(type);
  if (GenericGuiPopup* existing = GetExistingPopup(type, popupId)) {
    if (debug()) Engine::Logger::Log(FormatLog(Engine::Format("Returning already existing popup type<{0}>", name)));
    popup = existing;
    // The refill can end with the popup destroyed. The Ref shows this, and the method then answers
    // false without touching the object or telling the GUI state.
    platform::Ref<GenericGuiPopup> held(existing);
    existing->InitInnerPopupByFormData(name, popupId, formData, true);
    if (held.get() == nullptr) return false;
    existing->gameObject()->SetActive(true);
  } else {
    IngamePopupGeneral* created = nullptr;
    if (!CreatePopupInstance(name, created)) return false;
    if (debug()) Engine::Logger::Log(FormatLog(Engine::Format("Returning new popup instance type<{0}>", name)));
    auto* server = dynamic_cast<GenericGuiPopup*>(created);
    if (server == nullptr) {
      Engine::Logger::LogError("Popup is not GenericGuiPopup");
      // The copy is already registered, so it is closed and not just dropped; otherwise it would
      // stay in the list as an open popup.
      created->Close();
      return false;
    }
    // The form data and the id go in before InitFirst and the activation, so neither step meets a
    // popup without them. The id is also what a later request is matched against to refill this
    // popup and not open another.
    server->SetFormData(formData);
    server->SetPopupId(popupId);
    server->InitFirst();
    server->gameObject()->SetActive(true);
    popup = server;
  }
  TellGuiStateOpened(name);
  return true;
}

void PopupManager::ClosePopup(const std::string& type, const Wire::Text& id) {
  if (GenericGuiPopup* popup = GetExistingPopup(type, id)) popup->Close();
}

void PopupManager::ForEachInstance(const std::function<bool(IngamePopupGeneral*)>& callback) const {
  if (!callback) return;
  // Closing a popup can change the list, which would break a loop over popups itself. The copy
  // holds Refs and not raw pointers, so a popup destroyed by an earlier callback reads as null and
  // is skipped. Popups registered during the loop are not visited.
  std::vector<platform::Ref<IngamePopupGeneral>> copy(popups.begin(), popups.end());
  for (const auto& entry : copy) {
    IngamePopupGeneral* popup = entry.get();
    if (popup == nullptr) continue;
    if (!callback(popup)) break;
  }
}

IngamePopupGeneral* PopupManager::GetLastVisiblePopup() const {
  Prune();
  return popups.empty() ? nullptr : popups.back().get();
}

// Appending makes the newcomer the top popup. Duplicates are not checked for: a popup registered
// twice would count twice, and UnregisterPopup takes out one entry per call.
void PopupManager::RegisterPopup(IngamePopupGeneral* popup) {
  if (popup == nullptr) return;
  popups.emplace_back(popup);
  if (debug())
    Engine::Logger::Log(FormatLog(
        Engine::Format("Add popup type <{0}>", GetPopupTypeNameFromSupportedOrType(popup->GetSubType()))));
}

void PopupManager::UnregisterPopup(IngamePopupGeneral* popup) {
  auto found = std::find_if(popups.begin(), popups.end(),
                            [popup](const platform::Ref<IngamePopupGeneral>& entry) { return entry.get() == popup; });
  const bool removed = found != popups.end();
  if (removed) popups.erase(found);
  if (debug() && popup != nullptr) {
    const std::string type = GetPopupTypeNameFromSupportedOrType(popup->GetSubType());
    if (removed) {
      Engine::Logger::Log(FormatLog(Engine::Format("Removed existing popup type <{0}>", type)));
    } else {
      Engine::Logger::LogError(FormatLog(Engine::Format("Failed to remove existing popup type <{0}>", type)));
    }
  }
  // The erase above has to come first, or the popup that is leaving could be found as the last one
  // and be reactivated itself.
  if (popup != nullptr && popup->isFullscreenPopup) {
    if (IngamePopupGeneral* last = GetLastVisiblePopup()) last->Reactivate();
  }
}

void PopupManager::CloseAll() {
  ForEachInstance([](IngamePopupGeneral* popup) {
    popup->Close();
    return true;
  });
}

void PopupManager::CloseAllButThis(const IngamePopupGeneral* current) {
  // Compares game objects, not component pointers. With no current popup keep is null, no popup
  // matches it, and all of them are closed.
  const platform::GameObject* keep = current != nullptr ? current->gameObject() : nullptr;
  ForEachInstance([keep](IngamePopupGeneral* popup) {
    if (popup->gameObject() != keep) popup->Close();
    return true;
  });
}

int PopupManager::GetVisiblePopupCount() const {
  int count = 0;
  for (IngamePopupGeneral* popup : Alive())
    if (popup->IsActive()) ++count;
  return count;
}

bool PopupManager::AnyPopupObject(const std::function<bool(const platform::GameObject&)>& carries) {
  PopupManager* manager = HubPopupManager();
  if (manager == nullptr) return false;
  bool found = false;
  manager->ForEachInstance([&](IngamePopupGeneral* popup) {
    // found is overwritten for each popup, but the first true ends the loop, so a later popup
    // cannot reset it.
    found = carries(*popup->gameObject());
    return !found;
  });
  return found;
}

void PopupManager::ResetForTesting() {
  // The list is emptied without closing the popups; their objects are left as they are.
  popups.clear();
  templatesMapped.clear();
  supportedMap.clear();
  if (platform::GameObject* old = prototypes_.get()) platform::Object::DestroyImmediate(old);
  prototypes_ = nullptr;
}
