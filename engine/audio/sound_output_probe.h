#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Whether this machine has anything to play sound on, found without opening a device: opening
// one through OpenAL on a machine without sound makes ALSA print a screenful of errors to the
// terminal before it gives up.
struct SoundOutputProbe {
  std::filesystem::path dev_snd = "/dev/snd";
  std::string runtime_dir;     // $XDG_RUNTIME_DIR, where sound servers keep their sockets
  std::string pulse_server;    // $PULSE_SERVER: a sound server named by hand
  std::string openal_drivers;  // $ALSOFT_DRIVERS: OpenAL's back ends chosen by hand

  static SoundOutputProbe from_environment();

  // True when an ALSA playback device or a sound server socket exists, or when the user chose
  // a server or OpenAL's drivers by hand (then OpenAL is asked, whatever the probe sees).
  bool any_output() const;
};

}  // namespace engine
