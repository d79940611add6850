/*
 * Turns waking or a call to `Play` into a music or sound request on the bus; an empty name sends
 * nothing.
 */
#include "foundation/play_sound.h"

#include "foundation/sound_manager_struct.h"

namespace Tavrix {

void PlaySound::on_wake() {
  if (PlayOnWake) Play();
}

void PlaySound::Play() {
  if (Name.empty()) return;
  SoundManagerStruct::Trigger(
      {isMusic ? SoundManagerStruct::SoundActions::Music : SoundManagerStruct::SoundActions::Sound,
       Name, 0.0f});
}

}  // namespace Tavrix
