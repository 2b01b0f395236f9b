/*
 * Forks and executes a program with both output streams sent to one temporary file, waits for its
 * end, then reads the file back. A file instead of a pipe means that a child with much output
 * cannot block while the parent waits.
 */
#include "tests/support/RunProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder) {
  ProcessResult result;
  char outputName[] = "/tmp/skarde-run-XXXXXX";
  int outputFd = ::mkstemp(outputName);
  if (outputFd < 0) return result;
  ::unlink(outputName);  // the open descriptor keeps it readable

  // The strings own the text that argv points into, so the pointers are taken only once this
  // vector is complete; a later push_back could move them.
  std::vector<std::string> argvStrings;
  argvStrings.push_back(program.string());
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& s : argvStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(outputFd, STDOUT_FILENO);
    ::dup2(outputFd, STDERR_FILENO);
    // _Exit skips the exit handlers and buffered output inherited from the parent. Code 126 means
    // the folder could not be entered, 127 that the program could not be executed.
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) std::_Exit(126);
    ::execv(argv[0], argv.data());
    std::_Exit(127);
  }
  if (pid > 0) {
    int status = 0;
    // Asks again when a signal interrupts the wait.
    while (::waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  ::lseek(outputFd, 0, SEEK_SET);
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(outputFd, buffer, sizeof buffer)) > 0)
    result.output.append(buffer, static_cast<std::size_t>(n));
  ::close(outputFd);
  return result;
}

std::filesystem::path ClientExecutable() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Two steps up from the test binary's own path: build/x/tests/suite leads to
  // build/x/app/skarde_client.
  return self.parent_path().parent_path() / "app" / "skarde_client";
}

}  // namespace testing_support
