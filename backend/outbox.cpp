/*
 * Writes each message into a hidden temporary file, flushes it and renames it to its final name in
 * the same folder. A failure at any step is logged, gives nothing back and leaves no final file
 * from that call. The atomic counter keeps names apart when several threads send at once.
 */
#include "backend/outbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "backend/private_folder.h"
#include "engine/log/log.h"

namespace backend {

Outbox::Outbox(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool Outbox::Prepare(std::string* error) const {
  std::string why;
  if (PrivateFolder::Prepare(folder_, &why)) return true;
  if (error) *error = "outbox: " + why;
  return false;
}

std::optional<std::filesystem::path> Outbox::Send(std::string_view to, std::string_view subject,
                                                  std::string_view body, std::string_view date) {
  const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  char name[96];
  // The counter separates messages of one millisecond, the process id those of two processes
  // sharing the folder. Zero padding (the 42nd message has 000042) keeps names sorted by time.
  std::snprintf(name, sizeof name, "%013lld-%06u-%d.eml", static_cast<long long>(stamp),
                counter_.fetch_add(1) + 1, static_cast<int>(getpid()));
  const std::filesystem::path final_path = folder_ / name;
  const std::filesystem::path temp_path = folder_ / (std::string(".") + name + ".tmp");

  std::string message;
  message.append("To: ").append(to).append("\n");
  message.append("Subject: ").append(subject).append("\n");
  message.append("Date: ").append(date).append("\n");
  message.append("Content-Type: text/plain; charset=utf-8\n\n");
  message.append(body);

  // O_EXCL makes an existing file an error rather than something to overwrite.
  const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    engine::log::error("account-server: cannot write an e-mail into " + folder_.string());
    return std::nullopt;
  }
  std::size_t written = 0;
  bool ok = true;
  while (written < message.size()) {
    // write may take only part of the message, so the loop goes on from what was accepted.
    const ssize_t n = ::write(fd, message.data() + written, message.size() - written);
    if (n <= 0) {
      ok = false;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, so the final name does not appear ahead of the contents. Both calls
  // stand left of the && so they run even after a failed write, and the descriptor is closed
  // either way.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp_path, final_path, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp_path, ec);
    engine::log::error("account-server: cannot write an e-mail into " + folder_.string());
    return std::nullopt;
  }
  return final_path;
}

}  // namespace backend
