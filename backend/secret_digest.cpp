#include "backend/secret_digest.h"

#include <sodium.h>

#include <cstdio>

namespace backend {
namespace {

std::string Hex(const unsigned char* data, std::size_t size) {
  std::string out(size * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), data, size);
  out.pop_back();
  return out;
}

std::string Blake(std::string_view secret, const unsigned char* key, std::size_t key_size) {
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()),
                     secret.size(), key, key_size);
  return Hex(digest, sizeof digest);
}

}  // namespace

std::string SecretDigest::RandomToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  const std::size_t size =
      sodium_base64_encoded_len(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  std::string out(size, '\0');
  sodium_bin2base64(out.data(), out.size(), bytes, sizeof bytes,
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(out.find('\0'));
  sodium_memzero(bytes, sizeof bytes);
  return out;
}

std::string SecretDigest::RandomCode() {
  char out[8];
  std::snprintf(out, sizeof out, "%06u", static_cast<unsigned>(randombytes_uniform(1000000)));
  return out;
}

std::string SecretDigest::Digest(std::string_view secret) {
  return Blake(secret, nullptr, 0);
}

std::string SecretDigest::KeyedDigest(std::string_view secret, std::string_view key) {
  return Blake(secret, reinterpret_cast<const unsigned char*>(key.data()),
               std::min<std::size_t>(key.size(), crypto_generichash_KEYBYTES_MAX));
}

std::string SecretDigest::RandomKey() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

}  // namespace backend
