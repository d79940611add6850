#pragma once

#include <string>
#include <string_view>

// The engine's developer log: information, warning and error lines, nothing finer.
// Callers format their own text; never pass secrets (tokens, passwords, codes) here.
namespace engine::log {

enum class Level { Info, Warning, Error };

void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);
// Control characters (C0, DEL and the C1 range of UTF-8) are written escaped ("\\n", "\\x1b",
// "\\u0085"), so a value that came from outside cannot start a forged line or drive a terminal.
void write(Level level, std::string_view message);
// The text as `write` puts it into the log.
std::string escaped(std::string_view message);

// Also append every line to this file (the desktop app keeps one in its data directory).
void set_file(const std::string& path);

}  // namespace engine::log
