/*
 * Keeps a SettingsStore's entries in one file. The constructor reads the file, DecodeSettings
 * turns the text into entries and Load hands them to the base class; a file that fails to read or
 * decode goes to KeepAside, and the store starts empty. Saving runs the other way: the base
 * class's Save calls WriteOut with a copy of the entries, which EncodeSettings turns into text.
 * The two paths meet in saveBlocked_, which a failed KeepAside sets and WriteOut checks before it
 * touches the disk.
 */
#include "platform/storage/FileSettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/Log.h"

namespace platform {
namespace {

std::string ErrnoText(int error) {
  return std::strerror(error);
}

// Reads the whole file; false with errno-style reason when it cannot be opened or read.
bool ReadAll(const std::filesystem::path& path, std::string& out, int& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  out.clear();
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal can interrupt the call before any data arrives; that is no failure, so the read
      // is tried again.
      if (errno == EINTR) continue;
      error = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the data; the loop goes on with the rest.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path path) : path_(std::move(path)) {
  ReadFile();
}

std::filesystem::path FileSettingsStore::DefaultPath() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;  // the XDG rules ignore relative values
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = std::filesystem::current_path();
  }
  return base / "skarde-client" / "settings.json";
}

void FileSettingsStore::ReadFile() {
  std::string text;
  int error = 0;
  if (!ReadAll(path_, text, error)) {
    // A missing file is the one failure that leaves nothing to keep.
    if (error == ENOENT) return;  // first start
    KeepAside("cannot be read: " + ErrnoText(error));
    return;
  }
  Entries entries;
  std::string reason;
  if (!DecodeSettings(text, entries, reason)) {
    KeepAside("is not a valid settings file: " + reason);
    return;
  }
  Load(std::move(entries));
}

void FileSettingsStore::KeepAside(const std::string& reason) {
  std::filesystem::path aside = path_;
  aside += ".corrupt-" + UtcStamp();
  std::error_code ec;
  // rename replaces an existing target, so a second bad file within the same second gets the
  // suffix -2, then -3, instead of displacing the first.
  for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
    aside = path_;
    aside += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  }
  if (::rename(path_.c_str(), aside.c_str()) != 0) {
    // The bad file is still at path_, where the rename in WriteOut would replace it.
    saveBlocked_ = true;
    Log::Error("Settings: " + path_.string() + " " + reason + "; it could not be moved aside (" +
               ErrnoText(errno) + "), so settings will not be saved over it");
    return;
  }
  keptAside_ = aside;
  Log::Error("Settings: " + path_.string() + " " + reason + "; kept it as " + aside.string() +
             " and started with empty settings");
}

bool FileSettingsStore::WriteOut(const Entries& entries) {
  if (saveBlocked_) {
    Log::Error("Settings: not saved, " + path_.string() + " holds an unreadable store that must not be lost");
    return false;
  }
  std::error_code ec;
  std::filesystem::path folder = path_.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) {
    Log::Error("Settings: cannot create " + folder.string() + ": " + ec.message());
    return false;
  }

  std::filesystem::path temp = path_;
  // Beside the target, so that the rename stays within one folder and swaps the file in one step.
  temp += ".tmp";
  std::string text = EncodeSettings(entries);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Settings: cannot write " + temp.string() + ": " + ErrnoText(errno));
    return false;
  }
  // The data must reach the disk before the rename, or a power cut could leave the new name on an
  // incomplete file.
  bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  // Kept before close and unlink can change errno.
  int writeError = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temp.c_str());
    Log::Error("Settings: cannot write " + temp.string() + ": " + ErrnoText(writeError));
    return false;
  }
  // Stops with the temporary file still there; the next save truncates and reuses it.
  if (interruptHook_ && !interruptHook_(SaveStep::TempFileWritten)) return false;

  if (::rename(temp.c_str(), path_.c_str()) != 0) {
    int renameError = errno;
    ::unlink(temp.c_str());
    Log::Error("Settings: cannot replace " + path_.string() + ": " + ErrnoText(renameError));
    return false;
  }
  // The rename itself lives in the folder; sync it so the new name survives a power cut.
  int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure here does not fail the save, as the new file is already in place.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace platform
