/*
 * Finds or creates the one registered holder of the volume modifiers. Instance copies the GUI
 * settings' template when nothing is registered, and the copy's Awake fills gSingleton. Without a
 * valid template it gives null, which callers take as no scaling, and the next call tries again.
 */
#include "foundation/audio/VolumeSettings.h"

#include "foundation/audio/GuiSettingsAudio.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace {
platform::Ref<VolumeSettings> gSingleton;
}

VolumeSettings* VolumeSettings::Instance() {
  if (VolumeSettings* instance = gSingleton.get()) return instance;
  const Engine::GuiSettingsAudio::Templates* gui = Engine::GuiSettingsAudio::Current();
  if (gui == nullptr || !gui->templateVolumeSettings.IsValid()) return nullptr;
  platform::GameObject* made = platform::Object::Instantiate(gui->templateVolumeSettings, platform::Vector3(),
                                                             platform::Quaternion::identity);
  if (made == nullptr) return nullptr;
  // The copy registered itself on creation; the template's root is expected to carry the component.
  if (gSingleton.get() == nullptr) gSingleton = made->GetComponent<VolumeSettings>();
  return gSingleton.get();
}

void VolumeSettings::Awake() {
  BaseBehaviour::Awake();
  // The first to wake wins. The comparison with this keeps the registered component from
  // destroying its own object.
  if (gSingleton.get() == nullptr) {
    gSingleton = this;
    platform::Object::DontDestroyOnLoad(gameObject());
  } else if (gSingleton.get() != this) {
    platform::Object::Destroy(gameObject());
  }
}
