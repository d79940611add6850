// Synthesises the game's music loop and sound effects into <assets dir>/Audio/. Everything is
// computed from fixed notes and seeds, so every run writes the same sounds.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/sound_gen/audio_file.h"
#include "tools/sound_gen/effects.h"
#include "tools/sound_gen/music.h"
#include "tools/sound_gen/ogg_serial.h"

// Creates the folders, then writes the sounds one by one. A failed file does not stop the others
// but turns the exit status to 1; a wrong argument count gives 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sound_gen <assets dir>\n";
    return 2;
  }
  namespace fs = std::filesystem;
  using sound_gen::FileKind;
  const fs::path root = fs::path(argv[1]) / "Audio";
  std::error_code ec;
  fs::create_directories(root / "Music", ec);
  fs::create_directories(root / "Sfx", ec);
  if (ec) {
    std::cerr << "sound_gen: cannot create " << root << ": " << ec.message() << "\n";
    return 1;
  }
  const fs::path music = root / "Music" / "cafe_lounge.ogg";
  // The && leaves the serial alone when the file was not written. libsndfile gives an Ogg stream
  // an arbitrary serial number, so a fixed one is needed for identical files on each run.
  bool ok = sound_gen::write_audio(music, sound_gen::cafe_lounge_loop(), FileKind::OggVorbis) &&
            sound_gen::set_ogg_serial(music, 0x43414645u);
  for (int v = 0; v < 3; ++v) {
    // File names count from 1 and variants from 0, so button_click_1.wav holds variant 0. Unlike
    // &&, &= still evaluates its right side when ok is already false, so the remaining files get
    // written.
    ok &= sound_gen::write_audio(root / "Sfx" / ("button_click_" + std::to_string(v + 1) + ".wav"),
                                 sound_gen::button_click(v), FileKind::Wav16);
  }
  ok &= sound_gen::write_audio(root / "Sfx" / "success.wav", sound_gen::success(), FileKind::Wav16);
  ok &= sound_gen::write_audio(root / "Sfx" / "wrong_answer.wav", sound_gen::wrong_answer(),
                               FileKind::Wav16);
  ok &= sound_gen::write_audio(root / "Sfx" / "reward_fanfare.wav", sound_gen::reward_fanfare(),
                               FileKind::Wav16);
  return ok ? 0 : 1;
}
