// Shared test entry point: every suite links it through test_support.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/Composition.h"

int main(int argc, char** argv) {
  // A suite started by hand, from any folder, finds the source tree's assets unless told otherwise.
#ifdef CLIENT_SOURCE_ASSETS
  setenv("CLIENT_ASSETS", CLIENT_SOURCE_ASSETS, 0);
#endif
  ComposeClient();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
