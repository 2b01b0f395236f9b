// The translations' entry in the task decoder (called from RegisterFoundationDecoders).

#include "foundation/binary/AutoJsonDecoder.h"
#include "foundation/translations/TaskTranslations.h"

void RegisterTranslationDecoders() {
  Engine::AutoJsonDecoderTasks::Registry().Register<TaskTranslations>();
}
