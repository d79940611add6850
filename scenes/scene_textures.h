#pragma once

#include <string_view>

#include "engine/media/texture_handle.h"

namespace scenes {

// A generated picture by resource path ("images/logo.png"), decoded the first time it is drawn
// where it shows. None, with a log line, when the file is missing, so the caller can fall back
// to flat shapes; a file that turns out broken logs when drawn and is left out.
engine::TextureHandle load_image(std::string_view path);

}  // namespace scenes
