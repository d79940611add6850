/*
 * Checks an event bus that delivers a value to the observers registered for its type, in
 * registration order. Listeners write each call into a log through a global pointer, and the tests
 * compare that log with the expected sequence. Much of the file changes the observer list while a
 * notification is running, from inside an observer. Registrations live in static state, so the
 * fixture has to remove them after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/data_event.h"
#include "tests/foundation/data_event_twin.h"

namespace {

using Tavrix::DataEvent;
using Tavrix::DataObserver;

struct Ping {
  int value = 0;
};
struct Pong {
  int value = 0;
};

// Points at the log of the running test. It is null outside SetUp and TearDown, and the handlers
// use it unchecked, so no Listener may be notified then.
std::vector<std::string>* g_calls = nullptr;

struct Listener {
  std::string name;
  std::function<void(Listener&)> action;
  // Logs before it runs the action, so the call is on record even when the action throws. The
  // action runs from a copy, which stays alive while the original is set to null.
  void OnPing(const Ping& p) {
    g_calls->push_back(name + ":" + std::to_string(p.value));
    if (auto act = action) act(*this);  // the action may replace itself
  }
  // A second handler on the same object, marked with "=" in the log, to show that the handler is
  // part of an observer's identity.
  void OnPingByValue(Ping p) { g_calls->push_back(name + "=" + std::to_string(p.value)); }
  void Subscribe() { DataEvent::Register<Ping>(this, &Listener::OnPing); }
  void Unsubscribe() { DataEvent::Unregister<Ping>(this, &Listener::OnPing); }
};

class DataEventTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override {
    // One Unregister removes one registration, and a test may register the same listener more than
    // once. Extra rounds find nothing and have no effect.
    for (int i = 0; i < 4; ++i) {
      for (Listener* l : {&a, &b, &c}) {
        l->Unsubscribe();
        DataEvent::Unregister<Ping>(l, &Listener::OnPingByValue);
      }
    }
    g_calls = nullptr;
  }
  std::vector<std::string> calls;
  Listener a{"A", {}}, b{"B", {}}, c{"C", {}};
};

TEST_F(DataEventTest, NotifyWithoutObserversLeavesMapUnchanged) {
  DataEvent::Notify(Ping{1});
  EXPECT_FALSE(DataEvent::HasEntry<Ping>());
  EXPECT_TRUE(calls.empty());
}

TEST_F(DataEventTest, CallsInRegistrationOrderAndDuplicatesTwice) {
  a.Subscribe();
  b.Subscribe();
  a.Subscribe();
  DataEvent::Notify(Ping{7});
  EXPECT_EQ(calls, (std::vector<std::string>{"A:7", "B:7", "A:7"}));
  // The earliest of the equal registrations goes: A, B, A becomes B, A, as the next log shows.
  a.Unsubscribe();  // a freshly built observer equals the registered one
  calls.clear();
  DataEvent::Notify(Ping{8});
  EXPECT_EQ(calls, (std::vector<std::string>{"B:8", "A:8"}));
}

TEST_F(DataEventTest, ObserversDifferByObjectAndByHandler) {
  DataEvent::Register<Ping>(&a, &Listener::OnPing);
  DataEvent::Register<Ping>(&a, &Listener::OnPingByValue);
  DataEvent::Unregister<Ping>(&b, &Listener::OnPing);  // another object: no effect
  DataEvent::Unregister<Ping>(&a, &Listener::OnPingByValue);
  DataEvent::Notify(Ping{1});
  EXPECT_EQ(calls, (std::vector<std::string>{"A:1"}));
}

TEST_F(DataEventTest, LastUnregisterDropsEntryAndTypesAreSeparate) {
  a.Subscribe();
  a.Unsubscribe();
  EXPECT_FALSE(DataEvent::HasEntry<Ping>());
  EXPECT_NE(DataEvent::GetGenericHash<Ping>(), DataEvent::GetGenericHash<Pong>());
  DataEvent::Notify(Pong{3});
  EXPECT_TRUE(calls.empty());
}

struct ReentryCase {
  const char* name;
  std::function<void(Listener& self, Listener& b, Listener& c, Listener& late)> during_a;
  std::vector<std::string> expected;
};

class DataEventReentry : public DataEventTest, public ::testing::WithParamInterface<ReentryCase> {};

// Changes to the list while a notification runs: nothing crashes, an observer that is still
// registered when its turn comes is always called, and one removed before its turn is not.
TEST_P(DataEventReentry, ChangesDuringNotify) {
  // The fixture's TearDown knows only a, b and c, so this local listener has to be unregistered
  // before the test returns.
  Listener late{"L", {}};
  const auto& param = GetParam();
  a.action = [&](Listener& self) {
    // Cleared first so that the change to the list happens once.
    self.action = nullptr;
    param.during_a(self, b, c, late);
  };
  a.Subscribe();
  b.Subscribe();
  c.Subscribe();
  DataEvent::Notify(Ping{1});
  EXPECT_EQ(calls, param.expected);
  late.Unsubscribe();
}

// In the first row B moves into A's place when A leaves, so a plain index walk would step over it.
// In the third row the newcomer joins the list being walked and is still reached.
INSTANTIATE_TEST_SUITE_P(
    Table, DataEventReentry,
    ::testing::Values(
        ReentryCase{"SelfUnregisterDoesNotSkipNext",
                    [](Listener& self, Listener&, Listener&, Listener&) { self.Unsubscribe(); },
                    {"A:1", "B:1", "C:1"}},
        ReentryCase{"UnregisterLaterPreventsItsCall",
                    [](Listener&, Listener& b, Listener&, Listener&) { b.Unsubscribe(); },
                    {"A:1", "C:1"}},
        ReentryCase{"RegisterDuringNotifyIsCalledBySameNotify",
                    [](Listener&, Listener&, Listener&, Listener& late) { late.Subscribe(); },
                    {"A:1", "B:1", "C:1", "L:1"}},
        ReentryCase{"ListEmptiedThenNewListNotCalled",
                    [](Listener& self, Listener& b, Listener& c, Listener& late) {
                      // Removing the last observer drops the type's entry, so late starts a new
                      // list. The running notification belongs to the old one and ends after A.
                      self.Unsubscribe();
                      b.Unsubscribe();
                      c.Unsubscribe();
                      late.Subscribe();
                    },
                    {"A:1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataEventTest, ExceptionInObserverReachesSenderAndStopsDelivery) {
  a.action = [](Listener&) { throw std::runtime_error("observer failed"); };
  a.Subscribe();
  b.Subscribe();
  EXPECT_THROW(DataEvent::Notify(Ping{2}), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"A:2"}));
  a.action = nullptr;
  // The second notification must reach both observers, which shows that the exception left no
  // half-finished state behind.
  calls.clear();
  DataEvent::Notify(Ping{3});
  EXPECT_EQ(calls, (std::vector<std::string>{"A:3", "B:3"})) << "cursor bookkeeping survived";
}

TEST_F(DataEventTest, CallableObserversUseOwnerAndTag) {
  int hits = 0;
  // Each call builds a new observer around a new lambda. Lambdas cannot be compared, so the owner
  // address and the tag 1 are what let Unregister find the registered one.
  auto make = [&] { return DataObserver<Ping>::Callable(&hits, 1, [&](const Ping&) { ++hits; }); };
  DataEvent::Register(make());
  DataEvent::Notify(Ping{});
  DataEvent::Unregister(make());
  DataEvent::Notify(Ping{});
  EXPECT_EQ(hits, 1);
}

// Two types of one name, each in its own file's anonymous namespace, share a hash code: each
// keeps its own observers.
TEST_F(DataEventTest, TypesOfOneNameInDifferentFilesKeepTheirOwnObservers) {
  // Held until the test ends, because the connection takes the twin's observer with it.
  // RegisterTwin also sets the twin's counter back to 0.
  Tavrix::DataConnection twin = data_event_twin::RegisterTwin();
  a.Subscribe();
  DataEvent::Notify(Ping{1});
  EXPECT_EQ(data_event_twin::TwinCalls(), 0);
  EXPECT_EQ(DataEvent::ObserverCount<Ping>(), 1u);
  data_event_twin::NotifyTwin();
  EXPECT_EQ(data_event_twin::TwinCalls(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"A:1"}));
}

// The connection Register gives ends exactly its own observer, once, whenever it goes; a
// dropped one leaves the observer registered.
TEST_F(DataEventTest, AConnectionUnregistersItsOwnObserverWhenItGoes) {
  {
    // Two equal observers now exist, so Ping 1 logs A twice. Leaving the block ends one of them,
    // and Ping 2 logs A once.
    Tavrix::DataConnection kept = DataEvent::Register<Ping>(&a, &Listener::OnPing);
    a.Subscribe();  // the same observer once more, without a connection
    DataEvent::Notify(Ping{1});
  }
  DataEvent::Notify(Ping{2});
  EXPECT_EQ(calls, (std::vector<std::string>{"A:1", "A:1", "A:2"}));
  a.Unsubscribe();
  EXPECT_FALSE(DataEvent::HasEntry<Ping>()) << "the last one gone drops the entry";

  calls.clear();
  Tavrix::DataConnection stale = DataEvent::Register<Ping>(&b, &Listener::OnPing);
  b.Unsubscribe();  // unregistered by hand first: the connection then has nothing to end
  c.Subscribe();
  // Its observer is already gone, so this must not take away c, which registered in the meantime.
  stale.reset();
  DataEvent::Notify(Ping{3});
  EXPECT_EQ(calls, (std::vector<std::string>{"C:3"}));
}

TEST_F(DataEventTest, AConnectionEndedDuringANotificationSkipsNobodyElse) {
  // Declared ahead of the action that captures it, and filled only after ofA so that A is called
  // before B.
  Tavrix::DataConnection ofB;
  a.action = [&](Listener&) { ofB.reset(); };
  Tavrix::DataConnection ofA = DataEvent::Register<Ping>(&a, &Listener::OnPing);
  ofB = DataEvent::Register<Ping>(&b, &Listener::OnPing);
  c.Subscribe();
  DataEvent::Notify(Ping{4});
  EXPECT_EQ(calls, (std::vector<std::string>{"A:4", "C:4"}));
  a.action = [&](Listener&) { ofA.reset(); };
  // During Ping 5 A ends its own connection and C still follows; B left during Ping 4. Ping 6 then
  // finds only C.
  calls.clear();
  DataEvent::Notify(Ping{5});
  DataEvent::Notify(Ping{6});
  EXPECT_EQ(calls, (std::vector<std::string>{"A:5", "C:5", "C:6"}));
}

}  // namespace
