#include "foundation/binary/RegisterAllDecoders.h"

#include "foundation/binary/TovSchema.h"
#include "foundation/translations/TranslationDecoders.h"

namespace Engine {

void RegisterAllDecoders() {
  RegisterFoundationDecoders();
  RegisterGameDataDecoders();
  RegisterServerLinkDecoders();
  RegisterCityDecoders();
  RegisterArmyDecoders();
  RegisterTutorialDecoders();
  RegisterSocialDecoders();
}

}  // namespace Engine

// The foundation's own wire classes (translations, schemas) register here as they are built.
void RegisterFoundationDecoders() {
  RegisterBinarySchemaDecoders();
  RegisterTranslationDecoders();
}
