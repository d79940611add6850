#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace backend_test {

// A fresh name under the system's temporary folder (not created): `stem` and random digits.
inline std::filesystem::path TempFolder(const std::string& stem) {
  std::random_device random;
  return std::filesystem::temp_directory_path() /
         (stem + std::to_string(random()) + std::to_string(random()));
}

}  // namespace backend_test
