#pragma once

#include <string>
#include <string_view>

namespace backend {

// Random secrets and the digests under which the database keeps them: a stolen database
// holds no usable sign-in token or reset code.
class SecretDigest {
 public:
  // 32 random bytes, URL-safe base64 without padding (43 characters).
  static std::string RandomToken();
  // Six random decimal digits, uniform over 000000-999999.
  static std::string RandomCode();
  // BLAKE2b-256 of the secret, as hex.
  static std::string Digest(std::string_view secret);
  // BLAKE2b-256 keyed with the server's own key. A six-digit code has too few values for a
  // plain digest: anyone with the database could try them all.
  static std::string KeyedDigest(std::string_view secret, std::string_view key);
  static std::string RandomKey();  // 32 random bytes, as hex
};

}  // namespace backend
