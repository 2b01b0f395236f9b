#pragma once

#include <filesystem>

namespace testing_support {

// The checkout the tests were built from, for fixtures kept beside the tests and the shipped data files. Not
// taken from __FILE__, which a compiler cache may make relative to the build folder.
std::filesystem::path SourceRoot();

}  // namespace testing_support
