#pragma once
// The set of named flags that the server switches through the flag tasks and that input and GUI code read
// ("TAP_DOWN" while a tutorial step waits for a tap on a building, "JobBuilding.<job id>.deny" for a job
// the server denies). Any text is a valid flag; flags compare by exact, case-sensitive text. They live for
// the whole process, across scenes and logins. Main thread only, not locked.

#include <functional>
#include <set>
#include <string>
#include <string_view>

class FlagManager {
 public:
  // Setting a set flag or unsetting an unset one changes nothing.
  void Set(std::string flag) { flags_.insert(std::move(flag)); }
  void Unset(std::string_view flag) {
    if (auto found = flags_.find(flag); found != flags_.end()) flags_.erase(found);
  }
  void Clear() { flags_.clear(); }
  bool IsActiveFlag(std::string_view flag) const { return flags_.find(flag) != flags_.end(); }

 private:
  std::set<std::string, std::less<>> flags_;
};
