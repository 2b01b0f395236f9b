/*
 * Answers the path in CLIENT_SOURCE_ROOT, which the build has to define.
 */
#include "tests/support/SourceTree.h"

namespace testing_support {

std::filesystem::path SourceRoot() { return CLIENT_SOURCE_ROOT; }

}  // namespace testing_support
