#pragma once
// The server-driven popup: its content is the GuiPanel on its object, filled from the form data, and
// panels inside it may stand for further server popups. The kinds below add nothing but their class, by
// which templates, tutorials and features recognise a popup; the exit-city popup switches its city list.

#include <optional>
#include <string>

#include "presentation/popups/IngamePopup.h"

class GuiList;
class GuiPanel;

class GenericGuiPopup : public SkardePopup {
 public:
  ENGINE_TYPE_NAME(GenericGuiPopup)

  // Not read.
  bool copyValue = false;

  // Fills the panel: the whole of it when the form was sent for this popup's own type, else the inner
  // panels standing for the form's type; then the close buttons and OnInit. Run by the manager after it
  // has set the form data and the popup id.
  void InitFirst() override;
  // A hook at the end of InitFirst.
  virtual void OnInit() {}
  // Fills the panels that stand for the server popup (the root panel when it carries the id, or when its
  // key is the type and it has no id; else the matching nested panels). False when there is none.
  virtual bool InitInnerPopupByFormData(const std::string& popupType, const Wire::Text& popupId,
                                        const Engine::ITovObjectPtr& formObject, bool forceEnable);

 protected:
  GuiPanel* panel() const;
};

#define GENERIC_GUI_POPUP_KIND(Name) \
  class Name : public GenericGuiPopup { \
   public:                            \
    ENGINE_TYPE_NAME(Name)            \
  };

GENERIC_GUI_POPUP_KIND(GuiPopupAdvance)
GENERIC_GUI_POPUP_KIND(GuiPopupArmyManagement)
GENERIC_GUI_POPUP_KIND(GuiPopupArmyModify)
GENERIC_GUI_POPUP_KIND(GuiPopupArmyOptions)
GENERIC_GUI_POPUP_KIND(GuiPopupArtifact)
GENERIC_GUI_POPUP_KIND(GuiPopupBuildingArtifactStorage)
GENERIC_GUI_POPUP_KIND(GuiPopupBuildingConstruction)
GENERIC_GUI_POPUP_KIND(GuiPopupBuildingReconstruct)
GENERIC_GUI_POPUP_KIND(GuiPopupBuildingResources)
GENERIC_GUI_POPUP_KIND(GuiPopupDiplomacy)
GENERIC_GUI_POPUP_KIND(GuiPopupHeroSkillTree)
GENERIC_GUI_POPUP_KIND(GuiPopupHireHeroes)
GENERIC_GUI_POPUP_KIND(GuiPopupHireUnits)
// The tutorials look for it after "POPUP_MESSAGE.show".
GENERIC_GUI_POPUP_KIND(GuiPopupMessage)
GENERIC_GUI_POPUP_KIND(GuiPopupPayments)
GENERIC_GUI_POPUP_KIND(GuiPopupProfile)
GENERIC_GUI_POPUP_KIND(GuiPopupReviveHeroes)
GENERIC_GUI_POPUP_KIND(GuiPopupTerraform)
GENERIC_GUI_POPUP_KIND(GuiPopupTrade)
GENERIC_GUI_POPUP_KIND(GuiPopupYourHeroes)

#undef GENERIC_GUI_POPUP_KIND

// The list of the player's or the allies' cities to leave for; the form data holds both ("myCities",
// "allyCities"). A popup opened locally has no form data: its list is then filled with no value.
class GuiPopupExitCity : public GenericGuiPopup {
 public:
  ENGINE_TYPE_NAME(GuiPopupExitCity)

  platform::Ref<GuiList> cityList;
  bool myCities = true;

  void InitFirst() override;
  bool InitInnerPopupByFormData(const std::string& popupType, const Wire::Text& popupId,
                                const Engine::ITovObjectPtr& formObject, bool forceEnable) override;
  // The toggles' handlers: switching on chooses the list and refills it; switching off does nothing.
  void OnOwnCitiesToggle(bool isOn);
  void OnAllyCitiesToggle(bool isOn);

 private:
  void FillList(const Engine::ITovObjectPtr& data);
};

// A plain component without behaviour, outside the chain.
class GuiPopup : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(GuiPopup)
};
