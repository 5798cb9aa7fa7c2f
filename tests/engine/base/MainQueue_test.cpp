#include "engine/base/MainQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace engine {
namespace {

// Posts numbered work from another thread and drains it here, checking order and what a drain
// leaves behind.
TEST(MainQueueTest, RunsPostedWorkInOrderAndLeavesWorkPostedMeanwhileForLater) {
    MainQueue::drain();
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) MainQueue::post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    // The inner post happens during the drain, so -1 must wait for the second one.
    MainQueue::post([&] { MainQueue::post([&] { ran.push_back(-1); }); });
    MainQueue::drain();
    ASSERT_EQ(ran.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(ran[i], static_cast<int>(i));
    EXPECT_FALSE(MainQueue::empty());
    MainQueue::drain();
    EXPECT_EQ(ran.back(), -1);
    EXPECT_TRUE(MainQueue::empty());
}

}  // namespace
}  // namespace engine
