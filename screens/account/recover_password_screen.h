#pragma once

namespace screens {

// The three panels of the recovery screen, in the order a player normally meets them.
enum class RecoverPasswordScreen { SendCode = 0, WriteCode = 1, ChangePassword = 2 };

}  // namespace screens
