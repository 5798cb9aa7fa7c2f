/*
 * Reads recordings from text and writes them back as text. parseReplay cuts the text into lines
 * and tokens and hands each line to one of Reader's methods, chosen by its first token; Reader
 * gathers the result and remembers the last frame to keep the order. Inputs go through eventOf,
 * and start-game, set and set-board are rebuilt as script text so that parseScript checks them by
 * a script's rules. The first error ends the reading. The writing functions go the other way, and
 * their words and number forms have to stay readable by the parsing side.
 */
#include "launcher/Replay.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <map>

#include "launcher/TextParsing.h"

namespace launcher {
namespace {

constexpr std::string_view kMagic = "glintmere-replay 1";
constexpr std::size_t kMaxLineBytes = 64 * 1024;
constexpr long long kMaxFrame = 10LL * 24 * 60 * 60 * 60;  // ten days of frames, as a script's limit
constexpr float kMaxCoordinate = 100000;
constexpr std::size_t kMaxKeyName = 64;
constexpr int kBoardSide = 8;

using Tokens = std::vector<std::string>;

// A problem without a place: the functions that see only tokens return it, and Reader adds the
// line number to make a ScriptError.
struct Failure {
    std::string message;
};

// Takes the whole token or nothing. The fixed form stops at an exponent, so '1e3' reads as 1 with
// 'e3' left over and is refused because ptr is not at the end. from_chars does accept 'inf' and
// 'nan', which is why the value must also be finite.
std::optional<float> coordinate(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) ||
        std::fabs(value) > kMaxCoordinate)
        return std::nullopt;
    return value;
}

// Without a precision, to_chars gives the shortest digits that read back as the same float, so
// 414.5 is written '414.5' and a replayed touch lands on exactly the recorded point. 64 bytes hold
// the longest float in fixed form.
std::string numberText(float value) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// The value is a bool or an int, and the text keeps them apart: 'true' is read back as a bool, '1'
// as an int.
std::string settingText(const command::Set& set) {
    const bool* flag = std::get_if<bool>(&set.value);
    return "set " + set.key + " " +
           (flag != nullptr ? std::string(*flag ? "true" : "false")
                            : std::to_string(std::get<int>(set.value)));
}

// Joins the tokens from the given index on with single spaces; empty when none are left. For '120
// key down Keypad Enter' and from 3 it gives 'Keypad Enter'.
std::string rest(const Tokens& t, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < t.size(); ++i) text += (i > from ? " " : "") + t[i];
    return text;
}

// A command of the script language, written on one line of a recording.
std::variant<Command, Failure> scriptCommand(const std::string& text) {
    auto parsed = parseScript(text);
    if (auto* error = std::get_if<ScriptError>(&parsed)) return Failure{error->message};
    const auto& lines = std::get<std::vector<ScriptLine>>(parsed);
    if (lines.size() != 1) return Failure{"expected one command"};
    return lines.front().command;
}

std::variant<ReplayEvent, Failure> touchEvent(const Tokens& t) {
    static const std::map<std::string, engine::TouchPhase> phases = {
        {"down", engine::TouchPhase::Began},
        {"move", engine::TouchPhase::Moved},
        {"up", engine::TouchPhase::Ended},
        {"cancel", engine::TouchPhase::Cancelled}};
    if (t.size() != 6) return Failure{"touch: expected 'touch down|move|up|cancel ID X Y'"};
    const auto phase = phases.find(t[2]);
    if (phase == phases.end()) return Failure{"touch: '" + t[2] + "' is not down, move, up or cancel"};
    const auto id = parseInteger(t[3]);
    // The range is checked before the cast to int at the end, which would otherwise change the id.
    if (!id || *id < INT_MIN || *id > INT_MAX) return Failure{"touch: '" + t[3] + "' is not a touch id"};
    const auto x = coordinate(t[4]);
    const auto y = coordinate(t[5]);
    if (!x || !y) return Failure{"touch: X and Y must be numbers from -100000 to 100000"};
    return replay::Touch{phase->second, static_cast<int>(*id), engine::Vec2(*x, *y)};
}

// Only the keyboard may repeat: padEvent passes false, so 'pad repeat a' is refused like an
// unknown word.
std::optional<engine::KeyPhase> keyPhase(const std::string& word, bool mayRepeat) {
    if (word == "down") return engine::KeyPhase::Down;
    if (word == "up") return engine::KeyPhase::Up;
    if (word == "repeat" && mayRepeat) return engine::KeyPhase::Repeat;
    return std::nullopt;
}

std::variant<ReplayEvent, Failure> keyEvent(const Tokens& t) {
    if (t.size() < 4) return Failure{"key: expected 'key down|repeat|up NAME'"};
    const auto phase = keyPhase(t[2], true);
    if (!phase) return Failure{"key: '" + t[2] + "' is not down, repeat or up"};
    std::string name = rest(t, 3);
    // Only the length is checked. The name is kept as written and not looked up among the known
    // keys, unlike a pad button or a script's key.
    if (name.size() > kMaxKeyName) return Failure{"key: the name is longer than 64 bytes"};
    return engine::KeyEvent{engine::KeyDevice::Keyboard, std::move(name), *phase};
}

std::variant<ReplayEvent, Failure> padEvent(const Tokens& t) {
    if (t.size() != 4) return Failure{"pad: expected 'pad down|up BUTTON'"};
    const auto phase = keyPhase(t[2], false);
    if (!phase) return Failure{"pad: '" + t[2] + "' is not down or up"};
    const auto button = engine::canonicalPadButton(t[3]);
    // The spelling must already be the canonical one; another spelling of a real button is
    // refused, not corrected.
    if (!button || *button != t[3]) return Failure{"pad: '" + t[3] + "' is not a gamepad button"};
    return engine::KeyEvent{engine::KeyDevice::Pad, *button, *phase};
}

std::variant<ReplayEvent, Failure> boardEvent(const Tokens& t) {
    if (t.size() != 2 + kBoardSide * kBoardSide)
        return Failure{"set-board: expected the 64 cells, row 7 first, found " +
                       std::to_string(t.size() - 2)};
    // A recording keeps the board on one line, but parseScript wants 'set-board' and then 8 rows,
    // so the line breaks are put back. Row 1 starts at token 2 + 8 = 10 and takes tokens 10 to 17;
    // its last cell is followed by a newline, the others by a space.
    std::string text = "set-board\n";
    for (int row = 0; row < kBoardSide; ++row) {
        const std::size_t first = 2 + static_cast<std::size_t>(row * kBoardSide);
        for (std::size_t i = first; i < first + kBoardSide; ++i)
            text += t[i] + (i + 1 < first + kBoardSide ? " " : "\n");
    }
    auto command = scriptCommand(text);
    if (auto* failure = std::get_if<Failure>(&command)) return *failure;
    return std::get<command::SetBoard>(std::get<Command>(command));
}

std::variant<ReplayEvent, Failure> scriptEvent(const Tokens& t) {
    auto command = scriptCommand(rest(t, 1));
    if (auto* failure = std::get_if<Failure>(&command)) return *failure;
    const Command& parsed = std::get<Command>(command);
    // eventOf sends only start-game and set here, so what is not a StartGame must be a Set;
    // std::get would throw for another command.
    if (const auto* start = std::get_if<command::StartGame>(&parsed)) return *start;
    return std::get<command::Set>(parsed);
}

// t[0] is the frame and t[1] the kind, so the caller must have at least two tokens. A new kind of
// event needs a branch here, an overload in EntryText and a branch in ReplayPlayer::apply.
std::variant<ReplayEvent, Failure> eventOf(const Tokens& t) {
    const std::string& kind = t[1];
    if (kind == "touch") return touchEvent(t);
    if (kind == "key") return keyEvent(t);
    if (kind == "pad") return padEvent(t);
    if (kind == "set-board") return boardEvent(t);
    if (kind == "start-game" || kind == "set") return scriptEvent(t);
    if (kind == "back") {
        if (t.size() != 2) return Failure{"back: takes nothing more"};
        return replay::Back{};
    }
    if (kind == "focus") {
        if (t.size() != 3 || (t[2] != "lost" && t[2] != "gained"))
            return Failure{"focus: expected 'focus lost|gained'"};
        return replay::Focus{t[2] == "gained"};
    }
    return Failure{"'" + kind + "' is not an input of a recording"};
}

class Reader final {
public:
    std::optional<ScriptError> headerLine(int line, const Tokens& t);
    std::optional<ScriptError> entryLine(int line, const Tokens& t);
    std::optional<ScriptError> endLine(int line, const Tokens& t);
    std::optional<ScriptError> finish(int lastLine) const;
    [[nodiscard]] bool ended() const { return replay_.endFrame.has_value(); }
    // Moves the result out, so it has to be the last call on a Reader, after finish().
    Replay take() { return std::move(replay_); }

private:
    Replay replay_;
    bool reducedFlashSeen_ = false;
    std::uint64_t lastFrame_ = 0;
};

std::optional<ScriptError> Reader::headerLine(int line, const Tokens& t) {
    ReplayHeader& header = replay_.header;
    const auto twice = [&](const char* what) {
        return ScriptError{line, std::string("a second '") + what + "' line"};
    };
    if (t[0] == "seed" && t.size() == 2) {
        if (header.seedLine != 0) return twice("seed");
        // Set before the value is looked at, so 'seed none' counts as the seed line too: seedLine
        // is then set while seed stays empty.
        header.seedLine = line;
        if (t[1] == "none") return std::nullopt;
        const auto seed = parseInteger(t[1]);
        if (!seed || *seed < LONG_MIN || *seed > LONG_MAX)
            return ScriptError{line, "seed: '" + t[1] + "' is not a whole number or none"};
        header.seed = static_cast<long>(*seed);
        return std::nullopt;
    }
    if (t[0] == "size" && t.size() == 2) {
        if (header.sizeLine != 0) return twice("size");
        const std::size_t x = t[1].find('x');
        // Without an 'x', find gives npos: the width is read from the whole text and the height
        // stays empty, so '640' is refused. With '640x960', x is 3 and the height starts at index
        // 4.
        const auto width = parseInteger(std::string_view(t[1]).substr(0, x));
        const auto height =
            x == std::string::npos ? std::nullopt : parseInteger(std::string_view(t[1]).substr(x + 1));
        if (!width || !height || *width <= 0 || *height <= 0 || *width > 16384 || *height > 16384)
            return ScriptError{
                line, "size: expected WxH with two whole numbers from 1 to 16384, got '" + t[1] + "'"};
        header.frameWidth = static_cast<int>(*width);
        header.frameHeight = static_cast<int>(*height);
        header.sizeLine = line;
        return std::nullopt;
    }
    if (t[0] == "host" && t.size() == 2 && (t[1] == "jvm" || t[1] == "none")) {
        if (header.hostLine != 0) return twice("host");
        header.host = t[1];
        header.hostLine = line;
        return std::nullopt;
    }
    if (t[0] == "ads" && t.size() == 2 && (t[1] == "none" || t[1] == "simulate")) {
        if (header.adsLine != 0) return twice("ads");
        header.ads = t[1];
        header.adsLine = line;
        return std::nullopt;
    }
    if (t[0] == "reduced-flash" && t.size() == 2 && (t[1] == "on" || t[1] == "off")) {
        if (reducedFlashSeen_) return twice("reduced-flash");
        reducedFlashSeen_ = true;
        header.reducedFlash = t[1] == "on";
        return std::nullopt;
    }
    if (t[0] == "set") {
        auto command = scriptCommand(rest(t, 0));
        if (auto* failure = std::get_if<Failure>(&command)) return ScriptError{line, failure->message};
        // Settings keep the order of the file, and a repeated key is not refused, unlike a second
        // line of the other kinds.
        header.settings.push_back(std::get<command::Set>(std::get<Command>(command)));
        return std::nullopt;
    }
    return ScriptError{line,
                       "expected seed, size, host, ads, reduced-flash or set in the header, or a frame"};
}

std::optional<ScriptError> Reader::entryLine(int line, const Tokens& t) {
    // The first input closes the header, so the two lines a recording must have are checked here;
    // host, ads and reduced-flash may be absent.
    if (replay_.header.sizeLine == 0)
        return ScriptError{line, "the header has no 'size' line before the first input"};
    if (replay_.header.seedLine == 0)
        return ScriptError{line, "the header has no 'seed' line before the first input"};
    const auto frame = parseInteger(t[0]);
    if (!frame || *frame < 1 || *frame > kMaxFrame)
        return ScriptError{line, "'" + t[0] + "' is not a frame from 1 to 51840000"};
    const auto at = static_cast<std::uint64_t>(*frame);
    // Equal frames are allowed and keep the file's order. After an input at 94, another at 94
    // passes and one at 93 does not.
    if (at < lastFrame_)
        return ScriptError{line, "frame " + t[0] + " comes after frame " + std::to_string(lastFrame_)};
    if (t.size() < 2) return ScriptError{line, "frame " + t[0] + " holds no input"};
    auto event = eventOf(t);
    if (auto* failure = std::get_if<Failure>(&event)) return ScriptError{line, failure->message};
    lastFrame_ = at;
    replay_.entries.push_back({at, std::get<ReplayEvent>(std::move(event))});
    return std::nullopt;
}

// 0 is allowed, for a run that ended before its first frame, and so is the frame of the last
// input.
std::optional<ScriptError> Reader::endLine(int line, const Tokens& t) {
    const auto frame = t.size() == 2 ? parseInteger(t[1]) : std::nullopt;
    if (!frame || *frame < 0 || *frame > kMaxFrame) return ScriptError{line, "end: expected 'end FRAME'"};
    if (static_cast<std::uint64_t>(*frame) < lastFrame_)
        return ScriptError{
            line, "end: frame " + t[1] + " comes before the last input's " + std::to_string(lastFrame_)};
    replay_.endFrame = static_cast<std::uint64_t>(*frame);
    return std::nullopt;
}

// entryLine makes the same checks, but a recording without inputs does not get there. lastLine is
// the last line that is neither blank nor a comment.
std::optional<ScriptError> Reader::finish(int lastLine) const {
    if (replay_.header.sizeLine == 0) return ScriptError{lastLine, "the header has no 'size' line"};
    if (replay_.header.seedLine == 0) return ScriptError{lastLine, "the header has no 'seed' line"};
    return std::nullopt;
}

// Digits only, with no sign. This just tells an entry from a header line; the range is left to
// entryLine, which refuses 0.
bool isFrameNumber(const std::string& token) {
    return !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::variant<Replay, ScriptError> parseReplay(std::string_view text) {
    Reader reader;
    bool inHeader = true;
    int number = 0;
    int lastWritten = 1;
    // With <= the empty text still gives one empty line, which then fails the check of the first
    // line. Text that ends in a newline gives an empty last line, which is skipped. number grows
    // in the loop's head so that lines left by continue are counted too.
    for (std::size_t start = 0; start <= text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const int lineNumber = number + 1;
        if (line.size() > kMaxLineBytes) return ScriptError{lineNumber, "the line is longer than 64 KiB"};
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const Tokens t = splitTokens(line);
        if (number == 0) {
            if (t.size() != 2 || t[0] + " " + t[1] != kMagic)
                return ScriptError{1, "not a recording: the first line is not 'glintmere-replay 1'"};
            continue;
        }
        if (t.empty() || t[0].starts_with('#')) continue;
        lastWritten = lineNumber;
        if (reader.ended()) return ScriptError{lineNumber, "nothing may follow the 'end' line"};
        std::optional<ScriptError> error;
        if (t[0] == "end") {
            error = reader.endLine(lineNumber, t);
        } else if (isFrameNumber(t[0])) {
            // From the first frame on, a 'seed' or 'set' line with no frame in front is an error.
            inHeader = false;
            error = reader.entryLine(lineNumber, t);
        } else if (inHeader) {
            error = reader.headerLine(lineNumber, t);
        } else {
            error = ScriptError{lineNumber, "expected a frame and an input, or 'end FRAME'"};
        }
        if (error) return *error;
    }
    if (auto error = reader.finish(lastWritten)) return *error;
    return reader.take();
}

// Seed and size are written each time because the reader insists on them; host and ads only when
// they hold something, so an unknown one stays unknown when read back.
std::string replayHeaderText(const ReplayHeader& header) {
    std::string text = std::string(kMagic) + "\n";
    text += "seed " + (header.seed ? std::to_string(*header.seed) : std::string("none")) + "\n";
    text += "size " + std::to_string(header.frameWidth) + "x" + std::to_string(header.frameHeight) + "\n";
    if (header.host) text += "host " + *header.host + "\n";
    if (header.ads) text += "ads " + *header.ads + "\n";
    text += std::string("reduced-flash ") + (header.reducedFlash ? "on" : "off") + "\n";
    for (const command::Set& set : header.settings) text += settingText(set) + "\n";
    return text;
}

namespace {

// Has an overload for each alternative of ReplayEvent, as std::visit requires. The phase and mode
// words are picked by the value's number, so the arrays rely on the order in which phases and
// modes are numbered and must change with it.
struct EntryText {
    std::string operator()(const replay::Touch& touch) const {
        static const char* const phases[] = {"down", "move", "up", "cancel"};
        return "touch " + std::string(phases[static_cast<int>(touch.phase)]) + " " +
               std::to_string(touch.id) + " " + numberText(touch.point.x) + " " + numberText(touch.point.y);
    }
    std::string operator()(const engine::KeyEvent& key) const {
        static const char* const phases[] = {"down", "repeat", "up"};
        return std::string(key.device == engine::KeyDevice::Pad ? "pad " : "key ") +
               phases[static_cast<int>(key.phase)] + " " + key.name;
    }
    std::string operator()(const replay::Back&) const { return "back"; }
    std::string operator()(const replay::Focus& focus) const {
        return focus.gained ? "focus gained" : "focus lost";
    }
    std::string operator()(const command::StartGame& start) const {
        static const char* const modes[] = {"classic", "arcade", "time-attack", "endless"};
        return "start-game " + std::string(modes[static_cast<std::size_t>(start.mode)]);
    }
    std::string operator()(const command::Set& set) const { return settingText(set); }
    std::string operator()(const command::SetBoard& board) const {
        std::string text = "set-board";
        for (const std::string& row : board.rowsTopFirst) text += " " + row;
        return text;
    }
};

}  // namespace

std::string replayEntryText(const ReplayEntry& entry) {
    return std::to_string(entry.frame) + " " + std::visit(EntryText{}, entry.event) + "\n";
}

std::string replayEndText(std::uint64_t frame) { return "end " + std::to_string(frame) + "\n"; }

}  // namespace launcher
