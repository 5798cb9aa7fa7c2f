#include "engine/base/RefArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "tests/support/CountedNode.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using testing::CountedNode;

// Uses the count of live nodes to tell whether the array really holds and drops references. The
// tests drain the pool after creating nodes, since until then the pool's own reference would keep
// them alive and hide a missing retain or release.
class RefArrayTest : public testing::EngineTest {};

TEST_F(RefArrayTest, RetainsWhatItHoldsAndReleasesOnRemovalClearAndDestruction) {
    RefPtr<RefArray> array(RefArray::create());
    CountedNode* a = CountedNode::create();
    CountedNode* b = CountedNode::create();
    CountedNode* c = CountedNode::create();
    for (Ref* object : {static_cast<Ref*>(a), static_cast<Ref*>(b), static_cast<Ref*>(c)}) array->add(object);
    AutoreleasePool::shared().drain();
    ASSERT_EQ(CountedNode::alive(), 3);
    EXPECT_EQ(array->size(), 3u);
    EXPECT_EQ(array->at(1), b);
    EXPECT_EQ(array->atAs<CountedNode>(2), c);
    // Reading past the end gives null, and removing past the end, as with index 7 below, changes
    // nothing.
    EXPECT_EQ(array->at(3), nullptr);
    EXPECT_TRUE(array->contains(a));

    EXPECT_TRUE(array->remove(b));
    // The result tells whether the object was found, so a second removal is false and releases
    // nothing.
    EXPECT_FALSE(array->remove(b));
    EXPECT_EQ(CountedNode::alive(), 2);
    std::vector<Ref*> seen(array->begin(), array->end());
    EXPECT_EQ(seen, (std::vector<Ref*>{a, c}));

    array->removeAt(0);
    array->removeAt(7);
    EXPECT_EQ(CountedNode::alive(), 1);
    array->clear();
    EXPECT_TRUE(array->empty());
    EXPECT_EQ(CountedNode::alive(), 0);

    array->add(CountedNode::create());
    // A null is not stored, so the size stays 1.
    array->add(nullptr);
    EXPECT_EQ(array->size(), 1u);
    AutoreleasePool::shared().drain();
    // Dropping the last reference destroys the array, which must release the node it still holds.
    array = nullptr;
    EXPECT_EQ(CountedNode::alive(), 0);
}

TEST_F(RefArrayTest, TheSameObjectTwiceHoldsTwoReferences) {
    RefPtr<RefArray> array(RefArray::create());
    RefPtr<CountedNode> node(CountedNode::create());
    AutoreleasePool::shared().drain();
    array->add(node.get());
    array->add(node.get());
    // One reference is the local RefPtr's and two are the array's; a removal gives up just one of
    // those.
    EXPECT_EQ(node->referenceCount(), 3u);
    array->remove(node.get());
    EXPECT_EQ(array->size(), 1u);
    EXPECT_EQ(node->referenceCount(), 2u);
}

}  // namespace
}  // namespace engine
