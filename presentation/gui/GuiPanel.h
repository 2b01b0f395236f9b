#pragma once
// The container of an object value. It finds its fields by walking its child objects, fills them key by
// key, collects their values into one object, and, when it stands for a server popup, carries the popup's
// server id and sends submits to the server.
//
// Discovery walks the children in sibling order, inactive ones and disabled fields included; a nested
// container is recorded without descending, so the fields below it are its own. A child that carries a
// field that is not a container has its subtree walked once per such field (so two of them walk it twice).
// Keys keep the order in which the walk first met them. The map is kept until ClearFields or destruction.
//
// One anticipant is shared by every panel: from a submit until its answer has been handled, every panel
// ignores submits, whichever panel or button starts them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json/OrderedMap.h"
#include "presentation/gui/GuiContainer.h"

class IAnticipant;

class GuiPanel : public GuiContainer, public GuiPopupMimicable {
 public:
  ENGINE_TYPE_NAME(GuiPanel)

  // Per key, its fields in walk order.
  using FieldMap = Engine::OrderedMap<std::vector<platform::Ref<GuiField>>>;

  // The shared anticipant of panel submits; created on first use.
  static std::shared_ptr<IAnticipant>& anticipant();
  static void ResetAnticipantForTesting();

  // Sends one submit: "rest/ui/panelSubmit" with the data (submitData) or "rest/ui/buttonClick", waiting
  // with the shared anticipant. The one road to the server of panels and of container-less buttons.
  static void SubmitToServer(const std::optional<std::string>& popupId, const std::string& buttonId,
                             const Engine::ITovObjectPtr& data, bool submitData);

  // The field map, built by the first call; null once the panel or its object no longer exists.
  FieldMap* GetFields();
  void ClearFields() { fields_.reset(); }

  void Init(GuiContainer* parentContainer) override;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  using GuiField::SetValueToField;
  // Gives every key of the field map its value in the object (none when the object lacks it). Variants
  // change the order or make the fields first.
  virtual void SetValueToField(const Engine::ITovObjectPtr& obj);
  // Gives the whole value to every field without a key.
  virtual void PropagateData(const Engine::ITovValuePtr& value);
  // The values of the editable fields by key, in the binary value form; null when there are none.
  virtual Engine::ITovObjectPtr GetObjectFromField();
  Engine::ITovValuePtr GetValueFromField() override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;

  bool IsPopup(const std::string& popupType, const std::string& popupId) override;
  std::optional<std::vector<GuiField*>> GetPopups(const std::string& popupType,
                                                  const std::string& popupId) override;
  void SetServerId(const std::string& id) override { serverId = id; }
  const std::string& GetServerId() const { return serverId; }

  void OnSubmit(const std::string& buttonId, bool submitData) override;

  // The server id of the popup the panel stands for; empty when none.
  std::string serverId;
  // Show the panel's object only while it has a value that is not Null.
  bool disableOnNull = false;
  // The last value filled.
  Engine::ITovValuePtr value;

 protected:
  void OnDestroy() override { fields_.reset(); }
  // The field map (built if needed) held for a walk whose fills may clear it; null as GetFields.
  std::shared_ptr<FieldMap> FieldsForWalk() {
    return GetFields() != nullptr ? fields_ : nullptr;
  }

 private:
  void VisitChildren(platform::GameObject* object);
  void Record(GuiField* field);
  void InitFields(std::shared_ptr<FieldMap> map);

  bool initialized_ = false;  // Init has run: every map built from now on initialises its fields

  std::shared_ptr<FieldMap> fields_;  // shared, so a walk keeps its map when a fill clears it
};
