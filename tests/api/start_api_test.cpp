/*
 * Checks how StartAPI picks a deployment entry and uses it to set up the process-wide APIFactory.
 * Start looks for the chosen environment, then initializes the factory with that entry's URL and
 * debug flag and a REST transport. The first setup of the factory wins: a later Start, or a Start
 * after someone has already asked for an API, changes nothing. The last tests read the entry list
 * itself, from the shipped asset and from hand-written JSON.
 */
#include "api/start_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "api/account/user_api.h"
#include "api/api_factory.h"
#include "api/rest_client_api.h"
#include "api/test_api.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/platform/resources.h"

namespace {

using API::APIFactory;
using API::DeploymentEnviromentScriptable;
using API::DeploymentEnvironments;

// The factory's state is global, so it is reset on both sides of a test: before, to drop what
// other suites left, and after, to leave nothing behind.
class StartAPITest : public ::testing::Test {
 protected:
  void SetUp() override { APIFactory::ResetForTesting(); }
  void TearDown() override { APIFactory::ResetForTesting(); }

  API::StartAPI start;
};

TEST_F(StartAPITest, UsesTheFirstEntryOfTheChosenEnvironment) {
  start.DeployEnviroment = DeploymentEnvironments::QA;
  // Two entries match QA. The debug flag of false shows that the URL and the flag both come from
  // the first match, not a mix of the two.
  start.DeploymentEnviroments = {{DeploymentEnvironments::Development, "http://dev", true},
                                 {DeploymentEnvironments::QA, "http://qa-1", false},
                                 {DeploymentEnvironments::QA, "http://qa-2", true}};
  start.Start();
  ASSERT_TRUE(APIFactory::IsInitialized());
  API::UserAPI* users = APIFactory::GetApi<API::UserAPI>();
  EXPECT_EQ(users->BasePath(), "http://qa-1");
  EXPECT_FALSE(users->DebugMode());
  // The base path alone would not prove that requests go out; the cast confirms the network
  // transport, not the offline one.
  EXPECT_NE(dynamic_cast<API::RestClientAPI*>(&users->Api()), nullptr);
}

TEST_F(StartAPITest, ActsWhenItsSceneStartsAndOnlyOnce) {
  engine::Runtime runtime;
  runtime.scenes().register_builder("Splash", [](engine::Scene& scene) {
    auto& component = scene.create_object("API").add_component<API::StartAPI>();
    component.DeploymentEnviroments = {{DeploymentEnvironments::Development, "http://dev", true}};
  });
  // Loading builds the objects at once, but the component's Start waits for the next runtime step,
  // so the factory is still empty here.
  runtime.scenes().load_now("Splash", engine::LoadMode::Single);
  EXPECT_FALSE(APIFactory::IsInitialized()) << "waits for the first frame";
  runtime.step(0.016);
  ASSERT_TRUE(APIFactory::IsInitialized());
  EXPECT_EQ(APIFactory::GetApi<API::UserAPI>()->BasePath(), "http://dev");
  auto* component = runtime.scenes().find_object("API")->get_component<API::StartAPI>();
  // Changing the entry first makes a second setup visible: if Start acted again, the base path
  // would become the new URL.
  component->DeploymentEnviroments[0].Url = "http://elsewhere";
  component->Start();
  runtime.step(0.016);
  EXPECT_EQ(APIFactory::GetApi<API::UserAPI>()->BasePath(), "http://dev");
}

TEST_F(StartAPITest, OverrideUrlPointsTheEntryAtAnotherServer) {
  start.DeploymentEnviroments = {
      {DeploymentEnvironments::Development, "http://127.0.0.1:8080", true}};
  // The override replaces the URL alone. The debug flag still comes from the matched entry, so a
  // matching entry is needed even with an override.
  start.OverrideUrl = "http://127.0.0.1:40123";
  start.Start();
  EXPECT_EQ(APIFactory::GetApi<API::UserAPI>()->BasePath(), "http://127.0.0.1:40123");
  EXPECT_TRUE(APIFactory::GetApi<API::UserAPI>()->DebugMode());
}

TEST_F(StartAPITest, MissingEnvironmentWarnsAndLeavesTheRegistryAlone) {
  engine::log::LogCapture log;
  start.DeployEnviroment = DeploymentEnvironments::Production;
  start.DeploymentEnviroments = {{DeploymentEnvironments::Development, "http://dev", true}};
  start.Start();
  EXPECT_FALSE(APIFactory::IsInitialized());
  // The warning names the missing environment, so the text depends on the enumerator's name as
  // well as on the fixed wording.
  EXPECT_TRUE(
      log.contains("WARNING: Production is not added on API.StartAPI please change deploy "
                   "or add another DeploymentEnviromentScriptable"));
  EXPECT_EQ(log.count(engine::log::Level::Warning), 1);
}

TEST_F(StartAPITest, AnEarlierAskKeepsTheRunOffline) {
  // Asking for an API before any setup fills the factory with the offline transport and an empty
  // base path. Start then finds it taken and leaves it, so a component that asks too early keeps
  // the whole run offline.
  APIFactory::GetApi<API::UserAPI>();
  start.DeploymentEnviroments = {{DeploymentEnvironments::Development, "http://dev", true}};
  start.Start();
  EXPECT_NE(dynamic_cast<API::TestApi*>(&APIFactory::GetApi<API::UserAPI>()->Api()), nullptr);
  EXPECT_EQ(APIFactory::GetApi<API::UserAPI>()->BasePath(), "");
}

TEST(DeploymentAsset, HasOneEntryPerEnvironmentAndTheLocalOneIsTheReferenceServer) {
  // The test reads the real asset from the source tree, so the variable must be set by whatever
  // runs it.
  const char* root = std::getenv("GAME_SOURCE_ROOT");
  ASSERT_NE(root, nullptr);
  engine::Resources resources({std::filesystem::path(root) / "assets"});
  auto entries = API::StartAPI::LoadDeploymentAsset(resources);
  ASSERT_EQ(entries.size(), 3u);
  std::set<DeploymentEnvironments> seen;
  for (const auto& e : entries) {
    // Insert reports false for a value already present, so three entries without a repeat are
    // three different environments.
    EXPECT_TRUE(seen.insert(e.DeploymentEnvironment).second);
    EXPECT_EQ(e.Url.back() == '/', false) << "a trailing slash doubles every path";
    if (e.DeploymentEnvironment == DeploymentEnvironments::Development) {
      // A result of 0 from rfind at position 0 means the URL starts with this text, whatever the
      // port.
      EXPECT_EQ(e.Url.rfind("http://127.0.0.1:", 0), 0u);
    }
  }
}

TEST(DeploymentAsset, EntriesThatDoNotFitAreSkippedInOrder) {
  // Seven entries, of which two fit. An environment may be given by name or by number, so 2 is
  // read as Production, but 7 and "Staging" are not known. A URL or debug flag of the wrong type
  // rejects its entry, while a missing debug flag means false.
  auto json = engine::Json::parse(R"({"deployments": [
      {"DeploymentEnvironment": "QA", "Url": "http://a", "IsDebug": true},
      {"DeploymentEnvironment": "Staging", "Url": "http://b"},
      {"DeploymentEnvironment": 2, "Url": "http://c"},
      {"DeploymentEnvironment": 7, "Url": "http://d"},
      {"DeploymentEnvironment": "QA", "Url": 5},
      {"DeploymentEnvironment": "QA", "Url": "http://e", "IsDebug": "yes"},
      "not an object"]})");
  ASSERT_TRUE(json.has_value());
  engine::log::LogCapture log;
  auto entries = DeploymentEnviromentScriptable::ListFromJson(*json);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Url, "http://a");
  EXPECT_TRUE(entries[0].IsDebug);
  EXPECT_EQ(entries[1].DeploymentEnvironment, DeploymentEnvironments::Production);
  EXPECT_FALSE(entries[1].IsDebug);
  // One warning for each skipped entry: 7 - 2 = 5.
  EXPECT_EQ(log.count(engine::log::Level::Warning), 5);
}

}  // namespace
