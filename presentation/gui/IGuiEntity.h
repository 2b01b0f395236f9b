#pragma once
// The capabilities of the data-bound GUI's nodes: a JSON key, a value given back on submit, and standing for
// a server popup inside another popup. Components test for them with dynamic_cast.

#include <optional>
#include <string>
#include <vector>

#include "foundation/json/ITovValue.h"

class GuiField;

class IGuiEntity {
 public:
  virtual ~IGuiEntity() = default;
  virtual std::string GetEntityId() const = 0;
};

class IGuiFieldEditable {
 public:
  virtual ~IGuiFieldEditable() = default;
  // The field's value for the server; null when it has nothing to send.
  virtual Engine::ITovValuePtr GetValueFromField() = 0;
};

class GuiPopupMimicable {
 public:
  virtual ~GuiPopupMimicable() = default;
  virtual bool IsPopup(const std::string& popupType, const std::string& popupId) = 0;
  // The fields standing for that popup (possibly none: an empty list); nullopt when there is nothing to ask.
  // The pointers are valid until the end of the frame.
  virtual std::optional<std::vector<GuiField*>> GetPopups(const std::string& popupType,
                                                          const std::string& popupId) = 0;
  virtual void SetServerId(const std::string& serverId) = 0;
};
