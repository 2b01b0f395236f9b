#pragma once
// What one button of the selection menu shows and does. The menu does not decide what its buttons are:
// the input states and tasks build these records and open the menu with them.

#include <memory>
#include <optional>
#include <string>

#include "data/models/JobButtonDetails.h"
#include "platform/core/Signal.h"

class BaseSelectionButton;
class ModelId;
namespace platform {
class Sprite;
}

class SelectionButtonData {
 public:
  using SpritePtr = std::shared_ptr<const platform::Sprite>;
  // The button's click handlers, called in the order added with the clicked button.
  using ClickHandlers = platform::Signal<BaseSelectionButton*>;

  bool autoCloseOnClick = false;     // the whole menu closes before onClick runs
  CityServiceState state = CityServiceState::None;  // carried for the caller; the menu does not read it
  std::optional<std::string> jobId;  // the button's id and its key for tutorials
  bool isActive = false;             // shows the "selected" background
  std::string iconKey;
  std::string titleKey;              // the title is the translation of "action." + titleKey
  bool autoSubmit = false;           // the auto-selector may pre-select and click this button
  SpritePtr icon;
  std::optional<std::string> title;
  std::shared_ptr<ModelId> modelId;  // the model the job applies to (a building's id for building jobs)
  ClickHandlers onClick;

  SelectionButtonData() = default;
  // From the server's job details. The title is left to the caller, who may apply a model's overrides first.
  SelectionButtonData(bool autoCloseOnClick, std::shared_ptr<ModelId> modelId, const JobButtonDetails& job,
                      bool autoSubmit);
  // A command of the client's own: title and icon by the command.
  SelectionButtonData(bool autoCloseOnClick, const std::optional<std::string>& jobId, bool autoSubmit);
  // From ready parts; no title key, so a language change keeps the title.
  SelectionButtonData(bool autoCloseOnClick, std::optional<std::string> title, SpritePtr icon,
                      ClickHandlers::Listener listener, std::optional<std::string> jobId, bool isActive,
                      bool autoSubmit);

  bool hasClickHandler() const { return onClick.listenerCount() > 0; }
};

using SelectionButtonDataPtr = std::shared_ptr<SelectionButtonData>;
