/*
 * Checks that a text becomes a single URL path segment by percent-encoding its UTF-8 bytes, or is
 * refused when no encoding would keep it a segment.
 */
#include "api/account/path_segment.h"

#include <gtest/gtest.h>

namespace {

TEST(PathSegment, EncodesEverythingButUnreservedAndAt) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"ana@example.com", "ana@example.com"},
      {"A-Z_a.z~09", "A-Z_a.z~09"},
      {"a/b@x.com", "a%2Fb@x.com"},
      {"a?b#c", "a%3Fb%23c"},
      {"100%", "100%25"},
      {"a b+c", "a%20b%2Bc"},
      {"../x", "..%2Fx"},
      {"...", "..."},
      {"é", "%C3%A9"},
      {"\r\n", "%0D%0A"},
      {"123456", "123456"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    auto encoded = API::PathSegment::Encode(c.in);
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(*encoded, c.out);
  }
}

TEST(PathSegment, RefusesSegmentsAClientWouldCollapse) {
  // Dots are unreserved and stay as they are, so "." and ".." cannot be escaped away; "..." has no
  // special meaning and passes.
  for (const char* in : {"", ".", ".."}) {
    SCOPED_TRACE(in);
    EXPECT_FALSE(API::PathSegment::Encode(in).has_value());
  }
}

}  // namespace
