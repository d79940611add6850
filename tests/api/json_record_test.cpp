/*
 * Pins how JsonRecord turns payload structs into JSON text and JSON text back into records.
 * Writing keeps the order of the declared members, while reading returns an optional that is empty
 * when the text does not fit the record. The match mode passed to a read decides whether a key in
 * another letter case still fills its member. The tests share no state, since they call the record
 * type's static functions directly.
 */
#include "api/json_record.h"

#include <gtest/gtest.h>

#include "api/account/create_user_payload.h"
#include "api/account/send_email_proxy.h"
#include "api/account/update_user_payload.h"
#include "api/account/user_proxy.h"
#include "api/error_proxy.h"
#include "engine/net/iso8601.h"

namespace {

using API::JsonRecord;
using API::MemberMatch;

TEST(JsonRecord, WritesMembersInDeclarationOrderWithTheirJsonTypes) {
  API::CreateUserPayload payload{"Ana", "119", "ana@example.com", "pw", true};
  EXPECT_EQ(
      JsonRecord<API::CreateUserPayload>::Write(payload).dump(),
      R"({"name":"Ana","phone":"119","email":"ana@example.com","password":"pw","hasAcceptedTerms":true})");
  // A default payload still writes all five members, so an empty string or false does not drop a
  // key.
  API::CreateUserPayload empty;
  EXPECT_EQ(JsonRecord<API::CreateUserPayload>::Write(empty).dump(),
            R"({"name":"","phone":"","email":"","password":"","hasAcceptedTerms":false})");
}

TEST(JsonRecord, UnsetEmailIsLeftOutOfTheUpdate) {
  API::UpdateUserPayload payload;
  payload.name = "Ana";
  // An empty phone is still a value and is written as "". The email is left out while it is unset,
  // so it shows up once it is assigned below.
  payload.phone = "";
  EXPECT_EQ(JsonRecord<API::UpdateUserPayload>::Write(payload).dump(),
            R"({"name":"Ana","phone":""})");
  payload.email = "a@b.co";
  EXPECT_EQ(JsonRecord<API::UpdateUserPayload>::Write(payload).dump(),
            R"({"name":"Ana","phone":"","email":"a@b.co"})");
}

TEST(JsonRecord, ReadsByExactNameForResultsAndIgnoringCaseForErrors) {
  // "ID" and "Email" differ from their members in case alone, and "extra" has no member. An exact
  // read still succeeds and leaves id at 0, because unmatched keys are ignored rather than
  // refused.
  const char* text = R"({"ID": 7, "name": "Ana", "Email": "a@b.co", "phone": "1", "extra": [1]})";
  auto exact = JsonRecord<API::UserProxy>::Parse(text, MemberMatch::Exact);
  ASSERT_TRUE(exact.has_value());
  EXPECT_EQ(exact->id, 0);  // "ID" is not "id"
  EXPECT_EQ(exact->name, "Ana");
  EXPECT_EQ(exact->email, "");
  EXPECT_EQ(exact->phone, "1");
  auto loose = JsonRecord<API::UserProxy>::Parse(text, MemberMatch::IgnoreCase);
  ASSERT_TRUE(loose.has_value());
  EXPECT_EQ(loose->id, 7);
  EXPECT_EQ(loose->email, "a@b.co");
}

TEST(JsonRecord, TextsThatDoNotFitAreUnreadable) {
  // A single bad member fails the whole text instead of giving a partly filled record. 4294967296
  // is 2^32, which would wrap to 0 in 32 bits, so it has to be refused, not converted.
  for (const char* text : {
           "",
           "not json",
           "[]",
           "42",
           "\"text\"",
           R"({"id": "7"})",
           R"({"id": 7.5})",
           R"({"id": 4294967296})",
           R"({"name": ["a"]})",
           R"({"name": 5})",
           R"({"email": {}})",
           R"({"id": 1,)",
       }) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(JsonRecord<API::UserProxy>::Parse(text, MemberMatch::Exact).has_value());
  }
}

TEST(JsonRecord, AbsentAndNullMembersKeepDefaults) {
  // Null is treated like a missing key, whereas a number or a list under the same name makes the
  // text unreadable.
  auto user = JsonRecord<API::UserProxy>::Parse(R"({"name": null})", MemberMatch::Exact);
  ASSERT_TRUE(user.has_value());
  EXPECT_EQ(user->id, 0);
  EXPECT_EQ(user->name, "");
  auto error = JsonRecord<API::ErrorProxy>::Parse("{}", MemberMatch::IgnoreCase);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->statusCode, API::StatusCode::None);
  EXPECT_FALSE(error->timestamp.has_value());
  EXPECT_FALSE(error->path.has_value());
}

TEST(JsonRecord, DateTimesAndStatusCodes) {
  auto sent = JsonRecord<API::SendEmailProxy>::Parse(
      R"({"isEmailSent": true, "expiresAt": "2026-01-02T03:04:05.000Z"})", MemberMatch::Exact);
  ASSERT_TRUE(sent.has_value());
  EXPECT_TRUE(sent->isEmailSent);
  EXPECT_EQ(sent->expiresAt, engine::parse_iso8601("2026-01-02T03:04:05Z"));
  EXPECT_FALSE(
      JsonRecord<API::SendEmailProxy>::Parse(R"({"expiresAt": "soon"})", MemberMatch::Exact));
  EXPECT_FALSE(
      JsonRecord<API::SendEmailProxy>::Parse(R"({"isEmailSent": "true"})", MemberMatch::Exact));

  auto error =
      JsonRecord<API::ErrorProxy>::Parse(R"({"STATUSCODE": 418})", MemberMatch::IgnoreCase);
  ASSERT_TRUE(error.has_value());
  // The cast compares raw numbers, so the test needs no enumerator for 418.
  EXPECT_EQ(static_cast<int>(error->statusCode), 418);
}

TEST(JsonRecord, ArraysOfRecords) {
  auto users = JsonRecord<API::UserProxy>::ParseArray(R"([{"id":1},{"id":2}])", MemberMatch::Exact);
  ASSERT_TRUE(users.has_value());
  ASSERT_EQ(users->size(), 2u);
  EXPECT_EQ((*users)[1].id, 2);
  EXPECT_TRUE(JsonRecord<API::UserProxy>::ParseArray("[]", MemberMatch::Exact)->empty());
  EXPECT_FALSE(JsonRecord<API::UserProxy>::ParseArray(R"({"id":1})", MemberMatch::Exact));
  // The valid first element is not handed back when a later one is no record.
  EXPECT_FALSE(JsonRecord<API::UserProxy>::ParseArray(R"([{"id":1}, 3])", MemberMatch::Exact));
}

TEST(JsonRecord, DeepNestingIsRefusedBeforeParsing) {
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(JsonRecord<API::UserProxy>::ParseArray(deep, MemberMatch::Exact));
  // Ignoring an unknown key does not exempt its value from the depth limit: here 100 lists sit
  // under "x".
  std::string object =
      R"({"name": "a", "x": )" + std::string(100, '[') + std::string(100, ']') + "}";
  EXPECT_FALSE(JsonRecord<API::UserProxy>::Parse(object, MemberMatch::Exact));
}

}  // namespace
