#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// The proxies (load balancers) whose "X-Forwarded-For" the server believes, named by network.
// Behind a load balancer every connection comes from the balancer, so the limits that count by
// client address would put every player on one count; a trusted proxy's header says who the
// client is instead. Only the proxies' own entries are believed: each proxy appends the
// address it was reached from, so the client is the rightmost entry that is not a trusted
// proxy, and whatever the client wrote further left is ignored.
class TrustedProxies {
 public:
  // An address, or a network when `prefix` is shorter than the address. IPv4 (also written as
  // an IPv4-mapped IPv6 address) keeps its 4 bytes at the front of `bytes`.
  struct Network {
    bool v6 = false;
    std::array<unsigned char, 16> bytes{};
    int prefix = 0;
  };

  // "10.0.0.0/8", "192.0.2.7", "2001:db8::/32", "::1". Nothing, with the reason in `why`, for
  // anything else, bits set past the prefix included ("10.0.0.1/8" would trust far more than
  // its writer likely meant).
  static std::optional<Network> ParseNetwork(std::string_view text, std::string* why = nullptr);
  // One entry of the header: an address alone, IPv4 with a port ("192.0.2.7:5000"), or IPv6
  // in brackets with or without a port ("[2001:db8::1]:443"), blanks around it ignored.
  static std::optional<Network> ParseAddress(std::string_view text);

  TrustedProxies() = default;
  explicit TrustedProxies(std::vector<Network> networks) : networks_(std::move(networks)) {}

  bool empty() const { return networks_.empty(); }
  bool Trusts(std::string_view address) const;
  // The client of a request from `peer` carrying `forwarded` (every X-Forwarded-For value of
  // the request, joined by commas in order): `peer` when it is not trusted or sent none; else
  // the rightmost entry that is not a trusted proxy (the leftmost when all of them are). When
  // the entry in that place is not an address, `peer` is the answer and `malformed` gets the
  // entry (else it is emptied).
  std::string ClientOf(std::string_view peer, std::string_view forwarded,
                       std::string* malformed = nullptr) const;
  // "10.0.0.0/8, 2001:db8::/32", for the start-up line.
  std::string Describe() const;

 private:
  bool Contains(const Network& address) const;

  std::vector<Network> networks_;
};

}  // namespace backend
