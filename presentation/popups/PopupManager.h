#pragma once
// The registry of popups: the popup templates by type name (a template's root carries a CustomPopup, a
// GenericGuiPopup for those the server opens), the open popups in registration order (the
// last one is the top popup), and the operations that find, create, refill and close them. An asset table
// ("Tables/PopupManager") reached as AppService::PopupManager(); its document names the templates, in
// order ("templates": [names]).
//
// Templates are registered builders. ManualInit (run by each scene's GuiSettings) builds every template once
// into a dormant prototype under an inactive holder that survives scene loads: the prototype answers what the
// template is (active in itself, sub type, aliases, popup parent) without waking a popup. Copies are new
// builds of the template.
//
// Two roads open popups: the local one by type (one popup per type) and the server's by popup id (one popup
// per id). Both tell the current view's GUI state, which enters the popup state; with no view or no state
// (the login view, a scene switch) there is nothing to tell.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/assets/SO_Base.h"
#include "foundation/wire/Wire.h"
#include "foundation/json/ITovValue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

class CustomPopup;
class GenericGuiPopup;
class IngamePopupGeneral;

class PopupManager : public SO_Base {
 public:
  ENGINE_TYPE_NAME(PopupManager)

  // The templates, in order.
  std::vector<platform::Template> _templates;

  void ReadFields(AssetReader& reader) override;

  bool debug() const;
  static std::string FormatLog(const std::string& message);

  void ManualInit() { WritePopupTemplatesToDictionary(); }
  void WritePopupTemplatesToDictionary();

  // The sub type a type name stands for: the mapped one, else the name itself.
  std::string GetPopupTypeNameFromSupportedOrType(const std::string& alias) const;
  bool ContainsPopupTemplate(const std::string& type) const;
  bool ContainsPopupInstance(const std::string& type) const;
  bool ContainsPopupInstance(const GenericGuiPopup* popup) const;
  bool ContainsPopup(const IngamePopupGeneral* popup) const;
  int GetPopupInstanceCount() const;

  // The first registered popup of the resolved sub type.
  IngamePopupGeneral* GetExistingPopup(const std::string& type) const;
  // The first registered server popup whose id equals id (two absent ids are equal); the type is not used.
  GenericGuiPopup* GetExistingPopup(const std::string& type, const Wire::Text& id) const;
  // A copy of the template of the resolved type, placed under the template's popup parent. False without a
  // template, without a popup component, or without a parent (the copy then stays registered, in popup).
  bool CreatePopupInstance(const std::string& type, IngamePopupGeneral*& popup);

  void ShowPopup(const std::string& type);
  // The local road: an open popup of the type or a new copy, activated; no form data.
  bool GetOrCreatePopup(const std::string& type, IngamePopupGeneral*& popup);
  // The server road: the open popup with that id refilled, or a new copy filled from the form data.
  bool GetOrCreatePopup(const std::string& type, GenericGuiPopup*& popup, const Wire::Text& popupId,
                        const Engine::ITovObjectPtr& formData);
  // Closes the open server popup with that id; the type is not used.
  void ClosePopup(const std::string& type, const Wire::Text& id);

  // Over a copy of the registered popups taken first, oldest first, until the callback answers false.
  void ForEachInstance(const std::function<bool(IngamePopupGeneral*)>& callback) const;
  // The last registered popup, shown or not; none without popups.
  IngamePopupGeneral* GetLastVisiblePopup() const;
  void RegisterPopup(IngamePopupGeneral* popup);
  void UnregisterPopup(IngamePopupGeneral* popup);
  void CloseAll();
  void CloseAllButThis(const IngamePopupGeneral* current);
  // Registered popups that are active and shown.
  int GetVisiblePopupCount() const;
  bool PopupsShown() const { return GetVisiblePopupCount() > 0; }

  // Whether any registered popup of the hub's manager carries a T.
  template <class T>
  static bool IsActiveInstance();

  // Whether an object of a registered popup of the hub's manager passes the test; stops at the first.
  static bool AnyPopupObject(const std::function<bool(const platform::GameObject&)>& carries);

  // Tests only: drops the registered popups and the mapping.
  void ResetForTesting();

 private:
  struct Mapped {
    platform::Template source;
    platform::Ref<CustomPopup> prototype;
  };

  // The registered popups that still exist.
  std::vector<IngamePopupGeneral*> Alive() const;
  void Prune() const;
  void TellGuiStateOpened(const std::string& type) const;

  std::map<std::string, Mapped, std::less<>> templatesMapped;
  std::map<std::string, std::string, std::less<>> supportedMap;
  mutable std::vector<platform::Ref<IngamePopupGeneral>> popups;
  // The inactive holder of the prototypes.
  platform::Ref<platform::GameObject> prototypes_;
};

// The hub's popup manager; none (and the hub's error) without a hub.
PopupManager* HubPopupManager();

template <class T>
bool PopupManager::IsActiveInstance() {
  return AnyPopupObject([](const platform::GameObject& object) { return object.GetComponent<T>() != nullptr; });
}
