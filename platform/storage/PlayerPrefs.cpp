/*
 * Forwards static calls to the store held in one atomic pointer. Each call loads its own
 * shared_ptr, which keeps that store alive until the call returns even if SetStore swaps it
 * meanwhile; two calls in a row may therefore reach different stores.
 */
#include "platform/storage/PlayerPrefs.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<std::shared_ptr<SettingsStore>>& Current() {
  static std::atomic<std::shared_ptr<SettingsStore>> current{std::make_shared<MemorySettingsStore>()};
  return current;
}

}  // namespace

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store()->GetString(key, defaultValue);
}
std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Store()->GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store()->GetFloat(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store()->SetString(key, value);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  Store()->SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Store()->SetFloat(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
  return Store()->HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  Store()->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  Store()->DeleteAll();
}
bool PlayerPrefs::Save() {
  return Store()->Save();
}

void PlayerPrefs::SetStore(std::shared_ptr<SettingsStore> store) {
  // The forwarding calls use the pointer unchecked, so null must never be stored.
  if (!store) store = std::make_shared<MemorySettingsStore>();
  // The old store is neither saved nor copied into the new one.
  Current().store(std::move(store));
}

std::shared_ptr<SettingsStore> PlayerPrefs::Store() {
  return Current().load();
}

}  // namespace platform
