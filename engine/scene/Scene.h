#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director runs: exactly one scene runs at a time.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "Scene"; }
};

}  // namespace engine
