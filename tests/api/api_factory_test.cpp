/*
 * Checks how the factory's static state comes into being and what its endpoints share. It is set
 * either by the first Initialize or, without one, by the first GetApi, which falls back to an
 * offline transport. The fixture resets that state before and after each test, since a leftover
 * setup would make a later Initialize have no effect.
 */
#include "api/api_factory.h"

#include <gtest/gtest.h>

#include "api/account/login_api.h"
#include "api/account/password_api.h"
#include "api/account/user_api.h"
#include "api/test_api.h"
#include "tests/api/recording_api.h"

namespace {

using API::APIFactory;

class APIFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override { APIFactory::ResetForTesting(); }
  void TearDown() override { APIFactory::ResetForTesting(); }
};

TEST_F(APIFactoryTest, EveryEndpointSharesOneBasePathTransportAndDebugFlag) {
  auto owned = std::make_unique<api_test::RecordingApi>();
  // Kept for the identity check below, since owned gives the transport away in the next call.
  API::IApi* transport = owned.get();
  APIFactory::Initialize("http://base", std::move(owned), false);
  ASSERT_TRUE(APIFactory::IsInitialized());
  API::BaseApi* endpoints[] = {APIFactory::GetApi<API::LoginAPI>(),
                               APIFactory::GetApi<API::UserAPI>(),
                               APIFactory::GetApi<API::PasswordAPI>()};
  for (API::BaseApi* endpoint : endpoints) {
    ASSERT_NE(endpoint, nullptr);
    EXPECT_EQ(endpoint->BasePath(), "http://base");
    EXPECT_EQ(&endpoint->Api(), transport);
    EXPECT_FALSE(endpoint->DebugMode());
  }
  EXPECT_EQ(APIFactory::GetApi<API::LoginAPI>(), endpoints[0]) << "one instance per class";
  // The common base class is not an endpoint itself: asking for it gives null, not one of the
  // derived instances.
  EXPECT_EQ(APIFactory::GetApi<API::BaseApi>(), nullptr);
}

TEST_F(APIFactoryTest, FirstInitialisationWins) {
  APIFactory::Initialize("http://first", std::make_unique<api_test::RecordingApi>(), true);
  API::UserAPI* before = APIFactory::GetApi<API::UserAPI>();
  // Differs from the first call in all three arguments, so the checks below would notice if even
  // one of them were taken over.
  APIFactory::Initialize("http://second", std::make_unique<API::TestApi>(), false);
  API::UserAPI* after = APIFactory::GetApi<API::UserAPI>();
  EXPECT_EQ(before, after);
  EXPECT_EQ(after->BasePath(), "http://first");
  EXPECT_TRUE(after->DebugMode());
  EXPECT_NE(dynamic_cast<api_test::RecordingApi*>(&after->Api()), nullptr);
}

TEST_F(APIFactoryTest, FirstAskInitialisesOffline) {
  API::LoginAPI* login = APIFactory::GetApi<API::LoginAPI>();
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(APIFactory::IsInitialized());
  EXPECT_EQ(login->BasePath(), "");
  EXPECT_TRUE(login->DebugMode());
  EXPECT_NE(dynamic_cast<API::TestApi*>(&login->Api()), nullptr);
  int tokens = 0;
  // An empty token adds 1 and a filled one 100, so a total of 1 means one callback with an empty
  // token.
  login->Login({}, [&](API::TokenProxy t) { tokens += t.token.empty() ? 1 : 100; }, {});
  EXPECT_EQ(tokens, 1);
}

TEST_F(APIFactoryTest, BaseUrlIsConcatenatedAsAuthored) {
  auto owned = std::make_unique<api_test::RecordingApi>();
  api_test::RecordingApi* transport = owned.get();
  APIFactory::Initialize("http://host/", std::move(owned), false);
  APIFactory::GetApi<API::UserAPI>()->GetMe({}, {});
  ASSERT_EQ(transport->sent.size(), 1u);
  // The base ends in a slash and the path starts with one, and both are kept. A base URL therefore
  // has to be given without a trailing slash to get a single one.
  EXPECT_EQ(transport->sent[0].options.uri, "http://host//users/me");
}

}  // namespace
