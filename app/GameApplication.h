#pragma once
// The game's application object: classifies the screen, fixes the design resolution, turns reduced
// flashing on when the player's setting asks for it, and starts the splash scene; pauses and resumes
// the engine and the music around the background.

#include "engine/base/Geometry.h"
#include "engine/core/Application.h"

class GameApplication final : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// The start-up arithmetic, in single precision as the layouts rely on it.
// Only screens of exactly 3:4 portrait proportion count as tablets.
[[nodiscard]] bool isTabletFrame(engine::Size frame);
// The visible design height beyond 960 with the design width fixed at 640.
[[nodiscard]] float extraDesignHeight(engine::Size frame);
