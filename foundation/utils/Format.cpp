/*
 * Turns numbers, dates, booleans and strings into text, and fills composite formats such as
 * "{0,8:N2}". Compose walks the format and hands each placeholder to Placeholder, which picks the
 * argument and calls FormatValue; that routes dates to FormatDate and numbers to FormatNumber.
 * Except for hexadecimal output, finite numbers are first brought into Digits, a string of decimal
 * digits with a scale, so rounding and grouping work on characters instead of binary fractions.
 * Faults travel as FormatError: FormatArgsStrict lets them out, while FormatArgs has Compose catch
 * them, logs the first and still returns a text.
 */
#include "foundation/utils/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "foundation/utils/Utf16.h"
#include "platform/Log.h"

namespace Engine {
namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* kBadSpecifier = "Format specifier was invalid.";
// Bounds that keep a hostile format from asking for huge outputs.
constexpr int kMaxAlignment = 1'000'000;
constexpr int kMaxPrecision = 999;

// ---------------------------------------------------------------------------------------------------------
// Numbers as decimal digits: value = 0.d1 d2 d3 ... x 10^scale (so scale is the count of integer digits).

struct Digits {
  // The digits "12345" with scale 3 stand for 123.45, and "5" with scale -1 for 0.05. Trailing
  // zeros are dropped too, so 1200 is held as "12" with scale 4.
  std::string digits;  // no leading zeros; empty for zero
  int scale = 0;
  bool negative = false;

  bool IsZero() const { return digits.empty(); }
};

// The last `decimals` digits of the magnitude lie right of the point: "00125" with 2 decimals
// gives "125" and scale 3 - 2 = 1, which is 1.25. Leading zeros must not count towards the scale;
// trailing ones can go afterwards, since the scale counts from the left. A magnitude of zeros
// alone returns a zero without sign.
Digits FromMagnitude(std::string magnitude, int decimals, bool negative) {
  Digits d;
  size_t first = magnitude.find_first_not_of('0');
  if (first == std::string::npos) return d;
  d.scale = static_cast<int>(magnitude.size() - first) - decimals;
  d.digits = magnitude.substr(first);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.negative = negative;
  return d;
}

// From to_chars scientific output "d.ddddde+xx" (or "de+xx").
Digits FromScientific(std::string_view text, bool negative) {
  const size_t e = text.find('e');
  std::string mantissa;
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') mantissa += text[i];
  }
  int exponent = 0;
  std::string_view exp = text.substr(e + 1);
  // from_chars accepts a minus sign but no plus.
  if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  Digits d = FromMagnitude(mantissa, 0, negative);
  // FromMagnitude knew nothing of the exponent, so its scale is replaced: "1.25e+03" has one digit
  // before the point, which makes the scale 3 + 1 = 4, and 0.125 x 10^4 is 1250.
  if (!d.IsZero()) d.scale = exponent + 1;
  return d;
}

// Without `significant`, to_chars writes the shortest digits that read back as the same value.
// With it, the precision passed is one less than the digit count, because scientific notation puts
// one digit before the point. The limit of 400 digits keeps the output inside the buffer.
template <typename F>
Digits FromFloating(F value, std::optional<int> significant) {
  char buf[512];
  const F magnitude = std::fabs(value);
  auto result = significant ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                            std::clamp(*significant, 1, 400) - 1)
                            : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  return FromScientific(std::string_view(buf, result.ptr - buf), std::signbit(value));
}

// Keeps the digits left of position `pos` (counted from the first digit), rounding half away from zero.
void RoundAt(Digits& d, int pos) {
  // The value is then less than a tenth of the last kept place and can only become zero: 0.004
  // without decimals has scale -2 and position -2.
  if (pos < 0) {
    d.digits.clear();
  } else if (pos < static_cast<int>(d.digits.size())) {
    const bool up = d.digits[pos] >= '5';
    d.digits.resize(pos);
    if (up) {
      // The carry runs left over nines, which turn into trailing zeros and are cut off: "1996" at
      // position 3 becomes "2" with the scale still 4, which is 2000.
      int i = pos;
      while (i > 0 && d.digits[i - 1] == '9') --i;
      d.digits.resize(i);
      if (i > 0) {
        ++d.digits[i - 1];
      } else {
        // The kept digits were all nines, or none were kept, so the number gains a place: 9.96 to
        // one decimal goes from "996" with scale 1 to "1" with scale 2, which is 10.
        d.digits = "1";
        ++d.scale;
      }
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.scale = 0;
}

// Positions outside the stored digits are real zeros of the number, either dropped trailing ones
// or those between the point and the first digit, so callers need no bounds check.
char DigitAt(const Digits& d, int index) {
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

std::string IntegerPart(const Digits& d) {
  std::string s;
  // Gives an empty string for values below one; callers that want a "0" there add it themselves.
  for (int i = 0; i < d.scale; ++i) s += DigitAt(d, i);
  return s;
}

void AppendGrouped(std::string& out, const std::string& integer) {
  for (size_t i = 0; i < integer.size(); ++i) {
    out += integer[i];
    // A comma follows when whole groups of three are still to come: in 1234567 after the 1 (six
    // left) and after the 4 (three left).
    const size_t left = integer.size() - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
}

// Fixed notation with exactly `decimals` decimals, optionally grouped.
std::string Fixed(Digits d, int decimals, bool grouped) {
  // Rounding comes first because it can raise the scale or leave zero; the sign, the integer
  // digits and the decimals are all read from the rounded number. So -0.001 with two decimals
  // gives "0.00" without a minus.
  RoundAt(d, d.scale + decimals);
  std::string out;
  if (d.negative && !d.IsZero()) out += '-';
  std::string integer = IntegerPart(d);
  if (integer.empty()) integer = "0";
  if (grouped) {
    AppendGrouped(out, integer);
  } else {
    out += integer;
  }
  if (decimals > 0) {
    out += '.';
    for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.scale + i);
  }
  return out;
}

std::string Exponent(int value, int minDigits, bool alwaysSign, char letter) {
  std::string out(1, letter);
  if (value < 0) out += '-';
  else if (alwaysSign) out += '+';
  std::string n = std::to_string(std::abs(value));
  // Pads but never cuts: 5 becomes "005" for three digits, while 120 stays whole for two.
  if (static_cast<int>(n.size()) < minDigits) n.insert(0, minDigits - n.size(), '0');
  return out + n;
}

// Scientific with `decimals` decimals after the first digit ("E" specifier).
std::string Scientific(Digits d, int decimals, char letter) {
  RoundAt(d, decimals + 1);
  std::string out;
  if (d.negative && !d.IsZero()) out += '-';
  out += DigitAt(d, 0);
  if (decimals > 0) {
    out += '.';
    for (int i = 1; i <= decimals; ++i) out += DigitAt(d, i);
  }
  // The exponent is one less than the scale, because Digits has the point ahead of the first
  // digit: 1250 has scale 4 and gives "1.25E+003" with two decimals.
  return out + Exponent(d.IsZero() ? 0 : d.scale - 1, 3, true, letter);
}

// General: fixed unless the exponent is at least `threshold` or below -5; trailing zeros dropped. Rounds to
// `significant` digits when given (the shortest round-trip digits come unrounded).
std::string General(Digits d, std::optional<int> significant, int threshold, char letter) {
  if (significant) RoundAt(d, *significant);
  std::string out;
  if (d.negative && !d.IsZero()) out += '-';
  if (d.IsZero()) return out + "0";
  const int n = static_cast<int>(d.digits.size());
  // With a threshold of 15, 123456789012345 has scale 15 and stays fixed, while 10^15 has scale 16
  // and becomes "1E+15". At the small end 0.0001 (scale -3) stays fixed and 0.00001 (scale -4)
  // becomes "1E-05".
  if (d.scale > threshold || d.scale < -3) {
    out += d.digits[0];
    if (n > 1) out += "." + d.digits.substr(1);
    return out + Exponent(d.scale - 1, 2, true, letter);
  }
  if (d.scale <= 0) {
    out += "0." + std::string(-d.scale, '0') + d.digits;
  } else {
    out += IntegerPart(d);
    if (n > d.scale) out += "." + d.digits.substr(d.scale);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------------
// Custom numeric patterns.

std::vector<std::string_view> SplitSections(std::string_view pattern) {
  // A semicolon inside quotes or after a backslash does not split. Quotes and backslashes stay in
  // the sections for Tokenize to interpret. There is at least one section in the result, which
  // lets Custom read the first unchecked.
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(pattern.substr(start));
  return sections;
}

struct Token {
  enum Kind { Literal, Placeholder, Point, Comma, Percent, Permille } kind;
  // Points into the pattern, so a token must not outlive it.
  std::string_view text;  // the literal; for a placeholder "0" or "#"
  bool fraction = false;  // a placeholder right of the point
};

std::vector<Token> Tokenize(std::string_view section) {
  std::vector<Token> tokens;
  bool fraction = false;
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '0' || c == '#') {
      tokens.push_back({Token::Placeholder, section.substr(i, 1), fraction});
    } else if (c == '.' && !fraction) {
      fraction = true;
      tokens.push_back({Token::Point, {}, true});
    } else if (c == '.') {
      // a second point is ignored
    } else if (c == ',') {
      tokens.push_back({Token::Comma, {}, fraction});
    } else if (c == '%') {
      tokens.push_back({Token::Percent, "%", fraction});
    } else if (section.substr(i, 3) == "\u2030") {
      tokens.push_back({Token::Permille, section.substr(i, 3), fraction});
      // The sign takes three bytes in UTF-8; the loop's own step covers the remaining one.
      i += 2;
    } else if (c == '\\') {
      if (i + 1 < section.size()) {
        size_t pos = i + 1;
        // An escaped character is taken whole even when it spans several bytes. Afterwards i stops
        // one byte short of pos, because the loop adds one.
        Utf16::DecodeUtf8(section, pos);
        tokens.push_back({Token::Literal, section.substr(i + 1, pos - i - 1), fraction});
        i = pos - 1;
      }
    } else if (c == '\'' || c == '"') {
      size_t end = section.find(c, i + 1);
      // An unclosed quote runs to the end of the section.
      if (end == std::string_view::npos) end = section.size();
      tokens.push_back({Token::Literal, section.substr(i + 1, end - i - 1), fraction});
      i = end;
    } else {
      tokens.push_back({Token::Literal, section.substr(i, 1), fraction});
    }
  }
  return tokens;
}

struct SectionShape {
  int intPlaceholders = 0;
  int minIntDigits = 0;
  int fracPlaceholders = 0;
  int minFracDigits = 0;
  bool grouped = false;
  int scaleShift = 0;  // powers of ten applied to the value (percent, permille, scaling commas)
};

// What a comma means depends on what follows, so commas are held in pendingCommas until that is
// known. A further integer placeholder makes them a grouping mark, as in "#,##0". The point or the
// end of the section makes each one divide by a thousand, so "0,," shows 2500000 as "3".
SectionShape Shape(const std::vector<Token>& tokens) {
  SectionShape s;
  int firstZero = -1;
  int pendingCommas = 0;
  for (const Token& t : tokens) {
    if (t.kind == Token::Placeholder && !t.fraction) {
      if (pendingCommas > 0) s.grouped = true;
      pendingCommas = 0;
      if (t.text == "0" && firstZero < 0) firstZero = s.intPlaceholders;
      ++s.intPlaceholders;
    } else if (t.kind == Token::Placeholder) {
      ++s.fracPlaceholders;
      // The last "0" decides, so "0.0#0#" shows at least three decimals.
      if (t.text == "0") s.minFracDigits = s.fracPlaceholders;
    } else if (t.kind == Token::Comma && !t.fraction && s.intPlaceholders > 0) {
      ++pendingCommas;
    } else if (t.kind == Token::Point) {
      s.scaleShift -= 3 * pendingCommas;
      pendingCommas = 0;
    } else if (t.kind == Token::Percent) {
      s.scaleShift += 2;
    } else if (t.kind == Token::Permille) {
      s.scaleShift += 3;
    }
  }
  s.scaleShift -= 3 * pendingCommas;
  // Each place from the first "0" on must show a digit: "#0##" has four places with its first zero
  // at index 1, which makes at least three digits.
  if (firstZero >= 0) s.minIntDigits = s.intPlaceholders - firstZero;
  return s;
}

std::string ApplySection(Digits d, std::string_view section, bool writeSign, bool* roundedToZero) {
  const std::vector<Token> tokens = Tokenize(section);
  const SectionShape shape = Shape(tokens);
  if (!d.IsZero()) d.scale += shape.scaleShift;
  // The shift has to come before the rounding, because the placeholders count decimals of the
  // number as shown: 0.1256 under "0.0%" becomes 12.56, then 12.6, and gives "12.6%".
  RoundAt(d, d.scale + shape.fracPlaceholders);
  if (roundedToZero) *roundedToZero = d.IsZero();

  std::string integer = IntegerPart(d);
  if (static_cast<int>(integer.size()) < shape.minIntDigits) {
    integer.insert(0, shape.minIntDigits - integer.size(), '0');
  }
  // Decimals reach to the last "0", and beyond it to the last nonzero digit that has a "#":
  // "0.0##" shows 1.25 as "1.25" and 2 as "2.0".
  int shownFrac = shape.minFracDigits;
  for (int k = 0; k < shape.fracPlaceholders; ++k) {
    if (DigitAt(d, d.scale + k) != '0') shownFrac = std::max(shownFrac, k + 1);
  }

  std::string out;
  if (writeSign && d.negative && !d.IsZero()) out += '-';
  const int len = static_cast<int>(integer.size());
  auto emitDigit = [&](int j) {
    out += integer[j];
    const int left = len - 1 - j;
    if (shape.grouped && left > 0 && left % 3 == 0) out += ',';
  };
  int intIndex = 0, fracIndex = 0;
  bool integerWritten = false;
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Token::Placeholder:
        if (!t.fraction) {
          if (intIndex == 0) {
            // The first integer placeholder also writes the digits that have no place of their
            // own: 12345 under "#0" has five digits for two places, so 123 goes out here, then 4
            // and 5 one by one.
            for (int j = 0; j < len - shape.intPlaceholders; ++j) emitDigit(j);
            integerWritten = true;
          }
          // Digits align to the right, so a place with no digit gets a negative j and writes
          // nothing: 7 under "#00" is padded to "07", and the "#" stays empty.
          const int j = len - shape.intPlaceholders + intIndex;
          if (j >= 0) emitDigit(j);
          ++intIndex;
        } else {
          if (fracIndex < shownFrac) out += DigitAt(d, d.scale + fracIndex);
          ++fracIndex;
        }
        break;
      case Token::Point:
        // Without an integer placeholder before the point the integer digits must still appear:
        // 1.5 under ".00" gives "1.50".
        if (!integerWritten) {
          for (int j = 0; j < len; ++j) emitDigit(j);
          integerWritten = true;
        }
        // The point goes when no decimals are shown: 3 under "0.##" is "3".
        if (shownFrac > 0) out += '.';
        break;
      case Token::Comma: break;
      case Token::Literal:
      case Token::Percent:
      case Token::Permille: out += t.text; break;
    }
  }
  return out;
}

std::string Custom(const Digits& d, std::string_view pattern) {
  const std::vector<std::string_view> sections = SplitSections(pattern);
  const bool hasNegative = sections.size() >= 2 && !sections[1].empty();
  const bool hasZero = sections.size() >= 3 && !sections[2].empty();
  if (d.IsZero() && hasZero) return ApplySection(d, sections[2], false, nullptr);
  // The negative section brings its own marks and gets no minus: -5 under "0;(0)" is "(5)". When
  // that section is empty or absent, the first one is used with a minus in front.
  const bool useNegative = d.negative && !d.IsZero() && hasNegative;
  bool roundedToZero = false;
  std::string out = ApplySection(d, useNegative ? sections[1] : sections[0], !useNegative, &roundedToZero);
  // A small value can round away to nothing and then takes the zero section like a true zero: 0.3
  // under "0;(0);none" gives "none".
  if (roundedToZero && hasZero) return ApplySection(Digits{}, sections[2], false, nullptr);
  return out;
}

// ---------------------------------------------------------------------------------------------------------
// Values.

struct Standard {
  char letter;
  std::optional<int> precision;
};

// A letter with up to nine digits is a standard specifier; anything else is a custom pattern.
std::optional<Standard> ParseStandard(std::string_view format) {
  // Ten characters are a letter and nine digits, and nine digits fit an int, so the parse below
  // cannot overflow.
  if (format.empty() || format.size() > 10) return std::nullopt;
  const char c = format[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
  for (size_t i = 1; i < format.size(); ++i) {
    if (format[i] < '0' || format[i] > '9') return std::nullopt;
  }
  Standard s{c, std::nullopt};
  if (format.size() > 1) {
    int p = 0;
    std::from_chars(format.data() + 1, format.data() + format.size(), p);
    if (p > kMaxPrecision) throw FormatError(kBadSpecifier);
    s.precision = p;
  }
  return s;
}

bool IsInteger(const Variant& v) {
  return v.kind() == Variant::Kind::Signed || v.kind() == Variant::Kind::Unsigned;
}

// Exact digits of an integer or decimal; for binary floating values, `significant` digits (shortest
// round-trip when none).
Digits DigitsOf(const Variant& v, std::optional<int> significant) {
  switch (v.kind()) {
    case Variant::Kind::Signed: {
      const int64_t n = v.AsSigned();
      // Negating the smallest int64_t would overflow. Inverting the bits and adding one in
      // unsigned arithmetic gives its magnitude, 2^63.
      const uint64_t magnitude = n < 0 ? ~static_cast<uint64_t>(n) + 1 : static_cast<uint64_t>(n);
      return FromMagnitude(std::to_string(magnitude), 0, n < 0);
    }
    case Variant::Kind::Unsigned: return FromMagnitude(std::to_string(v.AsUnsigned()), 0, false);
    case Variant::Kind::Decimal:
      return FromMagnitude(v.AsDecimal().MagnitudeDigits(), v.AsDecimal().Scale(), v.AsDecimal().IsNegative());
    case Variant::Kind::Float: return FromFloating(v.AsFloat(), significant);
    case Variant::Kind::Double: return FromFloating(v.AsDouble(), significant);
    default: return {};
  }
}

std::optional<double> NonFinite(const Variant& v) {
  const double x = v.kind() == Variant::Kind::Float ? v.AsFloat() : v.AsDouble();
  if (std::isfinite(x)) return std::nullopt;
  return x;
}

std::string NonFiniteText(double x) {
  if (std::isnan(x)) return "NaN";
  return x > 0 ? "Infinity" : "-Infinity";
}

std::string Hex(const Variant& v, int precision, bool upper) {
  uint64_t bits = v.kind() == Variant::Kind::Signed ? static_cast<uint64_t>(v.AsSigned()) : v.AsUnsigned();
  // A negative value of a narrower type arrives sign-extended to 64 bits, so the upper bits are
  // cut: -1 of 8 bits gives FF. The condition also avoids a shift by 64, which C++ leaves
  // undefined.
  if (v.bits() < 64) bits &= (uint64_t{1} << v.bits()) - 1;
  char buf[20];
  auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
  std::string out(buf, r.ptr);
  if (upper) {
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (static_cast<int>(out.size()) < precision) out.insert(0, precision - out.size(), '0');
  return out;
}

std::string FormatNumber(const Variant& v, std::string_view format) {
  const bool floating = v.kind() == Variant::Kind::Float || v.kind() == Variant::Kind::Double;
  if (floating) {
    // Infinity and NaN have no digits, and FromScientific relies on finding an exponent, so they
    // leave before the format is even looked at.
    if (auto x = NonFinite(v)) return NonFiniteText(*x);
  }
  // Limits the digits a custom pattern gets from a floating value, and sets the size from which
  // the general form uses an exponent.
  const int roundTrip = v.kind() == Variant::Kind::Float ? 7 : 15;
  const std::optional<Standard> standard = ParseStandard(format);
  if (!standard) {
    return Custom(DigitsOf(v, floating ? std::optional<int>(roundTrip) : std::nullopt), format);
  }
  const char letter = standard->letter;
  const std::optional<int> precision = standard->precision;
  // Enough digits that rounding to a fixed number of decimals sees the exact value.
  auto fixedDigits = [&](int decimals) {
    if (!floating) return DigitsOf(v, std::nullopt);
    // The probe only finds the scale; the second call asks for the digits up to the last shown
    // decimal and 20 more. For the double 2.675 with two decimals that is 1 + 2 + 20 = 23 digits,
    // 2.67499..., which round to 2.67, where the shortest digits would give 2.68.
    const Digits probe = DigitsOf(v, 17);
    return DigitsOf(v, std::clamp(probe.scale + decimals + 20, 20, 400));
  };
  switch (letter) {
    case 'D':
    case 'd': {
      if (!IsInteger(v)) throw FormatError(kBadSpecifier);
      Digits d = DigitsOf(v, std::nullopt);
      std::string integer = IntegerPart(d);
      if (integer.empty()) integer = "0";
      // The precision counts digits without the sign: -42 with "D5" is "-00042".
      if (static_cast<int>(integer.size()) < precision.value_or(0)) {
        integer.insert(0, *precision - integer.size(), '0');
      }
      return (d.negative ? "-" : "") + integer;
    }
    case 'X':
    case 'x':
      if (!IsInteger(v)) throw FormatError(kBadSpecifier);
      return Hex(v, precision.value_or(0), letter == 'X');
    case 'F':
    case 'f': return Fixed(fixedDigits(precision.value_or(2)), precision.value_or(2), false);
    case 'N':
    case 'n': return Fixed(fixedDigits(precision.value_or(2)), precision.value_or(2), true);
    case 'P':
    case 'p': {
      // The point moves two places right, so two more decimals of the value are needed: 0.1234
      // with "P1" has its scale raised from 0 to 2 and becomes "12.3 %".
      Digits d = fixedDigits(precision.value_or(2) + 2);
      if (!d.IsZero()) d.scale += 2;
      return Fixed(d, precision.value_or(2), true) + " %";
    }
    case 'E':
    case 'e': {
      const int decimals = precision.value_or(6);
      Digits d = floating ? DigitsOf(v, std::min(decimals + 21, 400)) : DigitsOf(v, std::nullopt);
      return Scientific(d, decimals, letter);
    }
    case 'G':
    case 'g':
    case 'R':
    case 'r': {
      const char e = letter == 'g' ? 'e' : 'E';
      // A precision of zero counts as none, and R ignores it altogether. Otherwise it is both the
      // digit count and the exponent limit: 12345 with "G3" keeps 123 and, as scale 5 exceeds 3,
      // becomes "1.23E+04".
      if (precision && *precision > 0 && letter != 'R' && letter != 'r') {
        return General(DigitsOf(v, floating ? std::optional<int>(*precision) : std::nullopt), *precision,
                       *precision, e);
      }
      if (floating) return General(DigitsOf(v, std::nullopt), std::nullopt, roundTrip, e);
      // Integers and decimals show every digit, never in exponent form.
      Digits d = DigitsOf(v, std::nullopt);
      // The scale cannot exceed a limit taken from itself, so 1000000 is written in full.
      return General(d, std::nullopt, std::max(d.scale, 1), e);
    }
    default: throw FormatError(kBadSpecifier);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Dates.

constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",
                                                      "May",     "June",     "July",      "August",
                                                      "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};

std::string Padded(int64_t value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

std::string DatePattern(const DateTime& moment, std::string_view pattern) {
  const DateTime::Fields f = moment.ToFields();
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    // A run of one letter is a single field, and its length picks the form: for March, "M" gives
    // 3, "MM" 03, "MMM" Mar and "MMMM" March.
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    const int n = static_cast<int>(run);
    switch (c) {
      case 'y':
        out += n <= 2 ? Padded(f.year % 100, n) : Padded(f.year, n);
        break;
      case 'M':
        if (n >= 4) out += kMonths[f.month - 1];
        else if (n == 3) out += kMonths[f.month - 1].substr(0, 3);
        else out += Padded(f.month, n);
        break;
      case 'd':
        if (n >= 4) out += kDays[f.dayOfWeek];
        else if (n == 3) out += kDays[f.dayOfWeek].substr(0, 3);
        else out += Padded(f.day, n);
        break;
      // The 12-hour clock has no zero: hours 0 and 12 both show as 12, and 13 shows as 1.
      case 'h': out += Padded(f.hour % 12 == 0 ? 12 : f.hour % 12, std::min(n, 2)); break;
      case 'H': out += Padded(f.hour, std::min(n, 2)); break;
      case 'm': out += Padded(f.minute, std::min(n, 2)); break;
      case 's': out += Padded(f.second, std::min(n, 2)); break;
      case 'f':
      case 'F': {
        if (n > 7) throw FormatError(kBadFormat);
        // Padding to seven digits puts each digit in its decimal place; the cut then shortens
        // without rounding, so 1270000 ticks, or 0.127 s, give "12" for "ff".
        std::string digits = Padded(f.fractionTicks, 7).substr(0, n);
        if (c == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          // When F leaves no digits, the point before it goes too, so "s.FFF" at a whole second
          // ends with the seconds.
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 't': out += (f.hour < 12 ? std::string_view("AM") : std::string_view("PM")).substr(0, n == 1 ? 1 : 2); break;
      case 'K':
        if (moment.kind == DateTimeKind::Utc) out += 'Z';
        break;
      case '\'':
      case '"': {
        size_t end = pattern.find(c, i + 1);
        if (end == std::string_view::npos) throw FormatError(kBadFormat);
        out += pattern.substr(i + 1, end - i - 1);
        // i now stands past the closing quote, so the step by `run` at the end of the loop must be
        // skipped.
        i = end + 1;
        continue;
      }
      case '\\':
        if (i + 1 >= pattern.size()) throw FormatError(kBadFormat);
        out += pattern[i + 1];
        i += 2;
        continue;
      case '%':
        ++i;  // "%d" is the custom one-letter pattern "d"
        continue;
      default: out.append(pattern.substr(i, run)); break;
    }
    i += run;
  }
  return out;
}

std::string_view StandardDatePattern(char letter) {
  switch (letter) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    // The quoted Z is plain text and shows for each kind of moment; the time is not converted.
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'o':
    case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    default: throw FormatError(kBadFormat);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Composite formatting.

struct Failure {
  std::string reason;
};

// Parses the placeholder starting at `pos` (on its "{"), writes the value, moves `pos` past its "}".
void Placeholder(std::string_view format, size_t& pos, std::span<const Variant> args, std::string& out) {
  // Works on its own position and touches neither `pos` nor `out` until the text is complete.
  // Compose relies on this: after a throw, `pos` still stands on the brace and nothing is half
  // written.
  size_t i = pos + 1;
  auto readNumber = [&](int limit, int& value) {
    const size_t start = i;
    value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      value = value * 10 + (format[i] - '0');
      // Checked at each digit, so the value is below the limit before it is multiplied again and a
      // long row of digits cannot overflow.
      if (value >= limit) throw FormatError(kBadFormat);
      ++i;
    }
    if (i == start) throw FormatError(kBadFormat);
  };
  auto skipSpaces = [&] {
    while (i < format.size() && format[i] == ' ') ++i;
  };
  int index = 0;
  readNumber(kMaxAlignment, index);
  skipSpaces();
  int alignment = 0;
  bool leftAlign = false;
  if (i < format.size() && format[i] == ',') {
    ++i;
    skipSpaces();
    if (i < format.size() && format[i] == '-') {
      leftAlign = true;
      ++i;
    }
    readNumber(kMaxAlignment, alignment);
    skipSpaces();
  }
  std::string formatText;
  if (i < format.size() && format[i] == ':') {
    ++i;
    while (true) {
      if (i >= format.size()) throw FormatError(kBadFormat);
      const char c = format[i];
      if (c == '}') {
        // Inside the format part a doubled brace stands for one brace; the first single "}" closes
        // the placeholder.
        if (i + 1 < format.size() && format[i + 1] == '}') {
          formatText += '}';
          i += 2;
          continue;
        }
        break;
      }
      if (c == '{') {
        if (i + 1 < format.size() && format[i + 1] == '{') {
          formatText += '{';
          i += 2;
          continue;
        }
        throw FormatError(kBadFormat);
      }
      formatText += c;
      ++i;
    }
  }
  if (i >= format.size() || format[i] != '}') throw FormatError(kBadFormat);
  if (index >= static_cast<int>(args.size())) throw FormatError(kBadIndex);
  std::string text = FormatValue(args[index], formatText);
  // The width is measured in UTF-16 units, not bytes, so letters beyond ASCII do not spoil the
  // columns. "{0,6}" puts four spaces before 42 and "{0,-6}" puts them after it; a longer text is
  // not cut.
  const size_t units = Utf16::Length(text);
  if (static_cast<size_t>(alignment) > units) {
    const std::string pad(alignment - units, ' ');
    text = leftAlign ? text + pad : pad + text;
  }
  out += text;
  pos = i + 1;
}

// Walks the format; strict mode throws at the first fault, forgiving mode records it and copies the faulty
// placeholder as written.
std::string Compose(std::string_view format, std::span<const Variant> args, std::optional<Failure>* failure) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  size_t pos = 0;
  while (pos < format.size()) {
    const size_t brace = format.find_first_of("{}", pos);
    if (brace == std::string_view::npos) {
      out.append(format.substr(pos));
      break;
    }
    out.append(format.substr(pos, brace - pos));
    pos = brace;
    // Tested before a placeholder is tried, so "{{0}}" comes out as "{0}" and reads no argument.
    const bool doubled = pos + 1 < format.size() && format[pos + 1] == format[pos];
    if (doubled) {
      out += format[pos];
      pos += 2;
      continue;
    }
    try {
      if (format[pos] == '}') throw FormatError(kBadFormat);
      Placeholder(format, pos, args, out);
    } catch (const FormatError& e) {
      if (!failure) throw;
      if (!*failure) *failure = Failure{e.what()};
      // From a faulty "{" the text is copied through the next "}", or to the end when there is
      // none; a lone "}" copies just itself. Either way `pos` moves forward, which keeps the loop
      // finite.
      size_t end = format[pos] == '{' ? format.find('}', pos) : pos;
      end = end == std::string_view::npos ? format.size() : end + 1;
      out.append(format.substr(pos, end - pos));
      pos = end;
    }
  }
  return out;
}

}  // namespace

// The format has no effect on null, booleans and strings. An empty one means "G" for dates and
// numbers, except decimals, which use their own ToString.
std::string FormatValue(const Variant& value, std::string_view formatString) {
  switch (value.kind()) {
    case Variant::Kind::Null: return {};
    case Variant::Kind::Bool: return value.AsBool() ? "True" : "False";
    case Variant::Kind::String: return value.AsString();
    case Variant::Kind::DateTime:
      return FormatDate(value.AsDateTime(), formatString.empty() ? std::string_view("G") : formatString);
    case Variant::Kind::Decimal:
      if (formatString.empty()) return value.AsDecimal().ToString();
      return FormatNumber(value, formatString);
    default: return FormatNumber(value, formatString.empty() ? std::string_view("G") : formatString);
  }
}

std::string FormatDate(const DateTime& moment, std::string_view pattern) {
  // A single character names a standard pattern, so a custom pattern of one letter has to be
  // written with a percent sign, as "%d".
  if (pattern.size() == 1) return DatePattern(moment, StandardDatePattern(pattern[0]));
  return DatePattern(moment, pattern);
}

std::string FormatArgsStrict(std::string_view format, std::span<const Variant> args) {
  return Compose(format, args, nullptr);
}

std::string FormatArgs(std::string_view format, std::span<const Variant> args) {
  std::optional<Failure> failure;
  std::string out = Compose(format, args, &failure);
  if (failure) {
    // Logs once per call, with the first fault, however many placeholders failed.
    platform::Log::Error("Format: " + failure->reason + " Format text: " + std::string(format));
  }
  return out;
}

}  // namespace Engine
