/*
 * Each message is escaped once in write, sent to a shared spdlog logger and then copied, in the
 * same escaped form, to every live LogCapture. Captures add themselves to the shared list on
 * construction and leave it on destruction, under the same mutex that write holds while it walks
 * the list. The logger and the list sit in one state object built on first use.
 */
#include "engine/log/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/log/log_capture.h"

namespace engine::log {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  // Lines come from any thread (camera and server workers log too).
  std::mutex captures_mutex;
  std::vector<LogCapture*> captures;

  LogState() {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    logger = std::make_shared<spdlog::logger>("game", sink);
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(spdlog::level::info);
  }
};

// A function-local static is built exactly once even if several threads log first at the same
// moment, and it is ready for code that logs during static initialisation.
LogState& state() {
  static LogState s;
  return s;
}

spdlog::level::level_enum to_spdlog(Level level) {
  switch (level) {
    case Level::Info:
      return spdlog::level::info;
    case Level::Warning:
      return spdlog::level::warn;
    case Level::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

// Emits the highest hex digit first: with four digits the shifts are 12, 8, 4 and 0, so 0x85 comes
// out as "0085".
void append_hex(std::string& out, const char* prefix, unsigned value, int digits) {
  static const char* kHex = "0123456789abcdef";
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace

std::string escaped(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    const auto byte = static_cast<unsigned char>(message[i]);
    if (byte == 0xC2 && i + 1 < message.size()) {
      const auto next = static_cast<unsigned char>(message[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {  // U+0080..U+009F, e.g. NEL
        append_hex(out, "\\u", next, 4);
        ++i;
        continue;
      }
    }
    if (byte >= 0x20 && byte != 0x7F) {
      out += static_cast<char>(byte);
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else {
      append_hex(out, "\\x", byte, 2);
    }
  }
  return out;
}

void write(Level level, std::string_view message) {
  auto& s = state();
  const std::string line = escaped(message);
  // The text is passed as an argument, not as the format string, so braces in a message are
  // printed rather than parsed.
  s.logger->log(to_spdlog(level), "{}", line);
  // Holding the list lock during append keeps a capture from being destroyed halfway through. The
  // lock order is this mutex first, then the capture's own.
  std::lock_guard lock(s.captures_mutex);
  for (LogCapture* capture : s.captures) capture->append(level, line);
}

void info(std::string_view message) {
  write(Level::Info, message);
}
void warning(std::string_view message) {
  write(Level::Warning, message);
}
void error(std::string_view message) {
  write(Level::Error, message);
}

void set_file(const std::string& path) {
  try {
    // The false means append, so lines from earlier runs are kept.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    state().logger->sinks().push_back(sink);
    // Flushes after every line, since info is the lowest level written here.
    state().logger->flush_on(spdlog::level::info);
  } catch (const spdlog::spdlog_ex& e) {
    error(std::string("log: cannot open log file ") + path + ": " + e.what());
  }
}

LogCapture::LogCapture() {
  auto& s = state();
  std::lock_guard lock(s.captures_mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  auto& s = state();
  std::lock_guard lock(s.captures_mutex);
  // Once the lock is released no write can reach this object any more.
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::append(Level level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

bool LogCapture::contains(std::string_view fragment) const {
  return count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty fragment
// matches every line.
int LogCapture::count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

int LogCapture::count(Level level) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine::log
