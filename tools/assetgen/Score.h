#pragma once
// The written form of the tunes, close to how a musician jots them down:
//   pitches   "C4" is MIDI 60, with "#" or "b" after the letter ("F#5", "Bb3");
//   melodies  tokens of a pitch or "r" (a rest) and a length in units: "E5/2 r/1 D5/1 | ..."; a "|"
//             must fall on a bar line, which catches a bar with a beat too many or too few;
//   charts    chord symbols bar by bar, "Am | F | Dm7 G | Esus4 E", the chords of a bar sharing it
//             equally, with an optional bass note after "/" ("A/C#");
//   patterns  one character per step of a bar: "." is nothing, "x" a full hit, "o" a softer one,
//             "-" a ghost; or a digit naming a chord tone (tools/assetgen/Tunes.cpp).
// A text that cannot be read throws std::invalid_argument naming the token.

#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct ScoreNote {
    double beat = 0;   // start, in beats from the start of the tune
    double beats = 0;  // length
    int midi = 0;
    double velocity = 1;
};

struct Chord {
    std::string symbol;
    std::vector<int> pitchClasses;  // 0 is C; the root first
    int bassClass = 0;              // the root unless the symbol names another bass
};

struct ChordSpan {
    double beat = 0;
    double beats = 0;
    Chord chord;
};

struct Step {
    int index = 0;  // step within the bar
    char symbol = '.';
};

[[nodiscard]] int parsePitch(std::string_view name);
[[nodiscard]] Chord parseChord(std::string_view symbol);
// Notes from startBeat on, one unit being unitBeats long.
[[nodiscard]] std::vector<ScoreNote> parseMelody(std::string_view text, double startBeat, double unitBeats,
                                                 int beatsPerBar);
[[nodiscard]] std::vector<ChordSpan> parseChart(std::string_view text, double startBeat, int beatsPerBar);
// The steps of a pattern that are not ".", checked against the characters allowed.
[[nodiscard]] std::vector<Step> parseSteps(std::string_view pattern, std::string_view allowed);
// Velocity of a drum hit: "x" 1, "o" 0.7, "-" 0.4.
[[nodiscard]] double hitVelocity(char symbol);

}  // namespace assetgen
