// Reference counting, the autorelease pool and RefPtr.

#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "tests/support/CountedNode.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using testing::CountedNode;

// Follows single objects through creation, retain, release and pool drains, reading their
// reference counts and the number alive. An object starts with one reference that the pool will
// release, so it dies at the next drain unless someone has retained it by then.
class RefTest : public testing::EngineTest {};

class Probe final : public Ref {
public:
    static Probe* create(bool succeed) {
        // The verdict of this initialiser decides whether create hands back the object or null.
        return createAutoreleased<Probe>([succeed](Probe&) { return succeed; });
    }
    static int& alive() {
        static int count = 0;
        return count;
    }
    Probe() { ++alive(); }
    // Hands something to the pool while the pool is being drained.
    Probe* passOn = nullptr;

private:
    // Private, so that a probe cannot be deleted directly or put on the stack; only its last
    // release ends it.
    ~Probe() override {
        --alive();
        if (passOn != nullptr) passOn->autorelease();
    }
};

TEST_F(RefTest, CreateHandsBackAnObjectThePoolReleasesAtTheEndOfTheFrame) {
    Probe* probe = Probe::create(true);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->referenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::shared().contains(probe));
    director().step(testing::kFrame);
    EXPECT_EQ(Probe::alive(), 0);
}

TEST_F(RefTest, ARetainedObjectOutlivesThePool) {
    Probe* probe = Probe::create(true);
    probe->retain();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Probe::alive(), 1);
    EXPECT_EQ(probe->referenceCount(), 1u);
    probe->release();
    EXPECT_EQ(Probe::alive(), 0);
}

TEST_F(RefTest, AFailedInitialisationGivesNullAndLeavesNothing) {
    // Compared afterwards, so that a failed object left behind in the pool would be noticed.
    const std::size_t pooled = AutoreleasePool::shared().size();
    EXPECT_EQ(Probe::create(false), nullptr);
    EXPECT_EQ(Probe::alive(), 0);
    EXPECT_EQ(AutoreleasePool::shared().size(), pooled);
}

TEST_F(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNextOne) {
    Probe* first = Probe::create(true);
    Probe* second = Probe::create(true);
    // The second probe now has two references, one for the pool and one that the first probe's
    // destructor will pass to the pool. The first drain takes one of them; the late one must wait,
    // or the probe would be gone already.
    second->retain();
    first->passOn = second;  // the first one's destructor hands the second to the pool
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Probe::alive(), 1);
    EXPECT_TRUE(AutoreleasePool::shared().contains(second));
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Probe::alive(), 0);
}

TEST_F(RefTest, RefPtrOwnsOneReference) {
    Probe* probe = Probe::create(true);
    {
        RefPtr<Probe> a(probe);
        EXPECT_EQ(probe->referenceCount(), 2u);
        RefPtr<Probe> b = a;
        EXPECT_EQ(probe->referenceCount(), 3u);
        RefPtr<Probe> c = std::move(b);
        // A move passes the reference on without touching the count and leaves the source empty.
        EXPECT_EQ(probe->referenceCount(), 3u);
        EXPECT_FALSE(b);
        RefPtr<Ref> base(c);
        EXPECT_EQ(probe->referenceCount(), 4u);
        c = nullptr;
        a.reset();
        // Of the four references, those of c and a are gone; the pool's and base's remain.
        EXPECT_EQ(probe->referenceCount(), 2u);
        EXPECT_TRUE(base == probe);
        base = base;  // self-assignment keeps the reference
        EXPECT_EQ(probe->referenceCount(), 2u);
    }
    EXPECT_EQ(probe->referenceCount(), 1u);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Probe::alive(), 0);
}

TEST_F(RefTest, ANodeInTheRunningSceneLivesAsLongAsItIsThere) {
    Scene* scene = runNewScene();
    CountedNode* node = CountedNode::create();
    scene->addChild(node);
    stepFrames(3);
    EXPECT_EQ(CountedNode::alive(), 1);
    node->removeFromParent();
    // After three frames only the scene still holds the node, so removal destroys it at once and
    // the pointer must not be used again.
    EXPECT_EQ(CountedNode::alive(), 0);
}

}  // namespace
}  // namespace engine
