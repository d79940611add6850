#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Reads the reference server's outbox the way a player reads their mail: the newest recovery
// e-mail and the code written in it.
namespace recovery_mail {

// The code of the newest e-mail in `outbox`, or nothing when there is none with a code.
std::optional<std::string> LatestCode(const std::filesystem::path& outbox);
// The code in one e-mail's text ("Código: 123456"), or nothing.
std::optional<std::string> CodeIn(const std::string& mail);

}  // namespace recovery_mail

}  // namespace app
