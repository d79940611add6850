#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/testing/harness.h"
#include "foundation/sound_manager.h"

namespace sound_test {

// Binary-exact frame step, and clip lengths that are whole numbers of steps, keep the silent
// back end's timeline free of rounding.
constexpr double kStep = 1.0 / 64.0;
constexpr int kWavRate = 8000;

// A mono 16-bit PCM WAV of a quiet square wave, written by hand so the test needs no codec.
inline void write_wav(const std::filesystem::path& file, double seconds) {
  const auto frames = static_cast<std::uint32_t>(seconds * kWavRate);
  auto le = [](std::ofstream& o, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::filesystem::create_directories(file.parent_path());
  std::ofstream o(file, std::ios::binary);
  o << "RIFF";
  le(o, 36 + frames * 2, 4);
  o << "WAVEfmt ";
  le(o, 16, 4);
  le(o, 1, 2);  // PCM
  le(o, 1, 2);  // mono
  le(o, kWavRate, 4);
  le(o, kWavRate * 2, 4);
  le(o, 2, 2);
  le(o, 16, 2);
  o << "data";
  le(o, frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i) le(o, (i / 20) % 2 ? 0x0800 : 0xF800, 2);
}

// A harness with an extra asset root holding a few test sounds (named unlike the game's), a
// silent audio system driven by the frame loop, and scenes that hold a sound manager.
class SoundFixture : public ::testing::Test {
 protected:
  SoundFixture() : assets_(engine::testing::make_temp_dir("sound-assets")) {
    write_wav(assets_ / "Audio/Music/theme.wav", 2.0);
    write_wav(assets_ / "Audio/Music/layer.wav", 1.0);
    write_wav(assets_ / "Audio/Sfx/click_a.wav", 0.25);
    write_wav(assets_ / "Audio/Sfx/click_b.wav", 0.25);
    write_wav(assets_ / "Audio/Sfx/hum.wav", 0.5);
    asset("Music", "Theme", R"({"Audio": ["Audio/Music/theme.wav"], "Group": "Music",
                                "Loop": true})");
    asset("Music", "Layer", R"({"Audio": ["Audio/Music/layer.wav"], "Group": "Music"})");
    asset("Music", "Off", R"({"Audio": ["Audio/Music/layer.wav"], "Disable": true})");
    asset("Sfx", "Click", R"({"Audio": ["Audio/Sfx/click_a.wav", "Audio/Sfx/click_b.wav"],
                              "Group": "Sfx", "Random": true})");
    asset("Sfx", "Hum", R"({"Audio": ["Audio/Sfx/hum.wav"], "Loop": true})");
    asset("Sfx", "Combo", R"({"Audio": ["Audio/Sfx/click_a.wav"], "ComboPitchInfluence": true,
                              "RandomPitch": true, "Min": 0.5, "Max": 0.6, "Loop": true})");
    asset("Sfx", "Muted", R"({"Audio": ["Audio/Sfx/click_a.wav"], "Disable": true})");
    // The mixer layout is the game's own (assets/Audio/Mixer.json): Master, Music, Sfx and the
    // snapshots Default, Modal and Muted.
    start();
  }
  ~SoundFixture() override {
    harness_.reset();
    audio_.reset();
    std::filesystem::remove_all(assets_);
  }

  void asset(const std::string& kind, const std::string& name, const std::string& body) {
    std::ofstream(assets_ / "Audio" / kind / (name + ".json")) << body;
  }

  void start(std::filesystem::path data_dir = {}) {
    engine::testing::HarnessOptions options;
    options.step = kStep;
    options.extra_asset_roots = {assets_};
    options.data_dir = std::move(data_dir);
    audio_ = std::make_unique<engine::AudioSystem>(
        engine::AudioSystemConfig{engine::AudioBackendKind::Silent});
    harness_ = std::make_unique<engine::testing::Harness>(options);
    hook();
  }

  // A relaunch: the same data directory, a new run, a new audio system.
  void restart() {
    harness_->restart();
    audio_ = std::make_unique<engine::AudioSystem>(
        engine::AudioSystemConfig{engine::AudioBackendKind::Silent});
    hook();
  }

  void hook() {
    auto* runtime = &harness_->runtime();
    auto* audio = audio_.get();
    runtime->add_frame_hook(engine::FramePhase::BeforeUpdate,
                            [runtime, audio] { audio->update(runtime->time().unscaled_delta()); });
  }

  // Loads a scene holding a manager; `setup` runs on it before it wakes.
  Tavrix::SoundManager* make_manager(std::function<void(Tavrix::SoundManager&)> setup = {}) {
    const std::string scene = "Sound" + std::to_string(scenes_++);
    harness_->scenes().register_builder(scene, [setup](engine::Scene& s) {
      auto& manager = s.create_object("SoundManager").add_component<Tavrix::SoundManager>();
      if (setup) setup(manager);
    });
    harness_->scenes().load_now(scene, engine::LoadMode::Additive);
    return Tavrix::SoundManager::Instance();
  }

  void frames(int n) { harness_->advance_frames(n); }

  std::filesystem::path assets_;
  std::unique_ptr<engine::AudioSystem> audio_;
  std::unique_ptr<engine::testing::Harness> harness_;
  int scenes_ = 0;
};

}  // namespace sound_test
