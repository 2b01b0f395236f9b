#include "foundation/binary/FoundationDecoders.h"

#include "foundation/binary/TovSchema.h"
#include "foundation/translations/TranslationDecoders.h"

// The foundation's own wire classes (translations, schemas).
void RegisterFoundationDecoders() {
  RegisterBinarySchemaDecoders();
  RegisterTranslationDecoders();
}
