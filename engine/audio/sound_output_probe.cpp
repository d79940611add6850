/*
 * Judges from environment variables and a few file system paths whether sound output is likely.
 * The variables are read once, when the probe is filled; the paths are looked up on each
 * any_output call that the variables have not already settled.
 */
#include "engine/audio/sound_output_probe.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// ALSA names playback devices pcmC<card>D<device>p.
bool has_alsa_playback(const std::filesystem::path& dev_snd) {
  std::error_code ec;
  // With an error code, a missing or unreadable directory ends the loop instead of throwing, so it
  // counts as having no device.
  for (std::filesystem::directory_iterator it(dev_snd, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // pcmC0D0p matches; pcmC0D0c, a capture device, does not.
    if (name.starts_with("pcmC") && name.ends_with("p")) return true;
  }
  return false;
}

}  // namespace

SoundOutputProbe SoundOutputProbe::from_environment() {
  SoundOutputProbe probe;
  probe.runtime_dir = env("XDG_RUNTIME_DIR");
  probe.pulse_server = env("PULSE_SERVER");
  probe.openal_drivers = env("ALSOFT_DRIVERS");
  return probe;
}

bool SoundOutputProbe::any_output() const {
  if (!pulse_server.empty() || !openal_drivers.empty()) return true;
  if (has_alsa_playback(dev_snd)) return true;
  if (runtime_dir.empty()) return false;
  std::error_code ec;
  const std::filesystem::path run(runtime_dir);
  for (const char* socket : {"pulse/native", "pipewire-0"})
    if (std::filesystem::exists(run / socket, ec)) return true;
  return false;
}

}  // namespace engine
