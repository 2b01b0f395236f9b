#include "platform/audio/AudioBackend.h"

#include "platform/audio/SdlAudioBackend.h"

namespace platform {
namespace {

// Never destroyed, so sources torn down at the very end of the process still find a backend to tell.
std::unique_ptr<AudioBackend>& Installed() {
  static auto* installed = new std::unique_ptr<AudioBackend>();
  return *installed;
}

}  // namespace

AudioBackend::~AudioBackend() = default;

std::unique_ptr<AudioBackend> AudioBackend::Create(Kind kind, std::string& error) {
  if (kind == Kind::Null) return std::make_unique<NullAudioBackend>();
  return SdlAudioBackend::Create(error);
}

AudioBackend& AudioBackend::Current() {
  static auto* null = new NullAudioBackend();
  auto& installed = Installed();
  return installed ? *installed : static_cast<AudioBackend&>(*null);
}

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
  auto& installed = Installed();
  installed.reset();  // the old device closes before a new one opens
  installed = std::move(backend);
}

}  // namespace platform
