#include "engine/base/BoundedRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills records past their limit to show that the oldest entries go while the tallies by name
// still include them.
TEST(BoundedRecord, KeepsTheNewestEntriesAndCountsEveryOne) {
    engine::BoundedRecord<int> record(3);
    for (int i = 1; i <= 5; ++i) record.add(i, i % 2 == 0 ? "even" : "odd");
    // Entries 1 and 2 are dropped, yet odd still counts 1, 3 and 5.
    EXPECT_EQ(record.entries(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(record.counts().at("odd"), 3u);
    EXPECT_EQ(record.counts().at("even"), 2u);
    record.clear();
    EXPECT_TRUE(record.entries().empty());
    EXPECT_TRUE(record.counts().empty());
}

TEST(BoundedRecord, HoldsAThousandByDefault) {
    engine::BoundedRecord<std::string> record;
    for (int i = 0; i < 2500; ++i) record.add(std::to_string(i), "line");
    ASSERT_EQ(record.kept().size(), 1000u);
    // Of 2500 entries the first 1500, 0 to 1499, are gone.
    EXPECT_EQ(record.kept().front(), "1500");
    EXPECT_EQ(record.counts().at("line"), 2500u);
}

}  // namespace
