#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/media/texture.h"

namespace engine {

// Decodes a PNG, JPEG or WebP picture, chosen by the file's leading bytes rather than its
// extension (assets get renamed). The texture is named after the file's stem. Returns nullptr
// with an error line naming the file when it is missing, unknown or broken.
std::shared_ptr<Texture> load_texture(const std::filesystem::path& file);

// The same decoding for bytes already in memory (resources read through the platform layer).
std::shared_ptr<Texture> load_texture_from_memory(std::span<const std::uint8_t> bytes,
                                                  std::string name);

}  // namespace engine
