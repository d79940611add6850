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
  // A reset code: 12 random symbols of the 32 that are hard to mistake for one another
  // (0-9 and A-Z without I, L, O, U), 60 bits, written in groups of four: "7K3Q-M9XD-2WNP".
  static std::string RandomCode();
  // A code as a player may type it (lower case, without the dashes, with spaces, O for 0, I
  // or L for 1) in the form `RandomCode` writes; any other text as it is.
  static std::string NormalizeCode(std::string_view typed);
  // BLAKE2b-256 of the secret, as hex.
  static std::string Digest(std::string_view secret);
  // BLAKE2b-256 keyed with the server's own key: a stolen database alone gives no way to try
  // codes offline.
  static std::string KeyedDigest(std::string_view secret, std::string_view key);
  static std::string RandomKey();  // 32 random bytes, as hex
};

}  // namespace backend
