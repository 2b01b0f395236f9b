#pragma once
// The key of a JSON object's entry, 16 bytes: a text of up to 14 bytes is held in place; a longer one lies in
// a block of its own that the key owns or, for a key of a parsed document, in that document's arena, which
// the key only points into (the arena outlives every object of the document, so such a key costs no
// allocation and nothing to destroy). A zero byte always follows the text (c_str).
//
// A key reads as a std::string_view and converts to a std::string wherever a caller wants one, and offers
// the read-only operations of std::string callers use on keys. A copy owns its bytes, so a copy of a parsed
// document's key does not depend on the document; a move keeps what the moved key had (keys move only
// inside their own object's entry list).

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

class JsonKey {
 public:
  static constexpr std::size_t kInline = 14;
  static constexpr std::size_t npos = std::string_view::npos;

  JsonKey() noexcept { SetInline({}); }
  JsonKey(std::string_view text) { Assign(text); }  // NOLINT: a text converts to its own key
  JsonKey(const std::string& text) : JsonKey(std::string_view(text)) {}  // NOLINT
  JsonKey(const char* text) : JsonKey(std::string_view(text)) {}  // NOLINT
  JsonKey(const JsonKey& other) { Assign(other.View()); }
  JsonKey(JsonKey&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.SetInline({});
  }
  JsonKey& operator=(const JsonKey& other) {
    if (this != &other) JsonKey(other).swap(*this);
    return *this;
  }
  JsonKey& operator=(JsonKey&& other) noexcept {
    JsonKey(std::move(other)).swap(*this);
    return *this;
  }
  ~JsonKey() {
    if (bytes_[kTag] == kOwned) delete[] Pointer();
  }
  void swap(JsonKey& other) noexcept {
    unsigned char tmp[sizeof bytes_];
    std::memcpy(tmp, bytes_, sizeof bytes_);
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    std::memcpy(other.bytes_, tmp, sizeof bytes_);
  }

  // A key that points at `text` (zero-terminated, at least as long-lived as the key), copying nothing when
  // the text is too long to be held in place.
  static JsonKey Borrowed(std::string_view text) noexcept {
    JsonKey key;
    if (text.size() <= kInline) {
      key.SetInline(text);
    } else {
      key.SetPointer(text.data(), text.size(), kBorrowed);
    }
    return key;
  }
  // A key that points at `text` for the time of one lookup; the text need not be zero-terminated.
  static JsonKey Probe(std::string_view text) noexcept {
    JsonKey key;
    key.SetPointer(text.data(), text.size(), kBorrowed);
    return key;
  }

  // ---- Reading, as of a std::string ----
  const char* data() const noexcept { return IsInline() ? reinterpret_cast<const char*>(bytes_) : Pointer(); }
  const char* c_str() const noexcept { return data(); }
  std::size_t size() const noexcept {
    if (IsInline()) return bytes_[kTag];
    std::uint32_t n;
    std::memcpy(&n, bytes_ + 8, sizeof n);
    return n;
  }
  std::size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + size(); }
  char operator[](std::size_t i) const noexcept { return data()[i]; }
  char front() const noexcept { return data()[0]; }
  char back() const noexcept { return data()[size() - 1]; }
  std::string_view View() const noexcept { return {data(), size()}; }
  operator std::string_view() const noexcept { return View(); }  // NOLINT: a key reads as its text
  operator std::string() const { return std::string(View()); }    // NOLINT
  std::string str() const { return std::string(View()); }
  std::string substr(std::size_t pos = 0, std::size_t n = npos) const { return std::string(View().substr(pos, n)); }
  std::size_t find(std::string_view s, std::size_t pos = 0) const noexcept { return View().find(s, pos); }
  std::size_t find(char c, std::size_t pos = 0) const noexcept { return View().find(c, pos); }
  std::size_t rfind(std::string_view s, std::size_t pos = npos) const noexcept { return View().rfind(s, pos); }
  std::size_t rfind(char c, std::size_t pos = npos) const noexcept { return View().rfind(c, pos); }
  bool starts_with(std::string_view s) const noexcept { return View().starts_with(s); }
  bool starts_with(char c) const noexcept { return View().starts_with(c); }
  bool ends_with(std::string_view s) const noexcept { return View().ends_with(s); }
  bool ends_with(char c) const noexcept { return View().ends_with(c); }
  int compare(std::string_view s) const noexcept { return View().compare(s); }
  // True for a text held in place: 16 bytes can then be read from data().
  bool IsInline() const noexcept { return bytes_[kTag] <= kInline; }

  friend bool operator==(const JsonKey& a, const JsonKey& b) noexcept { return a.View() == b.View(); }
  friend bool operator==(const JsonKey& a, std::string_view b) noexcept { return a.View() == b; }
  friend bool operator==(const JsonKey& a, const std::string& b) noexcept { return a.View() == std::string_view(b); }
  friend bool operator==(const JsonKey& a, const char* b) noexcept { return a.View() == std::string_view(b); }
  friend auto operator<=>(const JsonKey& a, const JsonKey& b) noexcept { return a.View() <=> b.View(); }
  friend auto operator<=>(const JsonKey& a, std::string_view b) noexcept { return a.View() <=> b; }
  friend auto operator<=>(const JsonKey& a, const std::string& b) noexcept { return a.View() <=> std::string_view(b); }
  friend auto operator<=>(const JsonKey& a, const char* b) noexcept { return a.View() <=> std::string_view(b); }

  friend std::string operator+(const JsonKey& a, std::string_view b) { return Join(a.View(), b); }
  friend std::string operator+(const JsonKey& a, const std::string& b) { return Join(a.View(), b); }
  friend std::string operator+(const JsonKey& a, const char* b) { return Join(a.View(), b); }
  friend std::string operator+(const JsonKey& a, char b) { return Join(a.View(), std::string_view(&b, 1)); }
  friend std::string operator+(std::string_view a, const JsonKey& b) { return Join(a, b.View()); }
  friend std::string operator+(const std::string& a, const JsonKey& b) { return Join(a, b.View()); }
  friend std::string operator+(std::string&& a, const JsonKey& b) { return std::move(a.append(b.View())); }
  friend std::string operator+(const char* a, const JsonKey& b) { return Join(a, b.View()); }
  friend std::string operator+(char a, const JsonKey& b) { return Join(std::string_view(&a, 1), b.View()); }
  friend std::ostream& operator<<(std::ostream& out, const JsonKey& key) { return out << key.View(); }

 private:
  // bytes_[15]: the length of a text held in place (0..14), else how the text is held. In place the bytes
  // are the text and its zero; else a pointer to the zero-terminated text, then its 32-bit length.
  static constexpr std::size_t kTag = 15;
  static constexpr unsigned char kBorrowed = 0x40;  // points into memory that outlives the key
  static constexpr unsigned char kOwned = 0x80;     // a block of the key's own

  static std::string Join(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a);
    out.append(b);
    return out;
  }
  void SetInline(std::string_view text) noexcept {
    std::memset(bytes_, 0, sizeof bytes_);
    if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
    bytes_[kTag] = static_cast<unsigned char>(text.size());
  }
  void SetPointer(const char* p, std::size_t n, unsigned char how) noexcept {
    std::memcpy(bytes_, &p, sizeof p);
    const auto size = static_cast<std::uint32_t>(n);
    std::memcpy(bytes_ + 8, &size, sizeof size);
    std::memset(bytes_ + 12, 0, 3);
    bytes_[kTag] = how;
  }
  const char* Pointer() const noexcept {
    const char* p;
    std::memcpy(&p, bytes_, sizeof p);
    return p;
  }
  void Assign(std::string_view text) {
    if (text.size() <= kInline) {
      SetInline(text);
      return;
    }
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    SetPointer(block, text.size(), kOwned);
  }

  alignas(8) unsigned char bytes_[16];
};
static_assert(sizeof(JsonKey) == 16);

// Hash and equality of JSON keys that accept any text.
struct JsonKeyHash {
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
struct JsonKeyEqual {
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

}  // namespace Engine

template <>
struct std::hash<Engine::JsonKey> {
  std::size_t operator()(const Engine::JsonKey& key) const noexcept { return std::hash<std::string_view>{}(key.View()); }
};
