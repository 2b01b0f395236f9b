#pragma once
// Runs a program with arguments (no shell) and waits for it, collecting its exit code and everything it
// wrote to stdout and stderr. For tests that drive the built client executable.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
  int exitCode = -1;   // -1 when it could not start or died from a signal
  std::string output;  // stdout and stderr together
};

// In the given folder when one is given, else in the test's own.
ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder = {});

// The client executable of the build the running test binary belongs to (build/<dir>/app/skarde_client).
std::filesystem::path ClientExecutable();

}  // namespace testing_support
