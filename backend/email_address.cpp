/*
 * Checks the form of an e-mail address with hand-written scans, and lower-cases addresses. IsValid
 * splits the text at its single "@" and hands each side to its own check; Normalize validates
 * nothing, so neither call relies on the other.
 */
#include "backend/email_address.h"

#include <cctype>
#include <cstring>

namespace backend {
namespace {

bool AtomChar(unsigned char c) {
  // strchr also finds the terminating zero of its string, so without the first test a NUL byte
  // would pass as an atom character.
  return std::isalnum(c) || (c != '\0' && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr);
}

bool ValidLocal(std::string_view local) {
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.')
    return false;
  char previous = '\0';
  for (char ch : local) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '.') {
      if (previous == '.') return false;
    } else if (!AtomChar(c)) {
      return false;
    }
    previous = ch;
  }
  return true;
}

bool ValidDomain(std::string_view domain) {
  if (domain.empty() || domain.size() > 253) return false;
  int labels = 0;
  std::size_t start = 0;
  // Runs once more when start equals the size, so the empty label after the final dot of "a.com."
  // is seen and refused.
  while (start <= domain.size()) {
    std::size_t end = domain.find('.', start);
    if (end == std::string_view::npos) end = domain.size();
    std::string_view label = domain.substr(start, end - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (char ch : label)
      if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-') return false;
    ++labels;
    if (end == domain.size()) {
      if (label.size() < 2) return false;
      for (char ch : label)
        if (!std::isalpha(static_cast<unsigned char>(ch))) return false;
      break;
    }
    start = end + 1;
  }
  return labels >= 2;
}

}  // namespace

bool EmailAddress::IsValid(std::string_view text) {
  if (text.size() > 254) return false;
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos)
    return false;
  return ValidLocal(text.substr(0, at)) && ValidDomain(text.substr(at + 1));
}

std::string EmailAddress::Normalize(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace backend
