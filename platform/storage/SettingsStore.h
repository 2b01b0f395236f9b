#pragma once
// The key-value store behind PlayerPrefs: strings, 32-bit ints and floats under text keys. Setting a value
// changes memory only; Save writes the store out (a no-op for the in-memory store used by tests).
// Every call is thread-safe. A key holds one kind of value; reading it as another kind gives the default.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class SettingsStore {
 public:
  using Value = std::variant<std::string, std::int32_t, float>;
  using Entries = std::map<std::string, Value, std::less<>>;

  virtual ~SettingsStore() = default;

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the store out when something changed since the last successful save. False (and an error in the
  // engine log) when the write failed; the values stay in memory and the next Save tries again.
  bool Save();

  Entries Snapshot() const;

 protected:
  // Writes a full copy of the entries; called without the store's lock held.
  virtual bool WriteOut(const Entries& entries) = 0;
  // Replaces the entries without marking them changed (loading).
  void Load(Entries entries);

 private:
  void Put(std::string_view key, Value value);

  mutable std::mutex mutex_;
  std::mutex saveMutex_;  // one writer at a time, so saves land in the order they were asked
  Entries entries_;
  std::uint64_t version_ = 0;       // bumped by every change
  std::uint64_t savedVersion_ = 0;  // the version the last successful save wrote
};

// Keeps values for the life of the process; the default store, and the one tests use.
class MemorySettingsStore final : public SettingsStore {
 public:
  int saveCount = 0;  // how many times a save reached the backing (tests check that writers save)

 protected:
  bool WriteOut(const Entries&) override {
    ++saveCount;
    return true;
  }
};

}  // namespace platform
