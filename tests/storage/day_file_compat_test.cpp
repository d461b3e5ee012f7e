/*
 * Puts a day file made byte by byte on drive C:, loads it through the LoadDay dialogue and
 * compares the resulting day state with the known values.
 */
#include <gtest/gtest.h>

#include "handmade_day_file.h"
#include "storage/save_load.h"
#include "storage_rig.h"

namespace storage_test {
namespace {

TEST(LoadDay, ReadsADayFileWrittenFromTheRecordLayout) {
  StorageRig rig("<Enter> hand <Enter>");
  // The file must be there before LoadDay runs, because the scripted keys answer with its name,
  // "hand".
  WriteBytes(rig.Drive('C') / "HAND.KV2", HandmadeHourFive().Bytes());
  storage::LoadDay(rig.ctx());

  const core::DayState& day = rig.ctx().day;
  EXPECT_EQ(day.hour, 5);
  EXPECT_EQ(day.selectedPlant, 3);
  EXPECT_EQ(day.maxPower[3], 450);
  EXPECT_EQ(day.startUpLeft[3], 2);
  EXPECT_EQ(day.totalOutput[5], 1000.0);
  EXPECT_EQ(day.demand[5], 1000.0);
  EXPECT_EQ(day.storageLevel[5], 0.5);
  EXPECT_EQ(day.output[5][3], -250.0);
  EXPECT_EQ(day.plan[5][3], 0.0);
  EXPECT_TRUE(day.outOfService[5][3]);
  // The neighbouring plant is checked too, so a flag spread over several plants would show.
  EXPECT_FALSE(day.outOfService[5][2]);
  EXPECT_EQ(day.plantCode[3].View(), "GA");
  EXPECT_EQ(day.plantText1[3].View(), kHandmadeText1);
  EXPECT_EQ(day.message.View(), kHandmadeMessage);
  EXPECT_EQ(day.lastKey, 'W');
  EXPECT_EQ(day.entryText.View(), "125");
  EXPECT_EQ(day.totalCost, 12.5);
  EXPECT_TRUE(day.breakdownHour[5]);
  EXPECT_EQ(day.maxPower[1], 0);
}

}  // namespace
}  // namespace storage_test
