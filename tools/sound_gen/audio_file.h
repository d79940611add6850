#pragma once

#include <filesystem>

#include "tools/sound_gen/synth.h"

namespace sound_gen {

enum class FileKind { Wav16, OggVorbis };

// Writes the buffer as stereo at kRate; false (with a message on stderr) on failure.
bool write_audio(const std::filesystem::path& file, const StereoBuffer& sound, FileKind kind);

}  // namespace sound_gen
