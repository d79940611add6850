/*
 * Turns proxy networks and header entries into one binary form, then uses it to decide which
 * address a request really came from. ParseNetwork and ParseAddress strip blanks and split off the
 * prefix or port, and both leave the bare address to BareAddress. ClientOf first checks the peer
 * through Trusts, then walks the header from its right end, asking Contains about each entry until
 * one falls outside networks_. Answers taken from the header are printed back by Text, so they
 * come out in one normal spelling without port or brackets.
 */
#include "backend/trusted_proxies.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace backend {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// One to five digits, so a colon with nothing after it is refused; the value itself is not
// compared with the port range.
bool AllDigits(std::string_view text) {
  if (text.empty() || text.size() > 5) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// A bare address (no port, no brackets), as inet_pton reads it.
std::optional<TrustedProxies::Network> BareAddress(std::string_view text) {
  // INET6_ADDRSTRLEN counts the terminating zero, so text of that length cannot be an address. The
  // copy below is needed because inet_pton reads up to a zero, which a string_view does not
  // promise.
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
  const std::string copy(text);
  TrustedProxies::Network out;
  in_addr v4{};
  if (::inet_pton(AF_INET, copy.c_str(), &v4) == 1) {
    std::memcpy(out.bytes.data(), &v4, 4);
    out.prefix = 32;
    return out;
  }
  in6_addr v6{};
  if (::inet_pton(AF_INET6, copy.c_str(), &v6) != 1) return std::nullopt;
  static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::memcmp(v6.s6_addr, kMapped, 12) == 0) {
    std::memcpy(out.bytes.data(), v6.s6_addr + 12, 4);
    out.prefix = 32;
    return out;
  }
  out.v6 = true;
  std::memcpy(out.bytes.data(), v6.s6_addr, 16);
  out.prefix = 128;
  return out;
}

std::string Text(const TrustedProxies::Network& a) {
  char text[INET6_ADDRSTRLEN] = "";
  ::inet_ntop(a.v6 ? AF_INET6 : AF_INET, a.bytes.data(), text, sizeof text);
  return text;
}

// True when the first `prefix` bits of `a` and `b` agree.
bool SamePrefix(const std::array<unsigned char, 16>& a, const std::array<unsigned char, 16>& b,
                int prefix) {
  const int whole = prefix / 8;
  if (std::memcmp(a.data(), b.data(), static_cast<std::size_t>(whole)) != 0) return false;
  const int rest = prefix % 8;
  // Leaving here also keeps the index below in range: a /128 has whole = 16, one past the last
  // byte.
  if (rest == 0) return true;
  // For a /12, whole is 1 and rest is 4, so the mask is 0xF0 and only the upper half of the second
  // byte is compared.
  const auto mask = static_cast<unsigned char>(0xFF << (8 - rest));
  return (a[static_cast<std::size_t>(whole)] & mask) == (b[static_cast<std::size_t>(whole)] & mask);
}

}  // namespace

std::optional<TrustedProxies::Network> TrustedProxies::ParseNetwork(std::string_view text,
                                                                    std::string* why) {
  text = TrimBlanks(text);
  const auto slash = text.find('/');
  // Without a slash the count is npos, so the whole text is taken and the prefix stays at the full
  // 32 or 128 that BareAddress set.
  auto network = BareAddress(text.substr(0, slash));
  if (!network) {
    if (why) *why = "not an IPv4 or IPv6 address or network";
    return std::nullopt;
  }
  if (slash != std::string_view::npos) {
    const std::string_view bits = text.substr(slash + 1);
    int prefix = -1;
    auto [end, ec] = std::from_chars(bits.data(), bits.data() + bits.size(), prefix);
    // The limit follows the stored family, so an IPv4-mapped network takes a prefix of 0 to 32,
    // counted on its IPv4 part.
    const int longest = network->v6 ? 128 : 32;
    // Comparing end with the end of the text refuses trailing characters such as "8x"; "-1" does
    // parse, and is caught by the sign test.
    if (bits.empty() || ec != std::errc() || end != bits.data() + bits.size() || prefix < 0 ||
        prefix > longest) {
      if (why) *why = "the prefix length must be 0 to " + std::to_string(longest);
      return std::nullopt;
    }
    Network masked = *network;
    masked.bytes.fill(0);
    for (int i = 0; i < prefix; ++i) {
      const auto byte = static_cast<std::size_t>(i / 8);
      masked.bytes[byte] |= network->bytes[byte] & static_cast<unsigned char>(0x80 >> (i % 8));
    }
    if (masked.bytes != network->bytes) {
      if (why)
        *why = "bits are set past the prefix (the network is " + Text(masked) + "/" +
               std::to_string(prefix) + ")";
      return std::nullopt;
    }
    network->prefix = prefix;
  }
  return network;
}

std::optional<TrustedProxies::Network> TrustedProxies::ParseAddress(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view after = text.substr(close + 1);
    if (!after.empty() && (after.front() != ':' || !AllDigits(after.substr(1))))
      return std::nullopt;
    auto address = BareAddress(text.substr(1, close - 1));
    if (!address || !address->v6) return std::nullopt;
    return address;
  }
  // One colon is IPv4 with a port; more are IPv6.
  const auto colon = text.find(':');
  if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
    if (!AllDigits(text.substr(colon + 1))) return std::nullopt;
    auto address = BareAddress(text.substr(0, colon));
    if (!address || address->v6) return std::nullopt;
    return address;
  }
  return BareAddress(text);
}

bool TrustedProxies::Contains(const Network& address) const {
  for (const Network& n : networks_)
    if (n.v6 == address.v6 && SamePrefix(n.bytes, address.bytes, n.prefix)) return true;
  return false;
}

bool TrustedProxies::Trusts(std::string_view address) const {
  if (networks_.empty()) return false;
  // The address must be bare here: blanks, a port or brackets make it unparsable, and so not
  // trusted.
  const auto parsed = BareAddress(address);
  return parsed && Contains(*parsed);
}

std::string TrustedProxies::ClientOf(std::string_view peer, std::string_view forwarded,
                                     std::string* malformed) const {
  if (malformed) malformed->clear();
  if (forwarded.empty() || !Trusts(peer)) return std::string(peer);
  // From the right: each entry was written by the proxy in front of the one after it. The
  // first that is not a trusted proxy is the client; entries left of it are the client's own
  // and may say anything.
  std::optional<Network> leftmost;
  std::string_view rest = forwarded;
  while (!rest.empty()) {
    const auto comma = rest.rfind(',');
    const std::string_view entry =
        TrimBlanks(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
    if (entry.empty()) continue;  // an empty list element, as HTTP lists allow
    const auto address = ParseAddress(entry);
    if (!address) {
      if (malformed) *malformed = entry;
      return std::string(peer);
    }
    if (!Contains(*address)) return Text(*address);
    // Overwritten on each pass, so it ends as the leftmost address. It stays unset when the header
    // holds only blanks and commas, and the peer is returned.
    leftmost = address;
  }
  return leftmost ? Text(*leftmost) : std::string(peer);
}

std::string TrustedProxies::Describe() const {
  std::string out;
  for (const Network& n : networks_) {
    if (!out.empty()) out += ", ";
    out += Text(n) + "/" + std::to_string(n.prefix);
  }
  return out;
}

}  // namespace backend
