/*
 * Switches a carousel page between its locked object and its print object; scene pointers may be
 * null, and a locked page leaves the image's texture untouched.
 */
#include "rewards/digital_print_view.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

void DigitalPrintView::Initialize(const DigitalPrintView_Parameters& parameters) {
  if (lockedObject) lockedObject->set_active(parameters.isLocked);
  if (digitalPrintObject) digitalPrintObject->set_active(!parameters.isLocked);
  if (!parameters.isLocked && digitalPrintImage)
    digitalPrintImage->texture = ConvertToSprite(parameters.texture).texture;
}

engine::Sprite DigitalPrintView::ConvertToSprite(std::shared_ptr<const engine::Texture> texture) {
  return engine::Sprite::whole(std::move(texture));
}
