#pragma once
// The settings store kept in one JSON file, by default $XDG_CONFIG_HOME/skarde-client/settings.json
// (~/.config/... without XDG_CONFIG_HOME). Key property: a save never leaves a half-written file behind —
// it writes a temporary file, syncs it, renames it over the old one and syncs the folder — so a crash at any
// point keeps either the old or the new store. A file that cannot be read or parsed is never overwritten:
// it is renamed to settings.json.corrupt-<UTC time> and reported through the engine log at error level.

#include <filesystem>
#include <functional>

#include "platform/storage/SettingsStore.h"

namespace platform {

class FileSettingsStore final : public SettingsStore {
 public:
  // Steps of a save at which a test may stop it, as a crash there would.
  enum class SaveStep { TempFileWritten };

  // Reads the file at once; a missing file is an empty store.
  explicit FileSettingsStore(std::filesystem::path path);

  static std::filesystem::path DefaultPath();

  const std::filesystem::path& path() const { return path_; }
  // Where a bad file was moved on loading, or empty.
  const std::filesystem::path& keptAsidePath() const { return keptAside_; }

  // For tests: the hook runs at each step of a save; returning false abandons the save there, leaving the
  // files exactly as a process killed at that point would.
  void SetInterruptHook(std::function<bool(SaveStep)> hook) { interruptHook_ = std::move(hook); }

 protected:
  bool WriteOut(const Entries& entries) override;

 private:
  void ReadFile();
  void KeepAside(const std::string& reason);

  std::filesystem::path path_;
  std::filesystem::path keptAside_;
  bool saveBlocked_ = false;  // the bad file could not be moved aside: saving would destroy it
  std::function<bool(SaveStep)> interruptHook_;
};

// The text form of a store, and its reader; the reader answers false (with a reason) on anything malformed.
std::string EncodeSettings(const SettingsStore::Entries& entries);
bool DecodeSettings(std::string_view text, SettingsStore::Entries& out, std::string& error);

}  // namespace platform
