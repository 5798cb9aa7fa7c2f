/*
 * Turns short text notations into timed notes, chord spans and pattern steps. Melodies and charts
 * are cut into tokens at white space, and a running beat counts on from startBeat as the pitch and
 * chord parsers read them. Patterns skip that stage, as a step's place in the string is its time.
 * Refusals go through one throwing helper, so a caller gets a complete result or an exception.
 */
#include "tools/assetgen/Score.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

namespace assetgen {
namespace {

// The tokens are views into text, which must outlive them. Trailing blanks yield no empty token.
std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\t')) ++at;
        const std::size_t begin = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\n' && text[at] != '\t') ++at;
        if (at > begin) found.push_back(text.substr(begin, at - begin));
    }
    return found;
}

[[noreturn]] void refuse(std::string_view what, std::string_view token) {
    throw std::invalid_argument(std::string(what) + " \"" + std::string(token) + "\"");
}

// The semitones above C of a letter with its accidental at the start of text ("Cb" is -1, "B#" 12),
// or nothing; consumed is how many characters it took.
std::optional<int> semitones(std::string_view text, std::size_t& consumed) {
    static const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                 {'G', 7}, {'A', 9}, {'B', 11}};
    const auto letter = text.empty() ? kLetters.end() : kLetters.find(text[0]);
    if (letter == kLetters.end()) return std::nullopt;
    consumed = 1;
    int value = letter->second;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        value += text[1] == '#' ? 1 : -1;
        consumed = 2;
    }
    return value;
}

// The 12 is added before the remainder because "Cb" is -1 and -1 % 12 would stay negative: it
// becomes 11, while "B#" gives 24 % 12 = 0. So -1 can only mean that no letter was read.
int pitchClass(std::string_view text, std::size_t& consumed) {
    const std::optional<int> value = semitones(text, consumed);
    return value ? (*value + 12) % 12 : -1;
}

// Beats add up in floating point, so a melody in thirds may miss the bar by a rounding error;
// hence the tolerance.
bool onBarLine(double beat, int beatsPerBar) {
    const double bars = beat / beatsPerBar;
    return std::fabs(bars - std::round(bars)) < 1e-9;
}

}  // namespace

int parsePitch(std::string_view name) {
    std::size_t used = 0;
    const std::optional<int> value = semitones(name, used);
    const std::string_view octave = name.substr(std::min(used, name.size()));
    if (!value || octave.size() != 1 || octave[0] < '0' || octave[0] > '8') refuse("not a pitch:", name);
    // The accidental may cross the octave: "Cb4" is 60 - 1 = 59 and "B#4" is 60 + 12 = 72.
    return 12 * (octave[0] - '0' + 1) + *value;
}

Chord parseChord(std::string_view symbol) {
    static const std::map<std::string_view, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}}, {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},   {"sus2", {0, 2, 7}},     {"sus4", {0, 5, 7}},  {"7sus4", {0, 5, 7, 10}},
        {"add9", {0, 4, 7, 2}},  {"madd9", {0, 3, 7, 2}}, {"6", {0, 4, 7, 9}},  {"maj9", {0, 4, 7, 11, 2}},
        {"m9", {0, 3, 7, 10, 2}}};
    const std::size_t slash = symbol.find('/');
    const std::string_view head = symbol.substr(0, slash);
    std::size_t used = 0;
    const int root = pitchClass(head, used);
    if (root < 0) refuse("not a chord:", symbol);
    // What follows the root must match a quality exactly: "Dm7" leaves "m7" after D (2), giving 2,
    // 5, 9 and 0. Ninths are listed as 2, not 14, since pitch classes carry no octave.
    const auto quality = kQualities.find(head.substr(used));
    if (quality == kQualities.end()) refuse("not a chord:", symbol);
    Chord chord;
    chord.symbol = std::string(symbol);
    for (int interval : quality->second) chord.pitchClasses.push_back((root + interval) % 12);
    chord.bassClass = root;
    if (slash != std::string_view::npos) {
        const std::string_view bass = symbol.substr(slash + 1);
        std::size_t bassUsed = 0;
        chord.bassClass = pitchClass(bass, bassUsed);
        // The bass must be a bare note: "A/C#" gives 1, but "A/C#m" is refused.
        if (chord.bassClass < 0 || bassUsed != bass.size()) refuse("not a bass note:", symbol);
    }
    return chord;
}

std::vector<ScoreNote> parseMelody(std::string_view text, double startBeat, double unitBeats,
                                   int beatsPerBar) {
    std::vector<ScoreNote> notes;
    double beat = startBeat;
    for (std::string_view token : tokens(text)) {
        if (token == "|") {
            if (!onBarLine(beat - startBeat, beatsPerBar))
                refuse("a bar line off the bar: before beat", std::to_string(beat));
            continue;
        }
        const std::size_t slash = token.find('/');
        if (slash == std::string_view::npos || slash + 1 >= token.size()) refuse("not a note/length:", token);
        const std::string length(token.substr(slash + 1));
        std::size_t lengthUsed = 0;
        double units = 0;
        try {
            units = std::stod(length, &lengthUsed);
        } catch (const std::exception&) {
            refuse("not a note/length:", token);
        }
        // stod stops at the first character it cannot use, so the count catches "2x"; the negated
        // test refuses NaN along with zero and negative lengths.
        if (lengthUsed != length.size() || !(units > 0)) refuse("not a note/length:", token);
        const std::string_view pitch = token.substr(0, slash);
        if (pitch != "r") notes.push_back({beat, units * unitBeats, parsePitch(pitch), 1});
        // A rest adds no note but still moves time on: with unitBeats 0.5, "r/1 D5/2" puts D5 at
        // startBeat + 0.5, one beat long.
        beat += units * unitBeats;
    }
    return notes;
}

std::vector<ChordSpan> parseChart(std::string_view text, double startBeat, int beatsPerBar) {
    std::vector<ChordSpan> spans;
    std::vector<Chord> bar;
    double beat = startBeat;
    auto closeBar = [&] {
        // "|" separates bars rather than ending them, so a leading, doubled or trailing one leaves
        // an empty bar here, and so does an empty text.
        if (bar.empty()) refuse("an empty bar in the chart at beat", std::to_string(beat));
        const double each = static_cast<double>(beatsPerBar) / static_cast<double>(bar.size());
        for (Chord& chord : bar) {
            spans.push_back({beat, each, std::move(chord)});
            beat += each;
        }
        bar.clear();
    };
    for (std::string_view token : tokens(text)) {
        if (token == "|") {
            closeBar();
        } else {
            bar.push_back(parseChord(token));
        }
    }
    closeBar();
    return spans;
}

std::vector<Step> parseSteps(std::string_view pattern, std::string_view allowed) {
    std::vector<Step> steps;
    // The index counts characters, so "x..o" gives steps 0 and 3; a space is refused unless it is
    // in allowed.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '.') continue;
        if (allowed.find(pattern[i]) == std::string_view::npos)
            refuse("a step that is not one of \"" + std::string(allowed) + "\":", pattern);
        steps.push_back({static_cast<int>(i), pattern[i]});
    }
    return steps;
}

double hitVelocity(char symbol) {
    switch (symbol) {
        case 'x':
            return 1.0;
        case 'o':
            return 0.7;
        default:
            return 0.4;
    }
}

}  // namespace assetgen
