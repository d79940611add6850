/*
 * Tests the check for a possible sound output by building fake device and runtime folders and
 * pointing the probe at them. It first shows that near misses are not enough, then that each kind
 * of evidence suffices alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/sound_output_probe.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

TEST(SoundOutputProbeTest, FindsACardOrAServerAndNothingWithout) {
  const std::filesystem::path root = testing::make_temp_dir("sound-probe");
  const auto snd = root / "snd";
  const auto run = root / "run";
  std::filesystem::create_directories(snd);
  std::filesystem::create_directories(run / "pulse");
  // Writes one byte, so the path exists as an ordinary file; the probe accepts that in place of a
  // real device or socket.
  auto touch = [](const std::filesystem::path& p) { std::ofstream(p).put('x'); };

  SoundOutputProbe probe;
  probe.dev_snd = snd;
  probe.runtime_dir = run.string();
  touch(snd / "controlC0");
  touch(snd / "pcmC0D0c");  // a capture device plays nothing
  // The control and capture entries don't count, and neither does the pulse folder while it has no
  // socket in it.
  EXPECT_FALSE(probe.any_output());
  probe.dev_snd = root / "missing";
  probe.runtime_dir.clear();
  EXPECT_FALSE(probe.any_output());

  struct Case {
    const char* what;
    std::function<void(SoundOutputProbe&)> set;
  };
  const Case cases[] = {
      {"a playback device",
       [&](SoundOutputProbe& p) {
         touch(snd / "pcmC0D0p");
         p.dev_snd = snd;
       }},
      {"a PulseAudio socket",
       [&](SoundOutputProbe& p) {
         touch(run / "pulse" / "native");
         p.runtime_dir = run.string();
       }},
      {"a PipeWire socket",
       [&](SoundOutputProbe& p) {
         touch(run / "pipewire-0");
         p.runtime_dir = run.string();
       }},
      {"a server named by hand", [](SoundOutputProbe& p) { p.pulse_server = "tcp:host"; }},
      {"OpenAL drivers chosen by hand", [](SoundOutputProbe& p) { p.openal_drivers = "wave"; }},
  };
  for (const Case& c : cases) {
    // Removes what earlier rows created, so each row has to succeed on its own evidence.
    std::filesystem::remove(snd / "pcmC0D0p");
    std::filesystem::remove(run / "pulse" / "native");
    std::filesystem::remove(run / "pipewire-0");
    SoundOutputProbe p;
    // Replaces the default folder, so a sound card in the machine running the test can't decide
    // the result.
    p.dev_snd = root / "missing";
    // The files are created only now, after the clean-up above; creating them while the table is
    // built would lose them.
    c.set(p);
    EXPECT_TRUE(p.any_output()) << c.what;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
