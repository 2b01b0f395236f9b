// The settings file's text form: one JSON object with a section per kind of value, so a float that happens
// to be whole still reads back as a float:
//   {"format": 1, "strings": {"PlayerLogin": "ann"}, "ints": {"AutotuneQuality": 1}, "floats":
//   {"MusicVolume": 0.5}}
// Floats are written in their shortest exact form; the non-finite ones, which JSON lacks, as "NaN",
// "Infinity" and "-Infinity". The reader is a small strict JSON parser: the platform layer cannot use the
// client's JSON tree.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/storage/FileSettingsStore.h"

namespace platform {
namespace {

// Writes text as a JSON string. Quote, backslash and control characters are escaped; other bytes
// pass unchanged, so UTF-8 stays readable and ReadString gets the same bytes back.
void AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  // unsigned char matters: where char is signed, the bytes of a UTF-8 sequence would be negative,
  // so below 0x20, and be taken for control characters.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void AppendFloat(std::string& out, float value) {
  if (std::isnan(value)) {
    out += "\"NaN\"";
  } else if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else {
    char buffer[32];
    // With no format given, to_chars picks the fewest digits that read back to the same float:
    // 0.1f gives 0.1 and 1.0f gives 1, which only the section marks as a float.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
  }
}

// Walks the text once from front to back with pos_. The read methods consume what they accept and
// return false on the first error, after which their callers return at once and only error() is
// still of use.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool Fail(std::string why) {
    // The first message is kept, as it names the place where reading went wrong. The result is
    // false so that callers can return it directly.
    if (error_.empty()) error_ = std::move(why) + " at offset " + std::to_string(pos_);
    return false;
  }
  const std::string& error() const { return error_; }

  void SkipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }
  bool AtEnd() {
    SkipSpace();
    return pos_ == text_.size();
  }
  // Leaves the character itself unread; only white space is skipped, so a following Fail gives the
  // offset of the unexpected character.
  bool Peek(char c) {
    SkipSpace();
    return pos_ < text_.size() && text_[pos_] == c;
  }
  bool Expect(char c) {
    if (!Peek(c)) return Fail(std::string("expected '") + c + "'");
    ++pos_;
    return true;
  }
  bool Check(char c) {
    if (!Peek(c)) return false;
    ++pos_;
    return true;
  }

  // Walks the members of an object; the callback reads each value and answers false to stop.
  template <typename F>
  bool ReadObject(F&& member, int depth = 0) {
    // The limit bounds the recursion with SkipValue, so deeply nested input cannot exhaust the
    // stack.
    if (depth > 32) return Fail("nesting too deep");
    if (!Expect('{')) return false;
    if (Check('}')) return true;
    do {
      std::string key;
      // After a comma a key must follow, so {"a":1,} is refused.
      if (!ReadString(key) || !Expect(':')) return false;
      if (!member(key)) return false;
    } while (Check(','));
    return Expect('}');
  }

  // Decodes into out, which may hold a partial string after a failure.
  bool ReadString(std::string& out) {
    if (!Expect('"')) return false;
    out.clear();
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) break;
      char e = text_[pos_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!ReadHex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00) {
            std::uint32_t low = 0;
            if (pos_ + 2 > text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u') {
              return Fail("lone surrogate");
            }
            pos_ += 2;
            if (!ReadHex4(low)) return false;
            if (low < 0xDC00 || low >= 0xE000) return Fail("lone surrogate");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp < 0xE000) {
            // A low half with no high half before it.
            return Fail("lone surrogate");
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          return Fail("bad escape");
      }
    }
    return Fail("unterminated string");
  }

  // The raw text of a number, checked against JSON's number grammar.
  bool ReadNumberToken(std::string_view& token, bool& integral) {
    SkipSpace();
    std::size_t start = pos_;
    integral = true;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    // A leading zero stands alone: from 01 only the 0 is taken, and the 1 then fails where the
    // caller expects a comma or a closing bracket.
    if (pos_ < text_.size() && text_[pos_] == '0') {
      ++pos_;
    } else if (!Digits()) {
      return Fail("expected a number");
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      // A fraction or exponent makes the number non-integral even when its value is whole, so
      // ReadInt32 refuses 1.0 and 1e3.
      integral = false;
      if (!Digits()) return Fail("expected digits");
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      integral = false;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (!Digits()) return Fail("expected digits");
    }
    token = text_.substr(start, pos_ - start);
    return true;
  }

  bool ReadInt32(std::int32_t& out) {
    std::string_view token;
    bool integral = false;
    if (!ReadNumberToken(token, integral)) return false;
    if (!integral) return Fail("expected a whole number");
    // Parsed in 64 bits so that 2147483648 can be compared and refused; longer digit runs that
    // overflow even this set result.ec.
    std::int64_t wide = 0;
    auto result = std::from_chars(token.data(), token.data() + token.size(), wide);
    if (result.ec != std::errc() || wide < INT32_MIN || wide > INT32_MAX) return Fail("number out of range");
    out = static_cast<std::int32_t>(wide);
    return true;
  }

  bool ReadFloat(float& out) {
    if (Peek('"')) {
      std::string word;
      if (!ReadString(word)) return false;
      if (word == "NaN") {
        out = std::nanf("");
      } else if (word == "Infinity") {
        out = INFINITY;
      } else if (word == "-Infinity") {
        out = -INFINITY;
      } else {
        return Fail("expected a number");
      }
      return true;
    }
    std::string_view token;
    bool integral = false;
    if (!ReadNumberToken(token, integral)) return false;
    // The grammar check above keeps out forms that from_chars would take but JSON does not, such
    // as inf. A value too large for a float, such as 1e39, fails here.
    auto result = std::from_chars(token.data(), token.data() + token.size(), out);
    if (result.ec != std::errc()) return Fail("number out of range");
    return true;
  }

  // Skips any JSON value (members this version does not know).
  bool SkipValue(int depth = 0) {
    // Skipped values are still checked for syntax, so a broken unknown member fails the whole
    // file.
    if (depth > 32) return Fail("nesting too deep");
    SkipSpace();
    if (pos_ >= text_.size()) return Fail("unexpected end");
    char c = text_[pos_];
    // ReadObject and SkipValue both get the deeper level, so objects and arrays share one limit.
    if (c == '{') return ReadObject([&](const std::string&) { return SkipValue(depth + 1); }, depth + 1);
    if (c == '[') {
      ++pos_;
      if (Check(']')) return true;
      do {
        if (!SkipValue(depth + 1)) return false;
      } while (Check(','));
      return Expect(']');
    }
    if (c == '"') {
      std::string ignored;
      return ReadString(ignored);
    }
    for (std::string_view word : {"true", "false", "null"}) {
      if (text_.substr(pos_, word.size()) == word) {
        pos_ += word.size();
        return true;
      }
    }
    std::string_view token;
    bool integral = false;
    return ReadNumberToken(token, integral);
  }

 private:
  bool Digits() {
    std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

  // Takes four hex digits, the first the highest: 00e9 gives 0xe9.
  bool ReadHex4(std::uint32_t& out) {
    if (pos_ + 4 > text_.size()) return Fail("bad \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char h = text_[pos_++];
      out <<= 4;
      if (h >= '0' && h <= '9') {
        out |= static_cast<std::uint32_t>(h - '0');
      } else if (h >= 'a' && h <= 'f') {
        out |= static_cast<std::uint32_t>(h - 'a' + 10);
      } else if (h >= 'A' && h <= 'F') {
        out |= static_cast<std::uint32_t>(h - 'A' + 10);
      } else {
        return Fail("bad \\u escape");
      }
    }
    return true;
  }

  // The lead byte tells the length and each further byte carries six bits: 0xe9 becomes c3 a9, and
  // 0x20ac becomes e2 82 ac. Surrogates must be ruled out beforehand, as ReadString does.
  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Not owned: the text must outlive the reader.
  std::string_view text_;
  // Byte offset of the next unread character, at most text_.size().
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

// Goes over the entries once per kind, and writes a section even when it has no entries, as {}.
std::string EncodeSettings(const SettingsStore::Entries& entries) {
  std::string out = "{\n  \"format\": 1";
  auto section = [&](std::string_view name, std::size_t kind) {
    out += ",\n  ";
    AppendQuoted(out, name);
    out += ": {";
    bool first = true;
    for (const auto& [key, value] : entries) {
      if (value.index() != kind) continue;
      out += first ? "\n    " : ",\n    ";
      first = false;
      AppendQuoted(out, key);
      out += ": ";
      if (const auto* s = std::get_if<std::string>(&value)) {
        AppendQuoted(out, *s);
      } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
        out += std::to_string(*i);
      } else {
        AppendFloat(out, std::get<float>(value));
      }
    }
    out += first ? "}" : "\n  }";
  };
  // Each number is the index of that type in the Value variant; reordering its types would put
  // values under the wrong section, where DecodeSettings refuses them or reads them as another
  // kind.
  section("strings", 0);
  section("ints", 1);
  section("floats", 2);
  out += "\n}\n";
  return out;
}

// Builds the entries aside and moves them to out only once the whole text has passed, so a failure
// leaves out unchanged. The format may stand anywhere among the members.
bool DecodeSettings(std::string_view text, SettingsStore::Entries& out, std::string& error) {
  Reader reader(text);
  SettingsStore::Entries entries;
  bool sawFormat = false;
  // One map serves the three sections, so a key present in both strings and ints is a duplicate
  // too.
  auto add = [&](const std::string& key, SettingsStore::Value value) {
    if (!entries.emplace(key, std::move(value)).second) return reader.Fail("duplicate key \"" + key + "\"");
    return true;
  };
  bool ok = reader.ReadObject([&](const std::string& section) {
    if (section == "format") {
      std::int32_t format = 0;
      if (!reader.ReadInt32(format)) return false;
      // Another format number refuses the file, whereas an unknown member is only skipped.
      if (format != 1) return reader.Fail("unknown format " + std::to_string(format));
      sawFormat = true;
      return true;
    }
    if (section == "strings") {
      return reader.ReadObject([&](const std::string& key) {
        std::string value;
        return reader.ReadString(value) && add(key, std::move(value));
      });
    }
    if (section == "ints") {
      return reader.ReadObject([&](const std::string& key) {
        std::int32_t value = 0;
        return reader.ReadInt32(value) && add(key, value);
      });
    }
    if (section == "floats") {
      return reader.ReadObject([&](const std::string& key) {
        float value = 0.0f;
        return reader.ReadFloat(value) && add(key, value);
      });
    }
    return reader.SkipValue();  // written by a later version: keep reading what we know
  });
  if (ok && !reader.AtEnd()) ok = reader.Fail("text after the settings");
  if (ok && !sawFormat) ok = reader.Fail("no \"format\" member");
  if (!ok) {
    error = reader.error();
    return false;
  }
  out = std::move(entries);
  return true;
}

}  // namespace platform
