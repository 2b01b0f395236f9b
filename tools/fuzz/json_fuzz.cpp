// libFuzzer target for the JSON text reader: any bytes must parse or fail cleanly (no crash, no leak, no
// undefined behaviour), and whatever parses must print and parse back to the same text (except numbers out
// of the double range: they read as infinities, which print as the non-JSON words Infinity / NaN).
//
// Every input is also read by nlohmann/json, an independent strict reader, into a plain tree of its own:
// the verdict must be the same, and for an accepted text so must be the kind and views (number, integers,
// boolean, text) of every value, the order of the keys, and the printed text (printed from nlohmann's tree
// by the printer's layout rules). A deep copy must print the same, and outlive the tree it was copied from.
//
// Our reader takes a wider dialect than strict JSON, so every text is first rewritten into strict JSON by
// ToStrictJson below, which maps each widening to its strict equivalent and leaves the structure to
// nlohmann (the rewrite itself refuses only a number token or a string it cannot read); a text nlohmann
// takes as it stands must read the same way through the rewrite.
// The widenings:
// - white space: \v, \f, the Unicode spaces and /* */ comments (an open one runs to the end), except
//   inside a number's token, which only trims ASCII white space;
// - a trailing comma before the closing bracket of its container;
// - a key may open with any character in place of the quote (a multi-byte one counts as one);
// - strings: raw control characters, invalid UTF-8 (one U+FFFD per maximal invalid subpart), lone
//   surrogate escapes (U+FFFD), unknown escapes (dropped with the character they escape);
// - numbers: a token runs to the next , ] or } and holds -?digits (leading zeros allowed; uint64 when not
//   negative, int64 when negative, else a double) or a decimal double that may start or end with its
//   point; out of the double range it is an infinity or zero. Values come from strtod, not from_chars.
// - duplicate keys keep their first place and their last value (nlohmann's SAX events in a map of ours);
// - the empty text is an empty object; only an object may stand at the top, and what follows it is not
//   read; no byte-order mark.
// Built by scripts/fuzz with clang++ -fsanitize=fuzzer,address,undefined, outside the CMake build.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/json/JsonValue.h"
#include "platform/Log.h"

namespace {

using Engine::JsonValueType;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SameNumber(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// ---- UTF-8, as Unicode defines well-formed sequences ----

struct Decoded {
  char32_t cp;
  std::size_t length;  // bytes taken: the character, or the maximal invalid subpart (at least one byte)
  bool valid;
};

Decoded DecodeAt(std::string_view s, std::size_t pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t length;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {0xFFFD, 1, false};
  }
  char32_t cp = b0 & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < length; ++k) {
    const std::size_t i = pos + k;
    const auto b = i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
    if (i >= s.size() || b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return {0xFFFD, k, false};
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, length, true};
}

// ---- The dialect's white space ----

bool IsUnicodeSpace(char32_t cp) {
  return cp == 0x85 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 ||
         cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// The end of the white space and comments from `pos`.
std::size_t SkipSpace(std::string_view s, std::size_t pos) {
  while (pos < s.size()) {
    const auto c = static_cast<unsigned char>(s[pos]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
      ++pos;
    } else if (c == '/' && pos + 1 < s.size() && s[pos + 1] == '*') {
      const std::size_t close = s.find("*/", pos + 2);
      pos = close == std::string_view::npos ? s.size() : close + 2;
    } else if (const Decoded d = DecodeAt(s, pos); c >= 0x80 && d.valid && IsUnicodeSpace(d.cp)) {
      pos += d.length;
    } else {
      break;
    }
  }
  return pos;
}

// ---- The dialect rewritten as strict JSON ----

struct StrictText {
  bool rejected = false;  // the dialect itself refuses the text
  std::string text;
};

class ToStrictJson {
 public:
  // Strict JSON has no infinity: this text stands for it ("-" before it for minus infinity). Every number
  // is written anew below, as an integer or in %.17e (three exponent digits at most), so a float text with
  // a longer exponent stands for nothing else.
  static constexpr std::string_view kInfinity = "1e-9999999999";

  explicit ToStrictJson(std::string_view s) : s_(s) {}

  StrictText Run() {
    enum class Prev { OpenObject, OpenArray, Comma, Colon, Value };
    std::size_t pos = SkipSpace(s_, 0);
    if (pos >= s_.size() || s_[pos] != '{') return Rejected();
    std::string& out = out_.text;
    std::vector<char> open;
    Prev prev = Prev::Value;
    for (;;) {
      const std::size_t after = SkipSpace(s_, pos);
      if (after != pos) out += ' ';  // keeps apart what the space kept apart
      pos = after;
      if (pos >= s_.size()) break;  // unclosed: nlohmann refuses the end of input
      const auto c = static_cast<unsigned char>(s_[pos]);
      const bool inObject = !open.empty() && open.back() == '{';
      const bool atKey = prev == Prev::OpenObject || (prev == Prev::Comma && inObject);
      const bool atValue = prev == Prev::Colon || prev == Prev::OpenArray || (prev == Prev::Comma && !inObject);
      if (atKey && c != '}') {
        // Whatever stands in place of the opening quote opens the key.
        if (!String(pos, c < 0x80 ? 1 : DecodeAt(s_, pos).length)) return Rejected();
        prev = Prev::Value;
        continue;
      }
      if (atValue && (c == '-' || (c >= '0' && c <= '9'))) {
        if (!Number(pos)) return Rejected();
        prev = Prev::Value;
        continue;
      }
      switch (c) {
        case '"':
          if (!String(pos, 1)) return Rejected();
          prev = Prev::Value;
          continue;
        case '{':
        case '[':
          open.push_back(static_cast<char>(c));
          out += static_cast<char>(c);
          prev = c == '{' ? Prev::OpenObject : Prev::OpenArray;
          ++pos;
          continue;
        case '}':
        case ']':
          out += static_cast<char>(c);
          open.pop_back();
          if (open.empty()) return std::move(out_);  // the rest of the text is not read
          prev = Prev::Value;
          ++pos;
          continue;
        case ',': {
          // A comma after a value and before its container's own closing bracket is dropped.
          const std::size_t next = SkipSpace(s_, pos + 1);
          const char closer = inObject ? '}' : ']';
          if (!(prev == Prev::Value && next < s_.size() && s_[next] == closer)) out += ',';
          prev = Prev::Comma;
          ++pos;
          continue;
        }
        case ':':
          out += ':';
          prev = Prev::Colon;
          ++pos;
          continue;
        default:
          out += static_cast<char>(c);  // letters of true / false / null, or bytes nlohmann refuses as we do
          prev = Prev::Value;
          ++pos;
          continue;
      }
    }
    return std::move(out_);
  }

 private:
  StrictText Rejected() {
    out_.rejected = true;
    return std::move(out_);
  }

  void AppendUnit(unsigned unit) {
    char e[7];
    std::snprintf(e, sizeof e, "\\u%04x", unit);
    out_.text += e;
  }

  // The string whose opening (`openLength` bytes) is at `pos`; false when it does not close.
  bool String(std::size_t& pos, std::size_t openLength) {
    std::string& out = out_.text;
    pos += openLength;
    out += '"';
    unsigned pendingHigh = 0;
    const auto flush = [&] {
      if (pendingHigh != 0) AppendUnit(0xFFFD);
      pendingHigh = 0;
    };
    for (;;) {
      if (pos >= s_.size()) return false;
      const auto c = static_cast<unsigned char>(s_[pos]);
      if (c == '"') {
        flush();
        out += '"';
        ++pos;
        return true;
      }
      if (c == '\\') {
        if (pos + 1 >= s_.size()) return false;
        const auto e = static_cast<unsigned char>(s_[pos + 1]);
        if (e == 'u') {
          if (s_.size() - (pos + 2) < 4) return false;
          unsigned unit = 0;
          for (std::size_t k = pos + 2; k < pos + 6; ++k) {
            const char h = s_[k];
            const int v = h >= '0' && h <= '9' ? h - '0'
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                 : -1;
            if (v < 0) return false;
            unit = unit << 4 | static_cast<unsigned>(v);
          }
          pos += 6;
          const bool high = unit >= 0xD800 && unit <= 0xDBFF, low = unit >= 0xDC00 && unit <= 0xDFFF;
          if (pendingHigh != 0 && low) {
            AppendUnit(pendingHigh);
            AppendUnit(unit);
            pendingHigh = 0;
          } else {
            flush();
            if (high) {
              pendingHigh = unit;
            } else {
              AppendUnit(low ? 0xFFFD : unit);
            }
          }
          continue;
        }
        flush();
        if (std::strchr("\"\\/bfnrt", e) != nullptr && e != 0) {
          out += '\\';
          out += static_cast<char>(e);
          pos += 2;
        } else {
          pos += 1 + (e < 0x80 ? 1 : DecodeAt(s_, pos + 1).length);  // an unknown escape goes, with what it escapes
        }
        continue;
      }
      flush();
      if (c < 0x20) {
        AppendUnit(c);
        ++pos;
      } else if (c < 0x80) {
        out += static_cast<char>(c);
        ++pos;
      } else {
        const Decoded d = DecodeAt(s_, pos);
        if (d.valid) {
          out.append(s_.substr(pos, d.length));
        } else {
          AppendUnit(0xFFFD);
        }
        pos += d.length;
      }
    }
  }

  // The number token at `pos`, up to the next , ] or }; false when it is not a number of the dialect.
  bool Number(std::size_t& pos) {
    std::size_t end = pos;
    while (end < s_.size() && s_[end] != ',' && s_[end] != ']' && s_[end] != '}') ++end;
    std::string_view token = s_.substr(pos, end - pos);
    const auto space = [](char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); };
    while (!token.empty() && space(token.back())) token.remove_suffix(1);
    pos = end;

    const bool negative = !token.empty() && token[0] == '-';
    const std::string_view body = token.substr(negative ? 1 : 0);
    std::size_t i = 0;
    const auto digits = [&] {
      const std::size_t from = i;
      while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i;
      return i - from;
    };
    const std::size_t whole = digits();
    if (whole > 0 && i == body.size()) {
      std::uint64_t magnitude = 0;
      bool fits = true;
      for (char d : body) {
        const auto v = static_cast<std::uint64_t>(d - '0');
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - v) / 10) fits = false;
        magnitude = magnitude * 10 + v;
      }
      if (fits && (!negative || magnitude <= std::uint64_t{1} << 63)) {
        out_.text += (negative ? "-" : "") + std::to_string(magnitude);  // "-0" stays a signed integer
        return true;
      }
    }
    std::size_t fraction = 0;
    const bool point = i < body.size() && body[i] == '.';
    if (point) {
      ++i;
      fraction = digits();
    }
    if (whole + fraction == 0) return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
      ++i;
      if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
      if (digits() == 0) return false;
    }
    if (i != body.size()) return false;

    const std::string text(token);
    const double d = std::strtod(text.c_str(), nullptr);
    if (std::isinf(d)) {
      if (d < 0) out_.text += '-';
      out_.text += kInfinity;
      return true;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17e", d);  // always a float to nlohmann, and exact back through strtod
    out_.text += buf;
    return true;
  }

  std::string_view s_;
  StrictText out_;
};

// ---- nlohmann's reading, as a plain tree ----

struct Node {
  JsonValueType type = JsonValueType::Null;
  double number = 0;
  std::uint64_t bits = 0;  // an integer's 64 bits
  bool boolean = false;
  std::string text;
  std::vector<std::pair<std::string, std::size_t>> entries;  // keys in first-added order, and their value
  std::vector<std::size_t> items;
};

Node Kind(JsonValueType type) {
  Node n;
  n.type = type;
  return n;
}

// A SAX handler of nlohmann::json: builds the tree without recursion (nlohmann's own tree prints and
// compares recursively, and inputs nest as deep as the fuzzer's length).
class TreeBuilder {
 public:
  using json = nlohmann::json;
  // `rewritten`: the text comes from ToStrictJson, whose infinities are to be read back.
  explicit TreeBuilder(bool rewritten) : rewritten_(rewritten) {}

  std::vector<Node> nodes;  // nodes[0] is the top value

  bool null() { return Add(Kind(JsonValueType::Null)); }
  bool boolean(bool b) {
    Node n = Kind(JsonValueType::Boolean);
    n.boolean = b;
    return Add(std::move(n));
  }
  bool number_integer(json::number_integer_t v) {
    Node n = Kind(JsonValueType::Long);
    n.bits = static_cast<std::uint64_t>(v);
    return Add(std::move(n));
  }
  bool number_unsigned(json::number_unsigned_t v) {
    Node n = Kind(JsonValueType::Ulong);
    n.bits = v;
    return Add(std::move(n));
  }
  bool number_float(json::number_float_t v, const json::string_t& raw) {
    Node n = Kind(JsonValueType::Number);
    n.number = v;
    const std::string_view text = raw;
    const bool minus = text.starts_with('-');
    if (rewritten_ && text.substr(minus ? 1 : 0) == ToStrictJson::kInfinity)
      n.number = minus ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return Add(std::move(n));
  }
  bool string(json::string_t& s) {
    Node n = Kind(JsonValueType::String);
    n.text = std::move(s);
    return Add(std::move(n));
  }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) {
    const std::size_t id = nodes.size();
    if (!Add(Kind(JsonValueType::Object))) return false;
    open_.push_back({id, {}, 0});
    return true;
  }
  bool key(json::string_t& k) {
    Open& top = open_.back();
    auto& entries = nodes[top.node].entries;
    const auto [at, added] = top.index.try_emplace(k, entries.size());
    if (added) entries.emplace_back(std::move(k), 0);
    top.entry = at->second;  // a repeated key keeps its place and takes the new value
    return true;
  }
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    const std::size_t id = nodes.size();
    if (!Add(Kind(JsonValueType::Array))) return false;
    open_.push_back({id, {}, 0});
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

 private:
  struct Open {
    std::size_t node;
    std::unordered_map<std::string, std::size_t> index;  // key -> entry
    std::size_t entry;                                   // the entry the next value goes to
  };

  bool Add(Node n) {
    const std::size_t id = nodes.size();
    nodes.push_back(std::move(n));
    if (open_.empty()) return true;
    Node& parent = nodes[open_.back().node];
    if (parent.type == JsonValueType::Object) {
      parent.entries[open_.back().entry].second = id;
    } else {
      parent.items.push_back(id);
    }
    return true;
  }

  bool rewritten_;
  std::vector<Open> open_;
};

// nlohmann's tree of `text`, when it reads as one value with an object at the top; bytes after it are not
// read (strict = false), as ours does not read them.
std::optional<std::vector<Node>> ReadObject(std::string_view text, bool rewritten) {
  TreeBuilder builder(rewritten);
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                 /*strict=*/false))
    return std::nullopt;
  if (builder.nodes.empty() || builder.nodes[0].type != JsonValueType::Object) return std::nullopt;
  return std::move(builder.nodes);
}

bool SameTree(const std::vector<Node>& a, const std::vector<Node>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Node &x = a[i], &y = b[i];
    if (x.type != y.type || !SameNumber(x.number, y.number) || x.bits != y.bits || x.boolean != y.boolean ||
        x.text != y.text || x.entries != y.entries || x.items != y.items)
      return false;
  }
  return true;
}

// ---- The printer's layout, from nlohmann's tree ----
// Objects: a line feed and `depth` tabs before a non-empty object below the top, each entry on its own line
// one tab deeper, the closing brace on its own line; an empty object is `depth` tabs, "{", `depth` tabs,
// "}". Arrays on one line, their items at the array's depth. Numbers in 15 significant digits (%.15G is
// that form), "0" for both zeros. Value texts escape every UTF-16 unit outside U+0020..U+007E; keys only
// the quote, the backslash and control characters.

char ShortEscape(char32_t c) {
  switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\f': return 'f';
    case '\r': return 'r';
    default: return 0;
  }
}

void AppendEscape(std::string& out, char32_t unit) {
  if (const char e = ShortEscape(unit)) {
    out += '\\';
    out += e;
    return;
  }
  char buf[7];
  std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(unit));
  out += buf;
}

void AppendKey(std::string& out, const std::string& key) {
  out += '"';
  for (const char c : key) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '"' || c == '\\') {
      AppendEscape(out, u);
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendText(std::string& out, const std::string& text) {
  out += '"';
  for (std::size_t pos = 0; pos < text.size();) {
    const Decoded d = DecodeAt(text, pos);
    Check(d.valid);  // nlohmann hands out valid UTF-8 only
    pos += d.length;
    if (d.cp >= 0x20 && d.cp <= 0x7E && d.cp != '"' && d.cp != '\\') {
      out += static_cast<char>(d.cp);
    } else if (d.cp > 0xFFFF) {
      AppendEscape(out, 0xD800 + ((d.cp - 0x10000) >> 10));
      AppendEscape(out, 0xDC00 + ((d.cp - 0x10000) & 0x3FF));
    } else {
      AppendEscape(out, d.cp);
    }
  }
  out += '"';
}

void AppendScalar(std::string& out, const Node& n) {
  switch (n.type) {
    case JsonValueType::String: AppendText(out, n.text); return;
    case JsonValueType::Ulong: out += std::to_string(n.bits); return;
    case JsonValueType::Long: out += std::to_string(static_cast<std::int64_t>(n.bits)); return;
    case JsonValueType::Boolean: out += n.boolean ? "true" : "false"; return;
    case JsonValueType::Number: {
      if (std::isinf(n.number)) {
        out += n.number > 0 ? "Infinity" : "-Infinity";
      } else if (n.number == 0) {
        out += '0';
      } else {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.15G", n.number);
        out += buf;
      }
      return;
    }
    default: out += "null"; return;
  }
}

std::string Print(const std::vector<Node>& nodes) {
  struct Frame {
    std::size_t node, next;
    int depth;
  };
  std::string out;
  std::vector<Frame> stack;
  const auto tabs = [&](int depth) { out.append(static_cast<std::size_t>(depth), '\t'); };
  const auto open = [&](std::size_t id, int depth) {
    const Node& n = nodes[id];
    if (n.type == JsonValueType::Object) {
      if (n.entries.empty()) {
        tabs(depth);
      } else if (depth >= 1) {
        out += '\n';
        tabs(depth);
      }
      out += '{';
      stack.push_back({id, 0, depth});
    } else if (n.type == JsonValueType::Array) {
      out += '[';
      stack.push_back({id, 0, depth});
    } else {
      AppendScalar(out, n);
    }
  };
  open(0, 0);
  while (!stack.empty()) {
    const Frame f = stack.back();
    const Node& n = nodes[f.node];
    const std::size_t count = n.type == JsonValueType::Object ? n.entries.size() : n.items.size();
    if (f.next == count) {
      stack.pop_back();
      if (n.type == JsonValueType::Array) {
        out += ']';
        continue;
      }
      if (count > 0) out += '\n';
      tabs(f.depth);
      out += '}';
      continue;
    }
    ++stack.back().next;
    if (f.next > 0) out += ',';
    if (n.type == JsonValueType::Object) {
      out += '\n';
      tabs(f.depth + 1);
      AppendKey(out, n.entries[f.next].first);
      out += ':';
      open(n.entries[f.next].second, f.depth + 1);
    } else {
      open(n.items[f.next], f.depth);
    }
  }
  return out;
}

// ---- Our tree against nlohmann's ----

void CheckScalar(const Engine::JsonValue& ours, const Node& ref) {
  Check(ours.Type() == ref.type);
  const bool integer = ref.type == JsonValueType::Long || ref.type == JsonValueType::Ulong;
  double number = 0;
  if (ref.type == JsonValueType::Number) number = ref.number;
  if (ref.type == JsonValueType::Ulong) number = static_cast<double>(ref.bits);
  if (ref.type == JsonValueType::Long) number = static_cast<double>(static_cast<std::int64_t>(ref.bits));
  Check(SameNumber(ours.Number(), number));
  // A parsed integer's two views are its 64 bits, signed and unsigned.
  Check(ours.Long() == (integer ? static_cast<std::int64_t>(ref.bits) : 0));
  Check(ours.Ulong() == (integer ? ref.bits : 0));
  Check(ours.Boolean() == (ref.type == JsonValueType::Boolean && ref.boolean));
  Check(ours.Str() == (ref.type == JsonValueType::String ? std::optional<std::string>(ref.text) : std::nullopt));
  Check((ours.ObjectPtr() != nullptr) == (ref.type == JsonValueType::Object));
  Check((ours.ArrayPtr() != nullptr) == (ref.type == JsonValueType::Array));
}

// Walks both trees side by side with an explicit stack.
void CompareTrees(const Engine::JsonObject& ours, const std::vector<Node>& ref) {
  struct Pair {
    const Engine::JsonObject* o;
    const Engine::JsonArray* a;
    std::size_t node;
  };
  std::vector<Pair> stack{{&ours, nullptr, 0}};
  const auto visit = [&](const Engine::JsonValue& v, std::size_t node) {
    CheckScalar(v, ref[node]);
    if (v.ObjectPtr()) stack.push_back({v.ObjectPtr(), nullptr, node});
    if (v.ArrayPtr()) stack.push_back({nullptr, v.ArrayPtr(), node});
  };
  while (!stack.empty()) {
    const Pair p = stack.back();
    stack.pop_back();
    const Node& n = ref[p.node];
    if (p.o) {
      Check(p.o->Count() == n.entries.size());
      for (std::size_t i = 0; i < n.entries.size(); ++i) {
        const auto& [key, value] = p.o->values().EntryAt(i);
        Check(key == n.entries[i].first);
        Check(p.o->FindValue(key) == &value);  // the key index agrees with the entry list
        visit(value, n.entries[i].second);
      }
    } else {
      Check(p.a->values.size() == n.items.size());
      for (std::size_t i = 0; i < n.items.size(); ++i) visit(p.a->values[i], n.items[i]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::Log::SetEchoToStderr(false);  // parse errors are expected by the thousand
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto object = Engine::JsonObject::Parse(text);
  const std::size_t first = SkipSpace(text, 0);
  Check(Engine::JsonObject::IsArray(text) == (first < text.size() && text[first] == '['));

  std::optional<std::vector<Node>> ref;
  if (text.empty()) {
    ref.emplace(1, Kind(JsonValueType::Object));
  } else {
    const StrictText strict = ToStrictJson(text).Run();
    if (!strict.rejected) ref = ReadObject(strict.text, true);
    // What nlohmann takes as it stands must read the same through the rewrite: that keeps the rewrite
    // honest on strict text. (nlohmann skips a byte-order mark, which our reader refuses.)
    if (!text.starts_with("\xEF\xBB\xBF")) {
      if (const auto direct = ReadObject(text, false)) Check(ref && SameTree(*direct, *ref));
    }
  }
  Check((object != nullptr) == ref.has_value());
  if (!object) return 0;

  const std::string printed = object->ToString();
  CompareTrees(*object, *ref);
  Check(printed == Print(*ref));

  // A deep copy prints the same and stands on its own once the parsed tree is gone.
  auto copy = Engine::JsonObject::CopyOf(object);
  object = nullptr;
  Check(copy->ToString() == printed);

  auto again = Engine::JsonObject::Parse(printed);
  if (!again) {
    if (printed.find("Infinity") == std::string::npos && printed.find("NaN") == std::string::npos) std::abort();
    return 0;
  }
  if (again->ToString() != printed) std::abort();
  return 0;
}
