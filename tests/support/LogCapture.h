#pragma once
// Records every engine log line while alive, and silences the stderr echo so expected errors don't
// clutter test output.

#include <string>
#include <vector>
#include <mutex>

#include "platform/Log.h"

namespace testing_support {

class LogCapture {
 public:
  struct Line {
    platform::LogType type;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  std::vector<std::string> Texts() const;
  std::vector<std::string> Texts(platform::LogType type) const;
  // True when some line contains the fragment.
  bool Contains(std::string_view fragment) const;
  size_t Count() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  int id_ = 0;
  bool echoWas_ = true;
};

}  // namespace testing_support
