/*
 * Starts the built client as a separate process with different command lines and judges it from
 * outside, by its exit code, its printed text and the PNG files it leaves. The fixture checks that
 * the client exists, gives the test a temporary folder and adds a settings path inside it to the
 * arguments. The tests expect 0 for a finished run, 1 for a run that fails at its work and 2 for
 * options or a script that cannot be read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

using testing_support::ClientExecutable;
using testing_support::RunProcess;
using testing_support::TempDir;

namespace {

// Width and height from a PNG's header chunk; false when the bytes are no PNG.
bool PngSize(const std::string& bytes, std::uint32_t& width, std::uint32_t& height) {
  static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
  // 24 bytes hold all that is read here: the signature in 0 to 7, the chunk's length in 8 to 11,
  // its type in 12 to 15, the width in 16 to 19 and the height in 20 to 23. The size is tested
  // first, so the reads after it stay in range.
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return false;
  auto be32 = [&](std::size_t at) {
    // PNG stores its numbers with the high byte first: 00 00 01 40 gives 256 + 64 = 320. Each char
    // goes through uint8_t because a signed char of 0x80 or more would widen to a number with its
    // upper bits set and spoil the other bytes.
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
           (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
  };
  width = be32(16);
  height = be32(20);
  return true;
}

class ClientRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The client is built with the tests; a missing one is a broken build, not a reason to skip.
    ASSERT_TRUE(std::filesystem::exists(ClientExecutable())) << "no client at " << ClientExecutable();
  }
  // Every run keeps its settings in the test's folder, never the user's.
  testing_support::ProcessResult Run(std::vector<std::string> arguments) {
    // The settings come after the test's own arguments, so a case that ends in an option without
    // its value, such as "--frames" alone, has "--settings" as the next word on the command line.
    arguments.push_back("--settings");
    arguments.push_back((dir_ / "settings.json").string());
    return RunProcess(ClientExecutable(), arguments);
  }

  TempDir dir_;
};

}  // namespace

TEST_F(ClientRunTest, HeadlessRunStopsAfterTheFramesAsked) {
  auto result = Run({"--headless", "--frames", "5"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("headless"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("Client: phone services: analytics desktop, messaging desktop, Android bridge "
                               "desktop, account sign-in desktop"),
            std::string::npos)
      << result.output;
  // Start-up loads the shipped configuration and asset tables: none of it may complain.
  EXPECT_EQ(result.output.find("[error]"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("[warning]"), std::string::npos) << result.output;
}

TEST_F(ClientRunTest, OffscreenScreenshotHasTheSizeAsked) {
  auto png = dir_ / "shots" / "last.png";
  // The folder is made beforehand, since a picture cannot be saved into a missing one, as the next
  // test shows.
  std::filesystem::create_directories(png.parent_path());
  auto result = Run({"--headless", "--frames=3", "--size", "320x200", "--screenshot", png.string()});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::uint32_t width = 0, height = 0;
  ASSERT_TRUE(PngSize(dir_.Read("shots/last.png"), width, height));
  EXPECT_EQ(width, 320u);
  EXPECT_EQ(height, 200u);
}

TEST_F(ClientRunTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  auto result =
      Run({"--headless", "--frames", "2", "--screenshot", (dir_ / "missing/folder/x.png").string()});
  // The options are well formed and the saving is what fails, hence 1 and not the 2 of a usage
  // error.
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find("cannot save"), std::string::npos) << result.output;
}

TEST_F(ClientRunTest, BadOptionsPrintTheUsageAndExitWith2) {
  // Each row is a whole command line: values missing, zero, with trailing letters or of the wrong
  // shape, values given to plain switches, unknown options and configuration keys, and safe areas
  // with two or five numbers, a negative one or letters.
  const std::vector<std::string> cases[] = {
      {"--frames"},         {"--frames", "0"},  {"--frames", "3x"}, {"--size", "640"}, {"--size", "0x10"},
      {"--screenshot", ""}, {"--headless=yes"}, {"--nonsense"},     {"stray"},
      {"--config", "noSuchKey=1"}, {"--config", "serverSelector"}, {"--config=LastBuildVersion=many"},
      {"--realtime=yes"}, {"--input-script", "/no/such/script.txt"},
      {"--safe-area", "10,10"}, {"--safe-area", "1,2,3,-4"}, {"--safe-area", "1,2,3,4,5"}, {"--safe-area=a,b,c,d"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments.front());
    auto result = Run(arguments);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("Usage: skarde_client"), std::string::npos) << result.output;
  }
}

TEST_F(ClientRunTest, HelpListsTheOptions) {
  auto result = Run({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  for (const char* option : {"--headless", "--frames", "--screenshot", "--settings", "--assets", "--config",
                             "--realtime", "--input-script", "--safe-area"}) {
    EXPECT_NE(result.output.find(option), std::string::npos) << option;
  }
}

TEST_F(ClientRunTest, AMalformedScriptLineStopsTheStartNamingTheLine) {
  dir_.Write("bad.txt", "# ok\nwait 0.1\nwiggle 3\n");
  auto result = Run({"--headless", "--input-script", (dir_ / "bad.txt").string()});
  EXPECT_EQ(result.exitCode, 2) << result.output;
  EXPECT_NE(result.output.find("line 3: unknown action"), std::string::npos) << result.output;
}

TEST_F(ClientRunTest, AScriptEndsTheRunAfterItsLastLineOrFailsNamingTheLineItWaitedOn) {
  dir_.Write("short.txt", "wait 0.2\n");
  // No frame count is given, so the script's end is what has to end the run.
  auto done = Run({"--headless", "--input-script", (dir_ / "short.txt").string()});
  EXPECT_EQ(done.exitCode, 0) << done.output;

  dir_.Write("stuck.txt", "wait 0.1\nclick NoSuchObject\n");
  auto stuck = Run({"--headless", "--input-script", (dir_ / "stuck.txt").string()});
  EXPECT_EQ(stuck.exitCode, 1) << stuck.output;
  EXPECT_NE(stuck.output.find("line 2: no active object named \"NoSuchObject\""), std::string::npos) << stuck.output;
}

TEST_F(ClientRunTest, ARealtimeHeadlessRunKeepsTheFrameRateInWallTime) {
  // 30 frames at the desktop's 60 frames per second take at least their half second; without --realtime
  // the same run steps as fast as it can (no bound asserted on that side).
  auto started = std::chrono::steady_clock::now();
  // 30 / 60 is 0.5 s, and the bound of 450 ms leaves a tenth for timer slack. Process start-up is
  // inside the measured span too, which can only lengthen it.
  auto result = Run({"--headless", "--realtime", "--frames", "30"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(450));
}

TEST_F(ClientRunTest, AnAssetsFolderThatIsNotThereStopsTheStartNamingItAndTheWaysToSetIt) {
  dir_.Write("empty/readme.txt", "no configuration here");
  struct Case {
    std::vector<std::string> arguments;
    std::string shown;
  };
  // The first folder does not exist, the second exists with just a readme in it, so each check has
  // a message of its own.
  const Case cases[] = {
      {{"--assets", (dir_ / "nowhere").string()}, "assets folder " + (dir_ / "nowhere").string() + " not found"},
      {{"--assets", (dir_ / "empty").string()}, "assets folder " + (dir_ / "empty").string() + " holds no ProjectConfig.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    std::vector<std::string> arguments = {"--headless", "--frames", "3"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    auto result = Run(arguments);
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find(c.shown), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("--assets PATH or the CLIENT_ASSETS variable"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("running on the"), std::string::npos) << "it stops before the window opens";
  }
}

TEST_F(ClientRunTest, AFailingScriptSavesTheFrameWhereItStoppedAndNamesItsFileAndLine) {
  auto png = dir_ / "stopped.png";
  dir_.Write("missing.txt", "wait 0.1\n\nclick NoSuchObject\n");
  auto failed = Run({"--headless", "--size", "320x200", "--input-script", (dir_ / "missing.txt").string(),
                     "--screenshot", png.string()});
  EXPECT_EQ(failed.exitCode, 1) << failed.output;
  EXPECT_NE(failed.output.find("missing.txt: line 3: no active object named \"NoSuchObject\""), std::string::npos)
      << failed.output;
  EXPECT_NE(failed.output.find("clickable now:"), std::string::npos) << failed.output;
  std::uint32_t width = 0, height = 0;
  // A failed run must still leave a whole picture of the size asked.
  ASSERT_TRUE(PngSize(dir_.Read("stopped.png"), width, height)) << failed.output;
  EXPECT_EQ(width, 320u);
}

TEST_F(ClientRunTest, RelativePathsAreTakenFromTheCurrentFolder) {
  dir_.Write("work/shot.txt", "wait 0.1\nscreenshot inside.png\n");
  // The process is started directly because the fixture's Run has no parameter for a working
  // folder. The settings option is therefore passed by hand, or this run would leave the test's
  // folder for them.
  auto result = testing_support::RunProcess(
      ClientExecutable(),
      {"--headless", "--size", "160x100", "--input-script", "shot.txt", "--screenshot", "last.png", "--settings",
       (dir_ / "settings.json").string()},
      dir_ / "work");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::uint32_t width = 0, height = 0;
  EXPECT_TRUE(PngSize(dir_.Read("work/inside.png"), width, height)) << "the script's picture: " << result.output;
  EXPECT_TRUE(PngSize(dir_.Read("work/last.png"), width, height)) << "the last frame: " << result.output;
}
