/*
 * Fills button records in three ways: from a job, from a command id or from finished parts. The
 * first two look the icon up in the sprite database and leave it null when there is no database.
 */
#include "presentation/selection/SelectionButtonData.h"

#include <utility>

#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"

namespace {

SelectionButtonData::SpritePtr SelectionIcon(const std::optional<std::string>& key) {
  SO_Database* database = AppService::Database();
  return database != nullptr ? database->GetSpriteSelectionButton(key) : nullptr;
}

}  // namespace

// An absent or empty job icon falls back to the job id: no icon with jobId "repair" gives iconKey
// "repair".
SelectionButtonData::SelectionButtonData(bool autoCloseOnClick, std::shared_ptr<ModelId> modelId,
                                         const JobButtonDetails& job, bool autoSubmit)
    : autoCloseOnClick(autoCloseOnClick),
      state(job.state),
      jobId(job.jobId),
      iconKey(job.icon.value_or("").empty() ? job.jobId.value_or("") : *job.icon),
      titleKey(job.jobId.value_or("")),
      autoSubmit(autoSubmit),
      modelId(std::move(modelId)) {
  icon = SelectionIcon(iconKey);
}

// The icon is looked up by jobId directly, so iconKey stays empty here.
SelectionButtonData::SelectionButtonData(bool autoCloseOnClick, const std::optional<std::string>& jobId,
                                         bool autoSubmit)
    : autoCloseOnClick(autoCloseOnClick),
      jobId(jobId),
      titleKey(jobId.value_or("")),
      autoSubmit(autoSubmit),
      icon(SelectionIcon(jobId)),
      title(AppService::GetSelectionButtonTitle(jobId)) {}

SelectionButtonData::SelectionButtonData(bool autoCloseOnClick, std::optional<std::string> title, SpritePtr icon,
                                         ClickHandlers::Listener listener, std::optional<std::string> jobId,
                                         bool isActive, bool autoSubmit)
    : autoCloseOnClick(autoCloseOnClick),
      jobId(std::move(jobId)),
      isActive(isActive),
      autoSubmit(autoSubmit),
      icon(std::move(icon)),
      title(std::move(title)) {
  // An empty listener is not added, so hasClickHandler does not count it.
  if (listener) onClick.AddListener(std::move(listener));
}
