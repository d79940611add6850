#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media/texture.h"
#include "engine/platform/work_queue.h"

namespace engine {

class PicturesFolder;

// Saves pictures into an album (a folder) of the player's pictures folder. Encoding and
// writing run on a worker thread so a frame never waits for the disk; the completion is called
// exactly once for every request, on the main thread (from `poll`, once a frame), whatever the
// outcome: saved, refused (bad texture, unknown format), or failed (read-only or full disk).
class Gallery {
 public:
  using Completion = std::function<void(bool success, const std::string& path)>;

  static constexpr int kJpegQuality = 100;

  explicit Gallery(PicturesFolder& pictures) : pictures_(pictures) {}
  Gallery(const Gallery&) = delete;
  Gallery& operator=(const Gallery&) = delete;

  // The file's format comes from the name's extension (".jpg" or ".jpeg": JPEG at quality 100).
  // The album and the file name are made safe first (see safe_name); the file is written to
  // a temporary name and renamed, so a reader never sees half a picture and a repeated name
  // replaces the older file whole.
  void save(std::shared_ptr<const Texture> texture, std::string album, std::string file_name,
            Completion completion);

  // Hands finished saves to their completions. Main thread only.
  void poll() { work_.poll(); }
  // Saves queued or running (not yet handed back).
  std::size_t pending() const { return work_.pending(); }
  // Blocks until the worker has nothing left to do; the completions still run in `poll`.
  void wait_idle() { work_.wait_idle(); }

  // A name that stays one plain entry of its folder: path separators, control characters and
  // other characters a file system refuses become '_', a leading dot becomes '_' (so neither
  // ".." nor a hidden file results), and an empty name becomes "picture".
  static std::string safe_name(std::string_view name);

 private:
  struct Job {
    std::shared_ptr<const Texture> texture;
    std::filesystem::path folder;  // the album's folder, resolved on the main thread
    std::string file_name;
    Completion completion;
    bool success = false;
    std::string path;
  };
  static void write(Job& job);

  PicturesFolder& pictures_;
  WorkQueue work_;  // last: its worker stops first
};

}  // namespace engine
