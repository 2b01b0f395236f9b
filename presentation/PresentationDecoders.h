#pragma once
// The presentation's type-key decoders: the popup and notice task kinds (TaskPopup, TaskClosePopup,
// TaskClosePopups, TaskUINotification).

void RegisterPresentationDecoders();
