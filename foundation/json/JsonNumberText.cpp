#include "foundation/json/JsonNumberText.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Engine {
namespace {

using u128 = unsigned __int128;

// Digit groups are built in 64-bit words and stored to memory, first digit in the lowest byte.
static_assert(std::endian::native == std::endian::little);

constexpr std::uint64_t kTen14 = 100'000'000'000'000;
constexpr std::uint64_t kTen15 = 1'000'000'000'000'000;

// ---- Powers of ten ----
// floor(x · log10 2) and floor(k · log2 10) by multiply and shift; TablesAreExact() checks both against exact
// big-integer arithmetic over every exponent used here.
constexpr int FloorLog10Pow2(int x) { return (x * 1262611) >> 22; }
constexpr int FloorLog2Pow10(int k) { return (k * 1741647) >> 19; }

// A normal double is m · 2^q with 2^52 <= m < 2^53 and -1074 <= q <= 971. Its 15 digits come from
// |d| · 10^k with k = 14 - floor((q + 52) · log10 2), so these are the powers the conversion needs.
constexpr int kMinPow = 14 - FloorLog10Pow2(971 + 52);
constexpr int kMaxPow = 14 - FloorLog10Pow2(-1074 + 52);

// 10^k as its top 128 bits c, truncated: c · 2^s <= 10^k < (c + 1) · 2^s with 2^127 <= c < 2^128 and
// s = FloorLog2Pow10(k) - 127.
struct Pow10 {
  std::uint64_t hi, lo;
};

// A fixed-size unsigned big integer for building the table at compile time; least significant limb first.
constexpr int kLimbs = 18;  // 1152 bits: holds 10^330, and 2^1151 / 10^330 keeps more than 128 bits
struct Big {
  std::uint64_t limb[kLimbs] = {};
};

constexpr int BitLength(const Big& b) {
  for (int i = kLimbs - 1; i >= 0; --i)
    if (b.limb[i] != 0) return i * 64 + std::bit_width(b.limb[i]);
  return 0;
}

constexpr void MultiplyBy10(Big& b) {
  u128 carry = 0;
  for (auto& limb : b.limb) {
    const u128 t = u128{limb} * 10 + carry;
    limb = static_cast<std::uint64_t>(t);
    carry = t >> 64;
  }
}

constexpr void DivideBy10(Big& b) {
  u128 rest = 0;
  for (int i = kLimbs - 1; i >= 0; --i) {
    const u128 t = (rest << 64) | b.limb[i];
    b.limb[i] = static_cast<std::uint64_t>(t / 10);
    rest = t % 10;
  }
}

// The top 128 bits of b, truncated (shifted up when b is shorter).
constexpr Pow10 Top128(const Big& b) {
  const int length = BitLength(b);
  u128 c = 0;
  for (int i = 1; i <= 128; ++i) {
    const int bit = length - i;
    c = (c << 1) | (bit >= 0 ? (b.limb[bit / 64] >> (bit % 64)) & 1 : 0);
  }
  return {static_cast<std::uint64_t>(c >> 64), static_cast<std::uint64_t>(c)};
}

constexpr auto kPow10 = [] {
  std::array<Pow10, kMaxPow - kMinPow + 1> table{};
  Big up;
  up.limb[0] = 1;
  for (int k = 0; k <= kMaxPow; ++k, MultiplyBy10(up)) table[k - kMinPow] = Top128(up);
  // floor(2^1151 / 10^n), one exact division by ten at a time; its top bits are those of 10^-n.
  Big down;
  down.limb[kLimbs - 1] = std::uint64_t{1} << 63;
  for (int k = -1; k >= kMinPow; --k) {
    DivideBy10(down);
    table[k - kMinPow] = Top128(down);
  }
  return table;
}();

constexpr bool TablesAreExact() {
  // floor(k · log2 10) is BitLength(10^k) - 1, and -BitLength(10^-k) for negative k (never a whole number).
  Big power;
  power.limb[0] = 1;
  for (int n = 0; n <= 330; ++n, MultiplyBy10(power)) {
    if (FloorLog2Pow10(n) != BitLength(power) - 1) return false;
    if (n > 0 && FloorLog2Pow10(-n) != -BitLength(power)) return false;
  }
  // The shifts the table's entries were cut at.
  Big down;
  down.limb[kLimbs - 1] = std::uint64_t{1} << 63;
  for (int k = -1; k >= kMinPow; --k) {
    DivideBy10(down);
    if (BitLength(down) - 128 - (kLimbs * 64 - 1) != FloorLog2Pow10(k) - 127) return false;
  }
  // e = floor(x · log10 2) holds when 10^e <= 2^x < 10^(e+1); for e != 0, 10^e <= 2^x is floor(e · log2 10) < x.
  const auto atMost = [](int e, int x) { return e == 0 ? x >= 0 : FloorLog2Pow10(e) < x; };
  for (int x = -1022; x <= 1023; ++x) {
    const int e = FloorLog10Pow2(x);
    if (!atMost(e, x) || atMost(e + 1, x)) return false;
  }
  // The shift at which RoundToFifteenDigits splits its product into whole part and fraction, per binade.
  for (int q = -1074; q <= 971; ++q) {
    const int k = 14 - FloorLog10Pow2(q + 52);
    const int shift = -(q + FloorLog2Pow10(k) - 127) - 64;
    if (shift < 62 || shift > 70) return false;
  }
  return true;
}
static_assert(TablesAreExact());

// How far below |d| · 10^k the kept whole part and fraction can land, in units of 2^-64 (the bound is under 6).
constexpr u128 kSlack = 16;

// A normal double's magnitude rounded to 15 significant digits: `digits` in [10^14, 10^15) and the decimal
// exponent of the first. False when the value lies so near a midpoint between two 15-digit neighbours that
// this arithmetic cannot tell the side (the exact midpoints among them); the exact conversion answers those.
bool RoundToFifteenDigits(std::uint64_t bits, std::uint64_t& digits, int& exponent) {
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int q = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
  int e = FloorLog10Pow2(q + 52);  // 10^e <= |d| < 10^(e+2)
  const int k = 14 - e;
  const Pow10& p = kPow10[static_cast<std::size_t>(k - kMinPow)];
  // m · c · 2^(q+s) is |d| · 10^k, in [10^14, 10^16), less than 2^-73 short. Of the 181-bit product keep all
  // but the low 64 bits: the whole part and 62 to 70 bits of fraction.
  const u128 product = u128{m} * p.hi + ((u128{m} * p.lo) >> 64);
  const int shift = -(q + FloorLog2Pow10(k) - 127) - 64;
  std::uint64_t n = static_cast<std::uint64_t>(product >> shift);
  u128 rest = (product << (128 - shift)) >> 64;  // the fraction's first 64 bits
  u128 half = u128{1} << 63;
  if (n >= kTen15) {  // 16 digits: the last one joins the fraction
    rest |= u128{n % 10} << 64;
    half = u128{5} << 64;
    n /= 10;
    ++e;
  }
  if (rest > half) {
    if (++n == kTen15) {
      n = kTen14;
      ++e;
    }
  } else if (rest + kSlack > half) {
    return false;
  }
  digits = n;
  exponent = e;
  return true;
}

// The same rounding by the exact conversion (ties to even), for subnormals and near-midpoints.
void ExactFifteenDigits(double magnitude, std::uint64_t& digits, int& exponent) {
  char buf[32];  // "d.dddddddddddddde-XXX"
  const char* end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14).ptr;
  std::uint64_t n = static_cast<unsigned>(buf[0] - '0');
  for (int i = 2; i < 16; ++i) n = n * 10 + static_cast<unsigned>(buf[i] - '0');
  int e = 0;
  for (const char* c = buf + 18; c < end; ++c) e = e * 10 + (*c - '0');
  digits = n;
  exponent = buf[17] == '-' ? -e : e;
}

constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{1};
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

inline std::size_t DigitCount(std::uint64_t v) {
  v |= 1;
  const int t = (std::bit_width(v) * 1233) >> 12;  // floor(log10 v) or one more
  return static_cast<std::size_t>(t + 1 - (v < kPowersOfTen[static_cast<std::size_t>(t)]));
}

constexpr std::uint64_t kZeroDigits = 0x3030303030303030;  // eight '0's

// v < 10^8 as eight digit values 0..9, the first in the lowest byte (OR kZeroDigits for the text): v splits
// into halves, quarters and digits in parallel lanes of one word, no lane's product reaching the next.
inline std::uint64_t EightDigits(std::uint32_t v) {
  const std::uint64_t halves = (v / 10000) | (std::uint64_t{v % 10000} << 32);
  const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007F;
  const std::uint64_t quarters = hundreds | ((halves - hundreds * 100) << 16);
  const std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000F;
  return tens | ((quarters - tens * 10) << 8);
}

char* WriteInteger(char* at, bool negative, std::uint64_t magnitude) {
  // Up to 20 digits as three 8-digit groups ending at 1 + 24 bytes into the buffer; a short number fills only
  // the last. The text is then copied out as a fixed 32 bytes (the room at `at` holds them).
  char buf[1 + 24 + 32];
  if (magnitude < 100'000'000) {
    const std::uint64_t group = EightDigits(static_cast<std::uint32_t>(magnitude)) | kZeroDigits;
    std::memcpy(buf + 17, &group, 8);
  } else {
    const std::uint64_t groups[3] = {
        EightDigits(static_cast<std::uint32_t>(magnitude / 10'000'000'000'000'000)) | kZeroDigits,
        EightDigits(static_cast<std::uint32_t>(magnitude / 100'000'000 % 100'000'000)) | kZeroDigits,
        EightDigits(static_cast<std::uint32_t>(magnitude % 100'000'000)) | kZeroDigits};
    std::memcpy(buf + 1, groups, 24);
  }
  const std::size_t digits = DigitCount(magnitude);
  char* first = buf + 1 + 24 - digits;
  first[-1] = '-';
  std::memcpy(at, first - (negative ? 1 : 0), 32);
  return at + digits + (negative ? 1 : 0);
}

// `n` (15 digits) times 10^(e-14) in the general form, trailing zeros dropped.
char* WriteGeneral(char* at, bool negative, std::uint64_t n, int e) {
  const std::uint64_t high = EightDigits(static_cast<std::uint32_t>(n / 100'000'000));  // a 0, then 7 digits
  const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(n % 100'000'000));
  // Trailing zero digits are the top zero bytes (n >= 10^14, so high holds a nonzero digit).
  const auto count =
      static_cast<std::size_t>(15 - (low != 0 ? std::countl_zero(low) : 64 + std::countl_zero(high)) / 8);
  // The 15 digits from digits[0], then '0's, so that the layouts below copy fixed sizes.
  const std::uint64_t words[5] = {high | kZeroDigits, low | kZeroDigits, kZeroDigits, kZeroDigits, kZeroDigits};
  char padded[sizeof words];
  std::memcpy(padded, words, sizeof words);
  const char* digits = padded + 1;

  char* p = at;
  *p = '-';
  p += negative ? 1 : 0;
  if (e >= 15 || e <= -5) {
    p[0] = digits[0];
    p[1] = '.';
    std::memcpy(p + 2, digits + 1, 14);
    p += count > 1 ? count + 1 : 1;
    p[0] = 'E';
    p[1] = e < 0 ? '-' : '+';
    p += 2;
    auto magnitude = static_cast<unsigned>(e < 0 ? -e : e);
    if (magnitude >= 100) {
      *p++ = static_cast<char>('0' + magnitude / 100);
      magnitude %= 100;
    }
    p[0] = static_cast<char>('0' + magnitude / 10);
    p[1] = static_cast<char>('0' + magnitude % 10);
    p += 2;
  } else if (e < 0) {
    std::memcpy(p, "0.0000", 6);
    p += 1 - e;  // "0." and -e - 1 zeros
    std::memcpy(p, digits, 16);
    p += count;
  } else {
    const auto whole = static_cast<std::size_t>(e + 1);
    std::memcpy(p, digits, 16);
    if (count <= whole) {
      p += whole;  // the digits past count are zeros
    } else {
      p[whole] = '.';
      std::memcpy(p + whole + 1, digits + whole, 16);
      p += count + 1;
    }
  }
  return p;
}

}  // namespace

char* WriteJsonNumber(char* at, double d) {
  const auto bits = std::bit_cast<std::uint64_t>(d);
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<unsigned>((bits >> 52) & 0x7FF);
  if (biased == 0x7FF) {
    if ((bits & ((std::uint64_t{1} << 52) - 1)) != 0) {
      std::memcpy(at, "NaN", 3);
      return at + 3;
    }
    if (negative) {
      std::memcpy(at, "-Infinity", 9);
      return at + 9;
    }
    std::memcpy(at, "Infinity", 8);
    return at + 8;
  }
  if ((bits << 1) == 0) {
    *at = '0';
    return at + 1;
  }
  // A whole number below 10^15 is its own 15-digit rounding, and prints as its digits.
  const double magnitude = std::fabs(d);
  if (magnitude < 1e15) {
    const auto whole = static_cast<std::uint64_t>(magnitude);
    if (static_cast<double>(whole) == magnitude) return WriteInteger(at, negative, whole);
  }
  std::uint64_t digits;
  int exponent;
  // The shortcut assumes a full 53-bit significand; subnormals take the exact conversion.
  if (biased == 0 || !RoundToFifteenDigits(bits, digits, exponent)) ExactFifteenDigits(magnitude, digits, exponent);
  return WriteGeneral(at, negative, digits, exponent);
}

char* WriteJsonLong(char* at, std::int64_t v) {
  return WriteInteger(at, v < 0, v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
}

char* WriteJsonUlong(char* at, std::uint64_t v) { return WriteInteger(at, false, v); }

void AppendJsonNumber(std::string& out, double d) {
  char text[kJsonNumberRoom];
  out.append(text, static_cast<std::size_t>(WriteJsonNumber(text, d) - text));
}

void AppendJsonLong(std::string& out, std::int64_t v) {
  char text[kJsonNumberRoom];
  out.append(text, static_cast<std::size_t>(WriteJsonLong(text, v) - text));
}

void AppendJsonUlong(std::string& out, std::uint64_t v) {
  char text[kJsonNumberRoom];
  out.append(text, static_cast<std::size_t>(WriteJsonUlong(text, v) - text));
}

}  // namespace Engine
