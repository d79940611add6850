/*
 * Answers the version query with the macro the build has to define.
 */
#include "engine/platform/app_info.h"

#ifndef GAME_APP_VERSION
#error "GAME_APP_VERSION must come from the build (the project version)"
#endif

namespace engine {

std::string AppInfo::version() const {
  return GAME_APP_VERSION;
}

}  // namespace engine
