/*
 * Reads a whole Ogg file into memory, walks it page by page, stamps each page with the given
 * serial and a fresh checksum, then writes the bytes back to the same path. Writing starts only
 * after the last page has passed its checks, so a malformed page leaves the file on disk
 * untouched.
 */
#include "tools/sound_gen/ogg_serial.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace sound_gen {
namespace {

// Ogg's page checksum: CRC-32, polynomial 0x04C11DB7, not reflected, no final inversion.
std::uint32_t ogg_crc(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      // For i = 1, seven plain shifts reach 0x80000000 and the eighth leaves just the polynomial,
      // so t[1] is 0x04C11DB7.
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
  return crc;
}

void put_le32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

bool set_ogg_serial(const std::filesystem::path& file, std::uint32_t serial) {
  std::vector<std::uint8_t> bytes;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  constexpr std::size_t kHeader = 27;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (bytes.size() - pos < kHeader || std::memcmp(&bytes[pos], "OggS", 4) != 0) {
      std::cerr << "sound_gen: " << file << " is not a clean Ogg stream at byte " << pos << "\n";
      return false;
    }
    const std::size_t segments = bytes[pos + 26];
    if (bytes.size() - pos < kHeader + segments) return false;
    std::size_t body = 0;
    // Each table byte is one segment's length: 255, 255 and 10 make a 520-byte body.
    for (std::size_t s = 0; s < segments; ++s) body += bytes[pos + kHeader + s];
    const std::size_t page = kHeader + segments + body;
    if (bytes.size() - pos < page) return false;
    put_le32(&bytes[pos + 14], serial);
    // The checksum covers its own field as zeros and the new serial, so both writes must come
    // before ogg_crc runs.
    put_le32(&bytes[pos + 22], 0);
    put_le32(&bytes[pos + 22], ogg_crc(&bytes[pos], page));
    pos += page;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace sound_gen
