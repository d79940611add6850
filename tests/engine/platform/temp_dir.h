#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::testing_support {

// A fresh directory for one test, removed with everything in it when the test ends.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // Small helpers the tests use to plant and inspect files.
  static void write_file(const std::filesystem::path& file, std::string_view content);
  static std::string read_file(const std::filesystem::path& file);

 private:
  std::filesystem::path path_;
};

}  // namespace engine::testing_support
