#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Writes a new .zip holding `files` (each stored under its own file name); false with `why`
// set when it cannot be written.
bool write_zip(const std::filesystem::path& zip_file,
               const std::vector<std::filesystem::path>& files, std::string& why);

// The entry names of a .zip, for checks; empty when it cannot be read.
std::vector<std::string> zip_entries(const std::filesystem::path& zip_file);

}  // namespace engine
