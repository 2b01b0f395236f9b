#include "foundation/binary/Utf8Check.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define ENGINE_UTF8_AVX2 1
#include <immintrin.h>
#endif

namespace Engine::Utf8Check {

bool WellFormedScalar(const unsigned char* p, std::size_t n) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  // Eight bytes as a word whose lowest byte is the first.
  const auto word = [p](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, p + at, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
  };
  std::size_t i = 0;
  while (i < n) {
    // ASCII, the usual text, is passed over eight bytes at a time, the last eight of a text overlapping those
    // before; the next byte from 0x80 on is found at once.
    std::uint64_t high;
    if (i + 8 <= n) {
      high = word(i) & kHighBits;
      if (high == 0) {
        i += 8;
        continue;
      }
    } else if (n >= 8) {
      high = (word(n - 8) & kHighBits) >> (8 * (i - (n - 8)));
      if (high == 0) return true;
    } else if (p[i] < 0x80) {
      ++i;
      continue;
    } else {
      high = 0x80;
    }
    i += static_cast<std::size_t>(std::countr_zero(high)) / 8;
    const unsigned char c = p[i];
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (len > n - i) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (std::size_t k = 2; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

#ifdef ENGINE_UTF8_AVX2

namespace {

// The check of each byte against the three before it by table lookups (three nibble tables whose results
// are ANDed, plus the rule for the third and fourth bytes of long sequences): one error bit of a kind is
// left only where all three tables agree on that kind, so no byte takes a branch of its own.
constexpr std::uint8_t kTooShort = 1 << 0;   // a lead or ASCII byte where a continuation byte must come
constexpr std::uint8_t kTooLong = 1 << 1;    // a continuation byte after ASCII
constexpr std::uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;   // F4 90..BF, F5..FF
constexpr std::uint8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;  // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6;  // F5..FF 80..8F
constexpr std::uint8_t kOverlong4 = 1 << 6;     // F0 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7;      // a continuation after a continuation (only where one is due)
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

// The first byte's high nibble, the first byte's low nibble, the second byte's high nibble.
constexpr std::uint8_t kByte1High[16] = {
    kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
    kTwoConts, kTwoConts, kTwoConts, kTwoConts,
    kTooShort | kOverlong2,
    kTooShort,
    kTooShort | kOverlong3 | kSurrogate,
    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4,
};
constexpr std::uint8_t kByte1Low[16] = {
    kCarry | kOverlong3 | kOverlong2 | kOverlong4,
    kCarry | kOverlong2,
    kCarry,
    kCarry,
    kCarry | kTooLarge,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
};
constexpr std::uint8_t kByte2High[16] = {
    kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooShort, kTooShort, kTooShort, kTooShort,
};

// 32 bytes of ones, then 32 of zeros: from kKeep + 32 - k, a mask that keeps the first k bytes of a block.
alignas(64) constexpr std::uint8_t kKeep[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

__attribute__((target("avx2"))) inline __m256i Table(const std::uint8_t (&t)[16]) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

// The block shifted by n bytes towards its end, the last n bytes of the block before it coming in front.
template <int N>
__attribute__((target("avx2"))) inline __m256i Prev(__m256i block, __m256i before) {
  return _mm256_alignr_epi8(block, _mm256_permute2x128_si256(before, block, 0x21), 16 - N);
}

struct Tables {
  __m256i byte1High, byte1Low, byte2High;
};

// The error bits of a block (zero: no error ends in it), given the block before it.
__attribute__((target("avx2"))) inline __m256i BlockErrors(const Tables& t, __m256i block, __m256i before) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i prev1 = Prev<1>(block, before);
  const __m256i b1h = _mm256_shuffle_epi8(t.byte1High, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble));
  const __m256i b1l = _mm256_shuffle_epi8(t.byte1Low, _mm256_and_si256(prev1, nibble));
  const __m256i b2h = _mm256_shuffle_epi8(t.byte2High, _mm256_and_si256(_mm256_srli_epi16(block, 4), nibble));
  const __m256i special = _mm256_and_si256(_mm256_and_si256(b1h, b1l), b2h);
  // A third or fourth byte of a sequence (its lead two or three bytes before) must be a continuation; the
  // tables above flag every continuation after a continuation, so the two must match exactly.
  const __m256i high = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i third = _mm256_subs_epu8(Prev<2>(block, before), _mm256_set1_epi8(0xE0 - 0x80));
  const __m256i fourth = _mm256_subs_epu8(Prev<3>(block, before), _mm256_set1_epi8(0xF0 - 0x80));
  const __m256i must = _mm256_and_si256(_mm256_or_si256(third, fourth), high);
  return _mm256_xor_si256(must, special);
}

}  // namespace

__attribute__((target("avx2"))) bool WellFormedVector(const unsigned char* p, std::size_t n,
                                                       const unsigned char* readable) {
  if (n == 0) return true;
  const Tables t{Table(kByte1High), Table(kByte1Low), Table(kByte2High)};
  __m256i before = _mm256_setzero_si256();  // the text starts as after ASCII
  __m256i errors = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    errors = _mm256_or_si256(errors, BlockErrors(t, block, before));
    before = block;
  }
  // The rest (possibly none) with zeros after it: a sequence cut short by the end of the text then shows as
  // too short at the first zero, as before any ASCII byte.
  const std::size_t rest = n - i;
  __m256i last;
  if (static_cast<std::size_t>(readable - (p + i)) >= 32) {
    last = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kKeep + 32 - rest)));
  } else {
    alignas(32) unsigned char tail[32] = {};
    std::memcpy(tail, p + i, rest);
    last = _mm256_load_si256(reinterpret_cast<const __m256i*>(tail));
  }
  // A short text of ASCII only (a key, a name) needs no more.
  if (i == 0 && _mm256_testz_si256(last, _mm256_set1_epi8(static_cast<char>(0x80)))) return true;
  errors = _mm256_or_si256(errors, BlockErrors(t, last, before));
  return _mm256_testz_si256(errors, errors) != 0;
}

bool HasVector() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

#else

bool WellFormedVector(const unsigned char* p, std::size_t n, const unsigned char*) {
  return WellFormedScalar(p, n);
}
bool HasVector() { return false; }

#endif

}  // namespace Engine::Utf8Check
