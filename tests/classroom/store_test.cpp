// The store keeps what it was told across a reopening of its file, which is what a restart
// after kill -9 finds.
#include <gtest/gtest.h>

#include "classroom/sqlite_store.h"
#include "tests/temp_dir.h"

namespace {

using classroom::DayRecord;
using classroom::OpenSqliteStore;
using classroom::RoundRecord;
using classroom::SeatRecord;

// The inner block ends the first store, so everything checked below it was read from the file by a
// second one.
TEST(SqliteStore, WhatWasWrittenIsThereAfterReopening) {
  kvtest::TempDir dir;
  std::string error;
  // The largest 64-bit seed does not fit SQLite's signed integers, so it shows whether the seed
  // survives the way there and back.
  RoundRecord round{0, 18446744073709551615ULL, true};
  SeatRecord anna{0, 0, "Anna <b>", "hash-a"};
  SeatRecord ben{0, 0, "Ben", "hash-b"};
  {
    // The folder does not exist yet; opening the store creates it.
    auto store = OpenSqliteStore(dir.Path() / "sub", error);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_TRUE(store->AddRound(round));
    // AddRound has filled in the id, which the seats need before they are added. AddSeat does the
    // same for the ids used by SaveDay.
    anna.round = ben.round = round.id;
    ASSERT_TRUE(store->AddSeat(anna));
    ASSERT_TRUE(store->AddSeat(ben));
    ASSERT_TRUE(store->SaveDay({anna.id, {1, 2, 3}, 10}));
    ASSERT_TRUE(store->SaveDay({anna.id, {4, 5}, 20}));  // replaces the first
    ASSERT_TRUE(store->SaveDay({ben.id, {6}, 30}));
    // Ben's day was saved before this and must go with his seat, so only Anna's is left in Days.
    ASSERT_TRUE(store->RemoveSeat(ben.id));
    ASSERT_TRUE(store->SetRoundOpen(round.id, false));
    ASSERT_TRUE(store->SetSetting("teacher_secret", "pbkdf2$1$aa$bb"));
  }
  auto store = OpenSqliteStore(dir.Path() / "sub", error);
  ASSERT_NE(store, nullptr) << error;
  const auto current = store->CurrentRound();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->seed, round.seed);
  EXPECT_FALSE(current->open);
  const auto seats = store->Seats(round.id);
  ASSERT_TRUE(seats);
  ASSERT_EQ(seats->size(), 1u);
  EXPECT_EQ((*seats)[0].name, "Anna <b>");
  EXPECT_EQ((*seats)[0].tokenHash, "hash-a");
  const auto days = store->Days(round.id);
  ASSERT_TRUE(days);
  ASSERT_EQ(days->size(), 1u);
  EXPECT_EQ((*days)[0].image, (std::vector<std::uint8_t>{4, 5}));
  EXPECT_EQ((*days)[0].handedInMs, 20);
  EXPECT_EQ(store->Setting("teacher_secret"), "pbkdf2$1$aa$bb");
  // A setting never written is an empty result and no error of the store.
  EXPECT_EQ(store->Setting("other"), std::nullopt);
  EXPECT_EQ(store->Error(), "");
}

TEST(SqliteStore, AFolderThatCannotBeMadeIsReported) {
  kvtest::TempDir dir;
  // A plain file stands where the parent folder would have to be, so creating the folder fails.
  dir.WriteFile("file", "x");
  std::string error;
  EXPECT_EQ(OpenSqliteStore(dir.Path() / "file" / "sub", error), nullptr);
  EXPECT_NE(error.find("lässt sich nicht anlegen"), std::string::npos) << error;
}

}  // namespace
