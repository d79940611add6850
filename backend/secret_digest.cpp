/*
 * Makes random tokens, codes and keys with libsodium and computes the digests that stand in for
 * them in storage. Codes are made and normalised with the same alphabet, length and grouping, so a
 * typed code gives the same digest as the one issued.
 */
#include "backend/secret_digest.h"

#include <sodium.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace backend {
namespace {

std::string Hex(const unsigned char* data, std::size_t size) {
  // sodium_bin2hex also writes a NUL, so 32 bytes need 65 characters here and leave 64 after the
  // pop.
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
  // The encoded length counts the closing NUL, which is cut off here.
  out.resize(out.find('\0'));
  sodium_memzero(bytes, sizeof bytes);
  return out;
}

namespace {
constexpr std::string_view kCodeSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kCodeLength = 12;
constexpr std::size_t kCodeGroup = 4;
}  // namespace

std::string SecretDigest::RandomCode() {
  std::string code;
  for (std::size_t i = 0; i < kCodeLength; ++i) {
    if (i > 0 && i % kCodeGroup == 0) code += '-';
    // randombytes_uniform picks each symbol with equal chance.
    code += kCodeSymbols[randombytes_uniform(static_cast<std::uint32_t>(kCodeSymbols.size()))];
  }
  return code;
}

std::string SecretDigest::NormalizeCode(std::string_view typed) {
  std::string symbols;
  for (char c : typed) {
    if (c == '-' || c == ' ') continue;
    c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    if (kCodeSymbols.find(c) == std::string_view::npos) return std::string(typed);
    symbols += c;
  }
  if (symbols.size() != kCodeLength) return std::string(typed);
  std::string code;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (i > 0 && i % kCodeGroup == 0) code += '-';
    code += symbols[i];
  }
  return code;
}

std::string SecretDigest::Digest(std::string_view secret) {
  return Blake(secret, nullptr, 0);
}

// BLAKE2b takes at most 64 key bytes, and a longer key is cut there; the 64 hex characters of
// `RandomKey` just fit.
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
