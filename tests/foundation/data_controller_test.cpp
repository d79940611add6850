/*
 * Checks a static store that keeps at most one value per type and hands values in and out by copy.
 * Adding a type again replaces its value, and reading an absent type gives a default without
 * creating an entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/data_controller.h"

namespace {

using Tavrix::DataController;

struct Message {
  std::string message;
  int count = 0;
};
struct Other {
  bool flag = false;
};

class DataControllerTest : public ::testing::Test {
 protected:
  // The store outlives each test, so it is emptied on both sides: leftovers would break the checks
  // on size and emptiness.
  void SetUp() override { DataController::GetAll().clear(); }
  void TearDown() override { DataController::GetAll().clear(); }
};

TEST_F(DataControllerTest, GetOnEmptyStoreGivesDefaultAndInsertsNothing) {
  Message m = DataController::Get<Message>();
  EXPECT_EQ(m.message, "");
  EXPECT_EQ(m.count, 0);
  EXPECT_FALSE(DataController::Exist<Message>());
  EXPECT_TRUE(DataController::GetAll().empty());
}

TEST_F(DataControllerTest, AddReplacesAndStoresACopy) {
  Message first{"um", 1};
  DataController::Add(first);
  first.message = "changed after add";
  DataController::Add(Message{"dois", 2});
  EXPECT_EQ(DataController::GetAll().size(), 1u);
  Message read = DataController::Get<Message>();
  EXPECT_EQ(read.message, "dois");
  read.count = 99;
  EXPECT_EQ(DataController::Get<Message>().count, 2) << "reading hands out a copy";
}

TEST_F(DataControllerTest, TypesAreIndependentAndRemoveOfAbsentTypeIsHarmless) {
  DataController::Add(Message{"a", 1});
  DataController::Add(Other{true});
  DataController::Remove<Message>();
  // The second call finds no Message any more and must leave Other untouched.
  DataController::Remove<Message>();
  EXPECT_FALSE(DataController::Exist<Message>());
  EXPECT_TRUE(DataController::Exist<Other>());
  EXPECT_TRUE(DataController::Get<Other>().flag);
}

}  // namespace
