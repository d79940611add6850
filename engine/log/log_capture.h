#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"

namespace engine::log {

struct LogLine {
  Level level;
  std::string text;
};

// Collects every line written while it lives, so tests can assert what was logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  int count(std::string_view fragment) const;
  int count(Level level) const;
  void clear() { lines_.clear(); }

  void append(Level level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

 private:
  std::vector<LogLine> lines_;
};

}  // namespace engine::log
