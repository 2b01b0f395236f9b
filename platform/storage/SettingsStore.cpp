/*
 * Holds the entries in memory and writes them out only on Save. Two counters track what needs
 * saving: a change raises version_, and a successful Save copies the version it wrote into
 * savedVersion_. mutex_ guards the entries and counters, while saveMutex_ lets one Save run at a
 * time; Save takes saveMutex_ first and mutex_ inside it.
 */
#include "platform/storage/SettingsStore.h"

namespace platform {

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(defaultValue);
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(defaultValue);
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  // A value of another kind counts as missing and is not converted: after SetFloat(key, 1), GetInt
  // gives the default.
  if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
  return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  if (const auto* f = std::get_if<float>(&it->second)) return *f;
  return defaultValue;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}
void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
  Put(key, value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
  Put(key, value);
}

bool SettingsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return entries_.find(key) != entries_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  ++version_;
}

void SettingsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (entries_.empty()) return;
  entries_.clear();
  ++version_;
}

bool SettingsStore::Save() {
  std::lock_guard saving(saveMutex_);
  Entries copy;
  std::uint64_t version = 0;
  {
    std::lock_guard lock(mutex_);
    if (version_ == savedVersion_) return true;
    // Written from a copy with mutex_ released, so reads and sets go on during slow disk work.
    copy = entries_;
    version = version_;
  }
  if (!WriteOut(copy)) return false;
  std::lock_guard lock(mutex_);
  // Marks the copied version, not the current one: if version 5 was copied and a set made it 6
  // during the write, the next Save writes again.
  savedVersion_ = version;
  return true;
}

SettingsStore::Entries SettingsStore::Snapshot() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

void SettingsStore::Load(Entries entries) {
  std::lock_guard lock(mutex_);
  entries_ = std::move(entries);
  ++version_;
  // Loaded entries count as saved, so a Save right after writes nothing.
  savedVersion_ = version_;
}

void SettingsStore::Put(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  // The comparison below includes the kind, so int 1 replaces float 1. NaN never equals itself, so
  // setting it again counts as a change.
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
  } else if (it->second == value) {
    return;  // unchanged: no write needed
  } else {
    it->second = std::move(value);
  }
  ++version_;
}

}  // namespace platform
