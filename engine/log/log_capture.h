#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"

namespace engine::log {

struct LogLine {
  Level level;
  std::string text;
};

// Collects every line written while it lives, so tests can assert what was logged. Workers may
// log while a test reads, so the lines are handed out as a copy.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  bool contains(std::string_view fragment) const;
  int count(std::string_view fragment) const;
  int count(Level level) const;
  void clear();

  void append(Level level, std::string_view text);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace engine::log
