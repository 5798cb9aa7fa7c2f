#pragma once
// Where the splash hands over once the pictures are in and 5 s have passed: the main menu. Until the
// menu exists it is a game scene in the mode of `selectedMode`; null keeps the splash on screen.

namespace engine {
class Scene;
}

[[nodiscard]] engine::Scene* createSceneAfterSplash();
