// Cup holders: the colour of every holder after each contact change (as tables), seven colour
// records per change, reports outside the seven ignored, holders colouring only their own
// material, and the contact reports of their areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/space/flat_piece.h"
#include "engine/testing/harness.h"
#include "foundation/data_event.h"
#include "games/cafe/cup_colors.h"
#include "games/cafe/group_manager.h"
#include "games/cafe/porta_copo.h"

namespace {

using engine::Color;
constexpr char R = 'R', G = 'G', Y = 'Y', W = 'W';

// Turns a colour into one letter, so that a row of holders can be compared as a string. A colour
// outside the four becomes '?', which matches no table row and so fails the test.
char Letter(const Color& c) {
  if (c == CupColors::Red) return R;
  if (c == CupColors::Green) return G;
  if (c == CupColors::Yellow) return Y;
  if (c == CupColors::White) return W;
  return '?';
}

// The tests play the part of the holders: they send CollidedGroup records on the event bus, the
// GroupManager works out the colours, and the SetCupColor records it sends back are collected in
// sent. ColoursFollowTheChain calls SetUp again for each row, so SetUp has to replace the scene,
// the manager and the connection.
class CupHoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.scenes().register_builder("Cups", [this](engine::Scene& s) {
      manager = &s.create_object("Manager").add_component<GroupManager>();
    });
    scene = harness.scenes().load_now("Cups", engine::LoadMode::Single);
    // Assigning to colours replaces the connection of an earlier SetUp. If two observers filled
    // sent, each colour would appear twice and a row would have fourteen letters.
    colours = Tavrix::DataEvent::Register<SetCupColor>(Tavrix::DataObserver<SetCupColor>::Callable(
        this, 1, [this](const SetCupColor& c) { sent.push_back(c); }));
    harness.advance_frames(1);
  }
  // Sends the contacts and returns the colours of the last update, holder 0 first.
  std::string After(std::vector<CollidedGroup> contacts) {
    // Clearing before each contact keeps only the answer to the last one: two contacts send
    // fourteen records, and seven are left.
    for (const CollidedGroup& c : contacts) {
      sent.clear();
      Tavrix::DataEvent::Notify(c);
    }
    std::string out;
    for (const SetCupColor& c : sent) out += Letter(c.color);
    return out;
  }
  // On(0, 1) reads as holder 0 touched by holder 1; Off ends the same contact.
  static CollidedGroup On(int touched, int by) { return {true, touched, by}; }
  static CollidedGroup Off(int touched, int by) { return {false, touched, by}; }

  engine::testing::Harness harness;
  engine::Scene* scene = nullptr;
  GroupManager* manager = nullptr;
  Tavrix::DataConnection colours;
  std::vector<SetCupColor> sent;
};

TEST_F(CupHoldersTest, ColoursFollowTheChain) {
  struct Case {
    const char* what;
    std::vector<CollidedGroup> contacts;
    std::string colours;
  };
  // A right link joins a holder to the next number up. Links that reach back to holder 0 are
  // green, as 0 and 1 after On(0, 1); right links cut off from 0 are yellow, as 2 and 3 after
  // On(2, 3). A wrong pair, as in On(1, 3), turns both red. When On(0, 1) follows it, holder 1
  // goes from red to green while 3 stays red.
  const std::vector<Case> cases = {
      {"0 touched by 1", {On(0, 1)}, "GGWWWWW"},
      {"1 touched by 3", {On(1, 3)}, "WRWRWWW"},
      {"3 leaves 1", {On(1, 3), Off(1, 3)}, "WWWWWWW"},
      {"2 touched by 3, no link at 0", {On(2, 3)}, "WWYYWWW"},
      {"a right link clears a wrong flag", {On(1, 3), On(0, 1)}, "GGWRWWW"},
      {"the whole chain", {On(0, 1), On(1, 2), On(2, 3), On(3, 4), On(4, 5), On(5, 6)}, "GGGGGGG"},
      {"a gap in the chain", {On(0, 1), On(2, 3), On(3, 4)}, "GGYYYWW"},
      {"0 touched wrongly", {On(0, 2)}, "RWRWWWW"},
  };
  for (const Case& c : cases) {
    // The manager adds up contacts, so those of one row would otherwise colour the next.
    SetUp();  // a fresh scene and manager per case
    EXPECT_EQ(After(c.contacts), c.colours) << c.what;
  }
}

TEST_F(CupHoldersTest, EveryChangeSendsSevenColoursInOrder) {
  sent.clear();
  // This link changes only holders 4 and 5, yet all seven get a record, in id order. That is what
  // lets After read a holder's number from its place in the string.
  Tavrix::DataEvent::Notify(On(4, 5));
  ASSERT_EQ(sent.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(sent[static_cast<std::size_t>(i)].id, i);
  // The manager keeps no colours once they have been sent.
  EXPECT_TRUE(manager->connectedPointsColors.empty());
  EXPECT_FALSE(manager->ReturnConnection(-1));
  // The link between 4 and 5 does not count as a connection for holder 0; On(0, 1) below connects
  // both its ends and leaves 2 out.
  EXPECT_FALSE(manager->ReturnConnection(0));
  Tavrix::DataEvent::Notify(On(0, 1));
  EXPECT_TRUE(manager->ReturnConnection(0));
  EXPECT_TRUE(manager->ReturnConnection(1));
  EXPECT_FALSE(manager->ReturnConnection(2));
}

TEST_F(CupHoldersTest, IdsOutsideTheSevenAreIgnoredWithAWarning) {
  engine::log::LogCapture log;
  sent.clear();
  // Valid ids run from 0 to 6. The bad id is once the touched holder and once the other one, as
  // either is enough to drop the report before any colour is sent.
  Tavrix::DataEvent::Notify(On(7, 1));
  Tavrix::DataEvent::Notify(On(2, -1));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(log.count("is ignored"), 2);
  // The ignored ids have added no entry of their own.
  EXPECT_EQ(manager->connectedPoints.size(), 7u);
}

TEST_F(CupHoldersTest, HoldersColourOnlyTheirOwnCopyAndReportUpperAreasOnly) {
  auto shared = std::make_shared<engine::Material>();
  std::vector<engine::FlatPiece*> bodies;
  std::vector<engine::BoxTrigger*> areas, uppers;
  for (int k = 0; k < 2; ++k) {
    engine::SceneObject& body = scene->create_object("Body" + std::to_string(k));
    auto& piece = body.add_component<engine::FlatPiece>();
    // Both pieces start from one material, so a holder that coloured it in place would change its
    // neighbour too.
    piece.sharedMaterial = shared;
    bodies.push_back(&piece);
    engine::SceneObject& holder = body.create_child("Holder");
    holder.add_component<PortaCopo>().myId = k;
    areas.push_back(&holder.add_component<engine::BoxTrigger>());
    auto& up = body.create_child("Up").add_component<engine::BoxTrigger>();
    up.tag = PortaCopo::kUpperTag;
    uppers.push_back(&up);
  }
  std::vector<CollidedGroup> heard;
  Tavrix::DataConnection c =
      Tavrix::DataEvent::Register<CollidedGroup>(Tavrix::DataObserver<CollidedGroup>::Callable(
          this, 2, [&](const CollidedGroup& g) { heard.push_back(g); }));
  auto* holder0 = scene->find("Body0/Holder")->get_component<PortaCopo>();
  // The callbacks are called directly, with no physics world: first the holder's own area, then
  // the other one. The upper area is given a tag but no id, so the 1 expected below has to be
  // found from the body it belongs to.
  holder0->on_contact_begin(*areas[0], *uppers[1]);
  holder0->on_contact_begin(*areas[0], *areas[1]);  // not an upper area: ignored
  holder0->on_contact_end(*areas[0], *uppers[1]);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_TRUE(heard[0].entered);
  EXPECT_EQ(heard[0].myColliderId, 0);
  EXPECT_EQ(heard[0].colliderId, 1);
  EXPECT_FALSE(heard[1].entered);

  // Only the holder with id 1 takes this record; the other body and the shared material must still
  // be white.
  Tavrix::DataEvent::Notify(SetCupColor{1, CupColors::Yellow});
  EXPECT_EQ(bodies[1]->drawn_material().GetColor(engine::Material::kColor), CupColors::Yellow);
  EXPECT_EQ(bodies[0]->drawn_material().GetColor(engine::Material::kColor), CupColors::White);
  EXPECT_EQ(shared->GetColor(engine::Material::kColor), CupColors::White);
}

TEST_F(CupHoldersTest, TheCupHoldersSceneChainsHoldersThroughItsPhysics) {
  // Two holders with real areas: holder 1 brought under holder 0 turns both green on the next
  // physics step.
  engine::SceneObject& world = scene->create_object("World");
  auto& physics = world.add_component<engine::PhysicsWorld>();
  for (int k = 0; k < 2; ++k) {
    engine::SceneObject& body = world.create_child("Body" + std::to_string(k));
    body.local_position = {0.5f * static_cast<float>(k), 0, 1};
    body.add_component<engine::FlatPiece>();
    engine::SceneObject& holder = body.create_child("Holder");
    holder.add_component<PortaCopo>().myId = k;
    auto& area = holder.add_component<engine::BoxTrigger>();
    // In height the area covers -0.01 to 0.05 around its body, and the upper area below covers
    // -0.064 to -0.052. The two of one body do not meet, so a holder does not touch itself.
    area.center = {0, 0.02f, 0};
    area.size = {0.14f, 0.06f, 0.05f};
    auto& up = body.create_child("Up").add_component<engine::BoxTrigger>();
    up.object().local_position = {0, -0.058f, 0};
    up.size = {0.1f, 0.012f, 0.05f};
    up.tag = PortaCopo::kUpperTag;
  }
  harness.advance_frames(1);
  // The bodies are still 0.5 apart in x, far wider than their areas, so this step finds no contact
  // between them.
  physics.Step();
  sent.clear();
  // Body1's upper area now covers heights 0.041 to 0.053 and overlaps Body0's area, which ends at
  // 0.05, by 0.009. Body1's own area starts at 0.095, clear of Body0, so the one contact is holder
  // 0 touched by holder 1.
  world.find("Body1")->local_position = {0, 0.105f, 1};
  physics.Step();
  std::string out;
  for (const SetCupColor& c : sent) out += Letter(c.color);
  EXPECT_EQ(out, "GGWWWWW");
}

}  // namespace
