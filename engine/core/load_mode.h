#pragma once

namespace engine {

// Single replaces every loaded scene (survivors stay); additive adds the scene beside them.
enum class LoadMode { Single, Additive };

}  // namespace engine
