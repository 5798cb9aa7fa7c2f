#pragma once
// Where the splash hands over once the pictures are in and 5 s have passed: the main menu. Null keeps
// the splash on screen.

namespace engine {
class Scene;
}

[[nodiscard]] engine::Scene* createSceneAfterSplash();
