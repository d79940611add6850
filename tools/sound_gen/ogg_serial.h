#pragma once

#include <cstdint>
#include <filesystem>

namespace sound_gen {

// The Ogg writer picks a random stream serial number, which would make every build's music
// file differ. This rewrites the serial of every page to `serial` and fixes the page checksums,
// so identical sounds give identical bytes. False when the file is not a well-formed Ogg stream.
bool set_ogg_serial(const std::filesystem::path& file, std::uint32_t serial);

}  // namespace sound_gen
