/*
 * Pins the integer behind each listed StatusCode member, because error bodies carry the code as a
 * bare number. A table pairs members with literals, and one loop compares them, so renumbering a
 * member fails here instead of quietly changing how an error is read.
 */
#include "api/status_code.h"

#include <gtest/gtest.h>

namespace {

using API::StatusCode;

// The numbers are a wire contract with the backend's error body, so every one is pinned.
TEST(StatusCode, EveryMemberCarriesItsNumber) {
  // The values are written out rather than derived, so the table stays independent of the enum. A
  // new member needs its own row, since nothing here detects one that is left out. None at 0 and
  // Unknown at 999 lie outside the range of HTTP statuses and so cannot be mistaken for one that a
  // server sent.
  struct Case {
    StatusCode code;
    int value;
  } cases[] = {
      {StatusCode::None, 0},
      {StatusCode::Continue, 100},
      {StatusCode::SwitchingProtocols, 101},
      {StatusCode::Processing, 102},
      {StatusCode::Sucess, 200},
      {StatusCode::Created, 201},
      {StatusCode::Accepted, 202},
      {StatusCode::NonAuthoritativeInformation, 203},
      {StatusCode::NoContent, 204},
      {StatusCode::ResetContent, 205},
      {StatusCode::PartialContent, 206},
      {StatusCode::MultiStatus, 207},
      {StatusCode::AlreadyReported, 208},
      {StatusCode::IMUsed, 226},
      {StatusCode::MultipleChoices, 300},
      {StatusCode::MovedPermanently, 301},
      {StatusCode::Found, 302},
      {StatusCode::SeeOther, 303},
      {StatusCode::NotModified, 304},
      {StatusCode::UseProxy, 305},
      {StatusCode::TemporaryRedirect, 307},
      {StatusCode::PermanentRedirect, 308},
      {StatusCode::Unauthorized, 401},
      {StatusCode::PaymentRequired, 402},
      {StatusCode::Forbidden, 403},
      {StatusCode::BadRequest, 400},
      {StatusCode::WrongPassword, 401},
      {StatusCode::NotFound, 404},
      {StatusCode::MethodNotAllowed, 405},
      {StatusCode::NotAcceptable, 406},
      {StatusCode::ProxyAuthenticationRequired, 407},
      {StatusCode::RequestTimeout, 408},
      {StatusCode::Conflict, 409},
      {StatusCode::Gone, 410},
      {StatusCode::LengthRequired, 411},
      {StatusCode::PreconditionFailed, 412},
      {StatusCode::RequestEntityTooLarge, 413},
      {StatusCode::RequestUriTooLong, 414},
      {StatusCode::UnsupportedMediaType, 415},
      {StatusCode::RequestedRangeNotSatisfiable, 416},
      {StatusCode::ExpectationFailed, 417},
      {StatusCode::UnprocessableEntity, 422},
      {StatusCode::Locked, 423},
      {StatusCode::FailedDependency, 424},
      {StatusCode::UpgradeRequired, 426},
      {StatusCode::PreconditionRequired, 428},
      {StatusCode::TooManyRequest, 429},
      {StatusCode::RequestHeaderFieldsTooLarge, 431},
      {StatusCode::InternalServerError, 500},
      {StatusCode::NotImplemented, 501},
      {StatusCode::BadGateway, 502},
      {StatusCode::ServiceUnavailable, 503},
      {StatusCode::GatewayTimeout, 504},
      {StatusCode::HttpVersionNotSupported, 505},
      {StatusCode::VariantAlsoNegotiates, 506},
      {StatusCode::InsufficientStorage, 507},
      {StatusCode::LoopDetected, 508},
      {StatusCode::NotExtended, 510},
      {StatusCode::NetworkAuthenticationRequired, 511},
      {StatusCode::Unknown, 999},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<int>(c.code), c.value);
  // Checked while compiling, so a changed underlying size stops the build before any test runs.
  static_assert(sizeof(StatusCode) == 4);
  // Two names share 401, so they compare equal and cannot both be case labels in one switch. Code
  // that must tell them apart needs something besides the status, such as the path in the error
  // body.
  EXPECT_EQ(StatusCode::WrongPassword, StatusCode::Unauthorized);
}

}  // namespace
