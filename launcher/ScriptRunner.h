#pragma once
// Runs a parsed script against the running game, one command after another. Frames, screenshots and
// the state dump are the launcher's (FrameDriver); touches and the back key go to the director;
// the commands that need a particular scene ask the running scene's ScriptableScene.

#include <optional>
#include <string>
#include <vector>

#include "launcher/Script.h"

namespace launcher {

class FrameDriver {
public:
    // Advances one frame of 1/60 s. False when the run must end (the window was closed, the host asked
    // the game to exit).
    [[nodiscard]] virtual bool advanceFrame() = 0;
    // Saves the current frame as PNG at frame size; the reason when it cannot.
    [[nodiscard]] virtual std::optional<std::string> saveScreenshot(const std::string& path) = 0;
    // Draws the last frame now if it was not drawn; commands that change the scene between frames call
    // it first, so a later screenshot still shows that frame, as drawing every frame would.
    virtual void drawPendingFrame() = 0;

protected:
    ~FrameDriver() = default;
};

struct ScriptFailure {
    int line;
    std::string message;
};

// Runs to the end of the script, a `quit`, or the end of the run. A command that cannot be carried out
// (a file that cannot be written) stops the script with a failure naming its line. Commands that no
// running scene supports yet are reported with one log line and the script goes on.
[[nodiscard]] std::optional<ScriptFailure> runScript(const std::vector<ScriptLine>& script,
                                                     FrameDriver& frames);

}  // namespace launcher
