#include "app/recovery_mail.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace app::recovery_mail {

std::optional<std::string> CodeIn(const std::string& mail) {
  static const std::string kLabel = "Código:";
  std::size_t at = mail.find(kLabel);
  if (at == std::string::npos) return std::nullopt;
  at = mail.find_first_not_of(" \t", at + kLabel.size());
  if (at == std::string::npos) return std::nullopt;
  std::size_t end = mail.find_first_of(" \t\r\n", at);
  std::string code = mail.substr(at, end == std::string::npos ? std::string::npos : end - at);
  if (code.empty()) return std::nullopt;
  return code;
}

std::optional<std::string> LatestCode(const std::filesystem::path& outbox) {
  std::error_code ec;
  std::vector<std::filesystem::path> mails;
  for (const auto& entry : std::filesystem::directory_iterator(outbox, ec)) {
    // Messages being written carry a leading dot and a ".tmp" suffix until they are whole.
    const auto name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && entry.path().extension() == ".eml" && name.front() != '.')
      mails.push_back(entry.path());
  }
  // File names start with the sending time in milliseconds, zero-padded, then a counter.
  std::sort(mails.begin(), mails.end());
  for (auto it = mails.rbegin(); it != mails.rend(); ++it) {
    std::ifstream in(*it);
    std::stringstream text;
    text << in.rdbuf();
    if (auto code = CodeIn(text.str())) return code;
  }
  return std::nullopt;
}

}  // namespace app::recovery_mail
