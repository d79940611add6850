/*
 * Runs one sound's timeline on game time and passes the results to a back end voice. Playing,
 * delaying and stopping set the state; advance, called by the system on each update, counts down
 * the delay, moves the position and ends the sound. The position is worked out here and not read
 * back from the output. Once system_ is null, calls change only the state held here.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace engine {

AudioSource::AudioSource(AudioSystem* system, int voice) : system_(system), voice_(voice) {}

AudioSource::~AudioSource() {
  if (system_ != nullptr) {
    system_->backend().destroy_voice(voice_);
    // The system lists sources by raw pointer, so a destroyed one must leave the list before the
    // next update.
    system_->forget(this);
  }
}

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
  stop();
  clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  push_settings();
}

void AudioSource::set_pitch(float pitch) {
  pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
  push_settings();
}

void AudioSource::set_loop(bool loop) {
  loop_ = loop;
  if (system_ != nullptr) system_->backend().set_loop(voice_, loop_);
}

float AudioSource::effective_volume() const {
  return volume_ * (output_ != nullptr ? output_->effective_volume() : 1.0f);
}

void AudioSource::play() {
  if (!clip_ || clip_->frames() <= 0) {
    stop();
    return;
  }
  state_ = State::Playing;
  wait_ = 0;
  position_ = 0;
  start_voice();
}

void AudioSource::play_delayed(double seconds) {
  // Written as a negation so that NaN also plays at once.
  if (!(seconds > 0)) {
    play();
    return;
  }
  if (!clip_ || clip_->frames() <= 0) {
    stop();
    return;
  }
  // Silences the earlier sound during the delay; its voice would otherwise run on.
  if (system_ != nullptr && state_ == State::Playing) system_->backend().stop(voice_);
  state_ = State::Waiting;
  wait_ = seconds;
  position_ = 0;
}

void AudioSource::stop() {
  // A waiting source has not started its voice, so only a playing one needs the back end call.
  if (state_ == State::Playing && system_ != nullptr) system_->backend().stop(voice_);
  state_ = State::Stopped;
  wait_ = 0;
  position_ = 0;
}

void AudioSource::start_voice() {
  if (system_ == nullptr) return;
  // Gain and pitch go first, so the sound does not begin with the voice's old settings.
  push_settings();
  system_->backend().start(voice_, clip_, position_, loop_);
}

void AudioSource::push_settings() {
  if (system_ == nullptr) return;
  system_->backend().set_gain(voice_, effective_volume());
  system_->backend().set_pitch(voice_, pitch_);
}

void AudioSource::advance(double dt) {
  if (state_ == State::Stopped || !(dt > 0)) {
    push_settings();
    return;
  }
  if (state_ == State::Waiting) {
    // With 0.02 s left, a step of 0.05 s and pitch 2, wait_ becomes -0.03 and the clip starts 0.06
    // s in.
    wait_ -= dt;
    if (wait_ > 0) return;
    // The part of the step past the delay already counts as playing time.
    const double ahead = -wait_ * pitch_;
    const double length = clip_->length();
    wait_ = 0;
    if (!loop_ && ahead >= length) {
      state_ = State::Stopped;  // the whole clip fell inside this step
      position_ = 0;
      return;
    }
    state_ = State::Playing;
    position_ = loop_ ? std::fmod(ahead, length) : ahead;
    start_voice();
    return;
  }
  // Sent on each step because a mixer fade or a changed output group does not notify the source.
  push_settings();
  const double length = clip_->length();
  position_ += dt * pitch_;
  if (position_ >= length) {
    if (loop_) {
      // One step may span several loops: position 0.5 in a 0.2 s clip wraps to 0.1.
      position_ = std::fmod(position_, length);
    } else {
      stop();
    }
  }
}

}  // namespace engine
