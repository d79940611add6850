/*
 * Shows that the offline transport completes an operation inside the call itself, without a client
 * or a pump. Results are default records, an empty list or an empty optional, and the error
 * callback stays unused.
 */
#include "api/test_api.h"

#include <gtest/gtest.h>

#include "api/account/user_proxy.h"
#include "tests/api/api_test_support.h"

namespace {

using API::ErrorProxy;
using API::UserProxy;

TEST(TestApi, EveryOperationAnswersAtOnceWithTheEmptyResult) {
  API::TestApi api;
  API::IApi& transport = api;
  const API::RequestOptions options = api_test::Options("http://127.0.0.1:1/never");
  int records = 0, arrays = 0, deletes = 0, errors = 0;
  // The callback checks the values and counts its calls, because a callback that is not called
  // would pass its inner checks unnoticed.
  auto on_record = [&](UserProxy u) {
    EXPECT_EQ(u.id, 0);
    EXPECT_EQ(u.name, "");
    ++records;
  };
  auto on_error = [&](ErrorProxy) { ++errors; };
  transport.Post<UserProxy, ErrorProxy>(options, on_record, on_error);
  transport.Get<UserProxy, ErrorProxy>(options, on_record, on_error);
  transport.Put<UserProxy, ErrorProxy>(options, on_record, on_error);
  EXPECT_EQ(records, 3);
  // An answer with content adds 100, so a total of 1 proves one call and an empty list together.
  transport.GetArray<UserProxy, ErrorProxy>(
      options, [&](std::vector<UserProxy> all) { arrays += all.empty() ? 1 : 100; }, on_error);
  EXPECT_EQ(arrays, 1);
  transport.Delete<UserProxy, ErrorProxy>(
      options, [&](std::optional<UserProxy> u) { deletes += u ? 100 : 1; }, on_error);
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(errors, 0);
}

TEST(TestApi, AbsentResponseCallbackMakesItDoNothing) {
  API::TestApi api;
  int errors = 0;
  api.Post<UserProxy, ErrorProxy>(api_test::Options("x"), {}, [&](ErrorProxy) { ++errors; });
  // Without a response callback there is nothing to deliver, and that is not reported as an error.
  api.Delete<UserProxy, ErrorProxy>(api_test::Options("x"), {}, [&](ErrorProxy) { ++errors; });
  EXPECT_EQ(errors, 0);
}

}  // namespace
