/*
 * Keeps one provider function for the whole process and asks it afresh on each lookup.
 */
#include "foundation/audio/GuiSettingsAudio.h"

namespace Engine {
namespace {
GuiSettingsAudio::Provider& Stored() {
  static GuiSettingsAudio::Provider provider;
  return provider;
}
}  // namespace

void GuiSettingsAudio::SetProvider(Provider provider) { Stored() = std::move(provider); }

const GuiSettingsAudio::Templates* GuiSettingsAudio::Current() {
  const Provider& provider = Stored();
  // Calling an empty std::function would throw, so it is tested first.
  return provider ? provider() : nullptr;
}

}  // namespace Engine
