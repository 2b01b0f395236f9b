/*
 * Turns a clip name or the bytes of a WAV file into a shared clip of 16-bit samples. Load answers
 * from the cache or else finds the file and passes its bytes through FromWav and FromSamples. When
 * either the search or the decoding fails, it falls back to CreateSilent, and the result is cached
 * in both cases.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Log.h"
#include "platform/resources/Resources.h"

namespace platform {
namespace {

std::map<std::string, AudioClipPtr, std::less<>>& Cache() {
  static std::map<std::string, AudioClipPtr, std::less<>> cache;
  return cache;
}

// The clip's file, or empty when there is none (or it would leave the assets folder).
std::filesystem::path FindFile(std::string_view name) {
  if (name.empty() || !Resources::IsSafeName(name)) {
    Log::Error("AudioClip: refused clip name \"" + std::string(name) + "\": it leaves the assets folder");
    return {};
  }
  const std::filesystem::path root = Resources::Root();
  std::error_code ec;
  // "Sounds/Click" tries Sounds/Click.wav first, then a file named exactly Sounds/Click.
  for (std::string_view extension : {".wav", ""}) {
    std::filesystem::path file = root / std::filesystem::path(name);
    // Appends rather than replaces, so a name with a dot in it, such as "a.b", becomes "a.b.wav".
    file += std::string(extension);
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    // is_regular_file follows links, so a link to a file elsewhere gets this far and needs its own
    // test.
    if (!Resources::IsInsideRoot(file)) {
      Log::Error("AudioClip: refused \"" + std::string(name) + "\": it links outside the assets folder");
      return {};
    }
    return file;
  }
  return {};
}

// Little-endian whatever the host's byte order or the pointer's alignment: 44 AC 00 00 gives
// 44100.
uint32_t U32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

// Keeps no samples, only a length. A negative or NaN length becomes 0, and a source ignores Play
// for a clip of length 0.
AudioClipPtr AudioClip::CreateSilent(std::string name, float lengthSeconds, int frequency) {
  return std::make_shared<AudioClip>(std::move(name), lengthSeconds > 0.0f ? lengthSeconds : 0.0f,
                                     frequency > 0 ? frequency : 44100, 1, std::vector<int16_t>{});
}

AudioClipPtr AudioClip::FromSamples(std::string name, int frequency, int channels, std::vector<int16_t> samples) {
  if (frequency <= 0 || channels <= 0) return nullptr;
  const auto frames = static_cast<int64_t>(samples.size()) / channels;
  // Drops an incomplete last frame: 7 samples in 2 channels become 3 frames, 6 samples.
  samples.resize(static_cast<std::size_t>(frames * channels));
  const float length = static_cast<float>(static_cast<double>(frames) / frequency);
  return std::make_shared<AudioClip>(std::move(name), length, frequency, channels, std::move(samples));
}

AudioClipPtr AudioClip::FromWav(std::string name, std::string_view bytes, std::string& error) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return nullptr;
  }
  int format = 0, channels = 0, rate = 0, bits = 0;
  const unsigned char* pcm = nullptr;
  std::size_t pcmSize = 0;
  // Chunks: 4-byte id, 4-byte size, data padded to an even size. Sizes are checked against what is left.
  for (std::size_t at = 12; at + 8 <= size;) {
    const uint32_t chunkSize = U32(data + at + 4);
    const unsigned char* body = data + at + 8;
    const std::size_t left = size - at - 8;
    // A data chunk cut off by the end of the file still plays: if it claims 1000 bytes and 56 are
    // left, 56 are used.
    const std::size_t available = chunkSize <= left ? chunkSize : left;
    if (std::memcmp(data + at, "fmt ", 4) == 0 && available >= 16) {
      format = U16(body);
      channels = U16(body + 2);
      rate = static_cast<int>(U32(body + 4));
      bits = U16(body + 14);
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      pcm = body;
      pcmSize = available;
    }
    if (chunkSize > left) break;
    // The size excludes the 8-byte header and the pad byte, so a 5-byte chunk advances by 14.
    at += 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
  }
  // The fields start at 0, so a file without a usable "fmt " chunk is refused here too, as is a
  // rate too large for an int, which turns negative.
  if (format != 1 || (bits != 8 && bits != 16) || channels <= 0 || rate <= 0) {
    error = "only uncompressed 8- or 16-bit PCM is supported";
    return nullptr;
  }
  if (pcm == nullptr) {
    error = "no data chunk";
    return nullptr;
  }
  std::vector<int16_t> samples;
  if (bits == 16) {
    samples.resize(pcmSize / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(U16(pcm + 2 * i));
  } else {
    samples.resize(pcmSize);
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    for (std::size_t i = 0; i < pcmSize; ++i) samples[i] = static_cast<int16_t>((int(pcm[i]) - 128) * 256);
  }
  return FromSamples(std::move(name), rate, channels, std::move(samples));
}

AudioClipPtr AudioClip::Load(std::string_view name, float statedLength) {
  auto& cache = Cache();
  // A cached clip keeps the length it was first given; statedLength is not looked at again.
  if (auto found = cache.find(name); found != cache.end()) return found->second;
  AudioClipPtr clip;
  const std::filesystem::path file = FindFile(name);
  if (file.empty()) {
    Log::Warning("AudioClip: no sound file for \"" + std::string(name) + "\"; it plays as silence");
  } else {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    clip = FromWav(std::string(name), bytes.str(), error);
    if (!clip) Log::Warning("AudioClip: cannot read " + file.string() + ": " + error + "; it plays as silence");
  }
  if (!clip) clip = CreateSilent(std::string(name), statedLength);
  cache.emplace(std::string(name), clip);
  return clip;
}

// Clips still held elsewhere live on, but a later Load of the same name makes a different object.
void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace platform
