/*
 * Saves textures as JPEG files in album folders. `save` cleans the names, resolves the folder and
 * posts a job to the work queue; the posted function checks, encodes and writes the picture, then
 * returns a second function that reports to the completion. The job is moved from one function
 * into the next, so the worker and the reporting side do not hold it at once. Failure text
 * collects in `why` and goes to the log, while the completion gets only the success flag and the
 * path.
 */
#include "engine/platform/gallery.h"

#include <fcntl.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/log/log.h"
#include "engine/platform/pictures_folder.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string lower_extension(const std::string& name) {
  std::string ext = fs::path(name).extension().string();
  // Taking unsigned char matters: std::tolower is undefined for negative char values, which
  // non-ASCII bytes can be.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool encode_jpeg(const Texture& t, std::vector<unsigned char>& out, std::string& why) {
  tjhandle handle = tjInitCompress();
  if (!handle) {
    why = "the JPEG encoder could not start";
    return false;
  }
  // Starting from null lets TurboJPEG allocate the buffer itself, so tjFree has to release it on
  // success and failure alike.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Pitch 0 means tightly packed rows of width * 4 bytes; the size check in `write` ensures that
  // many are there to read.
  const int rc = tjCompress2(handle, t.rgba.data(), t.width, 0, t.height, TJPF_RGBA, &buffer, &size,
                             TJSAMP_444, Gallery::kJpegQuality, TJFLAG_ACCURATEDCT);
  if (rc == 0) out.assign(buffer, buffer + size);
  if (rc != 0) why = std::string("JPEG encoding failed: ") + tjGetErrorStr2(handle);
  tjFree(buffer);
  tjDestroy(handle);
  return rc == 0;
}

// Writes the bytes under a temporary name in the same folder, flushes them and renames the
// file into place, so the final name holds either the old picture or the whole new one.
bool write_replacing(const fs::path& file, const std::vector<unsigned char>& bytes,
                     std::string& why) {
  // Together with the process id this gives every call its own temporary name, even when two saves
  // aim at the same file.
  static std::atomic<unsigned> counter{0};
  const fs::path temp =
      file.parent_path() / ("." + file.filename().string() + ".part-" + std::to_string(getpid()) +
                            "-" + std::to_string(counter++));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot create a file in " + file.parent_path().string() + ": " + std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the bytes, hence the loop. A return of 0 sets no errno, so it
    // is reported as a full disk.
    if (n <= 0) {
      why = std::string("writing failed: ") + std::strerror(n < 0 ? errno : ENOSPC);
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  // Flushing has to come before the rename; otherwise a crash could leave the final name on a file
  // whose data never reached the disk.
  const bool flushed = written == bytes.size() && ::fsync(fd) == 0;
  if (written == bytes.size() && !flushed)
    why = std::string("flushing failed: ") + std::strerror(errno);
  const bool closed = ::close(fd) == 0;
  if (flushed && !closed) why = std::string("closing failed: ") + std::strerror(errno);
  if (!flushed || !closed || ::rename(temp.c_str(), file.c_str()) != 0) {
    // An earlier failure has already set `why`, so only a failed rename is described here.
    if (flushed && closed) why = std::string("renaming failed: ") + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Works byte by byte and leaves bytes from 0x80 up alone, so UTF-8 names survive. "a/b" becomes
// "a_b" and ".." becomes "_.".
std::string Gallery::safe_name(std::string_view name) {
  std::string out;
  for (unsigned char c : name) {
    const bool bad = c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' ||
                     c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
    out.push_back(bad ? '_' : static_cast<char>(c));
  }
  if (!out.empty() && out.front() == '.') out.front() = '_';
  if (out.empty()) out = "picture";
  return out;
}

void Gallery::save(std::shared_ptr<const Texture> texture, std::string album, std::string file_name,
                   Completion completion) {
  const std::string safe_album = safe_name(album), safe_file = safe_name(file_name);
  if (safe_album != album || safe_file != file_name)
    log::warning("gallery: the name '" + album + "/" + file_name + "' was made safe as '" +
                 safe_album + "/" + safe_file + "'");
  Job job;
  job.texture = std::move(texture);
  // Resolved here and not in the worker because `path()` fills its cache on first use without a
  // lock.
  job.folder = pictures_.path() / safe_album;
  job.file_name = safe_file;
  job.completion = std::move(completion);
  // `mutable` lets `write` store its result in the captured job and lets the job move on into the
  // returned function.
  work_.post([job = std::move(job)]() mutable -> std::function<void()> {
    write(job);
    return [job = std::move(job)] {
      if (job.completion) job.completion(job.success, job.path);
    };
  });
}

void Gallery::write(Job& job) {
  std::string why;
  const fs::path file = job.folder / job.file_name;
  // Set before any check, so the completion learns the intended path even when the save is
  // refused.
  job.path = file.string();
  const Texture* t = job.texture.get();
  const std::string ext = lower_extension(job.file_name);
  std::vector<unsigned char> bytes;
  std::error_code ec;
  // The product is taken in size_t so that large dimensions do not overflow int.
  if (!t || t->empty() ||
      t->rgba.size() <
          static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4) {
    why = "the picture has no pixels";
  } else if (ext != ".jpg" && ext != ".jpeg") {
    why = "no format for the extension '" + ext + "'";
  } else if (encode_jpeg(*t, bytes, why)) {
    fs::create_directories(job.folder, ec);
    if (ec)
      why = "cannot create " + job.folder.string() + ": " + ec.message();
    else
      job.success = write_replacing(file, bytes, why);
  }
  if (job.success)
    log::info("gallery: saved " + job.path);
  else
    log::error("gallery: " + job.path + " was not saved: " + why);
}

}  // namespace engine
