#pragma once
// The set of named flags that tasks set and input code reads. Stand-in: the empty set; the flags issue adds
// its operations.

#include <set>
#include <string>

class FlagManager {
 private:
  std::set<std::string> flags_;
};
