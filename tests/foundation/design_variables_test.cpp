/*
 * Checks typed design values read from JSON files, showing and hiding scenes by name, and handing
 * a record to a controller in a newly loaded scene. One fixture writes its assets to a temporary
 * folder and gives that folder to the harness as an extra root. The other registers small scenes
 * and advances frames between a request and the check of its result.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "foundation/base_controller.h"
#include "foundation/base_data_controller.h"
#include "foundation/bool.h"
#include "foundation/data_controller.h"
#include "foundation/dont_destroy_on_load.h"
#include "foundation/float.h"
#include "foundation/int.h"
#include "foundation/int_array.h"
#include "foundation/type_constraint_attribute.h"
#include "foundation/vector3_variable.h"

namespace {

using engine::LoadMode;
using Tavrix::BaseController;
using Tavrix::BaseVariable;

engine::testing::HarnessOptions options_with_root(const std::filesystem::path& root) {
  engine::testing::HarnessOptions o;
  o.extra_asset_roots = {root};
  return o;
}

class DesignVariablesTest : public ::testing::Test {
 protected:
  // The assets member has to be declared before harness, whose options take its path. The files
  // are written after the harness exists, so a lookup has to find them at the time of the request.
  DesignVariablesTest()
      : assets(engine::testing::make_temp_dir("design-assets")),
        harness(options_with_root(assets)) {
    std::filesystem::create_directories(assets / "GameDesign");
    write("Speed", R"({"Value": 2.5})");
    write("Lives", R"({"Value": 3})");
    // Valid JSON, but larger than 2147483647, the top of a signed 32-bit integer.
    write("Huge", R"({"Value": 99999999999})");
    write("Debug", R"({"Value": true})");
    write("Steps", R"({"Value": [1, 2, 3]})");
    write("Spawn", R"({"Value": {"x": 1, "y": 2, "z": 3}})");
    // Cut off after the colon, so it does not parse.
    write("Broken", R"({"Value": )");
  }
  ~DesignVariablesTest() override { std::filesystem::remove_all(assets); }
  void write(const std::string& name, const std::string& body) {
    std::ofstream(assets / "GameDesign" / (name + ".json")) << body;
  }
  std::filesystem::path assets;
  engine::testing::Harness harness;
};

TEST_F(DesignVariablesTest, LoadsEachKindAndRefusesMissingOrMistyped) {
  EXPECT_FLOAT_EQ(BaseVariable::GetGameDesignStruct<Tavrix::Float>("Speed")->Value, 2.5f);
  EXPECT_EQ(BaseVariable::GetGameDesignStruct<Tavrix::Int>("Lives")->Value, 3);
  EXPECT_TRUE(BaseVariable::GetGameDesignStruct<Tavrix::Bool>("Debug")->Value);
  EXPECT_EQ(BaseVariable::GetGameDesignStruct<Tavrix::IntArray>("Steps")->Value,
            (std::vector<std::int32_t>{1, 2, 3}));
  auto spawn = BaseVariable::GetGameDesignStruct<Tavrix::Vector3Variable>("Spawn");
  ASSERT_TRUE(spawn);
  EXPECT_FLOAT_EQ(spawn->Value.z, 3.0f);

  // Each failure gives an empty result rather than a default value, so a caller can tell a missing
  // or mistyped value from a real zero.
  EXPECT_FALSE(BaseVariable::GetGameDesignStruct<Tavrix::Int>("NoSuchAsset"));
  EXPECT_FALSE(BaseVariable::GetGameDesignStruct<Tavrix::Int>("Huge")) << "beyond 32 bits";
  EXPECT_FALSE(BaseVariable::GetGameDesignStruct<Tavrix::Bool>("Lives")) << "wrong kind";
  EXPECT_FALSE(BaseVariable::GetGameDesignStruct<Tavrix::Int>("Broken"));
  // A name that steps out of the design folder gives nothing either.
  EXPECT_FALSE(BaseVariable::GetGameDesignStruct<Tavrix::Int>("../secrets"));
}

class ShowHideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder runs later than this loop, so it captures n by value. Each scene holds one
    // object with the scene's own name.
    for (const char* n : {"Base", "Popup"})
      harness.scenes().register_builder(n, [n](engine::Scene& s) { s.create_object(n); });
    harness.scenes().load_now("Base", LoadMode::Single);
  }
  // Counts instead of testing for presence, because one scene name can be loaded twice.
  int count(const std::string& name) {
    int n = 0;
    for (auto* s : harness.scenes().loaded_scenes()) n += s->name() == name;
    return n;
  }
  engine::testing::Harness harness;
};

TEST_F(ShowHideTest, AdditiveDuplicateCheckAndSingleModeNeverChecks) {
  // The result says whether the scene was already shown, not whether the call worked: an empty
  // name and a first show both give false.
  EXPECT_FALSE(BaseController::Show(""));
  EXPECT_FALSE(BaseController::Show("Popup", LoadMode::Additive));
  harness.advance_frames(1);
  EXPECT_TRUE(BaseController::Show("Popup", LoadMode::Additive)) << "already shown";
  harness.advance_frames(1);
  EXPECT_EQ(count("Popup"), 1);
  // The last argument turns the duplicate check off, so a second copy loads.
  EXPECT_FALSE(BaseController::Show("Popup", LoadMode::Additive, true));
  harness.advance_frames(1);
  EXPECT_EQ(count("Popup"), 2);
  // Takes away one of the two copies, and the empty name after it takes none.
  BaseController::Hide("Popup");
  BaseController::Hide("");
  harness.advance_frames(1);
  EXPECT_EQ(count("Popup"), 1);
  // Single mode gives false although Base is loaded, then replaces everything: one Base remains
  // and no Popup.
  EXPECT_FALSE(BaseController::Show("Base", LoadMode::Single));
  harness.advance_frames(1);
  EXPECT_EQ(count("Base"), 1);
  EXPECT_EQ(count("Popup"), 0);
}

struct Greeting {
  std::string text;
};

class GreetingController : public Tavrix::BaseDataController<Greeting> {
 public:
  void Initialize(Greeting data) override { received = data.text; }
  std::string received;
};

TEST_F(ShowHideTest, DataControllerReceivesRecordWhenItsSceneStarts) {
  harness.scenes().register_builder("Greet", [](engine::Scene& s) {
    s.create_object("Controller").add_component<GreetingController>();
  });
  // The record has to wait until the new scene's controller starts, so it is kept in
  // DataController as a Delivery. The last check shows that the handover also removes it, leaving
  // nothing for a later controller to pick up.
  Tavrix::BaseDataController<Greeting>::Show(Greeting{"olá"}, "Greet", LoadMode::Additive);
  harness.advance_frames(2);
  auto* c = harness.component<GreetingController>("Greet:Controller");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->received, "olá");
  EXPECT_FALSE(Tavrix::DataController::Exist<Tavrix::BaseDataController<Greeting>::Delivery>());
}

TEST_F(ShowHideTest, DontDestroyOnLoadSurvivesSingleLoad) {
  harness.scenes().register_builder("Keeper", [](engine::Scene& s) {
    s.create_object("Kept").add_component<Tavrix::DontDestroyOnLoad>();
  });
  harness.scenes().load_now("Keeper", LoadMode::Additive);
  BaseController::Show("Base");
  harness.advance_frames(1);
  // The marked object lives on in a scene named Survivors.
  EXPECT_NE(harness.find("Survivors:Kept"), nullptr);
  // Passes if Keeper is unloaded or no longer holds the object. The order matters, as the scene is
  // looked up only once it is known to be loaded.
  EXPECT_FALSE(harness.scenes().is_loaded("Keeper") &&
               harness.scenes().find_scene("Keeper")->find("Kept"));
}

TEST(TypeConstraintAttributeTest, HoldsItsType) {
  Tavrix::TypeConstraintAttribute attr(typeid(int));
  EXPECT_EQ(attr.Type(), std::type_index(typeid(int)));
  EXPECT_TRUE(attr.Accepts(typeid(int)));
  EXPECT_FALSE(attr.Accepts(typeid(float)));
}

}  // namespace
