#pragma once
// Data assets read by name from the assets folder. A name is a path relative to that folder with '/' between
// parts and usually without its extension ("ProjectConfig", "Tables/Sprites"); .json, .txt and .bytes files
// answer to their bare name. Lookups of a missing asset answer none, and a name that would leave the folder
// (an absolute path, a ".." part) is refused and logged, never opened.
// The folder: the one set at start-up, else $CLIENT_ASSETS, else <exe folder>/../assets, else ./assets.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextAsset {
  std::string name;  // as listed: relative to the assets folder, without the extension
  std::string text;
};

class Resources {
 public:
  static std::shared_ptr<const TextAsset> Load(std::string_view name);
  // Every asset directly inside the folder ("" is the assets folder itself), by name.
  static std::vector<std::shared_ptr<const TextAsset>> LoadAll(std::string_view folder);
  // The names of the assets directly inside the folder, sorted.
  static std::vector<std::string> List(std::string_view folder);

  // An empty path returns to the default search.
  static void SetRoot(const std::filesystem::path& root);
  static std::filesystem::path Root();

  // The checks every reader of asset files shares: a relative name whose parts never climb out of the
  // assets folder (no "..", no leading "/", no NUL), and a file that, links resolved, lies inside it.
  static bool IsSafeName(std::string_view name);
  static bool IsInsideRoot(const std::filesystem::path& path);
};

}  // namespace platform
