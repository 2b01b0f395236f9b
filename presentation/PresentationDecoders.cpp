// The decoder entries of the presentation.

#include "presentation/PresentationDecoders.h"

#include "foundation/binary/AutoJsonDecoder.h"
#include "presentation/popups/PopupTasks.h"

void RegisterPresentationDecoders() {
  auto& tasks = Engine::AutoJsonDecoderTasks::Registry();
  // Popups and notices.
  tasks.Register<TaskPopup>();
  tasks.Register<TaskClosePopup>();
  tasks.Register<TaskClosePopups>();
  tasks.Register<TaskUINotification>();
}
