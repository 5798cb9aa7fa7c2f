#pragma once
// The first scene of every run: shows the splash picture while the sprite sheets and the pictures load,
// reads the sound switches, starts the promotion download and the ad network, preloads the sounds, and
// hands over to the main menu in the first frame in which 5 s have been counted after the last picture.

#include <cstdint>

#include "app/ScriptableScene.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class SplashScene final : public engine::Layer, public ScriptableScene {
public:
    static constexpr int kImageCount = 19;
    static constexpr float kHandOverDelay = 5;

    [[nodiscard]] static engine::Scene* scene();
    [[nodiscard]] static SplashScene* create();
    bool init() override;

    void loadResource();
    // One picture's load completed (successfully or not); the argument is not used.
    void timerCallback(void* object);
    void loadSoundResources();
    void update(float dt) override;

    [[nodiscard]] int getLoadedCount() const { return loadedCount; }
    [[nodiscard]] int getImageCount() const { return imageCount; }
    [[nodiscard]] float getElapsed() const { return elapsed; }
    [[nodiscard]] bool hasHandedOver() const { return handedOver; }

    [[nodiscard]] const char* typeName() const override { return "SplashScene"; }
    [[nodiscard]] const char* sceneName() const override { return "SplashScene"; }
    void addToStateDump(nlohmann::json& dump) const override;

    SplashScene() = default;

private:
    ~SplashScene() override = default;

    engine::Sprite* splashSprite = nullptr;
    int loadedCount = 0;
    int imageCount = 0;
    float elapsed = 0;
    bool handedOver = false;
    // Frames (director counts) of the last picture's completion and of the hand-over, for the dump.
    std::uint64_t loadedAtFrame = 0;
    std::uint64_t handedOverAtFrame = 0;
};
