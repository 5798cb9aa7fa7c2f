#pragma once
// The desktop launcher: the desktop's stand-in for the host's drawing-surface entry. It reads the
// options, prepares the engine's services (assets, writable directory, configuration, the Java host),
// sets the frame size, creates and runs the GameApplication, then drives frames in a window, headless
// in real time, or under a script.

namespace launcher {

// Exit status: 0 when the run ended normally, 2 for an error in the options or the script, 1 when the
// game could not be started (no display for a window).
[[nodiscard]] int runLauncher(int argc, char** argv);

}  // namespace launcher
