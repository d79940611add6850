/*
 * Holds secrets in a map and mirrors them to one JSON file. The constructor loads the file once,
 * and later reads use the map alone. A change updates the map first, then rewrites the whole file
 * through a temporary copy, a sync and a rename. A file that cannot be understood is moved aside,
 * so the next save does not replace it. With an empty path neither loading nor saving touches the
 * disk.
 */
#include "engine/platform/secret_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/platform/base64.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/log_text.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFormat = "secrets-1";
// Used both to name temporary files and to recognise leftovers, so the two must stay the same.
constexpr std::string_view kTempMarker = ".tmp-";
// A secrets file is a handful of short values; anything bigger is not ours.
constexpr off_t kMaxFileBytes = 1 << 20;

// A write may take only part of the data, so the loop sends the rest. An interrupted call is
// retried, and a zero-byte result counts as failure so the loop cannot spin.
bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<std::string> read_all(int fd) {
  std::string content;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return content;
    content.append(buffer, static_cast<std::size_t>(n));
    // The limit is checked again while reading, because the file may grow after its size was
    // taken.
    if (content.size() > static_cast<std::size_t>(kMaxFileBytes)) return std::nullopt;
  }
}

// Syncing the directory makes the rename itself durable. It is best effort: the new file is
// already in place, so failures are not reported. An empty path means the current directory.
void sync_directory(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

SecretStore::SecretStore(fs::path file) : file_(std::move(file)) {
  if (!file_.empty()) load();
}

bool SecretStore::has(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::optional<std::string> SecretStore::get(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool SecretStore::set(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else {
    it->second.assign(value);
  }
  return persist();
}

bool SecretStore::remove(std::string_view key) {
  const auto it = values_.find(key);
  // Removing an absent key changes nothing, so it succeeds without a write.
  if (it == values_.end()) return true;
  values_.erase(it);
  return persist();
}

void SecretStore::load() {
  remove_stale_temp_files();
  // O_NOFOLLOW makes the open fail when the last path component is a symbolic link, which ends in
  // the logged branch below.
  const int fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is the normal first run and stays silent.
    if (errno != ENOENT) {
      log::error("SecretStore: cannot open " + file_.string() + ": " + std::strerror(errno));
    }
    return;
  }
  struct stat info {};
  // The checks use the open descriptor, so they describe the very file that is read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    log::error("SecretStore: " + file_.string() + " is not a regular file; ignoring it");
    ::close(fd);
    return;
  }
  // The mask picks the group and other bits: 0644 & 077 is 044, so the mode is tightened, while
  // 0600 gives 0.
  if ((info.st_mode & 077) != 0) {
    if (::fchmod(fd, 0600) == 0) {
      log::warning("SecretStore: " + file_.string() + " was open to other users; now owner-only");
    } else {
      log::error("SecretStore: cannot restrict " + file_.string() + ": " + std::strerror(errno));
    }
  }
  const std::optional<std::string> content =
      info.st_size <= kMaxFileBytes ? read_all(fd) : std::nullopt;
  ::close(fd);

  std::optional<Json> json = content ? Json::parse(*content) : std::nullopt;
  const Json* values = json ? json->find("values") : nullptr;
  if (!json || json->get_string("format") != kFormat || values == nullptr || !values->is_object()) {
    log::error("SecretStore: " + file_.string() + " is unreadable; starting empty");
    move_unreadable_file_aside();
    return;
  }
  for (const auto& [key, encoded] : *values->members()) {
    const std::optional<std::string> text = encoded.as_string();
    // One bad entry costs only its own value. It stays in the file until the next save, which
    // writes just what the map holds.
    std::optional<std::string> value = text ? base64_decode(*text) : std::nullopt;
    if (!value) {
      log::warning("SecretStore: dropping the unreadable value of '" + log_text(key) + "'");
      continue;
    }
    values_.emplace(key, std::move(*value));
  }
}

bool SecretStore::persist() const {
  if (file_.empty()) return true;
  const fs::path dir = file_.parent_path();
  if (!dir.empty() && !DataDirectory::ensure_exists(dir)) return false;

  Json values = Json::object();
  for (const auto& [key, value] : values_) values.set(key, base64_encode(value));
  Json document = Json::object();
  document.set("format", std::string(kFormat));
  document.set("values", std::move(values));
  const std::string content = document.dump(2) + "\n";

  // The temporary file sits in the same directory, so the rename stays within one file system and
  // is atomic. The X's are replaced in place, which is why the string must be writable.
  std::string temp = file_.string() + std::string(kTempMarker) + "XXXXXX";
  // mkstemp creates the file owner-only; the rename keeps that mode.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    log::error("SecretStore: cannot write next to " + file_.string() + ": " + std::strerror(errno));
    return false;
  }
  // The data is synced before the rename; otherwise a crash could leave the final name on
  // incomplete contents.
  bool ok = ::fchmod(fd, 0600) == 0 && write_all(fd, content) && ::fsync(fd) == 0;
  const int saved_errno = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), file_.c_str()) != 0) ok = false;
  if (!ok) {
    log::error("SecretStore: cannot save " + file_.string() + ": " + std::strerror(saved_errno));
    ::unlink(temp.c_str());
    return false;
  }
  sync_directory(dir);
  return true;
}

void SecretStore::move_unreadable_file_aside() const {
  fs::path target = file_;
  target += ".corrupt";
  std::error_code ec;
  // Looks for a free name so that earlier copies survive: "secrets.corrupt", then
  // "secrets.corrupt.1", then "secrets.corrupt.2".
  for (int n = 1; fs::exists(target, ec); ++n) {
    target = file_;
    target += ".corrupt." + std::to_string(n);
  }
  fs::rename(file_, target, ec);
  if (ec) {
    log::error("SecretStore: cannot move " + file_.string() + " aside: " + ec.message());
  }
}

void SecretStore::remove_stale_temp_files() const {
  // A crash between writing and renaming leaves a temporary copy; it holds secrets too.
  const std::string prefix = file_.filename().string() + std::string(kTempMarker);
  std::error_code ec;
  const fs::path dir = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
  // Deletion has its own error code, so one file that cannot be removed does not end the scan.
  std::error_code remove_ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with(prefix)) fs::remove(it->path(), remove_ec);
  }
}

}  // namespace engine
