#pragma once
// The script driver's language: one command a line, '#' starts a comment. A script is parsed whole
// before anything runs, so a mistake anywhere stops it before the game has moved.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Keys.h"
#include "engine/scene/Touch.h"

namespace launcher {

namespace command {
struct Wait {
    double seconds;
};
struct Frames {
    long long count;
};
struct Tap {
    engine::Vec2 point;
};
struct Drag {
    engine::Vec2 from;
    engine::Vec2 to;
    int moves;
};
struct Touch {
    engine::TouchPhase phase;
    engine::Vec2 point;
};
struct TapCell {
    int row;
    int column;
};
struct Swap {
    int row1;
    int column1;
    int row2;
    int column2;
};
struct Back {};
// A key by SDL's name; without a phase, pressed (a frame) and released (a frame).
struct Key {
    std::string name;
    std::optional<engine::KeyPhase> phase;
};
// A gamepad button by SDL's game-controller name, the same way.
struct Pad {
    std::string button;
    std::optional<engine::KeyPhase> phase;
};
// The window losing or getting back the focus.
struct Focus {
    bool gained;
};
// Rows as written, row 7 (top) first; each holds 8 valid tokens.
struct SetBoard {
    std::array<std::string, 8> rowsTopFirst;
};
struct Set {
    std::string key;
    std::variant<int, bool> value;
};
struct Screenshot {
    std::string path;
};
struct Dump {
    std::string path;
};  // "-" is standard output
struct Autoplay {
    double seconds;
};
// A new game scene of `mode` (MODE_CLASSIC .. MODE_ENDLESS) in place of the running scene.
struct StartGame {
    int mode;
};
struct Quit {};
}  // namespace command

using Command = std::variant<command::Wait, command::Frames, command::Tap, command::Drag, command::Touch,
                             command::TapCell, command::Swap, command::Back, command::Key, command::Pad,
                             command::Focus, command::SetBoard, command::Set, command::Screenshot,
                             command::Dump, command::Autoplay, command::StartGame, command::Quit>;

// Whether the command only looks at the game or lets time pass (wait, frames, screenshot, dump, quit):
// those are the commands that may run beside a replay.
[[nodiscard]] bool onlyWatches(const Command& command);

struct ScriptLine {
    int line;  // 1-based line of the command in the script
    Command command;
};

struct ScriptError {
    int line;
    std::string message;
};

[[nodiscard]] std::variant<std::vector<ScriptLine>, ScriptError> parseScript(std::string_view text);

// One cell of Board text: a colour letter with an optional mark (h, v, b), "M" or ".".
[[nodiscard]] bool isBoardToken(std::string_view token);

}  // namespace launcher
