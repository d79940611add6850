/*
 * Polls the button and shows or hides the lock to match, calling set_active only when the state
 * has changed.
 */
#include "screens/main_menu/lock_indicator.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

namespace screens {

void LockIndicator::Refresh() {
  if (!button || !lock) return;
  bool locked = !button->interactable();
  if (lock->active_self() != locked) lock->set_active(locked);
}

}  // namespace screens
