#include "foundation/binary/RegisterAllDecoders.h"

namespace Engine {

void RegisterAllDecoders() {
  RegisterFoundationDecoders();
  RegisterServerLinkDecoders();
}

}  // namespace Engine

// The foundation's own wire classes (translations, schemas) register here as they are built.
void RegisterFoundationDecoders() {}
