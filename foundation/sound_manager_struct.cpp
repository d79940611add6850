/*
 * Wraps each kind of sound request in a small helper and sends it through `Trigger`, the single
 * way onto the bus. Name-based requests carry volume 0 and volume requests an empty name; the
 * receiver reads only the field its action needs.
 */
#include "foundation/sound_manager_struct.h"

#include "foundation/data_event.h"

namespace Tavrix {

void SoundManagerStruct::Trigger(const SoundManagerStruct& request) {
  DataEvent::Notify<SoundManagerStruct>(request);
}

void SoundManagerStruct::PlayMusic(const std::string& name) {
  Trigger({SoundActions::Music, name, 0.0f});
}

void SoundManagerStruct::PlaySound(const std::string& name) {
  Trigger({SoundActions::Sound, name, 0.0f});
}

void SoundManagerStruct::ChangeSnapshot(const std::string& name) {
  Trigger({SoundActions::Snapshot, name, 0.0f});
}

void SoundManagerStruct::ChangeMusicVolume(float volume) {
  Trigger({SoundActions::ChangeMusicVolume, {}, volume});
}

void SoundManagerStruct::ChangeSoundVolume(float volume) {
  Trigger({SoundActions::ChangSoundVolume, {}, volume});
}

}  // namespace Tavrix
