/*
 * Fills a popup's GuiPanel from form data, either as a whole or through the panels inside it that
 * stand for another popup type. InitFirst picks the path by comparing the form's "popupType" with
 * the popup's own sub type. Both paths pass the data through TransformValue before setting it into
 * a field. The exit-city kind runs the same fill, then loads one of two city lists from the form,
 * and does so again when a toggle is switched on.
 */
#include "presentation/popups/GenericGuiPopup.h"

#include "foundation/core/Logger.h"
#include "platform/core/Application.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/GuiPanel.h"

GuiPanel* GenericGuiPopup::panel() const { return GetComponent<GuiPanel>(); }

void GenericGuiPopup::InitFirst() {
  if (GuiPanel* content = panel()) {
    content->Init(nullptr);
    const Engine::ITovValuePtr value = formData ? formData->ToValue() : nullptr;
    // The developer check of the data against the fields.
    if (platform::Application::isEditor()) content->Validate(value, "");
    const std::string popupType = formData ? formData->GetString("popupType") : std::string();
    // Without form data popupType is empty, so a popup with a non-empty sub type takes the else
    // branch with a null form object.
    if (GetSubType() == popupType) {
      content->SetValueToFieldImpl(content->TransformValue(value));
      content->serverId = popupId.value_or(std::string());
    } else {
      // A virtual call: for GuiPopupExitCity it already fills the city list, and its InitFirst
      // fills it once more afterwards.
      InitInnerPopupByFormData(popupType, popupId, formData, true);
    }
  } else {
    Engine::Logger::LogError("GuiSkardePopup requires GuiPanel component");
  }
  // Runs even without a panel, so the close buttons are still wired and the popup can be closed.
  IngamePopup::InitFirst();
  OnInit();
}

bool GenericGuiPopup::InitInnerPopupByFormData(const std::string& popupType, const Wire::Text& popupId,
                                               const Engine::ITovObjectPtr& formObject, bool forceEnable) {
  GuiPanel* content = panel();
  if (content == nullptr) return false;
  const std::optional<std::vector<GuiField*>> targets = content->GetPopups(popupType, popupId.value_or(""));
  if (!targets || targets->empty()) return false;
  const Engine::ITovValuePtr value = formObject ? formObject->ToValue() : nullptr;
  // A fill may destroy fields below the targets: each target is held by reference while it is filled.
  std::vector<platform::Ref<GuiField>> held(targets->begin(), targets->end());
  for (const platform::Ref<GuiField>& ref : held) {
    GuiField* target = ref.get();
    // An earlier target's fill may have destroyed this one; its reference then gives null.
    if (target == nullptr) continue;
    // When the root panel is itself a target, the new form replaces the stored one, so later
    // readers of formData, such as the city toggles, see it.
    if (target == content) formData = formObject;
    if (auto* mimic = dynamic_cast<GuiPopupMimicable*>(target)) mimic->SetServerId(popupId.value_or(""));
    target->gameObject()->SetActive(true);
    if (platform::Application::isEditor()) target->Validate(value, "");
    target->SetValueToFieldImpl(target->TransformValue(value));
    // Gives forceEnable the last word over whatever active state the fill left.
    if (forceEnable) target->gameObject()->SetActive(true);
  }
  return true;
}

// ---- GuiPopupExitCity ---------------------------------------------------------------------------------

void GuiPopupExitCity::FillList(const Engine::ITovObjectPtr& data) {
  GuiList* list = cityList.get();
  if (list == nullptr) return;
  list->SetValueToField(data ? data->Get(myCities ? "myCities" : "allyCities") : nullptr);
}

void GuiPopupExitCity::InitFirst() {
  GenericGuiPopup::InitFirst();
  FillList(formData);
}

bool GuiPopupExitCity::InitInnerPopupByFormData(const std::string& popupType, const Wire::Text& popupId,
                                                const Engine::ITovObjectPtr& formObject, bool forceEnable) {
  const bool accepted = GenericGuiPopup::InitInnerPopupByFormData(popupType, popupId, formObject, forceEnable);
  FillList(formObject);
  return accepted;
}

void GuiPopupExitCity::OnOwnCitiesToggle(bool isOn) {
  if (!isOn) return;
  // Must be set before FillList, which reads it to choose between "myCities" and "allyCities".
  myCities = true;
  FillList(formData);
}

void GuiPopupExitCity::OnAllyCitiesToggle(bool isOn) {
  if (!isOn) return;
  myCities = false;
  FillList(formData);
}
