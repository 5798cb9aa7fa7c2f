#pragma once
// Plays a recording back: before each frame, what the recording did before that frame, through the
// same paths it came by (the director's queue for input, GameCommands for the rest), so that at every
// frame the game is as it was when it was recorded.

#include <cstddef>

#include "launcher/GameCommands.h"
#include "launcher/Replay.h"

namespace launcher {

class FrameDriver;

class ReplayPlayer final {
public:
    ReplayPlayer(Replay replay, GameCommands& commands) : replay_(std::move(replay)), commands_(commands) {}

    // Before the director's next step.
    void beforeFrame(FrameDriver& frames);
    // Every entry given and the recording's last frame stepped; or, with the game in the background
    // (where no frame is stepped), nothing left to give.
    [[nodiscard]] bool finished() const;

private:
    void apply(const ReplayEvent& event, FrameDriver& frames);

    Replay replay_;
    GameCommands& commands_;
    std::size_t next_ = 0;
};

}  // namespace launcher
