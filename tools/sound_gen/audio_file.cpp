/*
 * Interleaves the two channels of a StereoBuffer and writes them with libsndfile, as 16-bit WAV or
 * Ogg Vorbis.
 */
#include "tools/sound_gen/audio_file.h"

#include <sndfile.h>

#include <iostream>
#include <vector>

namespace sound_gen {

bool write_audio(const std::filesystem::path& file, const StereoBuffer& sound, FileKind kind) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = kind == FileKind::Wav16 ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                                        : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
  if (sf == nullptr) {
    // There is no handle after a failed open, so the null argument asks for the library's last
    // open error.
    std::cerr << "sound_gen: cannot write " << file << ": " << sf_strerror(nullptr) << "\n";
    return false;
  }
  if (kind == FileKind::OggVorbis) {
    double quality = 0.5;
    // Has to be set before the first samples are written; the scale runs from 0 to 1.
    sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  }
  std::vector<float> interleaved(sound.frames() * 2);
  for (std::size_t i = 0; i < sound.frames(); ++i) {
    // Frame i fills slots 2i and 2i + 1, so frame 3 lands in 6 and 7.
    interleaved[2 * i] = sound.left()[i];
    interleaved[2 * i + 1] = sound.right()[i];
  }
  const auto frames = static_cast<sf_count_t>(sound.frames());
  const bool ok = sf_writef_float(sf, interleaved.data(), frames) == frames;
  sf_close(sf);
  if (!ok) std::cerr << "sound_gen: short write to " << file << "\n";
  return ok;
}

}  // namespace sound_gen
