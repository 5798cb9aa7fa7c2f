#pragma once
// A node that counts how many of its kind are alive, for tests of lifetimes and leaks.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine::testing {

class CountedNode final : public Node {
public:
    static CountedNode* create() { return createAutoreleased<CountedNode>(); }
    static int alive() { return aliveCount(); }

    CountedNode() { ++aliveCount(); }
    [[nodiscard]] const char* typeName() const override { return "CountedNode"; }

private:
    ~CountedNode() override { --aliveCount(); }
    static int& aliveCount() {
        static int count = 0;
        return count;
    }
};

}  // namespace engine::testing
