#pragma once
// Recordings of a run, and playing them back. A recording is a small text file: its header holds the
// seed of the random generator, the frame size, the host and the ad network the run had, whether
// flashing was reduced and the settings store as the run began; then, one a line, every input and every
// command that changed the game, each with the frame it came before (the frame the director stepped next):
//
//     glintmere-replay 1
//     seed 1234                      (or: seed none)
//     size 640x960
//     host none                      (or: jvm)
//     ads simulate                   (or: none)
//     reduced-flash off              (or: on)
//     set GLINTMERE_SOUND_SETTING_KEY true
//     1 start-game classic
//     93 touch down 7 284 414.5      (down, move, up or cancel; the touch's id; the design point)
//     94 touch up 7 284 414.5
//     120 key down Right             (down, repeat or up; SDL's key name, which may hold spaces)
//     130 pad down a                 (down or up; the game-controller button)
//     131 back
//     200 focus lost                 (or: gained)
//     240 set KEY VALUE
//     250 set-board R G A Y V W B D ...   (the 64 cells, row 7 first)
//     end 1260
//
// Frames never go back; `end` is the frame count when the run ended (a recording cut short, as by a
// crash, has none and ends after its last line). A line that starts with `#` is a comment (a key may
// be named "#", so not the rest of a line). Anything else is refused with the line it is on.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/scene/Keys.h"
#include "engine/scene/Touch.h"
#include "launcher/Script.h"

namespace launcher {

namespace replay {
struct Touch {
    engine::TouchPhase phase = engine::TouchPhase::Began;
    int id = 0;
    engine::Vec2 point;
};
struct Back {};
struct Focus {
    bool gained = false;
};
}  // namespace replay

using ReplayEvent = std::variant<replay::Touch, engine::KeyEvent, replay::Back, replay::Focus,
                                 command::StartGame, command::SetBoard, command::Set>;

struct ReplayEntry {
    std::uint64_t frame = 0;
    ReplayEvent event;
};

struct ReplayHeader {
    std::optional<long> seed;
    int frameWidth = 0;
    int frameHeight = 0;
    // As the launcher's options write them: "jvm" or "none", "none" or "simulate"; nothing in a
    // recording that does not say.
    std::optional<std::string> host;
    std::optional<std::string> ads;
    bool reducedFlash = false;
    std::vector<command::Set> settings;
    // Where each was written, for errors about them.
    int seedLine = 0;
    int sizeLine = 0;
    int hostLine = 0;
    int adsLine = 0;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayEntry> entries;
    std::optional<std::uint64_t> endFrame;
};

[[nodiscard]] std::variant<Replay, ScriptError> parseReplay(std::string_view text);

// The header's lines, an entry's line and the end line, each with its newline.
[[nodiscard]] std::string replayHeaderText(const ReplayHeader& header);
[[nodiscard]] std::string replayEntryText(const ReplayEntry& entry);
[[nodiscard]] std::string replayEndText(std::uint64_t frame);

}  // namespace launcher
