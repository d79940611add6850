#pragma once

namespace engine {

enum class AudioBackendKind {
  Automatic,  // the default device, or silence when none opens
  Device,     // the same, but not finding a device is an error line rather than information
  Silent,     // never opens a device (tests, servers)
  Loopback,   // OpenAL Soft mixing into memory on request (tests of the mixed samples)
};

struct AudioSystemConfig {
  AudioBackendKind backend = AudioBackendKind::Automatic;
  int loopback_sample_rate = 48000;
};

}  // namespace engine
