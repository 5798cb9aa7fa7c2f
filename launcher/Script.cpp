/*
 * Turns script text into a list of commands with their line numbers, or into the first error
 * found. parseScript cuts the text into lines, drops comments and looks up the first token in the
 * table of handlers(); the handler checks the count and ranges of the arguments and builds the
 * command. set-board is parsed in parseScript itself because its rows stand on the lines that
 * follow. Recordings pass their set, start-game and set-board commands through here too, so a
 * change to those forms changes which recordings can be read.
 */
#include "launcher/Script.h"

#include <climits>
#include <cmath>
#include <functional>
#include <map>

#include "app/Modes.h"
#include "board/model/BoardText.h"
#include "launcher/TextParsing.h"

namespace launcher {
namespace {

constexpr int kBoardSide = 8;
// The moves of a drag that does not give N.
constexpr int kDefaultDragMoves = 6;
// A drag is a gesture: thousands of moves are a typing mistake.
constexpr long long kMaxDragMoves = 10000;
// Far beyond any command; a longer line is not a script's.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
// Ten days of game time: a longer wait is a mistake, and would run for ever in practice.
constexpr double kMaxSeconds = 10.0 * 24 * 60 * 60;
// 10 * 24 * 60 * 60 * 60 is 51840000, which the message of the frames command spells out; the two
// change together.
constexpr long long kMaxFrames = 10LL * 24 * 60 * 60 * 60;
// Design pixels: the screen is 640 wide; far outside it the numbers would only overflow the game's.
constexpr double kMaxCoordinate = 100000;

// An error without a place: handlers see only tokens, and parseScript adds the line number.
struct Failure {
    std::string message;
};

using Tokens = std::vector<std::string>;
using Parsed = std::variant<Command, Failure>;

// Cuts at the first '#' wherever it stands, so no argument can hold one: 'tap 10 20 # note' leaves
// 'tap 10 20 '. The carriage return of a Windows line ending is removed when no comment has taken
// it along.
std::string_view stripComment(std::string_view line) {
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Reads the two tokens from first on, so the caller must have checked the count. The range is
// checked before the cast to float.
std::optional<engine::Vec2> point(const Tokens& t, std::size_t first) {
    auto x = parseNumber(t[first]);
    auto y = parseNumber(t[first + 1]);
    if (!x || !y || std::fabs(*x) > kMaxCoordinate || std::fabs(*y) > kMaxCoordinate) return std::nullopt;
    return engine::Vec2(static_cast<float>(*x), static_cast<float>(*y));
}

// Rows and columns run from 0 to 7; 8 is refused.
std::optional<int> cellIndex(const std::string& text) {
    auto value = parseInteger(text);
    if (!value || *value < 0 || *value >= kBoardSide) return std::nullopt;
    return static_cast<int>(*value);
}

// Seconds from 0 to 864000, both ends allowed.
std::optional<double> duration(const std::string& text) {
    auto value = parseNumber(text);
    if (!value || *value < 0 || *value > kMaxSeconds) return std::nullopt;
    return value;
}

// The form brings its own leading space, so 'tap' and ' X Y' give "tap: expected 'tap X Y'", and a
// command without arguments passes an empty form.
Failure usage(const std::string& name, const char* form) {
    return {name + ": expected '" + name + form + "'"};
}

std::optional<engine::KeyPhase> phaseNamed(const std::string& word) {
    if (word == "down") return engine::KeyPhase::Down;
    if (word == "repeat") return engine::KeyPhase::Repeat;
    if (word == "up") return engine::KeyPhase::Up;
    return std::nullopt;
}

// "NAME [down|repeat|up]": the name may hold spaces ("Keypad Enter"), the phase is the last word.
struct NameAndPhase {
    std::string name;
    std::optional<engine::KeyPhase> phase;
};

NameAndPhase nameAndPhase(const Tokens& t) {
    NameAndPhase result;
    std::size_t last = t.size();
    // Two tokens are a command and a name, so 'key down' asks for a key named 'down', not for a
    // phase. In 'key Keypad Enter up' the last word is a phase, so last drops from 4 to 3 and the
    // name is 'Keypad Enter'. Without 'up' the phase stays empty and both words still make the
    // name.
    if (t.size() >= 3) {
        result.phase = phaseNamed(t.back());
        if (result.phase) --last;
    }
    for (std::size_t i = 1; i < last; ++i) result.name += (i > 1 ? " " : "") + t[i];
    return result;
}

using Handler = std::function<Parsed(const Tokens&)>;

// The table is built once, at the first call. A handler gets the command's name as t[0], so a
// count of 3 means two arguments. Names match exactly, capitals included.
const std::map<std::string, Handler>& handlers() {
    static const std::map<std::string, Handler> table = {
        {"wait",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 2) return usage("wait", " S");
             auto s = duration(t[1]);
             if (!s)
                 return Failure{"wait: '" + t[1] + "' is not a number of seconds from 0 to 864000 (10 days)"};
             return command::Wait{*s};
         }},
        {"frames",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 2) return usage("frames", " N");
             auto n = parseInteger(t[1]);
             if (!n || *n < 0 || *n > kMaxFrames) {
                 return Failure{"frames: '" + t[1] + "' is not a whole number from 0 to 51840000 (10 days)"};
             }
             return command::Frames{*n};
         }},
        {"tap",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 3) return usage("tap", " X Y");
             auto p = point(t, 1);
             if (!p) return Failure{"tap: X and Y must be numbers from -100000 to 100000"};
             return command::Tap{*p};
         }},
        {"drag",
         [](const Tokens& t) -> Parsed {
             // Four coordinates make 5 tokens with the name; a sixth is N.
             if (t.size() != 5 && t.size() != 6) return usage("drag", " X1 Y1 X2 Y2 [N]");
             auto from = point(t, 1);
             auto to = point(t, 3);
             if (!from || !to) return Failure{"drag: coordinates must be numbers from -100000 to 100000"};
             long long moves = kDefaultDragMoves;
             if (t.size() == 6) {
                 auto n = parseInteger(t[5]);
                 if (!n || *n < 1 || *n > kMaxDragMoves)
                     return Failure{"drag: N must be a whole number from 1 to 10000"};
                 moves = *n;
             }
             return command::Drag{*from, *to, static_cast<int>(moves)};
         }},
        {"touch",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 4) return usage("touch", " down|move|up X Y");
             // Set in each branch that does not return, so it has a value when the command is
             // built. A recording may also say 'cancel'; a script may not.
             engine::TouchPhase phase;
             if (t[1] == "down") {
                 phase = engine::TouchPhase::Began;
             } else if (t[1] == "move") {
                 phase = engine::TouchPhase::Moved;
             } else if (t[1] == "up") {
                 phase = engine::TouchPhase::Ended;
             } else {
                 return Failure{"touch: '" + t[1] + "' is not down, move or up"};
             }
             auto p = point(t, 2);
             if (!p) return Failure{"touch: X and Y must be numbers from -100000 to 100000"};
             return command::Touch{phase, *p};
         }},
        {"tap-cell",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 3) return usage("tap-cell", " R C");
             auto r = cellIndex(t[1]);
             auto c = cellIndex(t[2]);
             if (!r || !c) return Failure{"tap-cell: row and column must be whole numbers from 0 to 7"};
             return command::TapCell{*r, *c};
         }},
        {"swap",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 5) return usage("swap", " R1 C1 R2 C2");
             auto r1 = cellIndex(t[1]);
             auto c1 = cellIndex(t[2]);
             auto r2 = cellIndex(t[3]);
             auto c2 = cellIndex(t[4]);
             // Only the range of the cells is checked here, not whether the two are neighbours.
             if (!r1 || !c1 || !r2 || !c2)
                 return Failure{"swap: rows and columns must be whole numbers from 0 to 7"};
             return command::Swap{*r1, *c1, *r2, *c2};
         }},
        {"back",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 1) return usage("back", "");
             return command::Back{};
         }},
        {"key",
         [](const Tokens& t) -> Parsed {
             if (t.size() < 2) return usage("key", " NAME [down|repeat|up]");
             NameAndPhase key = nameAndPhase(t);
             // The command stores the canonical name, while the error message shows the name as it
             // was typed.
             auto name = engine::canonicalKeyName(key.name);
             if (!name) {
                 return Failure{"key: '" + key.name +
                                "' is not a key SDL knows (for example Up, Return, Space, W, Escape)"};
             }
             return command::Key{*name, key.phase};
         }},
        {"pad",
         [](const Tokens& t) -> Parsed {
             // At most one word may follow the button. 'pad a up' is the button 'a' with Up; in
             // 'pad a hold' the last word is no phase, so 'a hold' is looked up as the button's
             // name.
             if (t.size() < 2 || t.size() > 3) return usage("pad", " BUTTON [down|up]");
             NameAndPhase pad = nameAndPhase(t);
             if (pad.phase == engine::KeyPhase::Repeat) return Failure{"pad: buttons do not repeat"};
             auto button = engine::canonicalPadButton(pad.name);
             if (!button) {
                 return Failure{"pad: '" + pad.name +
                                "' is not a gamepad button (a, b, x, y, start, back, dpup, dpdown, dpleft, "
                                "dpright, ...)"};
             }
             return command::Pad{*button, pad.phase};
         }},
        {"focus",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 2) return usage("focus", " lost|gained");
             if (t[1] == "lost") return command::Focus{false};
             if (t[1] == "gained") return command::Focus{true};
             return Failure{"focus: '" + t[1] + "' is not lost or gained"};
         }},
        {"set",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 3) return usage("set", " KEY VALUE");
             // The words are tried before the integer because the type of the value matters:
             // 'true' makes a bool and '1' an int, which command::Set keeps apart.
             if (t[2] == "true") return command::Set{t[1], true};
             if (t[2] == "false") return command::Set{t[1], false};
             auto n = parseInteger(t[2]);
             if (!n || *n < INT_MIN || *n > INT_MAX) {
                 return Failure{"set: '" + t[2] + "' is not an integer, true or false"};
             }
             return command::Set{t[1], static_cast<int>(*n)};
         }},
        {"screenshot",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 2) return usage("screenshot", " FILE");
             return command::Screenshot{t[1]};
         }},
        {"dump",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 2) return usage("dump", " FILE");
             return command::Dump{t[1]};
         }},
        {"autoplay",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 2) return usage("autoplay", " S");
             auto s = duration(t[1]);
             if (!s) {
                 return Failure{"autoplay: '" + t[1] +
                                "' is not a number of seconds from 0 to 864000 (10 days)"};
             }
             return command::Autoplay{*s};
         }},
        {"start-game",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 2) return usage("start-game", " classic|arcade|time-attack|endless");
             // EntryText writes these same words into recordings, so a new mode has to be added in
             // both places.
             static const std::map<std::string, int> modes = {
                 {"classic", MODE_CLASSIC},
                 {"arcade", MODE_ARCADE},
                 {"time-attack", MODE_TIME_ATTACK},
                 {"endless", MODE_ENDLESS},
             };
             const auto mode = modes.find(t[1]);
             if (mode == modes.end())
                 return Failure{"start-game: '" + t[1] + "' is not classic, arcade, time-attack or endless"};
             return command::StartGame{mode->second};
         }},
        {"quit",
         [](const Tokens& t) -> Parsed {
             if (t.size() != 1) return usage("quit", "");
             return command::Quit{};
         }},
    };
    return table;
}

}  // namespace

bool isBoardToken(std::string_view token) { return parseBoardToken(token).has_value(); }

// True for the commands that by themselves send the game no input and change none of its state,
// though frames may pass meanwhile. A new command counts as interfering until it is listed here.
bool onlyWatches(const Command& command) {
    return std::holds_alternative<command::Wait>(command) ||
           std::holds_alternative<command::Frames>(command) ||
           std::holds_alternative<command::Screenshot>(command) ||
           std::holds_alternative<command::Dump>(command) || std::holds_alternative<command::Quit>(command);
}

std::variant<std::vector<ScriptLine>, ScriptError> parseScript(std::string_view text) {
    std::vector<std::string_view> lines;
    // Text that ends in a newline gives one more, empty line, which is skipped below. The empty
    // text gives just that one line and so an empty script, not an error.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }

    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > kMaxLineBytes)
            return ScriptError{static_cast<int>(i) + 1, "the line is longer than 64 KiB"};
    }

    std::vector<ScriptLine> script;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        Tokens tokens = splitTokens(stripComment(lines[i]));
        if (tokens.empty()) continue;

        if (tokens[0] == "set-board") {
            if (tokens.size() != 1)
                return ScriptError{lineNumber, "set-board: takes no arguments; the 8 rows follow"};
            command::SetBoard board;
            int rows = 0;
            while (rows < kBoardSide) {
                if (++i >= lines.size()) {
                    // The text ended too early, so the error points at the set-board line; an
                    // error inside a row points at that row's own line.
                    return ScriptError{lineNumber,
                                       "set-board: expected 8 rows, found " + std::to_string(rows)};
                }
                Tokens cells = splitTokens(stripComment(lines[i]));
                if (cells.empty()) continue;
                const int rowLine = static_cast<int>(i) + 1;
                if (cells.size() != kBoardSide) {
                    return ScriptError{
                        rowLine, "set-board: a row needs 8 cells, found " + std::to_string(cells.size())};
                }
                std::string row;
                for (const std::string& cell : cells) {
                    if (!isBoardToken(cell))
                        return ScriptError{rowLine, "set-board: '" + cell + "' is not a board cell"};
                    // One space between cells, however the script spaced them, so that a stored
                    // row has a single form.
                    if (!row.empty()) row += ' ';
                    row += cell;
                }
                board.rowsTopFirst[static_cast<std::size_t>(rows++)] = row;
            }
            script.push_back({lineNumber, board});
            continue;
        }

        auto handler = handlers().find(tokens[0]);
        if (handler == handlers().end())
            return ScriptError{lineNumber, "unknown command '" + tokens[0] + "'"};
        Parsed parsed = handler->second(tokens);
        if (auto* failure = std::get_if<Failure>(&parsed)) return ScriptError{lineNumber, failure->message};
        script.push_back({lineNumber, std::get<Command>(parsed)});
    }
    return script;
}

}  // namespace launcher
