/*
 * Turns the raw bytes of a request into an HttpRequest and an HttpResponse back into bytes,
 * touching no socket and keeping nothing between calls. ParseHead looks at the buffer from its
 * start each time: without the blank line it answers Incomplete, so a caller can read more and
 * call again. On Complete, head_size says where the body begins and body_size how long it is,
 * while request.body is left alone. Serialize builds the whole answer, head and body, as one
 * string.
 */
#include "backend/http_message.h"

#include <cctype>
#include <charconv>

#include "backend/error_body.h"

namespace backend {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, so a byte above 127 has to pass
  // through unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view path) {
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // %41 gives 4 * 16 + 1 = 65, an 'A'. A percent sign without two hex digits after it is kept as
    // it stands, and output is not decoded again: %2541 ends as %41.
    if (path[i] == '%' && i + 2 < path.size() && HexValue(path[i + 1]) >= 0 &&
        HexValue(path[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2]));
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}

}  // namespace

std::string HttpRequest::Header(std::string_view lower_name) const {
  // The first of repeated headers wins, and a missing header looks the same as an empty one.
  for (const auto& [name, value] : headers)
    if (name == lower_name) return value;
  return {};
}

HttpMessage::Head HttpMessage::ParseHead(std::string_view buffer, std::size_t max_head,
                                         HttpRequest& request, std::size_t& head_size,
                                         std::size_t& body_size) {
  const std::size_t end = buffer.find("\r\n\r\n");
  // More bytes may still bring the blank line, unless the buffer has already outgrown what a whole
  // head may take.
  if (end == std::string_view::npos)
    return buffer.size() > max_head ? Head::TooLarge : Head::Incomplete;
  if (end + 4 > max_head) return Head::TooLarge;
  head_size = end + 4;
  std::string_view head = buffer.substr(0, end);
  const std::size_t line_end = head.find("\r\n");
  const std::string_view line = head.substr(0, line_end);
  const std::size_t first = line.find(' ');
  const std::size_t last = line.rfind(' ');
  // With a single space first and last coincide, so the method, target or version is missing.
  if (first == std::string_view::npos || last == first) return Head::Bad;
  const std::string_view version = line.substr(last + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return Head::Bad;
  request.method = std::string(line.substr(0, first));
  // For "GET /a%20b?x=1 HTTP/1.1", first is 3 and last 14, so the target is the 10 characters
  // "/a%20b?x=1" and the path becomes "/a b".
  std::string_view target = line.substr(first + 1, last - first - 1);
  if (target.empty() || target.front() != '/') return Head::Bad;
  // Cut before decoding, so that an encoded %3F lands in the path as a question mark instead of
  // starting a query.
  target = target.substr(0, target.find_first_of("?#"));
  request.path = Decode(target);
  request.headers.clear();
  bool close = version == "HTTP/1.0";
  body_size = 0;
  std::size_t at = line_end == std::string_view::npos ? head.size() : line_end + 2;
  while (at < head.size()) {
    std::size_t next = head.find("\r\n", at);
    // The last field has no line end, because head stops before the blank line; at then passes
    // head.size() and the loop ends.
    if (next == std::string_view::npos) next = head.size();
    const std::string_view field = head.substr(at, next - at);
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0) return Head::Bad;
    std::string name = Lower(field.substr(0, colon));
    std::string value(TrimSpace(field.substr(colon + 1)));
    if (name == "content-length") {
      auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), body_size);
      // An empty, negative or overflowing length sets ec; for "12x" ptr stops at the x, short of
      // the end.
      if (ec != std::errc() || ptr != value.data() + value.size()) return Head::Bad;
    } else if (name == "transfer-encoding") {
      return Head::Bad;  // no game client streams a body; a length is required
    } else if (name == "connection") {
      const std::string v = Lower(value);
      if (v.find("close") != std::string::npos) close = true;
      if (v.find("keep-alive") != std::string::npos) close = false;
    }
    request.headers.emplace_back(std::move(name), std::move(value));
    at = next + 2;
  }
  request.keep_alive = !close;
  return Head::Complete;
}

std::string HttpMessage::ReasonPhrase(int status) {
  switch (status) {
    case 204:
      return "No Content";
    case 408:
      return "Request Timeout";
    case 431:
      return "Request Header Fields Too Large";
    default:
      return std::string(ErrorBody::ReasonPhrase(status));
  }
}

std::string HttpMessage::Serialize(const HttpResponse& response, bool keep_alive) {
  // Written into one buffer sized at once: every answer is built here.
  std::size_t size = 128 + response.content_type.size() + response.body.size();
  for (const auto& [name, value] : response.headers) size += name.size() + value.size() + 4;
  std::string out;
  out.reserve(size);
  out += "HTTP/1.1 ";
  out += std::to_string(response.status);
  out += ' ';
  out += ReasonPhrase(response.status);
  out += "\r\n";
  for (const auto& [name, value] : response.headers) {
    out += name;
    out += ": ";
    out += value;
    out += "\r\n";
  }
  if (!response.content_type.empty()) {
    out += "Content-Type: ";
    out += response.content_type;
    out += "\r\n";
  }
  // A 204 carries neither length nor body; on a kept connection the client would read stray body
  // bytes as the start of the next answer.
  if (response.status != 204) {
    out += "Content-Length: ";
    out += std::to_string(response.body.size());
    out += "\r\n";
  }
  out += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  if (response.status != 204) out += response.body;
  return out;
}

}  // namespace backend
