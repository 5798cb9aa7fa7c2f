#pragma once
// What scripts and replays do to the game besides its input: start a game, deal a written board, write
// a setting, and the window losing or getting back the focus. They are done here, in one place, so that
// a recording (Recorder) holds each of them beside the input the director queues.

#include <optional>
#include <string>

#include "launcher/Script.h"

namespace launcher {

class FrameDriver;
class Recorder;

class GameCommands final {
public:
    // `recorder` may be null: nothing is recorded.
    explicit GameCommands(Recorder* recorder) : recorder_(recorder) {}

    // As the menu starts a game: the mode is chosen first, then the scene is made for it (one log line
    // when it cannot be made).
    void startGame(int mode);
    // Draws the pending frame first (a screenshot still shows the frame before), then deals the board;
    // why it could not, if it could not.
    [[nodiscard]] std::optional<std::string> setBoard(const command::SetBoard& board, FrameDriver& frames);
    // Writes the setting and flushes; false when the store could not be written.
    [[nodiscard]] bool writeSetting(const command::Set& setting);
    // Lost: the running scene hears it first (a game pauses), then the application goes to the
    // background. Gained: back to the foreground.
    void changeFocus(bool focused);

private:
    Recorder* recorder_;
};

}  // namespace launcher
