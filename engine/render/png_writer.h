#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

// Writes RGBA8 pixels (rows from the top) as a PNG; false with an error line on failure.
bool write_png(const std::filesystem::path& path, const std::uint8_t* rgba, int width, int height,
               int pitch);

}  // namespace engine
