// Trigger areas: which shapes overlap (as a table), and the begin / stay / end reports of the
// fixed step, one stay per step, in an order that does not change between runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_handler.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

WorldShape box(Vec3 c, Vec3 half, Quat r = {}) {
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  s.centre = c;
  s.half_size = half;
  s.rotation = r;
  return s;
}
// Sets no kind, so it relies on a default-made WorldShape being a sphere.
WorldShape sphere(Vec3 c, float radius) {
  WorldShape s;
  s.centre = c;
  s.radius = radius;
  return s;
}

// Touching counts as overlap: two unit spheres meet at distance 2 but not at 2.01. The turned box
// reaches 1.414 along x and the straight one 1, so they meet below 2.414, which puts 2.3 in and
// 2.5 out. The sphere off the corner has its centre 0.8 from the corner on both axes, which is
// 1.13 away and beyond its radius of 1.
TEST(OverlapTable, ShapesMeetAsGeometrySays) {
  struct Case {
    const char* what;
    WorldShape a, b;
    bool overlap;
  };
  const Quat turn45 = Quat::axis_angle({0, 0, 1}, 45);
  const Case cases[] = {
      {"spheres apart", sphere({0, 0, 0}, 1), sphere({2.01f, 0, 0}, 1), false},
      {"spheres touching", sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1), true},
      {"spheres nested", sphere({0, 0, 0}, 3), sphere({0.5f, 0, 0}, 1), true},
      {"boxes side by side", box({0, 0, 0}, {1, 1, 1}), box({2.01f, 0, 0}, {1, 1, 1}), false},
      {"boxes faces touching", box({0, 0, 0}, {1, 1, 1}), box({2, 0, 0}, {1, 1, 1}), true},
      {"boxes overlapping", box({0, 0, 0}, {1, 1, 1}), box({1.5f, 1.5f, 0}, {1, 1, 1}), true},
      // A box turned 45 degrees reaches sqrt(2) along x: corner-first it touches sooner.
      {"turned box corner in", box({0, 0, 0}, {1, 1, 1}), box({2.3f, 0, 0}, {1, 1, 1}, turn45),
       true},
      {"turned box corner out", box({0, 0, 0}, {1, 1, 1}), box({2.5f, 0, 0}, {1, 1, 1}, turn45),
       false},
      // Diagonal gap that only the edge axes see is covered by the face axes here in 2D.
      {"turned boxes diagonal apart", box({0, 0, 0}, {1, 1, 1}, turn45),
       box({2.0f, 2.0f, 0}, {1, 1, 1}, turn45), false},
      {"sphere by box face", box({0, 0, 0}, {1, 1, 1}), sphere({1.9f, 0, 0}, 1), true},
      {"sphere off box corner", box({0, 0, 0}, {1, 1, 1}), sphere({1.8f, 1.8f, 0}, 1), false},
      {"sphere inside box", box({0, 0, 0}, {5, 5, 5}), sphere({1, 1, 1}, 0.1f), true},
      {"thin boxes crossing", box({0, 0, 0}, {1, 0.01f, 0.01f}),
       box({0, 0, 0}, {1, 0.01f, 0.01f}, Quat::axis_angle({0, 1, 0}, 90)), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlaps(c.a, c.b), c.overlap) << c.what;
    // The answer must not depend on which shape comes first. The mixed rows all list the box
    // first, so this swap is what covers the sphere-first call.
    EXPECT_EQ(overlaps(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
}

// Writes every report it hears as "begin A-B" (self first).
class Recorder : public Component, public ContactHandler {
 public:
  // Has to be set before the first report, because add() dereferences it unchecked; area() does so
  // as it creates the component.
  std::vector<std::string>* log = nullptr;
  void on_contact_begin(Collider& self, Collider& other) override { add("begin", self, other); }
  void on_contact_stay(Collider& self, Collider& other) override { add("stay", self, other); }
  void on_contact_end(Collider& self, Collider& other) override { add("end", self, other); }

 private:
  void add(const char* what, Collider& self, Collider& other) {
    log->push_back(std::string(what) + " " + self.tag + "-" + other.tag);
  }
};

class ContactsTest : public ::testing::Test {
 protected:
  testing::Harness harness;
  Scene* scene = nullptr;
  PhysicsWorld* world = nullptr;
  std::vector<std::string> log;

  void SetUp() override {
    // The world is created inside the builder, so the pointer is set by the time load_now returns
    // the scene.
    harness.scenes().register_builder("Physics", [this](Scene& s) {
      world = &s.create_object("Physics").add_component<PhysicsWorld>();
    });
    scene = harness.scenes().load_now("Physics", LoadMode::Single);
  }
  // Makes an object with a Recorder and a trigger of type T. The tag goes on the trigger as well
  // as the object, since the Recorder writes the trigger's tag. Sizes stay at the trigger's
  // defaults, so the distances used in the tests depend on those defaults.
  template <class T>
  T& area(const std::string& tag, Vec3 at) {
    SceneObject& o = scene->create_object(tag);
    o.local_position = at;
    o.add_component<Recorder>().log = &log;
    T& c = o.add_component<T>();
    c.tag = tag;
    return c;
  }
  // Hands over the log and leaves it empty, so each check sees only the reports made since the
  // previous call.
  std::vector<std::string> take() { return std::exchange(log, {}); }
};

// The step that finds a new overlap reports begin alone; stay starts with the next step. After B
// moves away two steps run but only one end per side is expected, so a contact that has ended must
// not be reported again.
TEST_F(ContactsTest, BeginThenOneStayPerStepThenEnd) {
  area<SphereTrigger>("A", {0, 0, 0});
  BoxTrigger& b = area<BoxTrigger>("B", {5, 0, 0});
  world->Step();
  EXPECT_TRUE(take().empty());
  b.object().local_position = {0.9f, 0, 0};
  world->Step();
  EXPECT_EQ(take(), (std::vector<std::string>{"begin A-B", "begin B-A"}));
  world->Step();
  world->Step();
  EXPECT_EQ(take(), (std::vector<std::string>{"stay A-B", "stay B-A", "stay A-B", "stay B-A"}));
  b.object().local_position = {3, 0, 0};
  world->Step();
  world->Step();
  EXPECT_EQ(take(), (std::vector<std::string>{"end A-B", "end B-A"}));
}

TEST_F(ContactsTest, StepsFollowTheFixedClockNotTheFrames) {
  harness.runtime().time().set_fixed_step(0.02);
  area<SphereTrigger>("A", {0, 0, 0});
  area<SphereTrigger>("B", {0.5f, 0, 0});
  harness.advance_frames(6);  // 0.1 s: five steps
  const std::vector<std::string> got = take();
  // Five steps with two reports each make ten: a begin pair in the first step and a stay pair in
  // each of the other four. Index 8 is therefore the first report of the fifth step.
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(got[0], "begin A-B");
  EXPECT_EQ(got[8], "stay A-B");
  EXPECT_EQ(world->steps(), 5);
}

// Pairs follow the order in which the objects were created, A-B, A-C, B-C, and both sides of a
// pair report before the next pair starts.
TEST_F(ContactsTest, ReportsComeInHierarchyPairOrderEveryRun) {
  area<SphereTrigger>("A", {0, 0, 0});
  area<SphereTrigger>("B", {0.5f, 0, 0});
  area<SphereTrigger>("C", {1.0f, 0, 0});
  world->Step();
  EXPECT_EQ(take(), (std::vector<std::string>{"begin A-B", "begin B-A", "begin A-C", "begin C-A",
                                              "begin B-C", "begin C-B"}));
}

TEST_F(ContactsTest, ADisabledAreaEndsItsContactsAndADestroyedOneIsForgotten) {
  area<SphereTrigger>("A", {0, 0, 0});
  SphereTrigger& b = area<SphereTrigger>("B", {0.5f, 0, 0});
  // C is 0.6 from A but 1.1 from B, so it meets only A. That is why disabling B ends a single pair
  // while A and C go on staying.
  SphereTrigger& c = area<SphereTrigger>("C", {-0.6f, 0, 0});
  world->Step();
  take();
  b.set_enabled(false);
  world->Step();
  EXPECT_EQ(take(), (std::vector<std::string>{"end A-B", "end B-A", "stay A-C", "stay C-A"}));
  c.object().destroy();
  harness.advance_frames(1);  // the destruction happens at the end of the frame
  // Drops whatever the frame itself reported, so the next check shows that a later step says
  // nothing more about the destroyed C.
  take();
  world->Step();
  EXPECT_TRUE(take().empty());
}

// The trigger sits on the child while the Recorder sits on the parent, so the report arrives only
// because body names the parent. Self is still the child's trigger, hence the tag \"edge\". The
// other object has no Recorder, so one line is logged instead of two.
TEST_F(ContactsTest, AreasReportToTheirBody) {
  SceneObject& piece = scene->create_object("Piece");
  piece.add_component<Recorder>().log = &log;
  SceneObject& edge = piece.create_child("Edge");
  BoxTrigger& t = edge.add_component<BoxTrigger>();
  t.tag = "edge";
  t.body = &piece;
  SphereTrigger& other = scene->create_object("Other").add_component<SphereTrigger>();
  other.tag = "other";
  world->Step();
  EXPECT_EQ(take(), (std::vector<std::string>{"begin edge-other"}));
}

}  // namespace
}  // namespace engine
