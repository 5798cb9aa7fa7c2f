#pragma once
// What the director draws with. The concrete renderer (SDL, in a window or offscreen) adds the
// primitives that sprites and labels use while they are visited.

namespace engine {

class Node;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Clears the target, visits the scene tree and presents the frame.
    virtual void renderFrame(Node& scene) = 0;
};

}  // namespace engine
