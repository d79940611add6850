// The word-lines puzzle with simulated contacts: dealing (once per piece, afresh per visit),
// the joints' alignment at the tolerance, word order, pulling apart, the snap and `Finished`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/animation/animator.h"
#include "engine/core/tween_runner.h"
#include "games/cafe/extensions.h"
#include "tests/games/cafe/puzzle_fixture.h"

namespace cafe_test {
namespace {

// Elements come out by ascending draw. With 30, 10, 20 the elements 0, 1, 2 are ranked third,
// first and second, which gives 1, 2, 0.
TEST(ShuffleList, YieldsEachElementOnceInTheOrderOfItsDraws) {
  struct Case {
    std::vector<std::int32_t> draws;
    std::vector<std::int16_t> order;
  };
  const Case cases[] = {
      {{30, 10, 20}, {1, 2, 0}}, {{0, 1, 2}, {0, 1, 2}},
      {{5, 5, 1}, {2, 0, 1}},  // equal draws keep their input order
      {{7, 7, 7}, {0, 1, 2}},    {{2147483646, 0, 1073741823}, {1, 2, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Extensions::ShuffleList<std::int16_t>({0, 1, 2}, Draws(c.draws)), c.order);
  // Without a source of draws the order can't be predicted, so sorting the result checks only that
  // no element is lost or doubled.
  for (int run = 0; run < 50; ++run) {
    auto order = Extensions::ShuffleList<std::int16_t>({0, 1, 2});
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::int16_t>{0, 1, 2}));
  }
}

TEST_F(PuzzleTest, PiecesAreDealtTheWordOrderAsTheyFirstShow) {
  // Words go by the order of showing, not by name: C shows first and takes 1, A takes 2, and B
  // takes the remaining 0.
  Open({30, 10, 20});  // order 1, 2, 0
  Show("C");
  EXPECT_EQ(Piece("C").Id(), 1);
  EXPECT_TRUE(Piece("C").wordsObjects[1]->active_self());
  EXPECT_FALSE(Piece("C").wordsObjects[0]->active_self());
  // A piece that has not been shown yet has the id -1.
  EXPECT_EQ(Piece("A").Id(), -1);
  // With fewer than three dealt, nothing has neighbours and nothing attaches.
  Show("A");
  // Words 1 and 2 are neighbours touching in the right order, so only the undealt third piece
  // keeps them from joining.
  Touch(Piece("C"), Piece("A"));
  EXPECT_EQ(Piece("C").NextLine, nullptr);
  EXPECT_FALSE(Piece("C").AttachedBottom);
  Show("B");
  EXPECT_EQ(Piece("A").Id(), 2);
  EXPECT_EQ(Piece("B").Id(), 0);
  EXPECT_EQ(lines->CurrentInstantiatedLine(), 3);
  // Linked in word order: B (0) -> C (1) -> A (2).
  EXPECT_EQ(Piece("B").NextLine, &Piece("C"));
  EXPECT_EQ(Piece("C").PreviousLine, &Piece("B"));
  EXPECT_EQ(Piece("C").NextLine, &Piece("A"));
  EXPECT_EQ(Piece("A").NextLine, nullptr);
  // The list is in word order, although the pieces were shown as C, A, B.
  EXPECT_EQ(lines->ActivatedLines(), (std::vector<Line*>{&Piece("B"), &Piece("C"), &Piece("A")}));
}

TEST_F(PuzzleTest, APieceHiddenAndShownAgainIsDealtOnceAndRegisteredOnce) {
  Open();
  Show("A");
  // Hiding and showing runs the activation again; a second deal would raise the count to 2 and use
  // up a word meant for another piece.
  Piece("A").object().set_active(false);
  Show("A");  // before all three are dealt
  EXPECT_EQ(lines->CurrentInstantiatedLine(), 1);
  EXPECT_EQ(lines->ActivatedLines().size(), 1u);
  Show("B");
  Show("C");
  const std::int16_t kept = Piece("A").Id();
  Piece("A").object().set_active(false);
  Show("A");  // after
  EXPECT_EQ(Piece("A").Id(), kept);
  EXPECT_EQ(lines->ActivatedLines().size(), 3u);
  // Three different ids among three pieces rule out a word dealt twice.
  std::set<std::int16_t> words;
  for (Line* l : pieces) words.insert(l->Id());
  EXPECT_EQ(words, (std::set<std::int16_t>{0, 1, 2}));
}

TEST_F(PuzzleTest, EveryVisitDealsAfreshWithANewShuffle) {
  Open({30, 10, 20});
  ShowAll();
  EXPECT_EQ(Piece("A").Id(), 1);
  // Ascending draws leave the order at 0, 1, 2, so A now gets 0 where the first visit gave it 1.
  Open({10, 20, 30});  // the next visit: a new scene, a new puzzle
  EXPECT_EQ(lines->CurrentInstantiatedLine(), 0);
  ShowAll();
  EXPECT_EQ(Piece("A").Id(), 0);
  EXPECT_EQ(Piece("C").Id(), 2);
  Join();
  harness.advance_frames(1);
  // The first puzzle was never joined, so the single count comes from the second one.
  EXPECT_EQ(finished, 1);
}

// A float quaternion holds 5 degrees only approximately (axis_angle(5) measures 4.99997): the
// tolerance case uses the nearest turn about z that measures at least the angle asked.
engine::Quat TurnOfAtLeast(float degrees) {
  engine::Quat q = engine::Quat::axis_angle({0, 0, 1}, degrees);
  while (Line::AngleBetween({}, q) < degrees) {
    // Lowering w by one float step widens the turn by the least amount, and z is recomputed to
    // keep the quaternion at unit length. The root is positive, so this works only for turns that
    // are not negative; at 0 degrees the loop does not run.
    q.w = std::nextafter(q.w, 0.0f);
    q.z = std::sqrt(1.0f - q.w * q.w);
  }
  return q;
}

TEST_F(PuzzleTest, JointsNeedTheTurnStrictlyWithinTheTolerance) {
  struct Case {
    float degrees;
    bool attaches;
  };
  // The limit itself is already too much: 4.9 attaches in both directions, while 5.0 does not.
  for (const Case c : {Case{0, true}, Case{4.9f, true}, Case{-4.9f, true}, Case{5.0f, false},
                       Case{5.1f, false}, Case{30, false}}) {
    SCOPED_TRACE(c.degrees);
    // A new puzzle for each case, so no joint is left over from the one before.
    Open();
    ShowAll();
    ByWord(1).object().local_rotation =
        c.degrees < 0 ? engine::Quat::axis_angle({0, 0, 1}, c.degrees) : TurnOfAtLeast(c.degrees);
    // The angle is taken between the piece and its next one, so turning word 1 changes the answer
    // of word 0.
    EXPECT_EQ(ByWord(0).ValidRotation(), c.attaches);
    Touch(ByWord(0), ByWord(1));
    EXPECT_EQ(ByWord(0).AttachedBottom, c.attaches);
    EXPECT_EQ(ByWord(1).AttachedTop, c.attaches);
    // A stay in aligned contact forms the joint as soon as the piece is turned back.
    Turn(ByWord(1), 0);
    // Sent as a stay, not a begin: the areas never parted while the piece was turned back, so no
    // new begin would come.
    Touch(ByWord(0), ByWord(1), false);
    EXPECT_TRUE(ByWord(0).AttachedBottom);
  }
}

TEST_F(PuzzleTest, AngleFollowsTheTurnFormula) {
  struct Case {
    engine::Quat a, b;
    float degrees;
  };
  const engine::Quat q = engine::Quat::axis_angle({0, 1, 0}, 40);
  const Case cases[] = {
      {{}, {}, 0},
      {{}, q, 40},
      {q, {-q.x, -q.y, -q.z, -q.w}, 0},  // the same orientation, the other sign
      {{}, engine::Quat::axis_angle({1, 0, 0}, 180), 180},
      {{}, engine::Quat::axis_angle({0, 0, 1}, 0.05f), 0},  // within the dot's epsilon
  };
  // The margin of 0.01 is smaller than the 0.05 degree turn in the last case, so that case passes
  // only if such a small turn is reported as practically none.
  for (const Case& c : cases) EXPECT_NEAR(Line::AngleBetween(c.a, c.b), c.degrees, 0.01f);
}

// All the pieces are unturned, so alignment can't be what refuses these contacts. The three calls
// try both reversed pairs and the pair that skips word 1.
TEST_F(PuzzleTest, WrongOrderAttachesNothing) {
  Open();
  ShowAll();
  Touch(ByWord(1), ByWord(0));  // the upper edge of the previous word, not of the next
  Touch(ByWord(2), ByWord(1));
  Touch(ByWord(0), ByWord(2));
  for (Line* l : pieces) {
    EXPECT_FALSE(l->AttachedTop);
    EXPECT_FALSE(l->AttachedBottom);
  }
}

TEST_F(PuzzleTest, PullingApartReleasesOnlyWhenMisalignedOrWhenSomethingElseLeaves) {
  struct Case {
    const char* what;
    float turn;
    bool otherCollider;
    bool stays;
  };
  for (const Case c : {Case{"aligned", 0, false, true}, Case{"misaligned", 12, false, false},
                       Case{"something else leaves", 0, true, false}}) {
    SCOPED_TRACE(c.what);
    Open();
    ShowAll();
    Touch(ByWord(0), ByWord(1));
    ASSERT_TRUE(ByWord(0).AttachedBottom);
    // The turn alone is not what releases the joint; the contact end that follows is. 12 degrees
    // is well outside the 5 degree tolerance.
    Turn(ByWord(1), c.turn);
    // The stray area belongs to no piece, and its leaving releases the joint even though the two
    // pieces are still aligned.
    Leave(ByWord(0), c.otherCollider ? *stray : *ByWord(1).topCollider);
    EXPECT_EQ(ByWord(0).AttachedBottom, c.stays);
    EXPECT_EQ(ByWord(1).AttachedTop, c.stays);
  }
}

TEST_F(PuzzleTest, SolvedOnceSnapsTheOuterPiecesAndRaisesFinishedOnce) {
  Open();
  ShowAll();
  Line& first = ByWord(0);
  Line& middle = ByWord(1);
  Line& last = ByWord(2);
  // The outer pieces start away from the middle one's spots, so they can reach them only by being
  // moved. The middle piece is tilted by 3 degrees, little enough for both joints to form.
  first.object().local_position = {0.3f, 0.2f, 0.5f};
  middle.object().local_position = {0, 0, 0.5f};
  middle.object().local_rotation = engine::Quat::axis_angle({0, 0, 1}, 3);
  last.object().local_position = {-0.2f, 0.4f, 0.5f};
  Join();
  EXPECT_TRUE(lines->ValidateLines());
  harness.advance_frames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(lines->Ended());
  // Leaves time for the snap to end, and many more frames in which a second Finished could be
  // raised.
  harness.advance_seconds(0.6);
  EXPECT_EQ(finished, 1) << "the joints still hold, but it finishes once";
  auto near = [](engine::Vec3 a, engine::Vec3 b) { return (a - b).length() < 1e-4f; };
  EXPECT_TRUE(near(middle.object().world_position(), {0, 0, 0.5f}));
  EXPECT_TRUE(near(first.object().world_position(), middle.spotTop->world_position()));
  EXPECT_TRUE(near(last.object().world_position(), middle.spotBottom->world_position()));
  // The first piece began 3 degrees off the middle one, so an angle near zero shows that the snap
  // matches the turn as well as the place.
  EXPECT_NEAR(Line::AngleBetween(first.object().world_rotation(), middle.spotTop->world_rotation()),
              0, 0.1f);
  for (Line* l : pieces)
    EXPECT_EQ(l->object().get_component<engine::Animator>()->plays(), 1) << "fit played";
}

class DevelopmentPuzzleTest : public PuzzleTest {
 protected:
  // Static because it supplies the argument of the base constructor, before this object's own
  // members exist.
  static engine::testing::HarnessOptions development() {
    engine::testing::HarnessOptions o;
    o.development = true;
    return o;
  }
  DevelopmentPuzzleTest() : PuzzleTest(development()) {}
};

TEST_F(DevelopmentPuzzleTest, TheDevelopmentRunFinishesAtTheFirstFrameWithNothingShown) {
  Open();
  // Open advances a single frame, and that is enough here: no piece was activated, dealt or
  // joined.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(lines->ActivatedLines().size(), 0u);
}

}  // namespace
}  // namespace cafe_test
