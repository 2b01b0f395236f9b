/*
 * Finds and reads asset files below one root folder. A name first passes a check of its text, is
 * joined to the root and tried with each known extension; the file found must then lie inside the
 * root with links resolved before it is opened. List applies the same two checks to a folder and
 * builds names that Load accepts, which is how LoadAll works. The root is shared state behind a
 * mutex and is asked for anew on each call, so a changed root counts from the next lookup.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/Log.h"

namespace platform {
namespace {

// Tried in this order by Load: the exact name wins, and with both a.json and a.txt present "a"
// opens a.json.
constexpr std::array<std::string_view, 4> kExtensions{"", ".json", ".txt", ".bytes"};

std::mutex gRootMutex;
std::filesystem::path gRoot;  // set at start-up; empty for the default search

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  // On Linux this link names the running program. If it cannot be read, the empty result makes
  // DefaultRoot skip the folder beside the program.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path DefaultRoot() {
  // Taken as given, without a test that the folder exists; an empty value counts as unset.
  if (const char* env = std::getenv("CLIENT_ASSETS"); env != nullptr && env[0] != '\0') return env;
  std::error_code ec;
  auto besideExe = ExecutableFolder();
  if (!besideExe.empty()) {
    // A program at /opt/game/bin/client gives /opt/game/assets.
    auto candidate = besideExe.parent_path() / "assets";
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
  }
  return std::filesystem::current_path(ec) / "assets";
}

// True for a relative name whose parts never climb out: no "..", no empty root, no NUL.
bool SafeName(std::string_view name) {
  // Joining an absolute path to the root would discard the root altogether.
  if (!name.empty() && name.front() == '/') return false;
  if (name.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // Only a whole part equal to ".." is refused: "a/.." fails, "a..b" passes. The empty name passes
  // too, which List needs for the assets folder itself.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// The file or folder for a checked name, refused when links would take it outside the root.
bool Resolve(std::string_view name, std::filesystem::path& out) {
  // Only the text of the name is judged here; Load and List ask Inside about links once they have
  // found something on disk.
  if (!SafeName(name)) {
    Log::Error("Resources: refused asset name \"" + std::string(name) + "\": it leaves the assets folder");
    return false;
  }
  std::filesystem::path root = Resources::Root();
  out = root / std::filesystem::path(name);
  return true;
}

// Compares part by part after resolving links, so /data/assets2 is not inside /data/assets, though
// it begins with the same letters. The root itself counts as inside; a path that cannot be
// resolved does not.
bool Inside(const std::filesystem::path& root, const std::filesystem::path& path) {
  std::error_code ec;
  auto realRoot = std::filesystem::weakly_canonical(root, ec);
  if (ec) return false;
  auto realPath = std::filesystem::weakly_canonical(path, ec);
  if (ec) return false;
  auto r = realRoot.begin();
  auto p = realPath.begin();
  for (; r != realRoot.end(); ++r, ++p) {
    if (p == realPath.end() || *r != *p) return false;
  }
  return true;
}

std::shared_ptr<const TextAsset> ReadAsset(const std::filesystem::path& file, std::string name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file only sets the fail state of the output stream, so it still becomes an asset,
  // with empty text.
  if (in.bad()) {
    Log::Error("Resources: cannot read " + file.string());
    return nullptr;
  }
  return std::make_shared<const TextAsset>(TextAsset{std::move(name), std::move(text).str()});
}

std::string StripKnownExtension(const std::string& fileName) {
  for (auto extension : kExtensions) {
    if (extension.empty()) continue;
    // A file named just ".json" keeps its name. One extension at most is removed: "a.json.txt"
    // becomes "a.json".
    if (fileName.size() > extension.size() && fileName.ends_with(extension)) {
      return fileName.substr(0, fileName.size() - extension.size());
    }
  }
  return fileName;
}

// "Tables/" and "Sprites" give "Tables/Sprites". An empty folder adds no slash, since SafeName
// would refuse a name that starts with one.
std::string Join(std::string_view folder, const std::string& name) {
  std::string out(folder);
  while (!out.empty() && out.back() == '/') out.pop_back();
  if (!out.empty()) out += '/';
  return out + name;
}

}  // namespace

bool Resources::IsSafeName(std::string_view name) { return SafeName(name); }
bool Resources::IsInsideRoot(const std::filesystem::path& path) { return Inside(Root(), path); }

std::shared_ptr<const TextAsset> Resources::Load(std::string_view name) {
  std::filesystem::path base;
  // The empty name passes SafeName but stands for the root folder, so it is turned away here.
  if (name.empty() || !Resolve(name, base)) return nullptr;
  std::error_code ec;
  for (auto extension : kExtensions) {
    std::filesystem::path file = base;
    // Appends to the last part of the path; the / operator would make the extension a part of its
    // own.
    file += extension;
    // A folder of the same name does not count, so "Tables" can still find Tables.json beside a
    // Tables folder.
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    if (!Inside(Root(), file)) {
      Log::Error("Resources: refused \"" + std::string(name) + "\": it links outside the assets folder");
      // Ends the search instead of trying the next extension.
      return nullptr;
    }
    return ReadAsset(file, std::string(name));
  }
  return nullptr;
}

std::vector<std::string> Resources::List(std::string_view folder) {
  std::vector<std::string> names;
  std::filesystem::path dir;
  if (!Resolve(folder, dir)) return names;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec) || !Inside(Root(), dir)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    names.push_back(Join(folder, StripKnownExtension(entry.path().filename().string())));
  }
  std::sort(names.begin(), names.end());
  // a.json and a.txt both list as "a". Sorting has put equal names side by side, as unique
  // requires.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::shared_ptr<const TextAsset>> Resources::LoadAll(std::string_view folder) {
  std::vector<std::shared_ptr<const TextAsset>> assets;
  for (const auto& name : List(folder)) {
    // A file that cannot be read is left out and the rest still load.
    if (auto asset = Load(name)) assets.push_back(std::move(asset));
  }
  return assets;
}

void Resources::SetRoot(const std::filesystem::path& root) {
  std::lock_guard lock(gRootMutex);
  gRoot = root;
}

std::filesystem::path Resources::Root() {
  {
    std::lock_guard lock(gRootMutex);
    // Copied under the lock, which is released before the default search touches the disk.
    if (!gRoot.empty()) return gRoot;
  }
  return DefaultRoot();
}

}  // namespace platform
